/*
 * Exercises nsDAODataBase and nsDAORecordset against real SQLite files built by sqliteTool, which
 * the tests also use to read each file back apart from the DAO objects. The DaoTest fixture
 * creates a temporary database in which table t holds two rows and table empty holds none, then
 * creates the engine and opens the file writable, so each fixture test starts from that same
 * state. Calls must come in this order: CreateEngine, then OpenW or Open, then Execute or
 * recordset work. Opening without an engine fails, and recordset calls after the database closes
 * raise DAOError. Outcomes are checked through return values, thrown DAOError and what sqliteTool
 * later sees in the file.
 */
#include "data/Nsdao.h"

#include "platform/Cp932.h"
#include "support/SqliteTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Converts a UTF-8 literal into the code-page bytes that the narrow-string DAO methods take, so
// Japanese text in these tests goes through the same conversion as callers' strings.
std::string u8(const char* s)
{
    return ToCodePage(QString::fromUtf8(s));
}

class DaoTest : public ::testing::Test
{
protected:
    // Row 1 of t has a NULL memo and price 1.5, and row 2 has memo x and price 2.25; later
    // expected values rely on this. A fatal ASSERT here stops the test body from running against a
    // database that failed to open.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("db.sqlite"));
        sqliteTool(file, QStringLiteral("CREATE TABLE t(id INTEGER, name TEXT(50), memo MEMO, price DOUBLE);"
                                        "INSERT INTO t VALUES(1,'a',NULL,1.5);"
                                        "INSERT INTO t VALUES(2,'b','x',2.25);"
                                        "CREATE TABLE empty(k VARCHAR(10));"));
        ASSERT_TRUE(db.CreateEngine());
        ASSERT_TRUE(db.OpenW(file, false, false));
    }
    // Reads or changes the file through sqliteTool rather than through db, so its output shows
    // what actually reached the file.
    QString tool(const QString& sql) const { return sqliteTool(file, sql); }

    // Declared before db, so db is destroyed before the temporary directory is removed.
    QTemporaryDir dir;
    QString file;
    nsDAODataBase db;
};

// A missing path, a folder, a plain text file and any password are each refused without creating
// or altering a file. A successful open can then be closed, and after ReleaseEngine opening fails
// as it did before CreateEngine.
TEST(DaoOpen, NeverCreatesAFileAndRefusesWhatItCannotHonour)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.mdb"));
    nsDAODataBase db;
    const QString real = dir.filePath(QStringLiteral("real.db"));
    sqliteTool(real, QStringLiteral("CREATE TABLE t(a);"));

    // Even a valid database cannot be opened until CreateEngine has run.
    EXPECT_FALSE(db.OpenW(real, false, false)) << "no engine yet";
    ASSERT_TRUE(db.CreateEngine());
    EXPECT_FALSE(db.OpenW(missing, false, false));
    // The third argument is also set here, so a missing file is created in neither mode.
    EXPECT_FALSE(db.OpenW(missing, false, true));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(db.OpenW(dir.path(), false, false)) << "a folder is not a database";

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text, not a database\n");
    }
    EXPECT_FALSE(db.OpenW(text, false, false));
    EXPECT_FALSE(db.IsOpen());
    // 31 is the byte length of the text written above, so the failed open must leave the file
    // untouched.
    EXPECT_EQ(QFileInfo(text).size(), 31);

    // The engine has no passwords: refusing is the only honest answer, and the password is not echoed.
    EXPECT_FALSE(db.OpenW(real, false, false, QStringLiteral("s3cret-pw")));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.LastError().contains(QStringLiteral("s3cret")));
    // The narrow Open takes the path as code-page bytes and the password as its fourth argument,
    // and it is refused the same way without echoing the password.
    EXPECT_FALSE(db.Open(ToCodePage(real), true, false, "s3cret-pw"));
    EXPECT_FALSE(db.LastError().contains(QStringLiteral("s3cret")));
    // Compaction with a password is refused as well.
    EXPECT_FALSE(db.CompactDatabase(real, QStringLiteral("s3cret-pw")));

    // An empty password is accepted, and GetDatabase then returns a non-null handle.
    EXPECT_TRUE(db.Open(ToCodePage(real), false, false, ""));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_NE(db.GetDatabase(), nullptr);

    // A failed open keeps the database that was open.
    EXPECT_FALSE(db.OpenW(missing, false, false));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.Close());
    // Close on a database that is already closed still returns true.
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetDatabase(), nullptr);
    // Once the engine is released, even the real file cannot be opened.
    EXPECT_TRUE(db.ReleaseEngine());
    EXPECT_FALSE(db.OpenW(real, false, false));
}

