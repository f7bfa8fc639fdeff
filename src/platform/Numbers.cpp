/*
 * Locale-independent conversions between numbers and text, shared by a UTF-16 (QStringView) and a
 * byte (std::string_view) entry point for each operation. Both parsers are templates over the
 * character type. Integers are built digit by digit and saturate at the bounds the caller passes.
 * Doubles are copied as plain ASCII in C syntax and handed to strtod_l with a "C" locale object.
 * Formatting goes through std::to_chars, which never looks at the locale, and the W variants widen
 * its ASCII result to a QString.
 */
#include "platform/Numbers.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// The run time's isspace in the "C" locale.
template <typename Ch>
bool isBlank(Ch c)
{
    return c == Ch(' ') || c == Ch('\t') || c == Ch('\n') || c == Ch('\v') || c == Ch('\f') || c == Ch('\r');
}

template <typename Ch>
bool isDigit(Ch c)
{
    return c >= Ch('0') && c <= Ch('9');
}

template <typename Ch>
char16_t unit(Ch c)
{
    // Converts through Ch's unsigned type, so a char byte above 0x7F becomes 0x80..0xFF instead of
    // a negative value; the parsers use it only on characters already known to be ASCII digits,
    // signs or the point.
    return static_cast<char16_t>(static_cast<std::make_unsigned_t<Ch>>(c));
}

// Integer parse over any character type; saturates at [lo, hi].
template <typename Ch>
std::int64_t parseInteger(const Ch* s, size_t n, size_t* end, std::int64_t lo, std::int64_t hi)
{
    // Blanks are skipped only before the sign: "- 5" has no digit right after the "-", so it gives
    // 0 with *end 0.
    size_t i = 0;
    while (i < n && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == Ch('+') || s[i] == Ch('-'))) {
        negative = s[i] == Ch('-');
        ++i;
    }
    const size_t firstDigit = i;
    // Accumulate as a negative number so INT64_MIN fits.
    std::int64_t value = 0;
    bool overflow = false;
    // The limit is the most negative value the digits may reach. For 32 bits it is INT32_MIN when
    // negative and -INT32_MAX otherwise, because the magnitude is only negated at the end.
    const std::int64_t limit = negative ? lo : -hi;
    // Digits are still consumed after an overflow, so *end lands past the whole run of digits, as
    // with wcstol.
    for (; i < n && isDigit(s[i]); ++i) {
        const int d = static_cast<int>(unit(s[i]) - u'0');
        if (!overflow) {
            // Division truncates toward zero, which rounds these negative quotients up, giving an
            // exact test for value*10 - d >= limit. Example "2147483648": the value is -214748364
            // before the last digit 8, and (-2147483647 + 8) / 10 = -214748363, so it overflows
            // and gives INT32_MAX. With "-2147483648" the bound is -214748364 and the value
            // becomes INT32_MIN.
            if (value < (limit + d) / 10)
                overflow = true;
            else
                value = value * 10 - d;
        }
    }
    // A sign with no digit after it consumes nothing, so *end is 0 and not the position after the
    // sign.
    if (i == firstDigit) {
        if (end)
            *end = 0;
        return 0;
    }
    if (end)
        *end = i;
    if (overflow)
        return negative ? lo : hi;
    return negative ? value : -value;
}

template <typename Ch>
double parseDouble(const Ch* s, size_t n, size_t* end)
{
    size_t i = 0;
    while (i < n && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == Ch('+') || s[i] == Ch('-'))) {
        negative = s[i] == Ch('-');
        ++i;
    }
    // The sign is kept out of this copy and applied at the end, so "-0" gives -0.0.
    std::string ascii;
    size_t digits = 0;
    for (; i < n && isDigit(s[i]); ++i, ++digits)
        ascii.push_back(static_cast<char>(unit(s[i])));
    // "5." takes the point as part of the number, while "." alone or ".e1" has no digits and is
    // not a number.
    if (i < n && s[i] == Ch('.')) {
        size_t j = i + 1;
        std::string fraction;
        for (; j < n && isDigit(s[j]); ++j)
            fraction.push_back(static_cast<char>(unit(s[j])));
        if (digits > 0 || !fraction.empty()) {
            ascii.push_back('.');
            ascii += fraction;
            digits += fraction.size();
            i = j;
        }
    }
    if (digits == 0) {
        if (end)
            *end = 0;
        return 0.0;
    }
    // In "1e" or "1e+", the exponent has no digits, so i stays on the "e" and *end points at it.
    if (i < n && (s[i] == Ch('e') || s[i] == Ch('E'))) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < n && (s[j] == Ch('+') || s[j] == Ch('-')))
            exponent.push_back(static_cast<char>(unit(s[j++])));
        const size_t expDigits = j;
        for (; j < n && isDigit(s[j]); ++j)
            exponent.push_back(static_cast<char>(unit(s[j])));
        if (j > expDigits) {
            ascii += exponent;
            i = j;
        }
    }
    if (end)
        *end = i;
    // The text is plain ASCII in the C syntax by now; strtod_l in the "C" locale rounds it correctly
    // and gives HUGE_VAL or 0 out of range, as wcstod does.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const double value = strtod_l(ascii.c_str(), nullptr, cLocale);
    return negative ? -value : value;
}

} // namespace

// *end counts UTF-16 code units, matching QStringView indexes.
std::int32_t ParseLong(QStringView text, qsizetype* end)
{
    size_t e = 0;
    const auto v = parseInteger(text.utf16(), static_cast<size_t>(text.size()), &e,
                                std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (end)
        *end = static_cast<qsizetype>(e);
    return static_cast<std::int32_t>(v);
}

std::int32_t ParseLong(std::string_view text, size_t* end)
{
    return static_cast<std::int32_t>(parseInteger(text.data(), text.size(), end,
                                                  std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

std::int64_t ParseLongLong(QStringView text, qsizetype* end)
{
    size_t e = 0;
    const auto v = parseInteger(text.utf16(), static_cast<size_t>(text.size()), &e,
                                std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    if (end)
        *end = static_cast<qsizetype>(e);
    return v;
}

std::int64_t ParseLongLong(std::string_view text, size_t* end)
{
    return parseInteger(text.data(), text.size(), end, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max());
}

double ParseDouble(QStringView text, qsizetype* end)
{
    size_t e = 0;
    const double v = parseDouble(text.utf16(), static_cast<size_t>(text.size()), &e);
    if (end)
        *end = static_cast<qsizetype>(e);
    return v;
}

double ParseDouble(std::string_view text, size_t* end)
{
    return parseDouble(text.data(), text.size(), end);
}

std::string FormatFixed(double value, int decimals)
{
    // A NaN whose sign bit is set gives "-nan".
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // 309 integer digits, the point and the decimals always fit.
    std::string buf(static_cast<size_t>(330 + (decimals > 0 ? decimals : 0)), '\0');
    const auto [ptr, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals < 0 ? 6 : decimals);
    // If to_chars fails, the result is an empty string rather than partial text.
    if (ec != std::errc())
        return {};
    buf.resize(static_cast<size_t>(ptr - buf.data()));
    return buf;
}

QString FormatFixedW(double value, int decimals)
{
    // FormatFixed writes only ASCII, so widening it as Latin-1 is exact.
    return QString::fromLatin1(FormatFixed(value, decimals));
}

std::string FormatInt(std::int64_t value)
{
    // 24 bytes hold the longest result, the 20 characters of INT64_MIN.
    char buf[24];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    return std::string(buf, ptr);
}

QString FormatIntW(std::int64_t value)
{
    return QString::fromLatin1(FormatInt(value));
}
