#include "data/Nsdao.h"

#include "platform/Cp932.h"

#include <QByteArray>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace nsdao_detail {

// The open engine handle, shared by the database object and its recordsets so that a recordset that
// outlives Close fails cleanly instead of touching a closed handle.
struct Connection
{
    // Null once CloseHandle has run; every user checks it before touching the engine.
    sqlite3* db = nullptr;
    // Level n is the savepoint named savepointName(n). BeginTrans opens level depth+1, and
    // CommitTrans or Rollback closes level depth.
    int depth = 0;        // savepoint levels open
    // Each later CommitTrans or Rollback at depth 0 uses up one lost level, so the caller's
    // begin/end pairs still balance.
    int lostLevels = 0;   // levels the engine rolled back on its own after a failure
    bool userSql = false; // the statement being prepared comes from the caller

    ~Connection() { CloseHandle(); }
    // Also resets both counters. A second call does nothing more, since db is then null.
    void CloseHandle()
    {
        if (db)
            sqlite3_close_v2(db); // rolls back a pending transaction
        db = nullptr;
        depth = 0;
        lostLevels = 0;
    }
    // After a failed statement inside a transaction the engine may have rolled back the whole
    // transaction (disk full, I/O error); the savepoint levels we count are then gone.
    void NoteFailure()
    {
        // Autocommit while depth > 0 means the engine no longer has a transaction open. For
        // example, at depth 2 after an engine rollback, lostLevels grows by 2 and depth drops to
        // 0; the caller's two pending CommitTrans or Rollback calls are then answered from
        // lostLevels.
        if (db && depth > 0 && sqlite3_get_autocommit(db)) {
            lostLevels += depth;
            depth = 0;
        }
    }
};

} // namespace nsdao_detail

using nsdao_detail::Connection;

namespace {

// Owns one prepared statement. Finalising a null statement does nothing in the engine, so a Stmt
// that was never prepared destructs quietly.
struct Stmt
{
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { sqlite3_finalize(s); }
};

// Statements that would undo the wrapper's own bookkeeping (transactions, savepoints), reach other
// files (ATTACH) or change the engine's settings (PRAGMA) are refused when they come from a caller.
int authorize(void* user, int action, const char*, const char*, const char*, const char*)
{
    // user is the Connection passed to sqlite3_set_authorizer in Open; the Connection owns the
    // handle, so it lives as long as the handle does.
    const auto* c = static_cast<const Connection*>(user);
    if (!c->userSql)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

QString engineError(sqlite3* db)
{
    // A null handle gives the fixed text used when no database is open.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database is open");
}

// Runs one internal statement to its end.
int runInternal(sqlite3* db, const char* sql)
{
    // Passes no callback and no error out-parameter; callers read the message through engineError.
    // sqlite3_exec runs every statement in sql, which Rollback relies on for its two-statement
    // text.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string savepointName(int level)
{
    // Levels are numbered from 1, so each nesting depth has its own name; level 3 gives
    // "ledgora_level_3".
    return "ledgora_level_" + std::to_string(level);
}


// A file-system path from a code-page file name; relative paths are made absolute so that names the
// engine treats specially (":memory:") always mean a file.
std::string pathFromName(const QString& name)
{
    // QFile::encodeName gives the name in the local 8-bit file-system encoding. For example,
    // ":memory:" becomes "<current directory>/:memory:", an ordinary file name. An error gives an
    // empty path, which isRegularFile rejects.
    const QByteArray local = QFile::encodeName(name);
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(local.toStdString()), ec);
    if (ec)
        return {};
    return p.string();
}

bool isRegularFile(const std::string& path)
{
    struct stat st
    {
    };
    // Rejects an empty path, a missing file, directories and devices, so Open and CompactDatabase
    // report a missing file in their own words before the engine is asked.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

QVariant columnValue(sqlite3_stmt* s, int i)
{
    // The stored type of this cell, not the column's declared type, chooses the variant type. SQL
    // NULL becomes DAONull rather than an invalid QVariant.
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        // The length is passed explicitly, so text holding a zero byte is kept whole.
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(s, i)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(s, i)));
    }
    default:
        return DAONull();
    }
}

