/*
 * Tests how TSLtabCL turns its rows into SQL text and moves rows between itself and a SQLite file
 * opened through nsDAODataBase. Cells, names and statements are CP932 bytes, so cp and fill
 * convert UTF-8 literals on the way in and FromCodePage converts built statements back for
 * comparison. Each fixture test gets a fresh file whose tables sqliteTool creates before db opens
 * it for writing. Built statements are either compared as text or run through db.Execute, and
 * sqliteTool then reads the file back as an independent check. The tests cover value escaping,
 * value formatting, statement building and refusal, the replace, append and load round trips, and
 * failed writes leaving the file unchanged.
 */
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"
#include "support/SqliteTool.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using sv = std::string_view;

// The returned string is a temporary, so a string_view made from it stays valid only until the end
// of the statement that makes it, which is as long as the calls in fill use it.
std::string cp(const char* utf8)
{
    return ToCodePage(QString::fromUtf8(utf8));
}

// Column names and rows, all given as UTF-8 and stored as CP932.
void fill(TSLtabCL& t, const std::vector<const char*>& names, const std::vector<std::vector<const char*>>& rows)
{
    // Vector positions are 0-based and table positions 1-based, so names[0] becomes column 1 and
    // rows[0] becomes row 1.
    for (size_t c = 0; c < names.size(); ++c)
        t.SetColumnName(static_cast<int>(c) + 1, sv(cp(names[c])));
    // Each row sets only as many cells as it lists, so a short row leaves its later cells unset.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            t.SetCell(static_cast<int>(r) + 1, static_cast<int>(c) + 1, sv(cp(rows[r][c])));
}

// Gives each test its own database file holding four tables and the two people rows, with db open
// for writing before the test body runs.
class TableDbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The QTemporaryDir is new for each test, so the file does not exist until the SQL below
        // creates it, and no test sees another test's changes.
        file = dir.filePath(QStringLiteral("exchange.db"));
        // t mixes text and memo fields, u has the number types that drive the quoting rules,
        // "order" has a keyword for a name and fields that need quoting, and people has a NOT NULL
        // id plus two rows with NULLs that later tests compare against.
        tool(QString::fromUtf8("CREATE TABLE t(id INTEGER, name TEXT(50), memo MEMO);"
                               "CREATE TABLE u(id INTEGER, qty INTEGER, price DOUBLE, note VARCHAR(10));"
                               "CREATE TABLE \"order\"(id INTEGER, \"the name\" TEXT(20), \"顧客\" TEXT(20));"
                               "CREATE TABLE people(id INTEGER NOT NULL, name TEXT(40), kana TEXT(40), age INTEGER);"
                               "INSERT INTO people VALUES(1, 'old one', NULL, 30);"
                               "INSERT INTO people VALUES(2, 'old two', NULL, NULL);"));
        // A failed ASSERT in SetUp is fatal, so the test body is skipped when the engine or the
        // file cannot be opened.
        ASSERT_TRUE(db.CreateEngine());
        ASSERT_TRUE(db.OpenW(file, false, false));
    }
    // Runs SQL on the same file outside db and returns the tool's text, one record per line with
    // fields joined by '|'.
    QString tool(const QString& sql) const { return sqliteTool(file, sql); }

    QTemporaryDir dir;
    QString file;
    nsDAODataBase db;
};

// EscapeSqlValue doubles each single quote and copies every other byte unchanged, while CopyValue
// copies the input as it is. Both replace the output rather than append to it, which the reused
// out string shows.
TEST(SqlValue, QuotesAreDoubledAndNothingElseChanges)
{
    TSLtabCL t;
    // The CP932 case checks that a trail byte of 0x5C is not treated as a separate character.
    const std::pair<std::string, std::string> cases[] = {
        {"O'Neil", "O''Neil"},    {"plain", "plain"},          {"", ""},
        {"''", "''''"},           {"\x83\x5C'", "\x83\x5C''"}, // ソ then a quote: the trail byte 0x5C is left alone
        {"5 OR 1=1", "5 OR 1=1"},
    };
    // Starts non-empty and is never cleared, so each call must overwrite the output, including
    // with an empty result for the empty input.
    std::string out = "old";
    for (const auto& [in, expected] : cases) {
        // For example, "''" becomes "''''" because each of the two quotes is doubled.
        t.EscapeSqlValue(out, "field", in);
        EXPECT_EQ(out, expected) << in;
        t.CopyValue(out, "field", in);
        EXPECT_EQ(out, in);
    }
}