// Passing true as the third OpenW argument opens the file read-only. Execute then fails, and
// sqliteTool still counts one row.
TEST(DaoOpen, ReadOnlyRefusesWrites)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ro.db"));
    sqliteTool(file, QStringLiteral("CREATE TABLE t(a); INSERT INTO t VALUES(1);"));
    nsDAODataBase db;
    ASSERT_TRUE(db.CreateEngine());
    ASSERT_TRUE(db.OpenW(file, false, true));
    EXPECT_FALSE(db.Execute("DELETE FROM t"));
    EXPECT_EQ(sqliteTool(file, QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("1\n"));
}

TEST_F(DaoTest, ExecuteRunsOneStatementAndReportsItsOwnOutcome)
{
    struct Case
    {
        const char* sql;
        bool result;
        const char* rowsAfter; // "id" column of t after the statement
    };
    const Case cases[] = {
        {"INSERT INTO t(id, name) VALUES(3, 'c')", true, "1,2,3"},
        {"UPDATE t SET name = 'z' WHERE id = 99", false, "1,2,3"},
        // The engine's counter still says 1 from the insert; a statement that changes nothing is false.
        {"CREATE TABLE other(a)", false, "1,2,3"},
        {"DELETE FROM t WHERE id = 3", true, "1,2"},
        {"DELETE FROM nosuch", false, "1,2"},
        {"this is not sql", false, "1,2"},
        {"", false, "1,2"},
        {"DELETE FROM t WHERE id = 1; DROP TABLE t", false, "1,2"},
        {"DELETE FROM t WHERE id = 1; -- a comment after the one statement", true, "2"},
        {"SELECT * FROM t", false, "2"},
        {"BEGIN", false, "2"},
        {"PRAGMA user_version = 5", false, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db.Execute(c.sql), c.result);
        // group_concat over the ordered subquery gives the ids as a comma list, and the trailing
        // newline matches what sqliteTool prints.
        EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM t ORDER BY id);")),
                  QString::fromUtf8(c.rowsAfter) + QLatin1Char('\n'));
    }
    const QString attached = dir.filePath(QStringLiteral("attached.db"));
    EXPECT_FALSE(db.ExecuteW(QStringLiteral("ATTACH '") + attached + QStringLiteral("' AS x")));
    EXPECT_FALSE(QFileInfo::exists(attached));
    EXPECT_EQ(tool(QStringLiteral("PRAGMA user_version;")), QStringLiteral("0\n"));
}

// Execute takes code-page text through u8, and ExecuteW takes a QString. Both must store UTF-8,
// which the hex(name) column confirms at the byte level.
TEST_F(DaoTest, ExecuteTakesCodePageTextAndStoresUtf8)
{
    EXPECT_TRUE(db.Execute(u8("INSERT INTO t(id, name) VALUES(7, '山田 ソフト')")));
    EXPECT_TRUE(db.ExecuteW(QStringLiteral("UPDATE t SET memo = '%1' WHERE id = 7").arg(QString::fromUtf8("表"))));
    EXPECT_EQ(tool(QStringLiteral("SELECT name, memo, hex(name) FROM t WHERE id = 7;")),
              QString::fromUtf8("山田 ソフト|表|E5B1B1E794B020E382BDE38395E38388\n"));
}