int bindValue(sqlite3_stmt* s, int i, const QVariant& v)
{
    // An invalid variant and DAONull both bind SQL NULL.
    if (!v.isValid() || IsDAONull(v))
        return sqlite3_bind_null(s, i);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return sqlite3_bind_int64(s, i, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Signed and small unsigned integers widen to 64 bits. ULong and ULongLong are not listed,
        // so they fall to the text case.
        return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(s, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, because b is destroyed at the end of
        // this case.
        return sqlite3_bind_blob64(s, i, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        // Every other type, QString and dates included, is bound as its QString form in UTF-8.
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text64(s, i, u.constData(), static_cast<sqlite3_uint64>(u.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

bool canBeText(const QVariant& v)
{
    // Accepts null and anything QVariant can turn into a QString; the setters call it before
    // storing a value.
    return !v.isValid() || IsDAONull(v) || v.canConvert<QString>();
}

bool containsNoCase(const std::string& upper, const char* what)
{
    // A plain search: the caller upper-cases the text and passes upper-case words.
    return upper.find(what) != std::string::npos;
}

} // namespace

// Maps a declared column type by substring tests in a fixed order, so the first match wins. For
// example, "bigint" gives BigInt, "VARCHAR(50)" gives Text, "POINT" gives Long because INT is
// tested first, and an empty declaration gives Text.
int32_t DAOFieldTypeFromDeclared(const std::string& declared)
{
    std::string t;
    t.reserve(declared.size());
    for (unsigned char ch : declared)
        t += static_cast<char>(std::toupper(ch));
    using namespace DAOFieldType;
    // The engine's own affinity order first (INT, then CHAR/CLOB/TEXT, BLOB, REAL/FLOA/DOUB), refined
    // by the usual type names of Access SQL.
    if (containsNoCase(t, "INT")) {
        if (containsNoCase(t, "BIGINT"))
            return BigInt;
        if (containsNoCase(t, "TINYINT"))
            return Byte;
        if (containsNoCase(t, "SMALLINT"))
            return Integer;
        return Long;
    }
    if (containsNoCase(t, "CHAR") || containsNoCase(t, "CLOB") || containsNoCase(t, "TEXT")) {
        // Only an exact "TEXT" counts as Memo; "TEXT(255)" stays Text.
        if (containsNoCase(t, "CLOB") || t == "TEXT" || containsNoCase(t, "LONGTEXT") || containsNoCase(t, "NTEXT") ||
            containsNoCase(t, "LONGCHAR"))
            return Memo;
        return Text;
    }
    if (containsNoCase(t, "MEMO"))
        return Memo;
    if (containsNoCase(t, "BLOB") || containsNoCase(t, "LONGBINARY") || containsNoCase(t, "IMAGE"))
        return LongBinary;
    // Reached only when no BLOB word matched, so "VARBINARY" becomes Binary.
    if (containsNoCase(t, "BINARY"))
        return Binary;
    // Access SQL's number names that hold none of the words above; as Text they would get
    // quoted values and a blank for an empty cell.
    if (t == "LONG" || containsNoCase(t, "COUNTER") || containsNoCase(t, "AUTOINCREMENT"))
        return Long;
    if (t == "SHORT")
        return Integer;
    if (t == "NUMBER")
        return Double;
    // "DOUBLE" and "FLOAT" give Double; REAL and SINGLE, tested after them, give Single.
    if (containsNoCase(t, "DOUB") || containsNoCase(t, "FLOA"))
        return Double;
    if (containsNoCase(t, "REAL") || containsNoCase(t, "SINGLE"))
        return Single;
    if (containsNoCase(t, "BOOL") || t == "BIT" || containsNoCase(t, "YESNO") || containsNoCase(t, "LOGICAL"))
        return Boolean;
    if (containsNoCase(t, "BYTE"))
        return Byte;
    if (containsNoCase(t, "CURRENCY") || containsNoCase(t, "MONEY"))
        return Currency;
    // "DATETIME" and "TIMESTAMP" both land here.
    if (containsNoCase(t, "DATE") || containsNoCase(t, "TIME"))
        return Date;
    if (containsNoCase(t, "DEC") || containsNoCase(t, "NUMERIC"))
        return Decimal;
    if (containsNoCase(t, "STRING") || t.empty())
        return Text;
    return Text;
}

namespace {

// A number as the automation conversion lays it out ("%G" style: plain decimals, exponent form
// "1E+15" / "1E-05" only below 1E-04 or from 1E+15 on), but with a point whatever the locale and with
// the shortest digits that read back as the same number, so that no value loses precision.
QString doubleText(double v)
{
    // Fixed form is used only for exponents -4 to 14, so 512 bytes is far more than either form
    // needs.
    char buf[512];
    const auto sci = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view s(buf, static_cast<size_t>(sci.ptr - buf));
    const size_t e = s.find('e');
    int exponent = 0;
    // For 1234.5, the scientific form is "1.2345e+03" with exponent 3, so the fixed form "1234.5"
    // is returned. A leading "+" is skipped because from_chars does not accept it.
    if (sci.ec != std::errc() || e == std::string_view::npos ||
        std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent).ec != std::errc())
        return QString::fromLatin1(s.data(), static_cast<int>(s.size())); // inf, nan
    // For example, 1e15 gives "1e+15", returned as "1E+15", and 0.00001 gives "1e-05", returned as
    // "1E-05".
    if (exponent < -4 || exponent >= 15) {
        std::string out(s);
        out[e] = 'E';
        return QString::fromLatin1(out.data(), static_cast<int>(out.size()));
    }
    // Shortest fixed digits: 0.1 gives "0.1" and 100.0 gives "100".
    const auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return QString::fromLatin1(buf, static_cast<int>(fixed.ptr - buf));
}

} // namespace

QVariant DAONull()
{
    // A QVariant holding nullptr is valid, unlike a default QVariant, so callers can tell a NULL
    // cell from an unknown field.
    return QVariant::fromValue(nullptr);
}

bool IsDAONull(const QVariant& value)
{
    return value.metaType().id() == QMetaType::Nullptr;
}

void VariantToText(QString& output, const QVariant& value)
{
    // Cleared first, so null and invalid values leave the output empty.
    output.clear();
    if (!value.isValid() || IsDAONull(value))
        return;
    // 64 bytes hold any 64-bit integer in decimal.
    char buf[64];
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // The automation conversion of a Boolean without its "alphabetic" flag: the number -1 or 0.
        output = value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        break;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        // to_chars writes plain digits with no locale grouping.
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value.toLongLong()));
        output = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
        break;
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort: {
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(value.toULongLong()));
        output = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        output = doubleText(value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // Blob bytes are read as CP932 text.
        output = FromCodePage(std::string_view(b.constData(), static_cast<size_t>(b.size())));
        break;
    }
    default:
        output = value.toString();
        break;
    }
    // A cell holding a single blank reads back as empty text, just like a null one.
    if (output == QStringLiteral(" "))
        output.clear();
}

// ---------------------------------------------------------------------------------------------------
// nsDAODataBase

nsDAODataBase::nsDAODataBase() = default;

nsDAODataBase::~nsDAODataBase()
{
    // Closing resets the shared Connection's handle, so recordsets still holding it see a null db.
    if (open_)
        Close();
    engineCreated_ = false;
}

bool nsDAODataBase::CreateEngine()
{
    // Each nsDAODataBase needs its own CreateEngine before Open or CompactDatabase; calling
    // sqlite3_initialize again does no harm.
    if (sqlite3_initialize() != SQLITE_OK) {
        lastError_ = QStringLiteral("the database engine could not be initialised");
        return false;
    }
    engineCreated_ = true;
    return true;
}

bool nsDAODataBase::ReleaseEngine()
{
    bool ok = true;
    if (open_)
        ok = Close();
    engineCreated_ = false;
    return ok;
}

// Every check and the new handle's setup finish before the old database is closed, so a failed
// Open leaves an already open database in place. On a failure after sqlite3_open_v2, the local
// Connection is dropped and its destructor closes the new handle.
bool nsDAODataBase::Open(const std::string& name, bool exclusive, bool readOnly, const char* password)
{
    if (!engineCreated_) {
        lastError_ = QStringLiteral("no database engine");
        return false;
    }
    if (password && *password) {
        // The engine has no password protection; opening anyway would pretend to protect the data.
        lastError_ = QStringLiteral("database passwords are not supported");
        return false;
    }
    const std::string path = pathFromName(FromCodePage(name));
    if (!isRegularFile(path)) {
        lastError_ = QStringLiteral("no such database file [") + FromCodePage(name) + QStringLiteral("]");
        return false;
    }

    auto c = std::make_shared<Connection>();
    // FULLMUTEX serialises use of the handle across threads. Without SQLITE_OPEN_CREATE the engine
    // cannot make a new file.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr); // never SQLITE_OPEN_CREATE
    if (rc != SQLITE_OK) {
        lastError_ = engineError(c->db);
        return false;
    }
    // Extended result codes give finer DAOError codes. Defensive mode and an untrusted schema
    // limit what caller SQL and schema-defined functions can do. The authorizer gets the
    // Connection as its user pointer, and a locked file is retried for two seconds.
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(c->db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_set_authorizer(c->db, authorize, c.get());
    sqlite3_busy_timeout(c->db, 2000);
    // Allowed even though the authorizer is already installed, because userSql is false for
    // internal statements.
    if (exclusive && runInternal(c->db, "PRAGMA locking_mode=EXCLUSIVE") != SQLITE_OK) {
        lastError_ = engineError(c->db);
        return false;
    }
    // The engine opens lazily: read the schema now so that a file that is not a database fails here.
    if (runInternal(c->db, "SELECT count(*) FROM sqlite_schema") != SQLITE_OK) {
        lastError_ = engineError(c->db);
        return false;
    }

    if (open_)
        Close();
    connection_ = std::move(c);
    open_ = true;
    fileName_ = FromCodePage(name);
    return true;
}

bool nsDAODataBase::OpenW(const QString& name, bool exclusive, bool readOnly, const QString& password)
{
    // An empty password passes null, so Open skips its password check; any other password is
    // converted and then refused by Open.
    if (password.isEmpty())
        return Open(ToCodePage(name), exclusive, readOnly, nullptr);
    const std::string pw = ToCodePage(password);
    return Open(ToCodePage(name), exclusive, readOnly, pw.c_str());
}

// Always returns true. CloseHandle on the shared Connection makes later writes through recordsets
// filled from it throw instead of reaching a closed handle.
bool nsDAODataBase::Close()
{
    if (!open_)
        return true;
    open_ = false;
    fileName_.clear();
    if (connection_)
        connection_->CloseHandle();
    connection_.reset();
    return true;
}

sqlite3* nsDAODataBase::GetDatabase() const
{
    return open_ && connection_ ? connection_->db : nullptr;
}

// A statement that succeeds but changes no row is reported as a failure. Examples are an UPDATE
// whose WHERE matches nothing, or a CREATE TABLE.
bool nsDAODataBase::Execute(const std::string& sql)
{
    long long affected = 0;
    if (!RunStatement(sql, affected))
        return false;
    if (affected == 0) {
        lastError_ = QStringLiteral("the statement changed no record");
        return false;
    }
    return true;
}

bool nsDAODataBase::RunStatement(const std::string& sql, long long& recordsAffected)
{
    recordsAffected = 0;
    if (!open_ || !connection_ || !connection_->db) {
        lastError_ = engineError(nullptr);
        return false;
    }
    sqlite3* db = connection_->db;
    const QByteArray utf8 = FromCodePage(sql).toUtf8();
    Stmt st;
    const char* tail = nullptr;
    connection_->userSql = true;
    int rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &st.s, &tail);
    // The tail is prepared only to test it: blanks or comments prepare to a null statement, and
    // anything else gives a statement or an error. userSql stays set, so the authorizer checks the
    // tail too. "DELETE FROM a; -- done" passes, while "DELETE FROM a; DELETE FROM b" is refused.
    if (rc == SQLITE_OK && st.s && tail && *tail) {
        // Anything after the first statement but blanks and comments is a second statement.
        Stmt rest;
        const int rc2 = sqlite3_prepare_v2(db, tail, -1, &rest.s, nullptr);
        if (rc2 != SQLITE_OK || rest.s) {
            connection_->userSql = false;
            lastError_ = QStringLiteral("only one statement may be executed at a time");
            return false;
        }
    }
    connection_->userSql = false;
    if (rc != SQLITE_OK || !st.s) {
        lastError_ = rc != SQLITE_OK ? engineError(db) : QStringLiteral("no statement");
        return false;
    }
    // Statements that return rows, such as a SELECT or one with a RETURNING clause, are turned
    // away before anything runs.
    if (sqlite3_column_count(st.s) > 0) {
        lastError_ = QStringLiteral("a query that returns records cannot be executed");
        return false;
    }
    // Counted from this statement alone: the engine's change counter keeps the figure of the last
    // INSERT, UPDATE or DELETE, so a statement of another kind would report a stale count.
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE) {
        lastError_ = engineError(db);
        connection_->NoteFailure();
        return false;
    }
    // If total changes are 10 before and 13 after an UPDATE, sqlite3_changes64 gives 3. A CREATE
    // TABLE leaves the total at 10, giving 0.
    recordsAffected = sqlite3_total_changes64(db) != before ? sqlite3_changes64(db) : 0;
    return true;
}