TEST(SqlValue, DatabaseValuesAsText)
{
    struct Case
    {
        QVariant value;
        const char* text;
    };
    // A null, an invalid value and a single space all become empty, while two spaces stay as they
    // are. Booleans become -1 and 0, and a byte array is read as CP932, so 95 5C becomes 表.
    const Case cases[] = {
        {DAONull(), ""},
        {QVariant(), ""},
        {QVariant(QStringLiteral(" ")), ""},
        {QVariant(QStringLiteral("  ")), "  "},
        {QVariant(QString::fromUtf8("山田")), "山田"},
        {QVariant(qlonglong(-42)), "-42"},
        {QVariant(2.25), "2.25"},
        {QVariant(0.1), "0.1"},
        {QVariant(-0.5), "-0.5"},
        {QVariant(0.0), "0"},
        // Plain decimals up to 15 digits before the point and down to 1E-04, the exponent form beyond.
        {QVariant(1000000.0), "1000000"},
        {QVariant(123456789012345.0), "123456789012345"},
        {QVariant(1e15), "1E+15"},
        {QVariant(0.0001), "0.0001"},
        {QVariant(0.00001), "1E-05"},
        {QVariant(-2.5e-7), "-2.5E-07"},
        {QVariant(1e100), "1E+100"},
        {QVariant(0.30000000000000004), "0.30000000000000004"}, // no digit lost
        {QVariant(true), "-1"},
        {QVariant(false), "0"},
        {QVariant(QByteArray("\x95\x5C")), "表"},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a case that wrote nothing would fail the comparison against
        // "old".
        QString out = QStringLiteral("old");
        VariantToText(out, c.value);
        EXPECT_EQ(out, QString::fromUtf8(c.text)) << c.text;
    }
}

