/*
 * Tests the customer record and the text helpers around it. A new record starts with its four
 * integer fields at UnsetInt and every column's text empty. ComposeNumber builds a customer number
 * that SplitNumber cuts apart again, and GetFieldText reads fields in the order of the
 * CustomerColumns table. IntFieldText, FormatThousands, ReplaceAll, ParseDate and FormatDate are
 * checked on their own. Most tests are table-driven: each case runs through the function under
 * test, and a failure is tagged with the case's input.
 */
#include "data/Customercdef.h"

#include <QDate>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{

TEST(CustomerRecord, NewRecordIsEmptyWithUnsetIntegers)
{
    const typCustomerData record;
    // Pins UnsetInt to a fixed bit pattern, so a change to the sentinel fails here first; the
    // integer fields must start at it, not at zero.
    EXPECT_EQ(UnsetInt, static_cast<int>(0x80000001u));
    EXPECT_EQ(record.Sex, UnsetInt);
    EXPECT_EQ(record.BloodType, UnsetInt);
    EXPECT_EQ(record.BirthYear, UnsetInt);
    EXPECT_EQ(record.Importance, UnsetInt);
    // With the integers unset, every column, the four integer ones included, yields a null QString
    // rather than the sentinel printed as digits.
    for (int i = 0; i < CustomerColumnCount; ++i)
        EXPECT_EQ(record.GetFieldText(i), QString()) << i;
}

TEST(CustomerRecord, ComposeNumber)
{
    struct Case
    {
        QString sign;
        int serial;
        int branch;
        QString number;
    };
    // The sign is cut to 10 characters ("ABCDEFGHIJKL" gives "ABCDEFGHIJ"). The serial is
    // zero-padded to 4 digits. A non-zero branch adds a hyphen and 3 padded digits. Wider values
    // are never cut (12345, 1234). A negative value keeps its minus inside the padding, so -5 and
    // -3 give "--0005--003". An empty sign leaves a leading hyphen.
    const std::vector<Case> cases = {
        {QStringLiteral("00"), 12, 0, QStringLiteral("00-0012")},
        {QStringLiteral("00"), 12, 3, QStringLiteral("00-0012-003")},
        {QStringLiteral("ABCDEFGHIJKL"), 1, 0, QStringLiteral("ABCDEFGHIJ-0001")},
        {QStringLiteral("00"), 12345, 1234, QStringLiteral("00-12345-1234")},
        {QStringLiteral(" a"), 0, 0, QStringLiteral(" a-0000")},
        {QStringLiteral("顧客"), -5, -3, QStringLiteral("顧客--0005--003")},
        {QString(), 9999, 0, QStringLiteral("-9999")},
    };
    for (const Case& c : cases) {
        // A fresh record per case, so a Number from an earlier case cannot leak into the next.
        typCustomerData record;
        record.ComposeNumber(c.sign, c.serial, c.branch);
        EXPECT_EQ(record.Number, c.number) << c.sign.toStdString() << " " << c.serial << " " << c.branch;
    }
}