bool nsDAODataBase::ExecuteW(const QString& sql)
{
    return Execute(ToCodePage(sql));
}

bool nsDAODataBase::OpenRecordset(const std::string& source, nsDAORecordset& recordset)
{
    // Throws DAOError on every failure instead of returning false. The recordset is filled only
    // after every row has been read, so a failed call leaves it as it was.
    if (!open_ || !connection_ || !connection_->db)
        throw DAOError(SQLITE_MISUSE, "no database is open");
    sqlite3* db = connection_->db;
    const QByteArray utf8 = FromCodePage(source).toUtf8();

    // A table or view of that name first; otherwise the text is a query.
    std::string table;
    {
        Stmt st;
        // The name is matched without regard to case and the schema's own spelling is kept, so
        // "customers" opens table Customers as an editable table.
        if (sqlite3_prepare_v2(db,
                               "SELECT name FROM sqlite_schema WHERE type IN ('table','view') AND name = ?1 "
                               "COLLATE NOCASE",
                               -1, &st.s, nullptr) != SQLITE_OK)
            throw DAOError(sqlite3_errcode(db), sqlite3_errmsg(db));
        sqlite3_bind_text(st.s, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st.s) == SQLITE_ROW)
            table = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    }
    std::string sql;
    if (!table.empty()) {
        // Only a table or view name makes table non-empty; quoting keeps a name with blanks or
        // quotes as one identifier.
        sql = "SELECT * FROM " + QuoteSqlIdentifier(table);
    } else {
        sql = utf8.toStdString();
    }

    Stmt st;
    const char* tail = nullptr;
    // The generated SELECT for a table skips the authorizer's caller rules; query text is checked
    // like any other caller SQL.
    connection_->userSql = table.empty();
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st.s, &tail);
    bool single = true;
    if (rc == SQLITE_OK && st.s && tail && *tail) {
        Stmt rest;
        single = sqlite3_prepare_v2(db, tail, -1, &rest.s, nullptr) == SQLITE_OK && !rest.s;
    }
    connection_->userSql = false;
    if (rc != SQLITE_OK)
        throw DAOError(sqlite3_errcode(db), sqlite3_errmsg(db));
    // Refused: no statement, more than one statement, one that writes, or one with no columns.
    if (!st.s || !single || !sqlite3_stmt_readonly(st.s) || sqlite3_column_count(st.s) == 0)
        throw DAOError(SQLITE_MISUSE, "a recordset needs a table name or one query that returns records");

    std::vector<QString> names;
    const int n = sqlite3_column_count(st.s);
    names.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        names.push_back(QString::fromUtf8(sqlite3_column_name(st.s, i)));
    std::vector<std::vector<QVariant>> rows;
    // All rows are copied now, so the recordset never steps the engine again and does not see
    // later changes to the table.
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row.push_back(columnValue(st.s, i));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        connection_->NoteFailure();
        throw DAOError(sqlite3_errcode(db), sqlite3_errmsg(db));
    }

    recordset.reset();
    // The recordset shares the Connection, so its Update uses the same handle and the same
    // transaction depth.
    recordset.connection_ = connection_;
    recordset.open_ = true;
    // The names belong to this source; names kept from an earlier source would find wrong fields.
    recordset.fieldNames_ = std::move(names);
    recordset.table_ = table;
    recordset.rows_ = std::move(rows);
    recordset.position_ = 0;
    return true;
}

