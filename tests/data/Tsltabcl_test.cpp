/*
 * Tests TSLtabCL as a table of code-page text, with data rows and columns counted from 1. Counts
 * follow the highest cell set, names are found by exact bytes with the first match winning, and
 * UTF-16 input is stored as CP932. Integer, real and hex values are written and read as text.
 * Further tests cover refused positions, deleting, swapping and clearing rows, and many rows with
 * long texts. fill builds the common three-column table whose cells read "r<row>c<column>".
 */
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A table with the columns a, b, c and `rows` data rows whose cells read "r<row>c<column>".
void fill(TSLtabCL& t, int rows)
{
    t.SetColumnName(1, std::string_view("a"));
    t.SetColumnName(2, std::string_view("b"));
    t.SetColumnName(3, std::string_view("c"));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 3; ++c)
            t.SetCell(r, c, std::string_view("r" + std::to_string(r) + "c" + std::to_string(c)));
}

TEST(StringTable, EmptyTableHasNothingToFind)
{
    TSLtabCL t;
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetColumnCount(), 0);
    EXPECT_EQ(t.GetCellByName(1, std::string_view("x")), "");
    EXPECT_EQ(t.GetCellByName(1, std::string_view("")), "");
    EXPECT_FALSE(t.SetCellByName(1, std::string_view("x"), std::string_view("v")));
    EXPECT_EQ(t.GetIntByName(1, std::string_view("x")), TSLtabCL::UnsetValue);
    EXPECT_EQ(t.GetRealByName(1, std::string_view("x")), TSLtabCL::EmptyReal);
    EXPECT_EQ(t.GetRowCount(), 0);
}

TEST(StringTable, RowsAndColumnsFollowTheHighestCellStored)
{
    TSLtabCL t;
    t.SetColumnName(3, std::string_view("x"));
    EXPECT_EQ(t.GetColumnCount(), 3);
    EXPECT_EQ(t.GetRowCount(), 0);
    // Columns 1 and 2 have no name, so the empty name finds the first of them.
    EXPECT_EQ(t.FindColumn(std::string_view("")), 1) << "unnamed columns are found by the empty name";

    ASSERT_TRUE(t.SetCellByName(5, std::string_view("x"), std::string_view("five")));
    EXPECT_EQ(t.GetRowCount(), 5);
    // Setting row 5 brings rows 1 to 4 into being, all empty.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(t.GetCell(r, 3), "");
    EXPECT_EQ(t.GetCell(5, 3), "five");

    TSLtabCL sub;
    sub.SetColumnName(1, std::string_view("n"));
    // Row 0 written through SetCell is the sub-header, so the row count stays 0.
    sub.SetCell(0, 1, std::string_view("sub"));
    EXPECT_EQ(sub.GetRowCount(), 0);
    EXPECT_EQ(sub.GetSubHeader(1), "sub");
}

TEST(StringTable, NamesAreFoundByTheirBytesAndTheFirstOfTwinsWins)
{
    TSLtabCL t;
    t.SetColumnName(1, u("顧客番号"));
    t.SetColumnName(2, std::string_view("dup"));
    t.SetColumnName(3, std::string_view("dup"));
    t.SetColumnName(4, std::string_view("Case"));
    EXPECT_EQ(t.FindColumn(u("顧客番号")), 1);
    // The code-page bytes of the name find the same column as the QString, since names are stored
    // converted.
    EXPECT_EQ(t.FindColumn(std::string_view(ToCodePage(u("顧客番号")))), 1);
    EXPECT_EQ(t.FindColumn(std::string_view("dup")), 2);
    // Lookup is exact, so a change of case or a trailing space both miss.
    EXPECT_EQ(t.FindColumn(std::string_view("case")), 0);
    EXPECT_EQ(t.FindColumn(std::string_view("Case ")), 0);

    // A renamed column is no longer found by its old name, however it was renamed.
    t.SetColumnName(1, std::string_view("num"));
    EXPECT_EQ(t.FindColumn(u("顧客番号")), 0);
    EXPECT_EQ(t.FindColumn(u("num")), 1);
    // SetCellAt(0, 1) renames column 2, so SetCellAt counts columns from 0 and its row 0 is the
    // name row. "dup" now first matches column 3.
    t.SetCellAt(0, 1, "renamed");
    EXPECT_EQ(t.FindColumn(std::string_view("dup")), 3);
    EXPECT_EQ(t.FindColumn(std::string_view("renamed")), 2);

    // The vector starts with "stale" to show that GetColumnNames replaces its contents.
    std::vector<std::string> names{"stale"};
    t.GetColumnNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"num", "renamed", "dup", "Case"}));
}