TEST(CustomerRecord, SplitNumber)
{
    struct Case
    {
        QString number;
        bool ok;
        QString sign, serial, branch;
    };
    const QString longSign(40, QChar(u'X'));
    // The sign ends at the first hyphen and the serial at the second. Everything after the second
    // hyphen goes whole into the branch ("c-d"), and with no second hyphen the branch is empty. A
    // 40-character sign is returned uncut, unlike ComposeNumber's limit. With no hyphen at all, or
    // an empty number, the call returns false.
    const std::vector<Case> cases = {
        {QStringLiteral("00-0012-003"), true, QStringLiteral("00"), QStringLiteral("0012"), QStringLiteral("003")},
        {QStringLiteral("00-0012"), true, QStringLiteral("00"), QStringLiteral("0012"), QString()},
        {QStringLiteral("a-b-c-d"), true, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c-d")},
        {QStringLiteral("-"), true, QString(), QString(), QString()},
        {longSign + QStringLiteral("-0001-002"), true, longSign, QStringLiteral("0001"), QStringLiteral("002")},
        {QStringLiteral("0012"), false, QStringLiteral("keep"), QStringLiteral("keep"), QStringLiteral("keep")},
        {QString(), false, QStringLiteral("keep"), QStringLiteral("keep"), QStringLiteral("keep")},
    };
    for (const Case& c : cases) {
        typCustomerData record;
        record.Number = c.number;
        // Pre-filled with "keep" to show whether a failing SplitNumber writes to its outputs; the
        // cases expect them untouched.
        QString sign = QStringLiteral("keep"), serial = QStringLiteral("keep"), branch = QStringLiteral("keep");
        EXPECT_EQ(record.SplitNumber(sign, serial, branch), c.ok) << c.number.toStdString();
        EXPECT_EQ(sign, c.sign) << c.number.toStdString();
        EXPECT_EQ(serial, c.serial) << c.number.toStdString();
        EXPECT_EQ(branch, c.branch) << c.number.toStdString();
    }
}

TEST(CustomerRecord, FieldTextFollowsTheColumnTable)
{
    typCustomerData r;
    r.Number = QStringLiteral("00-0001");
    r.RegDate = QStringLiteral("2024/01/02");
    r.Name = QStringLiteral("山田 太郎");
    r.Honorific = QStringLiteral("様");
    r.Reading = QStringLiteral("ﾔﾏﾀﾞ");
    r.Summary = QStringLiteral("一行目\r\n二行目");
    r.Sex = SexFemale;
    r.BloodType = BloodTypeAB;
    r.BirthYear = 1970;
    r.Birthday = QStringLiteral("03/04");
    r.Importance = ImportanceUndecided;
    r.Company = QStringLiteral("勤務先");
    r.Department = QStringLiteral("部署");
    r.Post = QStringLiteral("役職");
    r.ZipCode = QStringLiteral("100-0001");
    r.Address = QStringLiteral("住所一");
    r.Address2 = QStringLiteral("住所二");
    r.Phone = QStringLiteral("03-1111-2222");
    r.Fax = QStringLiteral("03-1111-3333");
    r.EMail = QStringLiteral("a@example.jp");
    r.Url = QStringLiteral("https://example.jp/");
    r.Photo = QStringLiteral("00-0001.jpg");
    r.Remarks = QStringLiteral("備考");
    // The expected list follows the column order. The integer fields appear as plain decimal text,
    // such as "1" for SexFemale and "99" for ImportanceUndecided. Summary comes back with its CR
    // LF unchanged.
    const QStringList expected = {r.Number, r.RegDate, r.Name, r.Honorific, r.Reading, r.Summary,
                                  QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1970"), r.Birthday,
                                  QStringLiteral("99"), r.Company, r.Department, r.Post, r.ZipCode, r.Address,
                                  r.Address2, r.Phone, r.Fax, r.EMail, r.Url, r.Photo, r.Remarks};
    for (int i = 0; i < CustomerColumnCount; ++i)
        EXPECT_EQ(r.GetFieldText(i), expected[i]) << i;
    // Indices outside 0..CustomerColumnCount-1, here -1 and 23, give empty text instead of
    // failing.
    EXPECT_EQ(r.GetFieldText(-1), QString());
    EXPECT_EQ(r.GetFieldText(23), QString());

    // A copy carries the fields. Assigning a default record resets BirthYear to unset, so column 8
    // is empty again.
    typCustomerData copy = r;
    EXPECT_EQ(copy.GetFieldText(5), r.Summary);
    copy = typCustomerData();
    EXPECT_EQ(copy.GetFieldText(8), QString());
}

TEST(CustomerColumns, TheTwentyThreeColumns)
{
    struct Row
    {
        const char16_t* name;
        int gridCol, kind, width;
    };
    // One row per column, in field order: name, grid column (-1 where the column has none), kind
    // (3 only for the registration date, 2 for the rest) and width.
    const Row rows[CustomerColumnCount] = {
        {u"顧客番号", 1, 2, 55}, {u"登録日", 2, 3, 70},     {u"お名前", 3, 2, 90},     {u"敬称", 4, 2, 35},
        {u"フリガナ", 5, 2, 64}, {u"摘要", -1, 2, 64},      {u"性別", 6, 2, 35},       {u"血液型", 7, 2, 35},
        {u"生年", 8, 2, 35},     {u"誕生日", 9, 2, 35},     {u"重要度", 10, 2, 35},    {u"勤務先名", 11, 2, 90},
        {u"所属部署", -1, 2, 55}, {u"役職", 12, 2, 35},      {u"郵便番号", 13, 2, 60},  {u"住所", 14, 2, 180},
        {u"住所２", -1, 2, 180}, {u"電話番号", 15, 2, 80},   {u"ＦＡＸ番号", -1, 2, 90}, {u"ｅメール", 16, 2, 120},
        {u"URL", -1, 2, 160},    {u"写真", -1, 2, 64},      {u"備考", -1, 2, 64},
    };
    for (int i = 0; i < CustomerColumnCount; ++i) {
        const typColumnDef& c = CustomerColumns[i];
        EXPECT_EQ(c.FieldIndex, i);
        // Compared as a QStringView of the UTF-16 literal, so the check is unit by unit.
        EXPECT_EQ(c.Name, QStringView(rows[i].name)) << i;
        EXPECT_EQ(c.Title, c.Name) << i;
        EXPECT_EQ(c.GridCol, rows[i].gridCol) << i;
        EXPECT_EQ(c.Kind, rows[i].kind) << i;
        EXPECT_EQ(c.Width, rows[i].width) << i;
    }
    // The full-width names, unit by unit: ２ U+FF12, ＦＡＸ U+FF26 U+FF21 U+FF38, ｅ U+FF45.
    EXPECT_EQ(CustomerColumns[16].Name.at(2).unicode(), 0xFF12);
    EXPECT_EQ(CustomerColumns[18].Name.at(0).unicode(), 0xFF26);
    EXPECT_EQ(CustomerColumns[19].Name.at(0).unicode(), 0xFF45);
}

TEST(NumberText, IntFieldTextAndThousands)
{
    struct Case
    {
        int value;
        const char* plain;
        const char* grouped;
    };
    // FormatThousands groups digits by three from the right and puts the sign before the first
    // group. INT_MIN and INT_MAX check the extremes. UnsetInt gives empty text in both forms.
    const std::vector<Case> cases = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1000", "1,000"},
        {1234567, "1234567", "1,234,567"},
        {-123, "-123", "-123"},
        {-1234, "-1234", "-1,234"},
        {-123456, "-123456", "-123,456"},
        {INT_MIN, "-2147483648", "-2,147,483,648"},
        {INT_MAX, "2147483647", "2,147,483,647"},
        {UnsetInt, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntFieldText(c.value), QString::fromUtf8(c.plain)) << c.value;
        EXPECT_EQ(FormatThousands(c.value), QString::fromUtf8(c.grouped)) << c.value;
    }
}