TEST_F(TableDbTest, StatementTexts)
{
    struct Case
    {
        const char* what;
        const char* table;
        std::vector<const char*> columns;
        std::vector<const char*> row;
        std::vector<const char*> keys; // none: INSERT
        const char* statement;         // null: the builder refuses
    };
    // INSERT lists values in the table's field order, matched by column name, quotes every value
    // including numbers, and writes NULL for an empty or missing one. UPDATE assigns the non-key
    // columns the table has and joins the keys with AND. A number field goes unquoted only for a
    // plain signed decimal: -3 and 12.50 stay bare, while 1e5 and "5 OR 1=1" are quoted. The
    // builder refuses a key that is not a column, nothing left to assign, an empty key value and
    // an unknown table.
    const Case cases[] = {
        {"insert", "t", {"id", "name", "memo"}, {"1", "", "a'b"}, {}, "INSERT INTO t VALUES('1',NULL,'a''b')"},
        {"insert: a column without a field is left out, a field without a column is NULL",
         "t",
         {"memo", "other", "id"},
         {"m", "x", "9"},
         {},
         "INSERT INTO t VALUES('9',NULL,'m')"},
        {"update",
         "t",
         {"id", "name", "memo"},
         {"5", "x", ""},
         {"id"},
         "UPDATE t SET name = 'x' ,memo = NULL WHERE id = 5"},
        {"update: a number key that is not a plain number is quoted",
         "t",
         {"id", "name"},
         {"5 OR 1=1", "x"},
         {"id"},
         "UPDATE t SET name = 'x' WHERE id = '5 OR 1=1'"},
        {"update: only plain numbers go unquoted; two keys",
         "u",
         {"id", "qty", "price", "note"},
         {"7", "-3", "1e5", "O'Neil"},
         {"id", "note"},
         "UPDATE u SET qty = -3 ,price = '1e5' WHERE id = 7 AND note = 'O''Neil' "},
        {"update: a number field given an injection is quoted",
         "u",
         {"id", "qty"},
         {"1", "0; DROP TABLE u"},
         {"id"},
         "UPDATE u SET qty = '0; DROP TABLE u' WHERE id = 1"},
        {"update: a decimal stays a number",
         "u",
         {"id", "price"},
         {"2", "12.50"},
         {"id"},
         "UPDATE u SET price = 12.50 WHERE id = 2"},
        {"names that need quoting",
         "order",
         {"id", "the name", "顧客"},
         {"1", "x", "山田"},
         {"id"},
         "UPDATE \"order\" SET \"the name\" = 'x' ,\"顧客\" = '山田' WHERE id = 1"},
        {"insert into a keyword table",
         "order",
         {"id", "the name", "顧客"},
         {"1", "x", "山田"},
         {},
         "INSERT INTO \"order\" VALUES('1','x','山田')"},
        {"update without a key column", "t", {"id", "name"}, {"1", "x"}, {"nosuch"}, nullptr},
        {"update with nothing to assign", "t", {"id", "other"}, {"1", "x"}, {"id"}, nullptr},
        {"update with an empty key", "t", {"id", "name"}, {"", "x"}, {"id"}, nullptr},
        {"update of a missing table", "nosuch", {"id", "name"}, {"1", "x"}, {"id"}, nullptr},
        {"insert into a missing table", "nosuch", {"id"}, {"1"}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSLtabCL t;
        fill(t, c.columns, {c.row});
        // Each refused case expects this text to survive, so a failed build must not write a
        // partial statement.
        std::string out = "untouched";
        bool ok;
        if (c.keys.empty()) {
            // Table and key names go through cp because the narrow builders take CP932 text like
            // the cells.
            ok = t.BuildInsertSql(db, 1, cp(c.table), out);
        } else {
            std::vector<std::string> keys;
            for (const char* k : c.keys)
                keys.push_back(cp(k));
            ok = t.BuildUpdateSql(db, 1, cp(c.table), keys, out);
        }
        EXPECT_EQ(ok, c.statement != nullptr);
        EXPECT_EQ(FromCodePage(out), c.statement ? QString::fromUtf8(c.statement) : QStringLiteral("untouched"));
    }

    // The UTF-16 forms give the same texts; a row outside the table builds nothing.
    TSLtabCL t;
    fill(t, {"id", "name", "memo"}, {{"5", "x", ""}});
    QString w;
    // The W forms take and return QString. Their statements match the narrow forms, down to the "
    // ," separator between assignments.
    ASSERT_TRUE(t.BuildUpdateSqlW(db, 1, QStringLiteral("t"), {QStringLiteral("id")}, w));
    EXPECT_EQ(w, QStringLiteral("UPDATE t SET name = 'x' ,memo = NULL WHERE id = 5"));
    ASSERT_TRUE(t.BuildInsertSqlW(db, 1, QStringLiteral("t"), w));
    EXPECT_EQ(w, QStringLiteral("INSERT INTO t VALUES('5','x',NULL)"));
    std::string out = "untouched";
    // The table has one row, so row 2 is refused and out keeps its old text.
    EXPECT_FALSE(t.BuildInsertSql(db, 2, "t", out));
    EXPECT_EQ(out, "untouched");
}

// Row 1's key "5 OR 1=1" is quoted, so its WHERE compares id with that text and matches nothing,
// and Execute reports false. Row 2 changes only id 5. Record 6 and the price field, which the
// table lacks as a column, stay as they were.
TEST_F(TableDbTest, BuiltStatementsChangeOnlyTheirOwnRow)
{
    tool(QStringLiteral("INSERT INTO u VALUES(5, 1, 1.0, 'a'); INSERT INTO u VALUES(6, 2, 2.0, 'b');"));
    TSLtabCL t;
    fill(t, {"id", "qty", "note"}, {{"5 OR 1=1", "99", "x"}, {"5", "77", "O'Neil"}});
    std::string sql;
    ASSERT_TRUE(t.BuildUpdateSql(db, 1, "u", {"id"}, sql));
    EXPECT_FALSE(db.Execute(sql)) << "matches no record";
    ASSERT_TRUE(t.BuildUpdateSql(db, 2, "u", {"id"}, sql));
    EXPECT_TRUE(db.Execute(sql));
    EXPECT_EQ(tool(QStringLiteral("SELECT id, qty, note FROM u ORDER BY id;")), QStringLiteral("5|77|O'Neil\n6|2|b\n"));
}

// Inside a double-quoted name the builder doubles each double quote and leaves brackets and single
// quotes alone. Values only have their single quotes doubled, so the value's double quote and "--"
// stay inside the literal.
TEST_F(TableDbTest, NamesWithQuotesAndBracketsStayNames)
{
    // A table and fields whose names hold a double quote, a single quote and brackets: each must stay
    // one name inside the statement, never end it.
    tool(QString::fromUtf8("CREATE TABLE \"q\"\"t[1]\"(\"[id]\" INTEGER, \"na\"\"me\" TEXT(20), \"it's\" TEXT(20));"
                           "INSERT INTO \"q\"\"t[1]\" VALUES(1, 'a', 'p');"
                           "INSERT INTO \"q\"\"t[1]\" VALUES(2, 'b', 'q');"));
    const std::string table = "q\"t[1]";
    TSLtabCL t;
    fill(t, {"[id]", "na\"me", "it's"}, {{"1", "O'Neil", "x\" OR 1=1 --"}});
    std::string sql;
    ASSERT_TRUE(t.BuildUpdateSql(db, 1, table, {"[id]"}, sql));
    EXPECT_EQ(sql, "UPDATE \"q\"\"t[1]\" SET \"na\"\"me\" = 'O''Neil' ,\"it's\" = 'x\" OR 1=1 --' WHERE \"[id]\" = 1");
    EXPECT_TRUE(db.Execute(sql));
    // The INSERT is built to check its text and is never run, so the file still holds the two
    // records.
    ASSERT_TRUE(t.BuildInsertSql(db, 1, table, sql));
    EXPECT_EQ(sql, "INSERT INTO \"q\"\"t[1]\" VALUES('1','O''Neil','x\" OR 1=1 --')");
    EXPECT_EQ(tool(QString::fromUtf8("SELECT * FROM \"q\"\"t[1]\" ORDER BY 1;")),
              QStringLiteral("1|O'Neil|x\" OR 1=1 --\n2|b|q\n"));

    // LoadTable must read the awkward names back exactly, and ReplaceTable must write the same
    // records again.
    TSLtabCL back;
    ASSERT_TRUE(back.LoadTable(db, table));
    EXPECT_EQ(back.GetColumnName(2), "na\"me");
    EXPECT_EQ(back.GetCellByName(1, sv("it's")), "x\" OR 1=1 --");
    ASSERT_TRUE(back.ReplaceTable(db, table));
    EXPECT_EQ(tool(QString::fromUtf8("SELECT * FROM \"q\"\"t[1]\" ORDER BY 1;")),
              QStringLiteral("1|O'Neil|x\" OR 1=1 --\n2|b|q\n"));
    // Five tables are the four from SetUp plus this one, so none of the statements created or
    // dropped a table.
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table';")), QStringLiteral("5\n"));
}

TEST_F(TableDbTest, ReplaceTableRoundTripThroughTheFile)
{
    TSLtabCL t;
    // Columns in another order than the fields, one column the table does not have.
    fill(t, {"name", "id", "extra", "age", "kana"},
         {{"O'Neil", "10", "-", "41", "オニール"},
          {"5 OR 1=1", "11", "-", "", ""},
          {"髙橋 ①", "12", "-", "7", "ﾀｶﾊｼ"},
          {"", "13", "-", "0", "x'); DROP TABLE people; --"}});
    // Replaces the two records from SetUp with these four. The extra column has no field and is
    // left out, and the other columns are matched to fields by name, not position.
    ASSERT_TRUE(t.ReplaceTable(db, "people"));

    // What the file holds, read by an independent tool: values as given (quotes not doubled), an
    // empty text field as one space, an empty number field as NULL.
    EXPECT_EQ(tool(QStringLiteral("SELECT id, quote(name), quote(kana), quote(age) FROM people ORDER BY id;")),
              QString::fromUtf8("10|'O''Neil'|'オニール'|41\n"
                                "11|'5 OR 1=1'|' '|NULL\n"
                                "12|'髙橋 ①'|'ﾀｶﾊｼ'|7\n"
                                "13|' '|'x''); DROP TABLE people; --'|0\n"));

    TSLtabCL back;
    // The stale name checks that LoadTable replaces the existing columns with the table's four
    // field names.
    back.SetColumnName(1, sv("stale"));
    ASSERT_TRUE(back.LoadTable(db, "people"));
    EXPECT_EQ(back.GetQueryRecordCount(), 4);
    ASSERT_EQ(back.GetColumnCount(), 4);
    const char* names[] = {"id", "name", "kana", "age"};
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(back.GetColumnName(c), names[c - 1]);
    ASSERT_EQ(back.GetRowCount(), 4);
    // Every cell equals the original, so the single space stored for an empty text and the NULL
    // stored for an empty number both read back as empty.
    for (int r = 1; r <= 4; ++r)
        for (const char* n : {"id", "name", "kana", "age"})
            EXPECT_EQ(back.GetCellByName(r, sv(n)), t.GetCellByName(r, sv(n))) << r << " " << n;

    // Appending adds the rows again after the others.
    ASSERT_TRUE(t.AppendToTable(db, "people"));
    // Eight records with four distinct ids show that appending added the four rows again without
    // removing any.
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*), count(DISTINCT id) FROM people;")), QStringLiteral("8|4\n"));
}

