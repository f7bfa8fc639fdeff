#pragma once
// The customer file pair in the program's folder: DATA/customer.csv, the register in the string
// table's CSV dialect, and DATA/customer.dat, the same bytes complemented (each byte b as 255 - b).
// CustomerListCL::LoadCustomers and CustomerListCL::SaveCustomers (CustomerFile.cpp) move the
// register through them. A line holds one customer: the summary's line breaks are written as the four
// characters "\r\n" (read back as CR LF), and a line break in any other field as a blank.

#include <QString>

#include <string>
#include <string_view>

// The full path of DATA/customer.csv (inverted false) or DATA/customer.dat (inverted true) in the
// program's folder.
QString GetCustomerFilePath(bool inverted);

// Complements every byte in place (customer.dat from customer.csv and back).
void ComplementBytes(std::string& bytes);

// Whether the bytes of a customer file are a register: empty (the first run's register), or a first
// line that names a "顧客番号" column (a header-only file is an empty register). Anything else (random
// bytes, a plain CSV where the complemented one belongs, another program's file) is not, and is
// never loaded or saved over.
bool IsCustomerRegister(std::string_view bytes);
