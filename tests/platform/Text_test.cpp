/*
 * Tests the text helpers: trimming whitespace and control characters from either end while keeping
 * U+3000 as content, and reading grouped integers (digits, commas, one leading minus) into a range
 * the caller gives, with an overflow rule of either no value or saturation at the bound.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// Text with any code unit in it, U+0000 included.
QString Units(std::u16string_view units)
{
    // The explicit length keeps embedded U+0000 units, which a terminated conversion would stop
    // at.
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

TEST(Trim, RemovesCodeUnitsUpToTheBlankAndKeepsTheIdeographicSpace)
{
    struct Case
    {
        QString text;
        QString trimmed;
        QString trimmedRight;
        bool blank;
    };
    // Text made only of trimmable units is blank and trims to empty; U+3000 is never trimmed, so a
    // lone ideographic space is not blank.
    const Case cases[] = {
        {QString(), QString(), QString(), true},
        {QStringLiteral(" \t\r\n"), QString(), QString(), true},
        {QStringLiteral(" \t山田\r\n "), QStringLiteral("山田"), QStringLiteral(" \t山田"), false},
        // U+3000 is content at either end, also when the text holds nothing else.
        {QStringLiteral("　山田　"), QStringLiteral("　山田　"), QStringLiteral("　山田　"), false},
        {QStringLiteral("　"), QStringLiteral("　"), QStringLiteral("　"), false},
        // Every control character goes, U+0000 and U+001F included; U+007F and U+00A0 are content.
        {Units(u"\x0000\x001Fx y\x0001 "sv), QStringLiteral("x y"), Units(u"\x0000\x001Fx y"sv), false},
        {Units(u"\x007F\x00A0"sv), Units(u"\x007F\x00A0"sv), Units(u"\x007F\x00A0"sv), false},
        {Units(u" \x0000 "sv), QString(), QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toUtf8().toHex().toStdString());
        EXPECT_EQ(Trim(c.text), c.trimmed);
        EXPECT_EQ(TrimRight(c.text), c.trimmedRight);
        EXPECT_EQ(IsBlankText(c.text), c.blank);
    }
}

TEST(ParseGroupedInteger, ReadsDigitsCommasAndALeadingMinusOnly)
{
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        QString text;
        std::optional<std::int64_t> value;
    };
    // Commas may stand anywhere after the optional minus, even doubled or trailing, but a digit is
    // required; the length limit counts commas, so 32 units parse and 33 do not.
    const Case cases[] = {
        {QStringLiteral("1,234"), 1234},
        {QStringLiteral(",1,2,,3,"), 123},
        {QStringLiteral("-1,234"), -1234},
        {QStringLiteral("-,5"), -5},
        {QStringLiteral("-0"), 0},
        {QStringLiteral("007"), 7},
        {QString(), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral(",,"), std::nullopt},
        {QStringLiteral(",-5"), std::nullopt},
        {QStringLiteral("1-2"), std::nullopt},
        {QStringLiteral("--1"), std::nullopt},
        {QStringLiteral("+1"), std::nullopt},
        {QStringLiteral(" 1"), std::nullopt},
        {QStringLiteral("1 "), std::nullopt},
        {QStringLiteral("12a"), std::nullopt},
        {QStringLiteral("1.5"), std::nullopt},
        {QStringLiteral("１２"), std::nullopt},
        {QString(32, u','), std::nullopt},
        {QString(31, u',') + u'7', 7},
        {QString(32, u',') + u'7', std::nullopt},
    };
    // For text in range or malformed, both overflow rules give the same result; they differ only
    // when the value overflows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ParseGroupedInteger(c.text, kMin, kMax, GroupedOverflow::NoValue), c.value);
        EXPECT_EQ(ParseGroupedInteger(c.text, kMin, kMax, GroupedOverflow::Saturate), c.value);
    }
}

// The three ranges the program reads grouped numbers in: an entered number (int, INT32_MIN allowed), a
// number cell of the list report (int, both signs stop at INT32_MAX) and a grid sort key (64 bits,
// saturating). Only the rule differs; the reading of the text is the same.
TEST(ParseGroupedInteger, KeepsEachRangeAndItsOverflowRule)
{
    constexpr std::int64_t i32min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t i32max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t i64min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        const char* text;
        std::optional<std::int64_t> entered;
        std::optional<std::int64_t> reportCell;
        std::int64_t sortKey;
    };
    // Saturation holds even beyond 64-bit unsigned range, so the digits are accumulated without
    // wrapping.
    const Case cases[] = {
        {"2147483647", i32max, i32max, 2147483647},
        {"2,147,483,647", i32max, i32max, 2147483647},
        {"2147483648", std::nullopt, std::nullopt, 2147483648},
        {"-2147483647", -i32max, -i32max, -2147483647},
        {"-2147483648", i32min, std::nullopt, -2147483648},
        {"-2147483649", std::nullopt, std::nullopt, -2147483649},
        {"9223372036854775807", std::nullopt, std::nullopt, i64max},
        {"9223372036854775808", std::nullopt, std::nullopt, i64max},
        {"-9223372036854775808", std::nullopt, std::nullopt, i64min},
        {"-9223372036854775809", std::nullopt, std::nullopt, i64min},
        {"18446744073709551616", std::nullopt, std::nullopt, i64max},
        {"99999999999999999999999999999999", std::nullopt, std::nullopt, i64max},
        {"-9999999999999999999999999999999", std::nullopt, std::nullopt, i64min},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ParseGroupedInteger(text, i32min, i32max, GroupedOverflow::NoValue), c.entered);
        // The report range runs from -INT32_MAX, so -2147483648 is refused there though an entered
        // number allows it.
        EXPECT_EQ(ParseGroupedInteger(text, -i32max, i32max, GroupedOverflow::NoValue), c.reportCell);
        EXPECT_EQ(ParseGroupedInteger(text, i64min, i64max, GroupedOverflow::Saturate), c.sortKey);
    }
    // Saturation goes to the bound on the value's side, also for bounds that do not straddle zero.
    EXPECT_EQ(ParseGroupedInteger(u"5", 10, 20, GroupedOverflow::Saturate), 10);
    EXPECT_EQ(ParseGroupedInteger(u"-5", -20, -10, GroupedOverflow::Saturate), -10);
    EXPECT_EQ(ParseGroupedInteger(u"-5", 10, 20, GroupedOverflow::NoValue), std::nullopt);
}

} // namespace
