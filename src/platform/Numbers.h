#pragma once
// Numbers as text without the locale. Qt calls setlocale(LC_ALL, ""), after which printf's "%f" and
// strtod would follow a German decimal comma; every number the program writes to or reads from a file
// or a field goes through these functions instead, so the bytes stay the same under every locale.
//
// The parsers follow the C run time's wcstol/wcstod rules with a 32-bit long: leading
// blanks skipped, an optional sign, then as many ASCII digits as there are; text that does not begin
// with a number gives 0 and an end position of 0 (nothing consumed).

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>

// wcstol with base 10 and Windows' 32-bit long: the value saturates at INT32_MIN / INT32_MAX.
// *end (when given) receives the index just past the last character used, 0 when there is no number.
std::int32_t ParseLong(QStringView text, qsizetype* end = nullptr);
std::int32_t ParseLong(std::string_view text, size_t* end = nullptr);

// The same rules with a 64-bit result, saturating at INT64_MIN / INT64_MAX.
std::int64_t ParseLongLong(QStringView text, qsizetype* end = nullptr);
std::int64_t ParseLongLong(std::string_view text, size_t* end = nullptr);

// wcstod: blanks, optional sign, digits with "." as the decimal point (digits on at least one side),
// an optional exponent ("e" or "E", optional sign, digits; an "e" without digits is not used).
// Too large a value gives +/-HUGE_VAL, too small a value gives 0.
double ParseDouble(QStringView text, qsizetype* end = nullptr);
double ParseDouble(std::string_view text, size_t* end = nullptr);

// printf's "%.Nf" (so "%Lf" and "%f" are FormatFixed(v, 6)): fixed-point, always "." as the point,
// "-" for negative values, "inf"/"nan" as glibc writes them.
std::string FormatFixed(double value, int decimals = 6);
QString FormatFixedW(double value, int decimals = 6);

// printf's "%d"/"%i"/"%lld" of an integer.
std::string FormatInt(std::int64_t value);
QString FormatIntW(std::int64_t value);
