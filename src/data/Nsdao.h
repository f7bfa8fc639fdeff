#pragma once
// A small database wrapper for the string table's database exchange: open a database file, run one
// statement at a time, list a table's fields, read records and append records inside (nested)
// transactions. The engine is SQLite 3. Texts are code-page (CP932) byte strings unless the function
// name ends in W; the database itself holds UTF-8.
//
// Database passwords are not supported by the engine: any non-empty password is refused (the call
// fails) and the password is never kept nor put into an error text.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

// Field type codes reported by nsDAODataBase::GetTableFields, DAO's own (dbBoolean 1 to dbDecimal 20) so that
// callers can keep telling text fields (Text, Memo) from the others.
namespace DAOFieldType {
constexpr int32_t Boolean = 1;
constexpr int32_t Byte = 2;
constexpr int32_t Integer = 3;
constexpr int32_t Long = 4;
constexpr int32_t Currency = 5;
constexpr int32_t Single = 6;
constexpr int32_t Double = 7;
constexpr int32_t Date = 8;
constexpr int32_t Binary = 9;
constexpr int32_t Text = 10;
constexpr int32_t LongBinary = 11;
constexpr int32_t Memo = 12;
constexpr int32_t BigInt = 16;
constexpr int32_t Decimal = 20;
} // namespace DAOFieldType

// The engine's field type code for a column's declared SQL type (case-insensitive, following the
// engine's affinity rules; a column without a declared type counts as Text).
int32_t DAOFieldTypeFromDeclared(const std::string& declared);

// One column of a table.
struct typDAOFieldData
{
    int32_t Index = 0; // position in the table, from 0
    QString Name;
    int32_t Type = 0; // DAOFieldType code
};

// Database values are QVariants: an invalid QVariant is "Empty" (no value at all), DAONull() is the
// database NULL; otherwise qlonglong, double, QString (text) or QByteArray (blob).
QVariant DAONull();
bool IsDAONull(const QVariant& value);
// A database value as text: Null and Empty give "", integers their decimal form, a Boolean -1 or 0,
// other numbers plain decimals with a point (no locale; "1E+15" / "1E-05" form only at 1E+15 and up
// or below 1E-04), blobs are read as code-page bytes, and a value of exactly one space gives "" (the
// way an empty text field is written by the string table).
void VariantToText(QString& output, const QVariant& value);

// A table or field name quoted as an SQL identifier: in double quotes, inner double quotes doubled.
// Works byte by byte, so it serves UTF-8 and CP932 names alike (0x22 is never a CP932 trail byte).
std::string QuoteSqlIdentifier(std::string_view name);

// Raised where the wrapper passes an engine failure on to its caller.
class DAOError : public std::runtime_error
{
public:
    DAOError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

namespace nsdao_detail {
struct Connection;
}

class nsDAORecordset;

class nsDAODataBase
{
public:
    nsDAODataBase();
    virtual ~nsDAODataBase();
    nsDAODataBase(const nsDAODataBase&) = delete;
    nsDAODataBase& operator=(const nsDAODataBase&) = delete;

    // Makes the engine ready. True on success; a second call keeps it ready.
    bool CreateEngine();
    // Closes the database when open and lets the engine go. True unless closing failed.
    bool ReleaseEngine();

    // Opens an existing database file; never creates one. False (nothing changed) without an engine,
    // when the file does not exist or is not a database, or when a non-empty password is given.
    // On success a database held before is closed and replaced.
    bool Open(const std::string& name, bool exclusive, bool readOnly, const char* password = nullptr);
    // A null or empty password means none.
    bool OpenW(const QString& name, bool exclusive, bool readOnly, const QString& password = QString());

    // Closes the database; true at once when none is open. A pending transaction is rolled back.
    bool Close();

    // Runs exactly one SQL statement that returns no rows. True when it succeeded and changed at least
    // one record; false when it failed (or held more than one statement, or transaction control,
    // ATTACH or PRAGMA, which the wrapper keeps for itself) or changed nothing.
    bool Execute(const std::string& sql);
    bool ExecuteW(const QString& sql);
    // As Execute, but true whenever the statement ran, with the number of records it changed (counted
    // for this statement alone) in recordsAffected.
    bool RunStatement(const std::string& sql, long long& recordsAffected);

