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

// The name line of the customer file, as every save writes it (UTF-8; Cp932 gives its bytes).
inline const char* const kCustomerNameLine =
    "顧客番号,お名前,敬称,所属部署,役職,郵便番号,住所,住所２,電話番号,登録日,写真,備考,摘要,"
    "性別,血液型,生年,誕生日,重要度,フリガナ,勤務先名,ＦＡＸ番号,ｅメール,URL\r\n";

// customer.dat from customer.csv: every byte complemented.
inline std::string Complement(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    return bytes;
}