// CommitTrans and Rollback return 0 on success and nonzero when no transaction is open. Nested
// BeginTrans calls form levels: rolling back the inner level drops only 11, and an inner commit
// keeps 12 pending until the outermost commit writes both 10 and 12.
TEST_F(DaoTest, NestedTransactionsCommitAndRollBackByLevel)
{
    EXPECT_NE(db.CommitTrans(), 0);
    EXPECT_NE(db.Rollback(), 0);

    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute("INSERT INTO t(id) VALUES(10)"));
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute("INSERT INTO t(id) VALUES(11)"));
    EXPECT_EQ(db.Rollback(), 0); // the inner level only
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute("INSERT INTO t(id) VALUES(12)"));
    EXPECT_EQ(db.CommitTrans(), 0);
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM t WHERE id >= 10;")), QStringLiteral("0\n"))
        << "nothing reaches the file before the outermost commit";
    EXPECT_EQ(db.CommitTrans(), 0);
    EXPECT_EQ(tool(QStringLiteral("SELECT group_concat(id) FROM t WHERE id >= 10;")), QStringLiteral("10,12\n"));

    // Closing with a transaction pending rolls it back.
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.Execute("DELETE FROM t"));
    EXPECT_TRUE(db.Close());
    // The count is 4: the two SetUp rows plus 10 and 12. The DELETE made inside the still-open
    // transaction was discarded by Close.
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("4\n"));
    // With the database closed, BeginTrans fails.
    EXPECT_FALSE(db.BeginTrans());
}

// Each declared SQLite type name maps to a DAOFieldType code, and an untyped column maps to Text.
// Index is the column's zero-based position, and Name comes back as the original Unicode text.
TEST_F(DaoTest, TableFieldsListPositionsNamesAndTypeCodes)
{
    tool(QString::fromUtf8("CREATE TABLE kinds(\"顧客番号\" VARCHAR(20), n INTEGER, big BIGINT, s SMALLINT, "
                           "d DOUBLE, r REAL, m MEMO, tx TEXT, dt DATETIME, b BLOB, yn BOOLEAN, c CURRENCY, "
                           "untyped, l LONG, cn COUNTER, sh SHORT, nb NUMBER, lg LOGICAL, lc LONGCHAR);"));
    std::vector<typDAOFieldData> f;
    ASSERT_TRUE(db.GetTableFields(u8("kinds"), f));
    struct Expect
    {
        const char* name;
        int32_t type;
    };
    const Expect expect[] = {
        {"顧客番号", DAOFieldType::Text}, {"n", DAOFieldType::Long},     {"big", DAOFieldType::BigInt},
        {"s", DAOFieldType::Integer},     {"d", DAOFieldType::Double},   {"r", DAOFieldType::Single},
        {"m", DAOFieldType::Memo},        {"tx", DAOFieldType::Memo},    {"dt", DAOFieldType::Date},
        {"b", DAOFieldType::LongBinary},  {"yn", DAOFieldType::Boolean}, {"c", DAOFieldType::Currency},
        {"untyped", DAOFieldType::Text},
        // Access SQL's names for numbers, Booleans and memos.
        {"l", DAOFieldType::Long},        {"cn", DAOFieldType::Long},    {"sh", DAOFieldType::Integer},
        {"nb", DAOFieldType::Double},     {"lg", DAOFieldType::Boolean}, {"lc", DAOFieldType::Memo},
    };
    ASSERT_EQ(f.size(), std::size(expect));
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].Index, static_cast<int32_t>(i));
        EXPECT_EQ(f[i].Name, QString::fromUtf8(expect[i].name));
        EXPECT_EQ(f[i].Type, expect[i].type) << expect[i].name;
    }

    // A failed lookup clears the output vector instead of leaving the previous table's fields in
    // it.
    EXPECT_FALSE(db.GetTableFieldsW(QStringLiteral("nosuch"), f));
    EXPECT_TRUE(f.empty());
    // A name containing a quote and a comment marker matches no table and fails.
    EXPECT_FALSE(db.GetTableFields("t') --", f));
}