bool nsDAODataBase::BeginTrans()
{
    if (!open_ || !connection_ || !connection_->db)
        return false;
    // At depth 0 this runs "SAVEPOINT ledgora_level_1" and sets depth to 1; a nested call opens
    // level 2. An outermost SAVEPOINT starts a transaction itself, so no BEGIN is needed.
    const std::string sql = "SAVEPOINT " + savepointName(connection_->depth + 1);
    if (runInternal(connection_->db, sql.c_str()) != SQLITE_OK) {
        lastError_ = engineError(connection_->db);
        return false;
    }
    ++connection_->depth;
    return true;
}

int nsDAODataBase::CommitTrans()
{
    if (!open_ || !connection_ || !connection_->db)
        return SQLITE_MISUSE;
    Connection& c = *connection_;
    if (c.depth == 0) {
        // With no level open, a level the engine already rolled back is reported as SQLITE_ABORT,
        // so the caller learns the work was lost.
        if (c.lostLevels > 0) {
            --c.lostLevels;
            lastError_ = QStringLiteral("the transaction was rolled back by the engine");
            return SQLITE_ABORT;
        }
        lastError_ = QStringLiteral("no transaction to commit");
        return SQLITE_MISUSE;
    }
    // Releasing level n commits it into level n-1, and into the file when n is 1.
    const std::string sql = "RELEASE " + savepointName(c.depth);
    const int rc = runInternal(c.db, sql.c_str());
    if (rc != SQLITE_OK) {
        lastError_ = engineError(c.db);
        c.NoteFailure();
        return rc;
    }
    --c.depth;
    return SQLITE_OK;
}