TEST(StringTable, Utf16TextIsKeptAsCodePage)
{
    TSLtabCL t;
    t.SetColumnName(1, u("名前"));
    ASSERT_TRUE(t.SetCellByName(1, u("名前"), u("山田　太郎")));
    ASSERT_TRUE(t.SetCellByName(2, std::string_view(ToCodePage(u("名前"))), u("€uro 😀")));
    EXPECT_EQ(t.GetCellByName(1, u("名前")), ToCodePage(u("山田　太郎")));
    EXPECT_EQ(t.GetCell(2, 1), "?uro ?") << "characters CP932 cannot hold become one ? each";
}

TEST(StringTable, IntegerCellsReadAsAtoiDoes)
{
    struct Case
    {
        const char* text;
        std::int32_t value;
    };
    // Leading whitespace and a sign are skipped, digits stop at the first other character, no
    // digits give 0, and overflow clamps to INT_MAX or INT_MIN. The text "-2147483647" reads back
    // as UnsetValue, the same as an empty cell.
    const Case cases[] = {
        {"", TSLtabCL::UnsetValue},
        {"-2147483647", TSLtabCL::UnsetValue},
        {"1970", 1970},
        {" 42", 42},
        {"\t\r\n+7", 7},
        {"4 2", 4},
        {"12abc", 12},
        {"x", 0},
        {"-", 0},
        {"-0", 0},
        {"-2147483648", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},
    };
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("n"));
    for (const auto& c : cases) {
        t.SetCell(1, 1, std::string_view(c.text));
        EXPECT_EQ(t.GetIntByName(1, std::string_view("n")), c.value) << "<" << c.text << ">";
        EXPECT_EQ(t.GetInt(1, 1), c.value) << "<" << c.text << ">";
        // The default 55 comes back exactly where the plain read gives UnsetValue.
        const std::int32_t expectedDef = c.value == TSLtabCL::UnsetValue ? 55 : c.value;
        EXPECT_EQ(t.GetIntByNameDef(1, std::string_view("n"), 55), expectedDef) << "<" << c.text << ">";
    }
}