TEST(ReplaceAll, LeftToRightWithoutOverlap)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString escaped = QStringLiteral("\\r\\n");
    // Every occurrence is replaced, including ones next to each other.
    EXPECT_EQ(ReplaceAll(QStringLiteral("\r\na\r\n\r\nb\r\n"), crlf, escaped),
              QStringLiteral("\\r\\na\\r\\n\\r\\nb\\r\\n"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("\\r\\nx\\r\\n"), escaped, crlf), QStringLiteral("\r\nx\r\n"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("plain"), crlf, escaped), QStringLiteral("plain"));
    // The scan resumes after each replaced piece, so matches never overlap: "aaa" with "aa" gives
    // "ba", not "bb".
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
    // Inserted text is not searched again, so a replacement that contains the pattern ("a" to
    // "aa") still ends.
    EXPECT_EQ(ReplaceAll(QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aab"));
    // An empty pattern returns the input unchanged rather than looping.
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    const QString longText = QString(5000, QChar(u'あ')) + crlf;
    // 5000 characters plus a 2-unit CR LF become 5000 plus the 4-unit escape: 5004.
    EXPECT_EQ(ReplaceAll(longText, crlf, escaped).size(), 5004);
}

TEST(Dates, ParseAndFormat)
{
    const int thisYear = QDate::currentDate().year();
    struct Case
    {
        QString text;
        bool ok;
        int year, month, day;
    };
    // Accepts "y/m/d", or "m/d" with the current year, with surrounding spaces trimmed. The date
    // must exist in the calendar: 2024/02/29 passes and 2023/02/29 fails. Only slashes separate
    // the parts, nothing may follow the day, full-width digits are refused and a year alone is
    // refused. A failure leaves the three outputs at -1.
    const std::vector<Case> cases = {
        {QStringLiteral("2024/02/29"), true, 2024, 2, 29},
        {QStringLiteral("2024/1/5"), true, 2024, 1, 5},
        {QStringLiteral(" 1999/12/31 "), true, 1999, 12, 31},
        {QStringLiteral("12/25"), true, thisYear, 12, 25},
        {QString(), false, 0, 0, 0},
        {QStringLiteral("abc"), false, 0, 0, 0},
        {QStringLiteral("2023/02/29"), false, 0, 0, 0},
        {QStringLiteral("2024/13/01"), false, 0, 0, 0},
        {QStringLiteral("2024-01-05"), false, 0, 0, 0},
        {QStringLiteral("2024/01/05/"), false, 0, 0, 0},
        {QStringLiteral("2024/01/05x"), false, 0, 0, 0},
        {QStringLiteral("２０２４/01/05"), false, 0, 0, 0},
        {QStringLiteral("2024"), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int y = -1, m = -1, d = -1;
        EXPECT_EQ(ParseDate(c.text, y, m, d), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(y, c.year) << c.text.toStdString();
            EXPECT_EQ(m, c.month) << c.text.toStdString();
            EXPECT_EQ(d, c.day) << c.text.toStdString();
        } else {
            EXPECT_EQ(y, -1);
            EXPECT_EQ(m, -1);
            EXPECT_EQ(d, -1);
        }
    }

    // A two-digit year is the one from fifty years ago to 49 years ahead ("80" is 1980 in 2026, "75"
    // is 2075).
    int y = 0, m = 0, d = 0;
    for (const int expected : {thisYear - 50, thisYear - 1, thisYear, thisYear + 1, thisYear + 49}) {
        // The last two digits, zero-padded, so a year ending in 05 is written "05", not "5".
        const QString yy = QStringLiteral("%1").arg(expected % 100, 2, 10, QChar(u'0'));
        ASSERT_TRUE(ParseDate(yy + QStringLiteral("/01/01"), y, m, d)) << expected;
        EXPECT_EQ(y, expected) << yy.toStdString();
    }

    typCustomerData record;
    record.RegDate = QStringLiteral("2001/07/04");
    // GetRegDate parses RegDate by the same rules. FormatDate pads the year to 4 digits and the
    // month and day to 2, and keeps a wider year whole.
    ASSERT_TRUE(record.GetRegDate(y, m, d));
    EXPECT_EQ(FormatDate(y, m, d), QStringLiteral("2001/07/04"));
    EXPECT_EQ(FormatDate(987, 1, 2), QStringLiteral("0987/01/02"));
    EXPECT_EQ(FormatDate(12345, 10, 31), QStringLiteral("12345/10/31"));
}

} // namespace
