/*
 * Checks the printf-style formatter. FormatW takes a format and a vector of FormatArg values, and
 * FormatWithW and FormatWithA take their arguments directly. Conversions, flags, widths,
 * precisions and star widths behave as in printf, and missing arguments print nothing. Surplus
 * arguments are ignored, unknown or dangling conversions are copied literally, and an argument of
 * the wrong kind prints as its own text. The narrow variant counts widths in bytes and converts
 * between narrow and wide strings. Output length has no cap.
 */
#include "platform/Printf.h"

#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Printf, ConversionsWidthsAndFlags)
{
    // One case: the format, the expected text and the arguments, held as FormatArg values built
    // from ints, strings, characters and doubles.
    struct Case {
        QString format;
        QString expected;
        std::vector<FormatArg> args;
    };
    const QString name = QStringLiteral("山田 太郎");
    // "%u" of -1 gives the 32-bit 4294967295, while a uint64 maximum keeps all 64 bits, so the
    // argument's own width decides. "%05d" of -42 puts the sign before the zeros, and "%.0d" of 0
    // prints nothing. "%*d" takes the width 4 from the arguments before the value 5. "%#g" keeps
    // trailing zeros and the point.
    const Case cases[] = {
        {QStringLiteral("no conversions"), QStringLiteral("no conversions"), {}},
        {QStringLiteral("100%%"), QStringLiteral("100%"), {}},
        {QStringLiteral("[%s]"), QStringLiteral("[山田 太郎]"), {name}},
        {QStringLiteral("%d/%i"), QStringLiteral("-5/12"), {-5, 12}},
        {QStringLiteral("%02d:%02d"), QStringLiteral("07:30"), {7, 30}},
        {QStringLiteral("%5d|%-5d|%05d"), QStringLiteral("   42|42   |-0042"), {42, 42, -42}},
        {QStringLiteral("%+d % d"), QStringLiteral("+3  3"), {3, 3}},
        {QStringLiteral("%ld %lld %I64d"), QStringLiteral("2147483648 -9223372036854775808 1"),
         {2147483648L, std::numeric_limits<long long>::min(), 1LL}},
        {QStringLiteral("%u %u"), QStringLiteral("4294967295 18446744073709551615"),
         {-1, std::numeric_limits<std::uint64_t>::max()}},
        {QStringLiteral("%x %X %08X %#x"), QStringLiteral("ff FF 0000BEEF 0x1f"), {255, 255, 0xBEEFu, 31}},
        {QStringLiteral("%x"), QStringLiteral("80000001"), {static_cast<std::int32_t>(0x80000001u)}},
        {QStringLiteral("%c%c%c"), QStringLiteral("Aあz"), {u'A', QChar(0x3042), 'z'}},
        {QStringLiteral("%.3d|%.0d|"), QStringLiteral("007||"), {7, 0}},
        {QStringLiteral("%6s|%-6s|%.2s"), QStringLiteral("  abcd|abcd  |ab"),
         {QStringLiteral("abcd"), QStringLiteral("abcd"), QStringLiteral("abcd")}},
        {QStringLiteral("%*d|%-*d"), QStringLiteral("   5|5   "), {4, 5, 4, 5}},
        {QStringLiteral("%f %.1f %.2e"), QStringLiteral("44.000000 12.9 1.50e+03"), {44.0, 12.94, 1500.0}},
        {QStringLiteral("%g"), QStringLiteral("0.0001"), {0.0001}},
        {QStringLiteral("%#g|%#.3g|%#g|%#.3g|%#.1g"), QStringLiteral("104.700|0.0500|100000.|1.00e+05|1."),
         {104.7, 0.05, 100000.0, 100000.0, 1.0}},
        {QStringLiteral("%s and %s"), QStringLiteral("one and "), {QStringLiteral("one")}}, // missing argument
        {QStringLiteral("%d"), QStringLiteral("1"), {1, 2, 3}},                               // surplus ignored
        {QStringLiteral("%y %"), QStringLiteral("%y %"), {1}},                                // unknown, dangling
        {QStringLiteral("%d items"), QStringLiteral("text items"), {QStringLiteral("text")}}, // mismatched
        {QStringLiteral("%s"), QStringLiteral("12"), {12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(FormatW(c.format, c.args), c.expected);
    }
}

TEST(Printf, CodePageFormatsCountBytesAndConvertTheOtherKind)
{
    // 顧客 is 8C DA 8B 71 in CP932: four bytes, so a width of 6 pads two.
    const std::string kokyaku = "\x8c\xda\x8b\x71";
    // The width counts bytes: the four-byte name in a width of 6 gets two pad blanks.
    EXPECT_EQ(FormatWithA("[%6s]", kokyaku), "[  " + kokyaku + "]");
    // A QString argument is converted to code-page bytes in narrow output.
    EXPECT_EQ(FormatWithA("[%s:%d]", QStringLiteral("顧客"), 3), "[" + kokyaku + ":3]");
    // A narrow string is decoded into the wide output.
    EXPECT_EQ(FormatWithW(u"[%s]", kokyaku), QStringLiteral("[顧客]"));
    EXPECT_EQ(FormatWithA("%c%c", 'a', 0x41), "aA");
    // A null character pointer prints "(null)".
    EXPECT_EQ(FormatWithA("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(Printf, NoLengthLimit)
{
    // Far beyond the 512 units the boxes once had; a long path inside a long text keeps every unit.
    QString path = QStringLiteral("/home/利用者");
    // 3000 components make a path tens of thousands of units long.
    for (int i = 0; i < 3000; ++i)
        path += QStringLiteral("/フォルダ") + QString::number(i);
    const QString text = FormatWithW(u"メールテンプレートファイル[%s]の保存に失敗しました。%d", path, 42);
    EXPECT_TRUE(text == QStringLiteral("メールテンプレートファイル[") + path + QStringLiteral("]の保存に失敗しました。42"));
    // A width of 70000 pads the 1 to 70000 characters; the "|" makes 70001.
    EXPECT_EQ(FormatWithW(u"%70000d|", 1).size(), 70001);

    // A 200000-byte narrow argument must come through whole.
    std::string big(200000, 'x');
    EXPECT_TRUE(FormatWithA("<%s>", big) == "<" + big + ">");
}

} // namespace
