#pragma once
// Expected bytes of the files a test writes or reads, spelled by hand in this source's UTF-8.
#include "platform/Cp932.h"

#include <QString>
#include <string>

// The CP932 bytes of a UTF-8 literal.
inline std::string Cp932(const char* utf8)
{
    return ToCodePage(QString::fromUtf8(utf8));
}

// customer.dat from customer.csv: every byte complemented.
inline std::string Complement(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}