int nsDAODataBase::Rollback()
{
    if (!open_ || !connection_ || !connection_->db)
        return SQLITE_MISUSE;
    Connection& c = *connection_;
    if (c.depth == 0) {
        if (c.lostLevels > 0) {
            --c.lostLevels; // already undone by the engine
            return SQLITE_OK;
        }
        lastError_ = QStringLiteral("no transaction to roll back");
        return SQLITE_MISUSE;
    }
    const std::string name = savepointName(c.depth);
    // ROLLBACK TO undoes the level's changes but keeps the savepoint open, so RELEASE follows to
    // close it; sqlite3_exec runs both statements.
    const std::string sql = "ROLLBACK TO " + name + "; RELEASE " + name;
    const int rc = runInternal(c.db, sql.c_str());
    if (rc != SQLITE_OK) {
        lastError_ = engineError(c.db);
        c.NoteFailure();
        // When the failure made the engine drop the whole transaction, NoteFailure moved the
        // levels into lostLevels, and this call uses up one of them as a completed rollback.
        if (c.depth == 0)
            return c.lostLevels > 0 ? (--c.lostLevels, SQLITE_OK) : rc;
        return rc;
    }
    --c.depth;
    return SQLITE_OK;
}

bool nsDAODataBase::GetTableFields(const std::string& table, std::vector<typDAOFieldData>& fields)
{
    fields.clear();
    if (!open_ || !connection_ || !connection_->db) {
        lastError_ = engineError(nullptr);
        return false;
    }
    sqlite3* db = connection_->db;
    Stmt st;
    if (sqlite3_prepare_v2(db, "SELECT cid, name, type FROM pragma_table_info(?1)", -1, &st.s, nullptr) != SQLITE_OK) {
        lastError_ = engineError(db);
        return false;
    }
    const QByteArray utf8 = FromCodePage(table).toUtf8();
    sqlite3_bind_text(st.s, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        typDAOFieldData f;
        f.Index = sqlite3_column_int(st.s, 0);
        f.Name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1)));
        const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
        f.Type = DAOFieldTypeFromDeclared(decl ? decl : "");
        fields.push_back(std::move(f));
    }
    if (rc != SQLITE_DONE) {
        lastError_ = engineError(db);
        return false;
    }
    if (fields.empty()) { // every table has a column: no rows means no such table
        lastError_ = QStringLiteral("no such table [") + FromCodePage(table) + QStringLiteral("]");
        return false;
    }
    return true;
}

