/*
 * Tests saving and loading TSLtabCL as CSV, and TSV once. Saves are checked against exact bytes
 * and the field-quoting rule, and loads against loose line rules, the merging of existing columns,
 * and empty versus unreadable files. The fixture's TearDown turns off the AtomicFile failure hook
 * a test may have set, and entries lists the folder so a leftover temporary file would show.
 * InspectedTable exposes the table's cell index and text store so a test can measure what a wide
 * load allocates.
 */
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Converts UTF-8 to the code-page bytes that cells are stored and written in.
std::string cp(const char* utf8)
{
    return ToCodePage(QString::fromUtf8(utf8));
}

class CsvFileTest : public ::testing::Test
{
protected:
    // -1 turns the hook off. Doing it in TearDown still resets it when a test stops at a failed
    // ASSERT.
    void TearDown() override { AtomicFile::SetFailAfterBytesForTests(-1); }
    QString path(const char* name = "t.csv") const { return dir.filePath(u(name)); }
    std::string bytes(const QString& p) const
    {
        std::string b;
        EXPECT_TRUE(ReadFileBytes(p, b));
        return b;
    }
    void write(const QString& p, std::string_view b) const { ASSERT_TRUE(WriteFileAtomically(p, b)); }
    std::vector<std::string> names(TSLtabCL& t) const
    {
        std::vector<std::string> n;
        t.GetColumnNames(n);
        return n;
    }
    // Hidden files are listed too, so a dot-named temporary file from a save would show.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(CsvFileTest, SavesTheDialectByteForByte)
{
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("a"));
    t.SetColumnName(2, std::string_view("b,c"));
    t.SetColumnName(3, std::string_view("d\"e"));
    t.SetCell(1, 1, std::string_view("1"));
    t.SetCell(1, 3, std::string_view("x"));
    t.SetCell(2, 1, std::string_view(" x "));
    t.SetCell(2, 2, std::string_view("\""));
    t.SetCell(2, 3, std::string_view("tab\there"));
    t.SetCell(3, 1, std::string_view(cp("表ソ能"))); // second bytes 0x5C: no quoting, no change
    t.SetCell(3, 2, std::string_view("say \"hi\", bye"));
    t.SetCell(5, 2, std::string_view("cr\rlf\ncrlf\r\nend"));
    t.SetCell(5, 3, std::string_view("nul\0,\"cut\"", 10)); // a NUL ends a cell, so it never reaches the file
    t.SetSubHeader(1, "never written");
    ASSERT_TRUE(t.SaveCsvW(path()));
    // A comma or a quote causes quoting, with quotes doubled, while spaces, tab and line breaks do
    // not. Row 4 is never set yet is written as ",,". Each LF in a cell becomes CR LF and a lone
    // CR stays, as in "crlf\r\r\n".
    const std::string expected = "a,\"b,c\",\"d\"\"e\"\r\n"
                                 "1,,x\r\n"
                                 " x ,\"\"\"\",tab\there\r\n"
                                 "\x95\x5C\x83\x5C\x94\x5C,\"say \"\"hi\"\", bye\",\r\n"
                                 ",,\r\n"
                                 ",cr\rlf\r\ncrlf\r\r\nend,nul\r\n";
    EXPECT_EQ(bytes(path()), expected);
    EXPECT_EQ(entries(), QStringList{u("t.csv")}) << "no temporary file is left behind";
}

TEST_F(CsvFileTest, QuoteCsvFieldAppliesTheFieldRule)
{
    // Only a comma or a quote causes quoting; spaces and LF are left as they are.
    const std::pair<const char*, const char*> cases[] = {{"", ""},           {"plain", "plain"}, {"a,b", "\"a,b\""},
                                                         {"\"", "\"\"\"\""}, {" sp ", " sp "},   {"x\ny", "x\ny"}};
    // out starts as "old" to show that QuoteCsvField replaces it rather than appending, so empty
    // input gives "".
    std::string out = "old";
    for (const auto& [text, quoted] : cases) {
        EXPECT_TRUE(TSLtabCL::QuoteCsvField(text, out));
        EXPECT_EQ(out, quoted);
    }
}

TEST_F(CsvFileTest, RoundTripKeepsNamesAndCells)
{
    TSLtabCL t;
    t.SetColumnName(1, u("顧客番号"));
    t.SetColumnName(2, u("摘要"));
    t.SetColumnName(3, u("x"));
    t.SetCellByName(1, u("顧客番号"), u("AB-0001"));
    t.SetCellByName(1, u("摘要"), u("\"quoted\", and ,commas,\"\""));
    t.SetCellByName(2, u("x"), std::string(70000, 'w'));
    t.SetCellByName(4, u("摘要"), u("　全角スペース　"));
    ASSERT_TRUE(t.SaveCsvW(path()));
    TSLtabCL back;
    ASSERT_TRUE(back.LoadCsvW(path()));
    // Row 4 is the highest row set, so row 3 comes back as an empty row.
    ASSERT_EQ(back.GetRowCount(), 4);
    ASSERT_EQ(back.GetColumnCount(), 3);
    EXPECT_EQ(names(back), names(t));
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(back.GetCell(r, c), t.GetCell(r, c)) << r << "," << c;
}

