/*
 * Checks the rules the customer grid relies on, without opening a window. It covers the texts
 * shown for the coded sex, blood-type and importance fields, and the text of each grid column for
 * one record. It also covers the quick-search filter made from the sign, serial, branch and name
 * boxes, the text ordering and number parsing used for sorting, and the mapping between sort keys
 * and their setting names.
 */
#include "windows/CustomerGridRules.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(GridDisplayTexts, EveryCodeOfTheCodedFields)
{
    // Each row pairs one code with the text each coded column shows for it. UnsetInt reads like
    // code 0 for sex and importance, but blood type shows 不明 for it. Codes past the last known
    // one, negative codes included, fall back to 不明 or 未定.
    struct Case {
        int code;
        const char* sex;
        const char* blood;
        const char* importance;
    };
    const Case cases[] = {
        {UnsetInt, "男性", "不明", "Ａ"}, {0, "男性", "Ａ型", "Ａ"},   {1, "女性", "Ｂ型", "Ｂ"},
        {2, "不明", "Ｏ型", "Ｃ"},        {3, "不明", "ＡＢ型", "Ｄ"}, {4, "不明", "不明", "Ｅ"},
        {5, "不明", "不明", "Ｆ"},        {6, "不明", "不明", "未定"}, {99, "不明", "不明", "未定"},
        {-1, "不明", "不明", "未定"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SexText(c.code), QString::fromUtf8(c.sex)) << c.code;
        EXPECT_EQ(BloodTypeText(c.code), QString::fromUtf8(c.blood)) << c.code;
        EXPECT_EQ(ImportanceText(c.code), QString::fromUtf8(c.importance)) << c.code;
    }
}

TEST(GridDisplayTexts, CellTextsOfARecord)
{
    // Only the fields set below differ from a default record, so importance Ａ and blood type 不明
    // come from those defaults.
    typCustomerData c;
    c.Number = QStringLiteral("00-0001");
    c.Name = QStringLiteral("山田　太郎");
    c.Address = QStringLiteral("東京都");
    c.Sex = 1;
    c.BirthYear = UnsetInt;
    // The second argument is the grid column: 0 number, 2 name, 6 sex, 7 blood type, 8 birth year,
    // 10 importance, 15 address.
    EXPECT_EQ(GridCellText(c, 0), QStringLiteral("00-0001"));
    EXPECT_EQ(GridCellText(c, 2), QStringLiteral("山田　太郎"));
    EXPECT_EQ(GridCellText(c, 6), QStringLiteral("女性"));
    EXPECT_EQ(GridCellText(c, 7), QStringLiteral("不明"));
    EXPECT_EQ(GridCellText(c, 8), QString());
    EXPECT_EQ(GridCellText(c, 10), QStringLiteral("Ａ"));
    // Address and second line with one half-width space between them, also when the second is empty.
    EXPECT_EQ(GridCellText(c, 15), QStringLiteral("東京都 "));
    c.Address2 = QStringLiteral("ビル3F");
    c.BirthYear = 1970;
    EXPECT_EQ(GridCellText(c, 15), QStringLiteral("東京都 ビル3F"));
    EXPECT_EQ(GridCellText(c, 8), QStringLiteral("1970"));
}

TEST(QuickSearch, TrimKeepsTheIdeographicSpace)
{
    // Trim strips ASCII space, tab, CR and LF from both ends but keeps U+3000, the full-width
    // space. A text of spaces only becomes empty.
    EXPECT_EQ(Trim(QStringLiteral(" \t山田\r\n ")), QStringLiteral("山田"));
    EXPECT_EQ(Trim(QStringLiteral("　山田　")), QStringLiteral("　山田　"));
    EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
}

TEST(QuickSearch, SignPartSerialBranchAndName)
{
    auto customer = [](const char* number, const char* name) {
        typCustomerData c;
        c.Number = QString::fromUtf8(number);
        c.Name = QString::fromUtf8(name);
        return c;
    };
    struct Case {
        const char *sign, *serial, *branch, *name;
        const char* number;
        const char* customerName;
        bool listed;
    };
    // Each row gives the four box texts, a customer, and whether it stays listed. The sign is a
    // case-sensitive prefix of the number, and the serial and branch count only with a sign. 12
    // begins the part after the dash in A-1299 but not in A-0012. Branch 0 needs a branch part, so
    // A-0001 fails. 00 fails against 012. The name must occur exactly in the customer's name, and
    // all four empty lists everyone.
    const Case cases[] = {
        {"", "", "", "", "A-0001", "x", true},
        {"A", "", "", "", "AB-0001", "x", true},
        {"A", "", "", "", "B-0001", "x", false},
        {"A", "00", "", "", "A-0099-001", "x", true},
        {"A", "12", "", "", "A-1299", "x", true},
        {"A", "12", "", "", "A-0012", "x", false},
        {"", "12", "", "", "B-0001", "x", true}, // a serial without a sign part filters nothing
        {"A", "0001", "0", "", "A-0001-003", "x", true},
        {"A", "0001", "0", "", "A-0001", "x", false},
        {"A", "0001", "00", "", "A-0001-012", "x", false},
        {"", "", "5", "", "A-0001", "x", true}, // a branch without a sign part filters nothing
        {"", "", "", "山", "A-0001", "小山田", true},
        {"", "", "", "ｙａｍａ", "A-0001", "yama", false}, // no width folding
        {"", "", "", "Yama", "A-0001", "yama", false},     // no case folding
        {"", "", "", "　太", "A-0001", "山田　太郎", true},
        {"", "", "", "　太", "A-0001", "山田太郎", false},
        {"a", "", "", "", "A-0001", "x", false},
    };
    for (const Case& c : cases) {
        const QuickSearchFilter filter =
            MakeQuickSearchFilter(QString::fromUtf8(c.sign), QString::fromUtf8(c.serial),
                                  QString::fromUtf8(c.branch), QString::fromUtf8(c.name));
        EXPECT_EQ(filter.Matches(customer(c.number, c.customerName)), c.listed)
            << c.sign << "/" << c.serial << "/" << c.branch << "/" << c.name << " on " << c.number;
    }
}