bool nsDAODataBase::GetTableFieldsW(const QString& table, std::vector<typDAOFieldData>& fields)
{
    return GetTableFields(ToCodePage(table), fields);
}

bool nsDAODataBase::CompactDatabase(const QString& path, const QString& password)
{
    if (!engineCreated_) {
        lastError_ = QStringLiteral("no database engine");
        return false;
    }
    if (!password.isEmpty()) {
        lastError_ = QStringLiteral("database passwords are not supported");
        return false;
    }
    const std::string file = pathFromName(path);
    if (!isRegularFile(file)) {
        lastError_ = QStringLiteral("no such database file [") + path + QStringLiteral("]");
        return false;
    }
    // Works on a handle of its own, not on connection_; the local Connection's destructor closes
    // that handle on every early return.
    Connection c;
    if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        lastError_ = engineError(c.db);
        return false;
    }
    sqlite3_busy_timeout(c.db, 2000);
    if (runInternal(c.db, "VACUUM") != SQLITE_OK) {
        lastError_ = engineError(c.db);
        return false;
    }
    c.CloseHandle();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// nsDAORecordset

nsDAORecordset::nsDAORecordset() = default;

nsDAORecordset::~nsDAORecordset() = default;

void nsDAORecordset::reset()
{
    // fieldNames_ is kept here, because OpenRecordset always replaces it.
    open_ = false;
    connection_.reset();
    table_.clear();
    rows_.clear();
    position_ = 0;
    adding_ = false;
    newValues_.clear();
    newSet_.clear();
}