TEST_F(TableDbTest, FailedWritesLeaveTheTableAsItWas)
{
    // Snapshot that every failed write below must leave unchanged.
    const QString before = tool(QStringLiteral("SELECT * FROM people ORDER BY id;"));

    // A record the table refuses (id is NOT NULL), after others were written and the old ones deleted.
    TSLtabCL bad;
    // The second row's empty id is written as NULL, which the NOT NULL field rejects after the old
    // records were deleted and row 1 was inserted. The equal snapshot shows those earlier steps
    // were undone too.
    fill(bad, {"id", "name"}, {{"20", "ok"}, {"", "no id"}});
    EXPECT_FALSE(bad.ReplaceTable(db, "people"));
    EXPECT_FALSE(bad.AppendToTable(db, "people"));
    EXPECT_EQ(tool(QStringLiteral("SELECT * FROM people ORDER BY id;")), before);

    // A DELETE that fails stops the replacement.
    tool(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON people BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
    TSLtabCL good;
    fill(good, {"id", "name"}, {{"30", "new"}});
    // The trigger aborts the DELETE, so nothing is inserted and the replacement reports failure.
    EXPECT_FALSE(good.ReplaceTable(db, "people"));
    EXPECT_EQ(tool(QStringLiteral("SELECT * FROM people ORDER BY id;")), before);

    EXPECT_FALSE(good.ReplaceTable(db, "nosuch"));
    EXPECT_FALSE(good.AppendToTable(db, "nosuch"));
    // A table name holding a second statement counts as a missing table, and nothing runs.
    EXPECT_FALSE(good.ReplaceTable(db, "people; DROP TABLE people"));
    EXPECT_EQ(tool(QStringLiteral("SELECT * FROM people ORDER BY id;")), before);

    // The transaction levels all closed: a later write commits on its own.
    EXPECT_TRUE(db.Execute("INSERT INTO t(id) VALUES(1)"));
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("1\n"));

    // Replacing an empty table is fine.
    EXPECT_TRUE(good.ReplaceTable(db, "u"));
    EXPECT_EQ(tool(QStringLiteral("SELECT id FROM u;")), QStringLiteral("30\n"));
}

