/*
 * Checks the narrow, wide and list splitters for CSV and TSV lines: the quote rules, a NUL that
 * ends the line, CP932 double-byte text, very long lines, and where the wide form puts its fields.
 * Split runs the narrow splitter chosen by the separator and copies each returned view into a
 * string while its own line is still alive, so every case compares plain values.
 */
#include "data/Csvsplit.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The examples write Q for a double quote, so that the table reads like the quote rules.
std::string Q(std::string text)
{
    for (char& c : text)
        if (c == 'Q')
            c = '"';
    return text;
}

// The line is taken by value, so the splitter works on Split's own copy; the returned count must
// equal the number of views, e.g. 3 for "a,b,".
std::vector<std::string> Split(std::string line, char separator)
{
    std::vector<std::string_view> views;
    const int count = separator == ',' ? SplitCsvLine(line, views) : SplitTsvLine(line, views);
    EXPECT_EQ(count, static_cast<int>(views.size()));
    return {views.begin(), views.end()};
}

struct QuoteCase
{
    const char* line;
    char separator;
    std::vector<std::string> fields;
};

TEST(Csvsplit, QuoteRules)
{
    // Read with Q as a quote: a doubled quote inside quotes gives one quote (QaQQbQ gives aQb), a
    // quote in mid-field opens quoting and is dropped (abQcdQef,g gives the one field abcdef,g),
    // an unclosed quote runs to the line end, and a trailing separator adds an empty field.
    const std::vector<QuoteCase> cases = {
        {"", ',', {}},
        {"a", ',', {"a"}},
        {"a,b,", ',', {"a", "b", ""}},
        {",", ',', {"", ""}},
        {"Qa,bQ,c", ',', {"a,b", "c"}},
        {"QaQQbQ", ',', {"aQb"}},
        {"QQ,x", ',', {"", "x"}},
        {"QQ", ',', {""}},
        {"QQQ", ',', {"Q"}},
        {"abQcdQef,g", ',', {"abcdef,g"}},
        {"QabcQ ,def", ',', {"abc ,def"}},
        {" QxQ ", ',', {" x "}},
        {"Qabc,def", ',', {"abc,def"}},
        {"a,b\r\n", ',', {"a", "b\r\n"}},
        {"a,b\n", ',', {"a", "b\n"}},
        {"a\tb", ',', {"a\tb"}},
        {"a,b", '\t', {"a,b"}},
        {"a\tb\t", '\t', {"a", "b", ""}},
        {"Qa\tbQ\tc", '\t', {"a\tb", "c"}},
        {"QaQ,QbQ,", ',', {"a", "b", ""}},
    };
    for (const QuoteCase& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& f : c.fields)
            expected.push_back(Q(f));
        EXPECT_EQ(Split(Q(c.line), c.separator), expected) << "line: " << c.line;
    }
}

TEST(Csvsplit, LineEndsAtFirstNul)
{
    // The explicit length keeps the NUL in the string; the split stops there, so ",c" is never
    // seen and the second field is just b.
    std::string line("a,b\0,c", 6);
    std::vector<std::string_view> fields;
    ASSERT_EQ(SplitCsvLine(line, fields), 2);
    EXPECT_EQ(fields[1], "b");

    std::string empty("\0x", 2);
    EXPECT_EQ(SplitCsvLine(empty, fields), 0);
    // The vector held two fields from the call before, so an empty result must also clear it.
    EXPECT_TRUE(fields.empty());
}

TEST(Csvsplit, DoubleByteTextPassesThrough)
{
    // 表 and ソ end in 0x5C, the byte of a backslash; the quoted town holds a comma.
    const std::string line = ToCodePage(QStringLiteral("表,ソフト,\"東京都,千代田区\""));
    const std::vector<std::string> fields = Split(line, ',');
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(FromCodePage(fields[0]), QStringLiteral("表"));
    EXPECT_EQ(FromCodePage(fields[1]), QStringLiteral("ソフト"));
    EXPECT_EQ(FromCodePage(fields[2]), QStringLiteral("東京都,千代田区"));
}

TEST(Csvsplit, NoLimitOnFieldLengthOrCount)
{
    const std::string longField(100000, 'x');
    std::vector<std::string> fields = Split("\"" + longField + "\",y", ',');
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], longField);
    EXPECT_EQ(fields[1], "y");

    // 5000 commas give 5001 fields, the last one empty after the final comma.
    fields = Split(std::string(5000, ','), ',');
    ASSERT_EQ(fields.size(), 5001u);
    EXPECT_EQ(fields[5000], "");
}

TEST(Csvsplit, WideFormWritesFieldsBackToBack)
{
    QString line = QStringLiteral("\"顧客,一\",é\t2,");
    std::vector<QStringView> fields;
    ASSERT_EQ(SplitCsvLineW(line, fields), 3);
    EXPECT_EQ(fields[0], QStringLiteral("顧客,一"));
    // é has no CP932 form and comes back as "?".
    EXPECT_EQ(fields[1], QStringLiteral("?\t2"));
    EXPECT_EQ(fields[2], QString());
    // The wide form rewrites the line in place: the first field starts at the line's first
    // character, each next field starts one past the end of the one before, and a NUL follows each
    // field.
    EXPECT_EQ(fields[0].data(), line.constData());
    EXPECT_EQ(fields[1].data(), fields[0].data() + fields[0].size() + 1);
    EXPECT_EQ(*(fields[0].data() + fields[0].size()), QChar(u'\0'));

    QString tsv = QStringLiteral("a,b\tc");
    ASSERT_EQ(SplitTsvLineW(tsv, fields), 2);
    EXPECT_EQ(fields[0], QStringLiteral("a,b"));
    EXPECT_EQ(fields[1], QStringLiteral("c"));
}

TEST(Csvsplit, ListFormsLeaveTheLineAlone)
{
    std::vector<QString> list{QStringLiteral("stale")};
    const QString line = QStringLiteral("\"a\"\"b\",名前,");
    ASSERT_EQ(SplitCsvToList(list, line), 3);
    EXPECT_EQ(list, (std::vector<QString>{QStringLiteral("a\"b"), QStringLiteral("名前"), QString()}));
    EXPECT_EQ(line, QStringLiteral("\"a\"\"b\",名前,"));

    EXPECT_EQ(SplitCsvToList(list, QString()), 0);
    EXPECT_TRUE(list.empty());

    const QString many = QString(2000, QChar(u'\t'));
    EXPECT_EQ(SplitTsvToList(list, many), 2001);
}

} // namespace