TEST(StringTable, IntegerCellsStoreDecimalTextAndUnsetAsEmpty)
{
    TSLtabCL t;
    t.SetColumnName(1, u("生年"));
    const std::pair<std::int32_t, const char*> cases[] = {
        {TSLtabCL::UnsetValue, ""}, {-5, "-5"}, {0, "0"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        ASSERT_TRUE(t.SetIntByName(1, u("生年"), value));
        EXPECT_EQ(t.GetCell(1, 1), text);
        EXPECT_EQ(t.GetIntByName(1, u("生年")), value);
    }
    t.SetInt(2, 1, 12);
    EXPECT_EQ(t.GetCell(2, 1), "12");
    EXPECT_FALSE(t.SetIntByName(1, std::string_view("none"), 1));
}

TEST(StringTable, RealCellsUseFixedPointWithoutTrailingZeros)
{
    struct Case
    {
        double value;
        int precision;
        const char* text;
    };
    // Precision -1 drops trailing zeros but keeps the integral ones of "100". 2.6 at precision 0
    // rounds to "3", 1e-7 prints as "0", and EmptyReal stores empty text.
    const Case cases[] = {
        {0.25, -1, "0.25"},
        {100.0, -1, "100"},
        {1.5, -1, "1.5"},
        {2.0, -1, "2"},
        {2.6, 0, "3"},
        {-0.125, 2, "-0.12"},
        {1e-7, -1, "0"},
        {TSLtabCL::EmptyReal, 3, ""},
        {1234567.891, 1, "1234567.9"},
    };
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("r"));
    for (const auto& c : cases) {
        ASSERT_TRUE(t.SetRealByName(1, std::string_view("r"), c.value, c.precision));
        EXPECT_EQ(t.GetCell(1, 1), c.text) << c.value;
    }
    t.SetRealByName(1, std::string_view("r"), 1e300, -1);
    EXPECT_EQ(t.GetCell(1, 1).size(), 301u) << "no fixed buffer cuts a large value";

    // Reading stops at the first character that cannot belong to the number, as in " -2.5e3x".
    // "0x10" reads as hexadecimal 16, "abc" as 0 and empty text as EmptyReal.
    const std::pair<const char*, double> reads[] = {
        {"", TSLtabCL::EmptyReal}, {"1.5", 1.5}, {" -2.5e3x", -2500.0}, {"abc", 0.0}, {"+.5", 0.5}, {"0x10", 16.0}};
    for (const auto& [text, value] : reads) {
        t.SetCell(1, 1, std::string_view(text));
        EXPECT_EQ(t.GetReal(1, 1), value) << "<" << text << ">";
    }
    t.SetCell(1, 1, std::string_view(""));
    // The default is returned only for an empty cell.
    EXPECT_EQ(t.GetRealByNameDef(1, std::string_view("r"), 9.5), 9.5);
    t.SetCell(1, 1, std::string_view("0.75"));
    EXPECT_EQ(t.GetRealByNameDef(1, std::string_view("r"), 9.5), 0.75);
}

TEST(StringTable, HexCells)
{
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("h"));
    // Width 4 pads 0xAB to "00ab" in lower case. A width smaller than the digits cuts nothing, as
    // "deadbeef" at width 2 shows.
    t.SetHexByName(1, std::string_view("h"), 0xAB, 4);
    EXPECT_EQ(t.GetCell(1, 1), "00ab");
    t.SetHexByName(1, std::string_view("h"), 0xDEADBEEF, 2);
    EXPECT_EQ(t.GetCell(1, 1), "deadbeef");
    // An optional 0x is skipped, reading stops at the first non-hex character, nothing readable
    // gives 0, and the nine digits of "123456789" clamp to 0xFFFFFFFF.
    const std::pair<const char*, std::uint32_t> reads[] = {{"ff", 255}, {"0x1F", 31}, {" 10g", 16},
                                                           {"zz", 0},   {"", 0},      {"123456789", 0xFFFFFFFF}};
    for (const auto& [text, value] : reads) {
        t.SetCell(1, 1, std::string_view(text));
        EXPECT_EQ(t.GetHexByName(1, std::string_view("h")), value) << "<" << text << ">";
    }
}

TEST(StringTable, PositionsOutsideTheTableAreRefused)
{
    TSLtabCL t;
    fill(t, 2);
    // Column 0 and negative rows are refused, and nothing else changes.
    EXPECT_FALSE(t.SetCell(1, 0, std::string_view("x")));
    EXPECT_FALSE(t.SetCell(-1, 1, std::string_view("x")));
    EXPECT_FALSE(t.SetColumnName(0, std::string_view("x")));
    EXPECT_EQ(t.GetCell(-1, 1), "");
    EXPECT_EQ(t.GetCell(1, -3), "");
    EXPECT_EQ(t.FindColumn(std::string_view("a")), 1) << "the name row was not reached through row -1";
    EXPECT_EQ(t.GetColumnCount(), 3);
    EXPECT_EQ(t.GetRowCount(), 2);
}