bool nsDAORecordset::Close()
{
    if (open_)
        reset();
    return true;
}

void nsDAORecordset::requireOpen() const
{
    if (!open_)
        throw DAOError(SQLITE_MISUSE, "no recordset is open");
}

void nsDAORecordset::requireCurrent() const
{
    requireOpen();
    // A current record is a row index from 0 to size-1; before the first row or past the last one,
    // this throws SQLITE_NOTFOUND.
    if (position_ < 0 || position_ >= static_cast<long long>(rows_.size()))
        throw DAOError(SQLITE_NOTFOUND, "no current record");
}

void nsDAORecordset::LoadFieldNames(std::vector<QString>& names)
{
    requireOpen();
    names = fieldNames_;
}

int nsDAORecordset::fieldIndex(const QString& name)
{
    // Exact, case-sensitive match on the column names as the engine reported them; -1 when none
    // matches.
    const auto it = std::find(fieldNames_.begin(), fieldNames_.end(), name);
    return it == fieldNames_.end() ? -1 : static_cast<int>(it - fieldNames_.begin());
}

QVariant nsDAORecordset::GetFieldValue(const QString& name)
{
    requireOpen();
    const int i = fieldIndex(name);
    // An unknown name yields an invalid QVariant rather than throwing.
    return i < 0 ? QVariant() : GetFieldValueByIndex(i);
}

QVariant nsDAORecordset::GetFieldValueByIndex(int index)
{
    // A negative index, such as fieldIndex's -1, gives an invalid QVariant before the open check
    // is made.
    if (index < 0)
        return QVariant();
    requireOpen();
    if (index >= static_cast<int>(fieldNames_.size()))
        throw DAOError(SQLITE_RANGE, "no field at that position");
    // While a new record is pending, reads return the values set so far (invalid where none was
    // set), not the current row.
    if (adding_)
        return newValues_[static_cast<size_t>(index)];
    requireCurrent();
    return rows_[static_cast<size_t>(position_)][static_cast<size_t>(index)];
}

void nsDAORecordset::SetFieldValue(const QString& name, const QVariant& value)
{
    requireOpen();
    const int i = fieldIndex(name);
    // An unknown field name is ignored without error.
    if (i < 0)
        return;
    if (!canBeText(value))
        throw DAOError(SQLITE_MISMATCH, "the value cannot be stored as text");
    // Non-null values are stored as their text, so a number set by name is bound as text;
    // SetFieldValueByIndex keeps the variant's own type.
    SetFieldValueByIndex(i, (!value.isValid() || IsDAONull(value)) ? value : QVariant(value.toString()));
}

void nsDAORecordset::SetFieldValueByIndex(int index, const QVariant& value)
{
    requireOpen();
    if (!adding_)
        throw DAOError(SQLITE_MISUSE, "no new record is pending");
    if (index < 0 || index >= static_cast<int>(fieldNames_.size()))
        throw DAOError(SQLITE_RANGE, "no field at that position");
    if (!canBeText(value))
        throw DAOError(SQLITE_MISMATCH, "the value cannot be stored");
    newValues_[static_cast<size_t>(index)] = value;
    newSet_[static_cast<size_t>(index)] = true;
}

int nsDAORecordset::AddNew()
{
    if (!open_)
        return SQLITE_MISUSE;
    // table_ is empty for a recordset opened from a query.
    if (table_.empty())
        return SQLITE_READONLY; // a query's records cannot take new ones
    // Each call starts a fresh pending record and discards values set after an earlier AddNew.
    adding_ = true;
    newValues_.assign(fieldNames_.size(), QVariant());
    newSet_.assign(fieldNames_.size(), false);
    return SQLITE_OK;
}