TEST_F(CsvFileTest, ColumnsWithoutRowsSaveAsOneLine)
{
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("a"));
    t.SetColumnName(2, std::string_view("b"));
    ASSERT_TRUE(t.SaveCsvW(path()));
    EXPECT_EQ(bytes(path()), "a,b\r\n");
    TSLtabCL back;
    ASSERT_TRUE(back.LoadCsvW(path()));
    EXPECT_EQ(back.GetRowCount(), 0);
    EXPECT_EQ(names(back), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CsvFileTest, LoadsLooseLinesAsTheLineRulesSay)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::vector<std::vector<std::string>> rows; // data rows, cells of columns 1..3
    };
    // An empty line between rows counts as a row, but empty lines at the end add none. A CR before
    // the CR LF stays in the last field, as in "3\r".
    const Case cases[] = {
        {"surplus fields are ignored", "a,b,c\r\n1,2,3,4,5\r\n", {{"1", "2", "3"}}},
        {"missing fields stay empty", "a,b,c\r\n1\r\n", {{"1", "", ""}}},
        {"an empty line in the middle is an empty row",
         "a,b,c\r\n1,2,3\r\n\r\n4,5,6\r\n",
         {{"1", "2", "3"}, {"", "", ""}, {"4", "5", "6"}}},
        {"empty lines at the end add no row", "a,b,c\r\n1,2,3\r\n\r\n\r\n", {{"1", "2", "3"}}},
        {"LF only", "a,b,c\n1,2,3\n4,5,6", {{"1", "2", "3"}, {"4", "5", "6"}}},
        {"a lone CR stays in the field", "a,b,c\r\nx\ry,2,3\r\r\n", {{"x\ry", "2", "3\r"}}},
        {"quoted separators and doubled quotes",
         "a,b,c\r\n\"1,5\",\"say \"\"x\"\"\",\"\"\r\n",
         {{"1,5", "say \"x\"", ""}}},
        {"a row of commas is a row of empty cells", "a,b,c\r\n,,\r\n", {{"", "", ""}}},
    };
    for (const auto& c : cases) {
        // Every case writes the same file again and loads it into a new table.
        write(path(), c.file);
        TSLtabCL t;
        ASSERT_TRUE(t.LoadCsvW(path())) << c.name;
        EXPECT_EQ(names(t), (std::vector<std::string>{"a", "b", "c"})) << c.name;
        ASSERT_EQ(t.GetRowCount(), static_cast<int>(c.rows.size())) << c.name;
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(t.GetCell(static_cast<int>(r) + 1, static_cast<int>(k) + 1), c.rows[r][k])
                    << c.name << " row " << r + 1 << " column " << k + 1;
    }
}

TEST_F(CsvFileTest, FormerColumnsTheFileDoesNotNameComeLast)
{
    // The file's names come first in file order. x, which the file lacks, is kept last, with its
    // old cell emptied.
    write(path(), "y,z\r\n1,2\r\n");
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("x"));
    t.SetColumnName(2, std::string_view("y"));
    t.SetCell(1, 1, std::string_view("old"));
    ASSERT_TRUE(t.LoadCsvW(path()));
    EXPECT_EQ(names(t), (std::vector<std::string>{"y", "z", "x"}));
    EXPECT_EQ(t.GetCellByName(1, std::string_view("x")), "");
    EXPECT_EQ(t.GetCellByName(1, std::string_view("z")), "2");
}

TEST_F(CsvFileTest, EmptyAndUnreadableFilesAreToldApart)
{
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("keep"));
    t.SetCell(1, 1, std::string_view("v"));
    // A missing file fails with an error text and leaves the table unchanged.
    EXPECT_FALSE(t.LoadCsvW(path("missing.csv")));
    EXPECT_FALSE(t.LastFileError().isEmpty());
    EXPECT_EQ(t.GetCell(1, 1), "v") << "a file that cannot be read leaves the table unchanged";

    write(path("empty.csv"), "");
    // Here the load fails with an empty LastFileError, which marks an empty file rather than an
    // unreadable one.
    EXPECT_FALSE(t.LoadCsvW(path("empty.csv")));
    EXPECT_TRUE(t.LastFileError().isEmpty());
    EXPECT_EQ(t.GetColumnCount(), 0) << "an empty file leaves the table empty";

    // The name line is empty, so there are no columns, and the following "x" adds no row.
    write(path("blank.csv"), "\r\nx\r\n");
    ASSERT_TRUE(t.LoadCsvW(path("blank.csv")));
    EXPECT_EQ(t.GetColumnCount(), 0);
    EXPECT_EQ(t.GetRowCount(), 0);
}