// A recordset opened over a table name reads rows in table order. Integers come back as qlonglong,
// reals as double and NULL is recognised by IsDAONull. Before anything is opened, MoveFirst
// returns false but IsEOF throws.
TEST_F(DaoTest, RecordsetOverATableReadsTypedValuesInOrder)
{
    nsDAORecordset rs;
    EXPECT_FALSE(rs.MoveFirst()) << "nothing open";
    EXPECT_THROW(rs.IsEOF(), DAOError);
    ASSERT_TRUE(db.OpenRecordset("t", rs));
    std::vector<QString> names;
    rs.LoadFieldNames(names);
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("memo"),
                                           QStringLiteral("price")}));
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("id")), QVariant(qlonglong(1)));
    EXPECT_TRUE(IsDAONull(rs.GetFieldValue(QStringLiteral("memo"))));
    EXPECT_FALSE(rs.GetFieldValue(QStringLiteral("ID")).isValid()) << "names match exactly";
    // An unknown name or a negative index gives an invalid QVariant, while an index past the last
    // column throws.
    EXPECT_FALSE(rs.GetFieldValueByIndex(-1).isValid());
    EXPECT_THROW(rs.GetFieldValueByIndex(4), DAOError);

    std::vector<QVariant> row;
    // GetRow(row, n) copies the first n values of the current record and then advances. After two
    // calls on this two-row table the recordset is at EOF.
    ASSERT_TRUE(rs.GetRow(row, 4));
    EXPECT_EQ(row[1], QVariant(QStringLiteral("a")));
    EXPECT_EQ(row[3], QVariant(1.5));
    ASSERT_TRUE(rs.GetRow(row, 2));
    EXPECT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], QVariant(qlonglong(2)));
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.GetRow(row, 1));
    // At EOF, reading a field throws rather than returning an invalid value.
    EXPECT_THROW(rs.GetFieldValue(QStringLiteral("id")), DAOError);

    EXPECT_TRUE(rs.MoveLast());
    EXPECT_EQ(rs.GetFieldValueByIndex(0), QVariant(qlonglong(2)));
    EXPECT_TRUE(rs.MovePrevious());
    EXPECT_EQ(rs.GetFieldValueByIndex(0), QVariant(qlonglong(1)));
    // MovePrevious from the first record fails and leaves the recordset at BOF.
    EXPECT_FALSE(rs.MovePrevious());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.MoveFirst());
    EXPECT_FALSE(rs.GetRow(row, 5)) << "more values than the record has";

    // Reopening the same object over another source gives that source's names.
    ASSERT_TRUE(db.OpenRecordset("SELECT name AS n2 FROM t ORDER BY id DESC", rs));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("n2")), QVariant(QStringLiteral("b")));
    // id is not part of the new source, so the previous field names were dropped on reopen.
    EXPECT_FALSE(rs.GetFieldValue(QStringLiteral("id")).isValid());
    EXPECT_TRUE(rs.Close());
    // Close can be repeated and still returns true.
    EXPECT_TRUE(rs.Close());
}

// On a table with no rows, IsEOF and IsBOF are both true and every move or read fails.
TEST_F(DaoTest, EmptyRecordsetIsAtBothEnds)
{
    nsDAORecordset rs;
    ASSERT_TRUE(db.OpenRecordset("empty", rs));
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_FALSE(rs.MoveFirst());
    EXPECT_FALSE(rs.MoveLast());
    EXPECT_FALSE(rs.MovePrevious());
    std::vector<QVariant> row;
    EXPECT_FALSE(rs.GetRow(row, 1));
}

// OpenRecordset throws DAOError for a missing table, non-query statements, several statements and
// a syntax error. The count staying at 2 shows that neither the DELETE nor the INSERT ran.
TEST_F(DaoTest, RecordsetSourcesThatAreNotOneQueryRaise)
{
    nsDAORecordset rs;
    const char* bad[] = {"nosuch", "DELETE FROM t", "SELECT 1; DELETE FROM t", "INSERT INTO t(id) VALUES(9)",
                         "SELECT * FROM t WHERE"};
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db.OpenRecordset(sql, rs), DAOError);
    }
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("2\n"));
    db.Close();
    // Once the database is closed, even a valid source throws.
    EXPECT_THROW(db.OpenRecordset("t", rs), DAOError);
}