bool nsDAORecordset::Update()
{
    requireOpen();
    if (!adding_)
        return false;
    if (!connection_ || !connection_->db)
        throw DAOError(SQLITE_MISUSE, "the database has been closed");
    sqlite3* db = connection_->db;

    // Values travel as bound parameters, never inside the statement text.
    std::string sql = "INSERT INTO " + QuoteSqlIdentifier(table_);
    // Only fields that were set are listed. With fields A, B and C and only C set, this builds
    // INSERT INTO "t" ("C") VALUES (?); with none set, INSERT INTO "t" DEFAULT VALUES.
    std::string cols, params;
    int bound = 0;
    for (size_t i = 0; i < fieldNames_.size(); ++i) {
        if (!newSet_[i])
            continue; // left to the column's default
        if (bound++) {
            cols += ',';
            params += ',';
        }
        cols += QuoteSqlIdentifier(fieldNames_[i].toUtf8().toStdString());
        params += '?';
    }
    sql += bound ? " (" + cols + ") VALUES (" + params + ")" : std::string(" DEFAULT VALUES");

    Stmt st;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK)
        return false;
    int p = 0;
    // Parameters are numbered from 1, in the same order the column list was built.
    for (size_t i = 0; i < fieldNames_.size(); ++i) {
        if (newSet_[i] && bindValue(st.s, ++p, newValues_[i]) != SQLITE_OK)
            return false;
    }
    // On failure adding_ stays true, so the pending values can be corrected and Update called
    // again.
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        connection_->NoteFailure();
        return false;
    }

    // The new record joins the end of the records, read back as the engine stored it.
    std::vector<QVariant> row;
    Stmt back;
    // Reading the row back by rowid picks up defaults and type conversions the engine applied; the
    // result is used only when the column count still matches.
    const std::string readBack = "SELECT * FROM " + QuoteSqlIdentifier(table_) + " WHERE _rowid_ = ?1";
    if (sqlite3_prepare_v2(db, readBack.c_str(), -1, &back.s, nullptr) == SQLITE_OK &&
        sqlite3_column_count(back.s) == static_cast<int>(fieldNames_.size())) {
        sqlite3_bind_int64(back.s, 1, sqlite3_last_insert_rowid(db));
        if (sqlite3_step(back.s) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(back.s); ++i)
                row.push_back(columnValue(back.s, i));
    }
    // When the read-back gives nothing, the row is built from the pending values, with unset
    // fields as null.
    if (row.empty()) {
        for (size_t i = 0; i < fieldNames_.size(); ++i)
            row.push_back(newSet_[i] ? newValues_[i] : DAONull());
    }
    // The position does not move to the new row; MoveLast reaches it.
    rows_.push_back(std::move(row));
    adding_ = false;
    newValues_.clear();
    newSet_.clear();
    return true;
}

bool nsDAORecordset::IsEOF() const
{
    requireOpen();
    // True on an empty set and after moving past the last row.
    return rows_.empty() || position_ >= static_cast<long long>(rows_.size());
}

bool nsDAORecordset::IsBOF() const
{
    requireOpen();
    return rows_.empty() || position_ < 0;
}

bool nsDAORecordset::MoveFirst()
{
    if (!open_)
        return false;
    adding_ = false;
    position_ = 0;
    return !IsEOF() && !IsBOF();
}

bool nsDAORecordset::MoveLast()
{
    if (!open_)
        return false;
    adding_ = false;
    position_ = static_cast<long long>(rows_.size()) - 1;
    // An empty set leaves position 0, which IsEOF and IsBOF both report.
    if (rows_.empty())
        position_ = 0;
    return !IsEOF() && !IsBOF();
}

bool nsDAORecordset::MovePrevious()
{
    if (!open_ || IsBOF())
        return false;
    adding_ = false;
    // From the first row, position becomes -1 and false is returned, which is BOF.
    --position_;
    return !IsBOF();
}

bool nsDAORecordset::GetRow(std::vector<QVariant>& values, int n)
{
    // Copies the first n fields of the current row and then advances, so repeated calls read the
    // rows in order until IsEOF. An n larger than the row returns false without moving; n of 0
    // copies nothing but still advances.
    if (!open_ || n < 0 || IsEOF() || IsBOF())
        return false;
    const auto& row = rows_[static_cast<size_t>(position_)];
    if (static_cast<size_t>(n) > row.size())
        return false;
    values.assign(row.begin(), row.begin() + n);
    ++position_;
    return true;
}

std::string QuoteSqlIdentifier(std::string_view name)
{
    // Doubles each double quote and wraps the whole name in double quotes, so a"b becomes "a""b".
    std::string out = "\"";
    for (char ch : name) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
    return out;
}