// With false, the existing names stay and the query's first fields fill the columns by position:
// name, id and age go into A, B and C, and kana is dropped. A NULL reads as an empty cell.
TEST_F(TableDbTest, LoadQueryKeepsOrReplacesColumns)
{
    // Kept names: the first fields fill the columns by position.
    TSLtabCL t;
    fill(t, {"A", "B", "C"}, {{"old", "old", "old"}});
    ASSERT_TRUE(t.LoadQuery(db, "SELECT name, id, age, kana FROM people ORDER BY id", false));
    EXPECT_EQ(t.GetColumnName(1), "A");
    EXPECT_EQ(t.GetColumnCount(), 3);
    ASSERT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetCell(1, 1), "old one");
    EXPECT_EQ(t.GetCell(1, 2), "1");
    EXPECT_EQ(t.GetCell(1, 3), "30");
    EXPECT_EQ(t.GetCell(2, 3), "") << "NULL";
    EXPECT_EQ(t.GetQueryRecordCount(), 2);

    // Too few fields for the kept columns, a query that cannot be opened, a second statement: refused
    // before anything changes.
    EXPECT_FALSE(t.LoadQuery(db, "SELECT id FROM people", false));
    EXPECT_FALSE(t.LoadQuery(db, "SELECT * FROM nosuch", true));
    // A text with a second statement is refused as a whole, and the unchanged count of people
    // shows the DELETE never ran.
    EXPECT_FALSE(t.LoadQuery(db, "SELECT 1; DELETE FROM people", true));
    EXPECT_FALSE(t.LoadTable(db, "people; DROP TABLE people"));
    EXPECT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetCell(2, 1), "old two");
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM people;")), QStringLiteral("2\n"));

    // An empty query with new names: the names, no rows.
    ASSERT_TRUE(t.LoadQueryW(db, QString::fromUtf8("SELECT id AS 番号, name FROM people WHERE 0"), true));
    EXPECT_EQ(t.GetColumnCount(), 2);
    EXPECT_EQ(t.GetColumnName(1), cp("番号"));
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetQueryRecordCount(), 0);

    // The W form takes a keyword table name and quotes it itself.
    ASSERT_TRUE(t.LoadTableW(db, QStringLiteral("order")));
    EXPECT_EQ(t.GetColumnName(3), cp("顧客"));
}

} // namespace