TEST(StringTable, DeleteRowClosesTheGap)
{
    TSLtabCL t;
    fill(t, 3);
    // Rows 2 and 3 move up, and the old row 3 position reads empty.
    ASSERT_TRUE(t.DeleteRow(1));
    EXPECT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetCell(1, 2), "r2c2");
    EXPECT_EQ(t.GetCell(2, 3), "r3c3");
    EXPECT_EQ(t.GetCell(3, 1), "");
    ASSERT_TRUE(t.DeleteRow(2));
    EXPECT_EQ(t.GetRowCount(), 1);
    EXPECT_EQ(t.GetCell(1, 1), "r2c1");
    EXPECT_FALSE(t.DeleteRow(0));
    EXPECT_FALSE(t.DeleteRow(2));
    ASSERT_TRUE(t.DeleteRow(1));
    EXPECT_FALSE(t.DeleteRow(1)) << "no data rows left";
    // A new row appended after deletions starts empty.
    t.SetCell(1, 1, std::string_view("new"));
    EXPECT_EQ(t.GetCell(1, 2), "");
}

TEST(StringTable, DeleteAllRowsKeepsTheColumnsAndClearDropsThem)
{
    TSLtabCL t;
    fill(t, 3);
    t.SetSubHeader(2, "sub");
    // Sub-headers are cleared with the rows, while names stay and are still found.
    t.DeleteAllRows();
    EXPECT_EQ(t.GetColumnCount(), 3);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetColumnName(2), "b");
    EXPECT_EQ(t.GetSubHeader(2), "");
    EXPECT_EQ(t.FindColumn(std::string_view("c")), 3);
    t.SetCellByName(1, std::string_view("c"), std::string_view("again"));
    EXPECT_EQ(t.GetCell(1, 3), "again");

    t.Clear();
    EXPECT_EQ(t.GetColumnCount(), 0);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.FindColumn(std::string_view("c")), 0);
    // After Clear, even the raw position reads empty.
    EXPECT_EQ(t.GetCellAt(2, 2), "");
}

TEST(StringTable, SwapDataRowsChecksBothRows)
{
    TSLtabCL t;
    fill(t, 3);
    // Row 0 and a row past the count of 3 are both refused.
    EXPECT_FALSE(t.SwapDataRows(0, 1));
    EXPECT_FALSE(t.SwapDataRows(1, 4));
    // Swapping a row with itself succeeds and changes nothing.
    EXPECT_TRUE(t.SwapDataRows(2, 2));
    EXPECT_EQ(t.GetCell(2, 1), "r2c1");
    EXPECT_TRUE(t.SwapDataRows(1, 3));
    EXPECT_EQ(t.GetCell(1, 1), "r3c1");
    EXPECT_EQ(t.GetCell(3, 2), "r1c2");
    EXPECT_EQ(t.GetColumnName(1), "a") << "the name row never moves";
}

TEST(StringTable, ManyRowsAndLongTextsReadBackWhileOtherCellsAreRead)
{
    TSLtabCL t;
    const int columns = 130; // more than one block of columns
    for (int c = 1; c <= columns; ++c)
        t.SetColumnName(c, std::string_view("col" + std::to_string(c)));
    const std::string longText = std::string(50000, 'L') + ToCodePage(u("長い")); // spans many pages
    for (int r = 1; r <= 450; ++r)
        for (int c = 1; c <= columns; c += 7)
            t.SetCell(r, c, std::string_view(std::to_string(r * 1000 + c)));
    t.SetCellByName(300, std::string_view("col8"), std::string_view(longText));
    // Both cells are read before either is checked, so each returned string must stay whole after
    // the other read.
    const std::string first = t.GetCell(450, 127);
    const std::string second = t.GetCellByName(300, std::string_view("col8"));
    EXPECT_EQ(first, "450127");
    EXPECT_EQ(second, longText);
    // Every 37th row is checked. col120 lies on the 7-step grid, since 1 + 7 × 17 = 120, so it
    // holds r × 1000 + 120.
    for (int r = 1; r <= 450; r += 37)
        EXPECT_EQ(t.GetIntByName(r, std::string_view("col120")), r * 1000 + 120);
    EXPECT_EQ(t.GetRowCount(), 450);
    EXPECT_EQ(t.GetColumnCount(), columns);
}

} // namespace