// AddNew returns 0 when it starts a new record. Values set by index or by name reach the file
// exactly as given, quotes and SQL-like text included. Update writes the pending record and
// returns false when none is pending.
TEST_F(DaoTest, AddNewWritesBoundValuesThatSurviveByteForByte)
{
    nsDAORecordset rs;
    ASSERT_TRUE(db.OpenRecordset("t", rs));
    const QString hostile[] = {QStringLiteral("O'Neil"), QStringLiteral("5 OR 1=1"),
                               QStringLiteral("x'); DROP TABLE t; --"), QString::fromUtf8("髙橋 ①")};
    int id = 100;
    for (const QString& v : hostile) {
        ASSERT_EQ(rs.AddNew(), 0);
        // The id is set as a string, yet typeof reports integer below, so the column's type
        // decides the stored form.
        rs.SetFieldValueByIndex(0, QVariant(QString::number(id++)));
        rs.SetFieldValueByIndex(1, QVariant(v));
        rs.SetFieldValue(QStringLiteral("price"), QVariant(2.5));
        ASSERT_TRUE(rs.Update());
    }
    EXPECT_FALSE(rs.Update()) << "nothing pending";
    EXPECT_EQ(tool(QStringLiteral("SELECT id, typeof(id), name, memo IS NULL, price FROM t WHERE id >= 100;")),
              QString::fromUtf8("100|integer|O'Neil|1|2.5\n"
                                "101|integer|5 OR 1=1|1|2.5\n"
                                "102|integer|x'); DROP TABLE t; --|1|2.5\n"
                                "103|integer|髙橋 ①|1|2.5\n"));
    // Six rows: the two from SetUp plus the four added here.
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("6\n"));

    // The new records join the recordset.
    EXPECT_TRUE(rs.MoveLast());
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("id")), QVariant(qlonglong(103)));
}

// Setting a value without AddNew throws, and so does an index past the last column. A failed
// Update keeps the record pending, so a missing value can be added and Update retried. A recordset
// over a SELECT refuses AddNew with a nonzero result, and Update after the database closes throws
// and writes nothing.
TEST_F(DaoTest, RecordWritesThatCannotHappenAreRefused)
{
    tool(QStringLiteral("CREATE TABLE strict_t(a INTEGER NOT NULL, b TEXT);"));
    nsDAORecordset rs;
    ASSERT_TRUE(db.OpenRecordset("strict_t", rs));
    EXPECT_THROW(rs.SetFieldValueByIndex(0, QVariant(1)), DAOError) << "no AddNew";
    ASSERT_EQ(rs.AddNew(), 0);
    EXPECT_THROW(rs.SetFieldValueByIndex(2, QVariant(1)), DAOError);
    rs.SetFieldValueByIndex(1, QVariant(QStringLiteral("b only")));
    EXPECT_FALSE(rs.Update()) << "NOT NULL a";
    rs.SetFieldValueByIndex(0, QVariant(7));
    EXPECT_TRUE(rs.Update()) << "the record stayed pending and can be completed";
    EXPECT_EQ(tool(QStringLiteral("SELECT a, b FROM strict_t;")), QStringLiteral("7|b only\n"));

    nsDAORecordset query;
    ASSERT_TRUE(db.OpenRecordset("SELECT a FROM strict_t", query));
    EXPECT_NE(query.AddNew(), 0);

    ASSERT_EQ(rs.AddNew(), 0);
    rs.SetFieldValueByIndex(0, QVariant(8));
    db.Close();
    EXPECT_THROW(rs.Update(), DAOError);
    // Only the row with a = 7 exists; the pending row with a = 8 was never written.
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM strict_t;")), QStringLiteral("1\n"));
}

// Fills big with 2000 rows of 500-character text, deletes all but 10 rows, then compacts with the
// database closed. The file must shrink below a quarter of its size while keeping 10 rows in big
// and 2 in t.
TEST_F(DaoTest, CompactionShrinksTheFileAndKeepsTheRecords)
{
    tool(QStringLiteral("CREATE TABLE big(v TEXT);"
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 2000) "
                        "INSERT INTO big SELECT printf('%0500d', i) FROM n;"
                        "DELETE FROM big WHERE rowid > 10;"));
    db.Close();
    const qint64 before = QFileInfo(file).size();
    EXPECT_TRUE(db.CompactDatabase(file, QString()));
    EXPECT_LT(QFileInfo(file).size(), before / 4);
    EXPECT_EQ(tool(QStringLiteral("SELECT count(*) FROM big; SELECT count(*) FROM t;")), QStringLiteral("10\n2\n"));

    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    // Compacting a missing file fails and does not create it.
    EXPECT_FALSE(db.CompactDatabase(missing, QString()));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