TEST_F(CsvFileTest, FailedSaveLeavesTheOldFileWhole)
{
    write(path(), "old contents\r\n");
    TSLtabCL empty;
    EXPECT_FALSE(empty.SaveCsvW(path()));
    EXPECT_EQ(bytes(path()), "old contents\r\n") << "a table without columns touches nothing";

    TSLtabCL t;
    t.SetColumnName(1, std::string_view("a"));
    for (int r = 1; r <= 3000; ++r)
        t.SetCell(r, 1, std::string_view(std::string(500, 'x')));
    // The hook fails the write after 100,000 bytes. 3000 rows of 500 bytes plus CR LF come to
    // about 1.5 million bytes, so the save breaks part-way.
    AtomicFile::SetFailAfterBytesForTests(100000);
    EXPECT_FALSE(t.SaveCsvW(path()));
    EXPECT_FALSE(t.LastFileError().isEmpty());
    AtomicFile::SetFailAfterBytesForTests(-1);
    EXPECT_EQ(bytes(path()), "old contents\r\n");
    // The partly written temporary file is gone too.
    EXPECT_EQ(entries(), QStringList{u("t.csv")});

    // A folder that does not exist makes the save fail.
    EXPECT_FALSE(t.SaveCsvW(dir.filePath(u("no-such-folder/t.csv"))));
}

TEST_F(CsvFileTest, HugeFieldsAndThousandsOfCommasLoad)
{
    std::string file = "first";
    for (int c = 2; c <= 5000; ++c)
        file += ",c" + std::to_string(c);
    // The header names 5000 columns. The data line has a 200,000-byte field and then 7000 commas,
    // which makes 7001 fields, so "last" lies beyond column 5000 and is dropped.
    file += "\r\n" + std::string(200000, 'H') + std::string(7000, ',') + "last\r\n";
    write(path(), file);
    TSLtabCL t;
    ASSERT_TRUE(t.LoadCsvW(path()));
    EXPECT_EQ(t.GetColumnCount(), 5000);
    EXPECT_EQ(t.GetCellByName(1, std::string_view("first")), std::string(200000, 'H'));
    EXPECT_EQ(t.GetCellByName(1, std::string_view("c5000")), "");
    EXPECT_EQ(t.GetRowCount(), 1);
}

// The table's store and index, to see what a load costs.
struct InspectedTable : TSLtabCL
{
    using TSLtabCL::cells_;
    using TSLtabCL::texts_;
};

TEST_F(CsvFileTest, AWideMostlyEmptyLineCostsOnlyTheCellsThatHoldText)
{
    // A damaged register: 300,000 commas after its two names, and a few customer lines as wide.
    constexpr int extra = 300000;
    std::string file = cp("顧客番号,お名前") + std::string(extra, ',') + "\r\n";
    for (int r = 1; r <= 250; ++r) {
        file += "00-" + std::to_string(1000 + r) + ",name" + std::to_string(r);
        if (r % 100 == 0)
            file += std::string(extra, ',');
        file += "\r\n";
    }
    write(path(), file);
    InspectedTable t;
    ASSERT_TRUE(t.LoadCsvW(path()));
    EXPECT_EQ(t.GetColumnCount(), extra + 2);
    EXPECT_EQ(t.GetRowCount(), 250);
    EXPECT_EQ(t.GetCellByName(200, cp("お名前")), "name200");
    EXPECT_EQ(t.GetCell(200, 1), "00-1200");
    EXPECT_EQ(t.GetCell(100, extra + 2), "");
    // Columns past the second have empty names.
    EXPECT_EQ(t.GetColumnName(extra + 1), "");
    // One block of handles for each hundred lines, and no record in the store for an empty field.
    EXPECT_EQ(t.cells_.BlocksHeld(), 3u);
    EXPECT_LT(t.texts_.NextOffset(), 10000);
}

TEST_F(CsvFileTest, TabSeparatedFilesLoadWithCommasAsData)
{
    // Quotes still group a field in TSV, so the tab in "3\t4" stays data, and a comma is plain
    // text.
    write(path("t.tsv"), "a\tb\r\n1,2\t\"3\t4\"\r\n");
    TSLtabCL t;
    // LoadTsv takes a code-page path, made here with ToCodePage.
    ASSERT_TRUE(t.LoadTsv(ToCodePage(path("t.tsv"))));
    EXPECT_EQ(t.GetCellByName(1, std::string_view("a")), "1,2");
    EXPECT_EQ(t.GetCellByName(1, std::string_view("b")), "3\t4");
}

TEST_F(CsvFileTest, PathsOutsideTheCodePageReachTheirOwnFile)
{
    // The W forms take the QString path, so a folder name with characters outside the code page
    // still reaches its own file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u("é€😀")));
    const QString p = dir.filePath(u("é€😀/データ.csv"));
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("n"));
    t.SetCell(1, 1, std::string_view("v"));
    ASSERT_TRUE(t.SaveCsvW(p));
    EXPECT_EQ(bytes(p), "n\r\nv\r\n");
    TSLtabCL back;
    ASSERT_TRUE(back.LoadCsvW(p));
    EXPECT_EQ(back.GetCell(1, 1), "v");
}

} // namespace