TEST(GridSort, TextsCompareByCodeUnits)
{
    // The result is -1, 0 or 1 from comparing UTF-16 code units, so an empty text comes first and
    // a prefix precedes its extension.
    EXPECT_EQ(CompareGridTexts(QString(), QStringLiteral("a")), -1);
    EXPECT_EQ(CompareGridTexts(QStringLiteral("ab"), QStringLiteral("a")), 1);
    // 不 is U+4E0D, 女 U+5973 and 男 U+7537, so a sorted sex column runs 不明, 女性, 男性.
    EXPECT_EQ(CompareGridTexts(QStringLiteral("不明"), QStringLiteral("女性")), -1);
    EXPECT_EQ(CompareGridTexts(QStringLiteral("女性"), QStringLiteral("男性")), -1);
    EXPECT_EQ(CompareGridTexts(QStringLiteral("男性"), QStringLiteral("男性")), 0);
    // Years sort as texts: "999" after "1970".
    EXPECT_EQ(CompareGridTexts(QStringLiteral("999"), QStringLiteral("1970")), 1);
    // A surrogate pair (U+D83D...) sorts before U+FF21: code units, not code points.
    EXPECT_EQ(CompareGridTexts(QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("Ａ")), -1);
    EXPECT_EQ(CompareGridTexts(QStringLiteral("A"), QStringLiteral("a")), -1);
}

TEST(GridSort, NumericValues)
{
    // Commas are dropped and a leading minus kept. A minus elsewhere, any other character, an
    // empty text or 33 digits, more than the value can hold, all give 0.
    EXPECT_EQ(GridNumberValue(QStringLiteral("1,234")), 1234);
    EXPECT_EQ(GridNumberValue(QStringLiteral("-12")), -12);
    EXPECT_EQ(GridNumberValue(QStringLiteral("1-2")), 0);
    EXPECT_EQ(GridNumberValue(QStringLiteral("12a")), 0);
    EXPECT_EQ(GridNumberValue(QString()), 0);
    EXPECT_EQ(GridNumberValue(QString(33, QLatin1Char('1'))), 0);
}

TEST(SortKeySettings, ReadAndWrittenByColumnName)
{
    // Starting at 7 shows whether a call wrote the key, and every failed read below must leave it
    // untouched.
    int key = 7;
    // A column name gives its positive key and a leading @ the negated one: お名前 is 3, @お名前 -3,
    // @ｅメール -16.
    EXPECT_TRUE(SortKeyFromSetting(QStringLiteral("お名前"), &key));
    EXPECT_EQ(key, 3);
    EXPECT_TRUE(SortKeyFromSetting(QStringLiteral("@お名前"), &key));
    EXPECT_EQ(key, -3);
    EXPECT_TRUE(SortKeyFromSetting(QStringLiteral("@ｅメール"), &key));
    EXPECT_EQ(key, -16);
    key = 7;
    EXPECT_FALSE(SortKeyFromSetting(QStringLiteral("名前"), &key));
    EXPECT_FALSE(SortKeyFromSetting(QStringLiteral("@"), &key));
    EXPECT_FALSE(SortKeyFromSetting(QString(), &key));
    // A field the grid does not show cannot order it: the key is ignored.
    EXPECT_FALSE(SortKeyFromSetting(QStringLiteral("摘要"), &key));
    EXPECT_FALSE(SortKeyFromSetting(QStringLiteral("@URL"), &key));
    EXPECT_EQ(key, 7);

    bool known = false;
    EXPECT_EQ(SortKeySetting(1, &known), QStringLiteral("顧客番号"));
    EXPECT_TRUE(known);
    EXPECT_EQ(SortKeySetting(-14, &known), QStringLiteral("@住所"));
    // Key 0 is known and has an empty name. 17 also has an empty name, but is reported unknown.
    EXPECT_EQ(SortKeySetting(0, &known), QString());
    EXPECT_TRUE(known);
    EXPECT_EQ(SortKeySetting(17, &known), QString());
    EXPECT_FALSE(known);
}

} // namespace