    // Opens a recordset over a table name (a table or view of that name) or over one read-only SQL
    // query, positioned on its first record. Returns true; raises DAOError when the database is not
    // open or the source cannot be read.
    bool OpenRecordset(const std::string& source, nsDAORecordset& recordset);

    // Transactions nest: each BeginTrans opens a level that CommitTrans or Rollback closes. BeginTrans
    // is false when no database is open. CommitTrans and Rollback return 0 on success, otherwise an
    // engine error code (also when no level is open, or when the engine already rolled the whole
    // transaction back after a failure, in which case nothing of it was committed).
    bool BeginTrans();
    int CommitTrans();
    int Rollback();

    // The columns of a table (or view) in table order. False when it has no such table; the vector is
    // cleared first.
    bool GetTableFields(const std::string& table, std::vector<typDAOFieldData>& fields);
    bool GetTableFieldsW(const QString& table, std::vector<typDAOFieldData>& fields);

    // Compacts an existing database file in place (VACUUM, which the engine runs as one atomic
    // transaction). False without an engine, for a missing file, a non-empty password or a failure.
    bool CompactDatabase(const QString& path, const QString& password);

    bool IsOpen() const { return open_; }
    // The engine's handle of the open database, or null.
    sqlite3* GetDatabase() const;
    // The reason of the last failure (never holds a password).
    QString LastError() const { return lastError_; }

private:
    friend class nsDAORecordset;
    std::shared_ptr<nsdao_detail::Connection> connection_;
    QString fileName_;
    bool open_ = false;
    bool engineCreated_ = false;
    QString lastError_;
};

class nsDAORecordset
{
public:
    nsDAORecordset();
    virtual ~nsDAORecordset();
    nsDAORecordset(const nsDAORecordset&) = delete;
    nsDAORecordset& operator=(const nsDAORecordset&) = delete;

    // Closes the recordset (a pending AddNew is dropped). Always true.
    bool Close();
    bool IsOpen() const { return open_; }

    // The recordset's field names in field order. Raises DAOError when no recordset is open.
    void LoadFieldNames(std::vector<QString>& names);

    // Value of the current record's field of exactly that name (letter case counts); Empty when no
    // field has that name. Raises DAOError when there is no current record.
    QVariant GetFieldValue(const QString& name);
    // Value at a field position; Empty for a negative position. Raises DAOError for a position past
    // the last field or when there is no current record. During AddNew: the new record's value.
    QVariant GetFieldValueByIndex(int index);
    // Sets a field of the new record (after AddNew) as text; a name no field has changes nothing.
    void SetFieldValue(const QString& name, const QVariant& value);
    // Sets a field of the new record in the value's own type. Raises DAOError when no AddNew is
    // pending, for a bad position, or for a value that cannot be turned into text.
    void SetFieldValueByIndex(int index, const QVariant& value);

    // Starts a new record. 0 on success; an engine error code when the recordset is not open or is not
    // over a single table.
    int AddNew();
    // Writes the new record with bound values. True when it was written (nothing pending any more);
    // false when the engine refused it (the record stays pending) or no AddNew was pending. Raises
    // DAOError when the database has been closed.
    bool Update();

    // End tests; raise DAOError when no recordset is open. An empty recordset is at both ends.
    bool IsEOF() const;
    bool IsBOF() const;
    // Moves; false when no recordset is open or there is no record to stand on.
    bool MoveFirst();
    bool MoveLast();
    bool MovePrevious();

    // Copies the first n values of the current record and moves one record on. False when there is
    // no current record or the record has fewer than n fields.
    bool GetRow(std::vector<QVariant>& values, int n);

private:
    friend class nsDAODataBase;
    void requireOpen() const;
    void requireCurrent() const;
    void reset();
    int fieldIndex(const QString& name);

    std::shared_ptr<nsdao_detail::Connection> connection_;
    bool open_ = false;
    std::vector<QString> fieldNames_;
    std::string table_; // UTF-8 table name when the recordset is over one table, else empty
    std::vector<std::vector<QVariant>> rows_;
    long long position_ = 0;
    bool adding_ = false;
    std::vector<QVariant> newValues_;
    std::vector<bool> newSet_;
};
