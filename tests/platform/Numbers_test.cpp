/*
 * Checks the number parsers and formatters against the C run-time's rules. Parsing skips leading
 * blanks, takes an optional sign and stops at the first character that cannot continue the number.
 * It reports how far it read, clamps results that overflow, and gives 0 with an end of 0 when no
 * number starts. Each parse case runs through both the std::string_view and the QStringView
 * overloads, which must agree on value and end. Formatting must print a decimal point even while a
 * German C locale is in force.
 */
#include "platform/Numbers.h"
#include "platform/Printf.h"

#include "support/GermanLocale.h"

#include <QString>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

TEST(ParseNumbers, IntegersFollowTheRunTimesRules)
{
    // One parse case: the input, the expected value and the expected end offset. The end counts
    // leading blanks only when digits follow them, so " +x" reads nothing and ends at 0.
    struct Case {
        const char* text;
        std::int32_t value;
        size_t end;
    };
    // In "  \t-42abc" two blanks, a tab, the sign and two digits are consumed, so the end is 6.
    // Overflowing inputs clamp to the int32 limits, yet their end still covers every digit (10 and
    // 21).
    const Case cases[] = {
        {"123", 123, 3},
        {"  \t-42abc", -42, 6},
        {"+7", 7, 2},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {" +x", 0, 0},
        {"12.9", 12, 2},
        {"2147483647", 2147483647, 10},
        {"2147483648", std::numeric_limits<std::int32_t>::max(), 10},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), 11},
        {"-99999999999999999999", std::numeric_limits<std::int32_t>::min(), 21},
        {"007", 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The end starts at 99 so that a parser which never writes it fails, including on the
        // inputs that must report 0.
        size_t end = 99;
        EXPECT_EQ(ParseLong(std::string_view(c.text), &end), c.value);
        EXPECT_EQ(end, c.end);
        qsizetype wend = 99;
        // The inputs are ASCII, so offsets into the decoded QString equal the byte offsets
        // expected above.
        EXPECT_EQ(ParseLong(QStringView(QString::fromUtf8(c.text)), &wend), c.value);
        EXPECT_EQ(static_cast<size_t>(wend), c.end);
    }
    // Full-width digits are not digits to the run time.
    EXPECT_EQ(ParseLong(QStringView(QStringLiteral("１２"))), 0);
    // The 64-bit parser clamps the same way: one past the maximum gives the maximum, one past the
    // minimum gives the minimum.
    EXPECT_EQ(ParseLongLong(std::string_view("9223372036854775807")), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ParseLongLong(std::string_view("9223372036854775808")), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ParseLongLong(std::string_view("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseLongLong(std::string_view("-9223372036854775809")), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ParseLongLong(std::string_view("1234567890123")), 1234567890123LL);
}

TEST(ParseNumbers, RealsFollowTheRunTimesRules)
{
    struct Case {
        const char* text;
        double value;
        size_t end;
    };
    // An exponent without digits is not consumed: "2e" and "2e+" both end at 1. A lone "." is no
    // number at all.
    const Case cases[] = {
        {"12.5", 12.5, 4},
        {"  -0.25mm", -0.25, 7},
        {"+3", 3.0, 2},
        {"5.", 5.0, 2},
        {".5", 0.5, 2},
        {".", 0.0, 0},
        {"abc", 0.0, 0},
        {"", 0.0, 0},
        {"1e3", 1000.0, 3},
        {"1E-2x", 0.01, 4},
        {"2e", 2.0, 1},
        {"2e+", 2.0, 1},
        {"12,5", 12.0, 2}, // a decimal comma is not a decimal point, whatever the locale
        {"104.7", 104.7, 5},
        {"0.1", 0.1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        size_t end = 99;
        // The doubles are compared exactly, so values such as 104.7 and 0.1 must round to the same
        // double the compiler makes of those literals.
        EXPECT_EQ(ParseDouble(std::string_view(c.text), &end), c.value);
        EXPECT_EQ(end, c.end);
        qsizetype wend = 99;
        EXPECT_EQ(ParseDouble(QStringView(QString::fromUtf8(c.text)), &wend), c.value);
        EXPECT_EQ(static_cast<size_t>(wend), c.end);
    }
    // Overflow gives plus or minus HUGE_VAL, and underflow gives 0.
    EXPECT_EQ(ParseDouble(std::string_view("1e999")), HUGE_VAL);
    EXPECT_EQ(ParseDouble(std::string_view("-1e999")), -HUGE_VAL);
    EXPECT_EQ(ParseDouble(std::string_view("1e-999")), 0.0);
}

// FormatFixed matches "%f": six decimals by default, 0.0000004 rounds to zero, and 1e20 is written
// in full digits, not as an exponent.
TEST(FormatNumbers, SixDecimalsAsPercentLf)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {44.0, "44.000000"},   {12.5, "12.500000"},   {104.7, "104.700000"}, {0.0, "0.000000"},
        {-5.6, "-5.600000"},   {0.0000004, "0.000000"}, {123456789.0, "123456789.000000"},
        {1e20, "100000000000000000000.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value), c.text);
        EXPECT_EQ(FormatFixedW(c.value), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(FormatFixed(44.0, 1), "44.0");
    // 2.5 is exact in binary, so zero decimals rounds the tie to the even 2, as printf does.
    EXPECT_EQ(FormatFixed(2.5, 0), "2");
    // The minimum int32, passed as a long long, prints with its sign intact.
    EXPECT_EQ(FormatInt(-2147483648LL), "-2147483648");
    EXPECT_EQ(FormatIntW(1000), QStringLiteral("1000"));
}

// Qt sets the user's locale at start; a German one must not turn the point into a comma.
TEST(FormatNumbers, UnchangedUnderAGermanLocale)
{
    // Records whether the locale could be set, so that a skip can be reported once the checks have
    // run.
    bool german = false;
    {
        // Name() returning null is taken as no German locale available; the formatter checks below
        // run either way.
        const ScopedGermanLocale locale;
        german = locale.Name() != nullptr;
        if (german) {
            // Proves the C library really honours the locale, so the formatter's points below show
            // it bypasses the locale.
            char probe[32];
            std::snprintf(probe, sizeof probe, "%f", 1.5);
            EXPECT_STREQ(probe, "1,500000"); // the locale is really in force
        }
        EXPECT_EQ(FormatFixed(12.5), "12.500000");
        EXPECT_EQ(FormatFixedW(104.7), QStringLiteral("104.700000"));
        EXPECT_EQ(FormatWithW(u"%f|%.1f|%e", 44.0, 12.94, 1500.0), QStringLiteral("44.000000|12.9|1.500000e+03"));
        EXPECT_EQ(FormatWithA("%f", 5.6), "5.600000");
        EXPECT_EQ(ParseDouble(std::string_view("12.5")), 12.5);
        EXPECT_EQ(ParseDouble(QStringView(QStringLiteral("104.7"))), 104.7);
        // Even under the German locale a comma stops the parse after the integer part.
        EXPECT_EQ(ParseDouble(std::string_view("12,5")), 12.0);
    }
    // Skipping after the block leaves the formatter checks already recorded.
    if (!german)
        GTEST_SKIP() << "no German locale could be made on this machine; checked the formatter alone";
}

} // namespace
