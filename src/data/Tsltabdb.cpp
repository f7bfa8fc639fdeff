// Exchanging the string table's rows with a database table.
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

bool isTextType(int32_t type)
{
    return type == DAOFieldType::Text || type == DAOFieldType::Memo;
}

// A plain decimal number: an optional minus, digits, and optionally a point and more digits. Only
// such a value may stand in a statement without quotes.
bool isPlainNumber(std::string_view v)
{
    size_t i = 0;
    if (i < v.size() && v[i] == '-')
        ++i;
    const size_t digits = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    if (i < v.size() && v[i] == '.') {
        const size_t frac = ++i;
        while (i < v.size() && v[i] >= '0' && v[i] <= '9')
            ++i;
        if (i == frac)
            return false;
    }
    return i == v.size();
}

// A table or field name as it may stand in a statement: bare when it is a plain identifier that is
// not a keyword, else in double quotes with inner double quotes doubled. (0x22 is never a trail byte
// of a CP932 character, so the bytes can be handled one by one.)
std::string identifier(std::string_view name)
{
    bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) {
            plain = false;
            break;
        }
    }
    if (plain && sqlite3_keyword_check(name.data(), static_cast<int>(name.size())) == 0)
        return std::string(name);
    return QuoteSqlIdentifier(name);
}

} // namespace

bool TSLtabCL::RefreshDaoFields(nsDAODataBase& database, std::string_view table)
{
    if (daoFieldsSource_ == &database && daoTableName_ == table && !daoFields_.empty())
        return true;
    if (!database.GetTableFields(std::string(table), daoFields_)) {
        // A partial list must not pass for the table cached before.
        daoFields_.clear();
        daoTableName_.clear();
        daoFieldsSource_ = nullptr;
        return false;
    }
    daoTableName_ = std::string(table);
    daoFieldsSource_ = &database;
    return true;
}

void TSLtabCL::EscapeSqlValue(std::string& output, std::string_view, std::string_view value)
{
    // 0x27 is never part of a CP932 double-byte character, so doubling it byte by byte is exact and
    // keeps every other byte as it was.
    output.clear();
    output.reserve(value.size());
    for (char ch : value) {
        output += ch;
        if (ch == '\'')
            output += '\'';
    }
}

void TSLtabCL::CopyValue(std::string& output, std::string_view, std::string_view value)
{
    output.assign(value);
}

bool TSLtabCL::BuildInsertSql(nsDAODataBase& database, int row, std::string_view table, std::string& output)
{
    if (row < 1 || row > GetRowCount())
        return false;
    if (!RefreshDaoFields(database, table))
        return false;
    std::string values, escaped;
    for (size_t i = 0; i < daoFields_.size(); ++i) {
        const std::string name = ToCodePage(daoFields_[i].Name);
        EscapeSqlValue(escaped, name, GetCellByName(row, std::string_view(name)));
        if (!escaped.empty())
            values += "'" + escaped + "'";
        else
            values += "NULL";
        if (i + 1 < daoFields_.size())
            values += ',';
    }
    output = "INSERT INTO " + identifier(table) + " VALUES(" + values + ")";
    return true;
}

bool TSLtabCL::BuildInsertSqlW(nsDAODataBase& database, int row, const QString& table, QString& output)
{
    std::string sql;
    if (!BuildInsertSql(database, row, ToCodePage(table), sql))
        return false;
    output = FromCodePage(sql);
    return true;
}

bool TSLtabCL::BuildUpdateSql(nsDAODataBase& database, int row, std::string_view table,
                              const std::vector<std::string>& keys, std::string& output)
{
    if (row < 1 || row > GetRowCount())
        return false;
    if (!RefreshDaoFields(database, table))
        return false;
    std::string assignments, conditions, escaped;
    for (int c = 1; c <= columnCount_; ++c) {
        const std::string name = GetColumnName(c);
        const typDAOFieldData* field = nullptr;
        for (const auto& f : daoFields_)
            if (ToCodePage(f.Name) == name) {
                field = &f;
                break;
            }
        if (!field)
            continue;
        EscapeSqlValue(escaped, name, GetCellByName(row, std::string_view(name)));
        const bool text = isTextType(field->Type);
        const std::string ident = identifier(name);
        if (std::find(keys.begin(), keys.end(), name) != keys.end()) {
            // An empty key would pick rows by a made-up value; such a row cannot be updated safely.
            if (escaped.empty())
                return false;
            const bool quoted = text || !isPlainNumber(escaped);
            const std::string value = quoted ? "'" + escaped + "'" : escaped;
            conditions += conditions.empty() ? ident + " = " + value : " AND " + ident + " = " + value + " ";
        } else {
            std::string value;
            if (escaped.empty())
                value = "NULL";
            else if (text || !isPlainNumber(escaped))
                value = "'" + escaped + "'";
            else
                value = escaped;
            assignments += assignments.empty() ? ident + " = " + value : " ," + ident + " = " + value;
        }
    }
    // Without a condition the statement would change every record (or not parse); without an
    // assignment it would not parse.
    if (conditions.empty() || assignments.empty())
        return false;
    output = "UPDATE " + identifier(table) + " SET " + assignments + " WHERE " + conditions;
    return true;
}

bool TSLtabCL::BuildUpdateSqlW(nsDAODataBase& database, int row, const QString& table, const std::vector<QString>& keys,
                               QString& output)
{
    std::vector<std::string> k;
    k.reserve(keys.size());
    for (const auto& key : keys)
        k.push_back(ToCodePage(key));
    std::string sql;
    if (!BuildUpdateSql(database, row, ToCodePage(table), k, sql))
        return false;
    output = FromCodePage(sql);
    return true;
}

bool TSLtabCL::WriteRowToRecord(nsDAORecordset& recordset, int row)
{
    std::string value;
    for (const auto& f : daoFields_) {
        const std::string name = ToCodePage(f.Name);
        // A bound value reaches the database as it is: it is not an SQL literal, so no quote doubling.
        CopyValue(value, name, GetCellByName(row, std::string_view(name)));
        if (isTextType(f.Type)) {
            if (value.empty())
                value.assign(1, ' '); // not operator=, on which GCC 12 warns falsely (-Wrestrict)
            recordset.SetFieldValueByIndex(f.Index, QVariant(FromCodePage(value)));
        } else if (!value.empty()) {
            recordset.SetFieldValueByIndex(f.Index, QVariant(FromCodePage(value)));
        } else {
            recordset.SetFieldValueByIndex(f.Index, DAONull());
        }
    }
    return true;
}

bool TSLtabCL::WriteRowsToRecordset(nsDAODataBase& database, nsDAORecordset& recordset, std::string_view table)
{
    if (!database.BeginTrans())
        return false;
    try {
        if (!RefreshDaoFields(database, table)) {
            database.Rollback();
            return false;
        }
        const int n = GetRowCount();
        for (int r = 1; r <= n; ++r) {
            if (recordset.AddNew() != 0 || !WriteRowToRecord(recordset, r) || !recordset.Update()) {
                database.Rollback();
                return false;
            }
        }
        if (database.CommitTrans() != 0) {
            database.Rollback();
            return false;
        }
        return true;
    } catch (const std::exception&) {
        database.Rollback();
        return false;
    }
}

bool TSLtabCL::ReplaceTable(nsDAODataBase& database, std::string_view table)
{
    nsDAORecordset recordset;
    if (!database.BeginTrans())
        return false;
    long long deleted = 0;
    // An empty table deletes nothing and that is fine; a DELETE that fails is not.
    if (!database.RunStatement("DELETE FROM " + identifier(table), deleted)) {
        database.Rollback();
        return false;
    }
    try {
        database.OpenRecordset(std::string(table), recordset);
    } catch (const std::exception&) {
        database.Rollback();
        return false;
    }
    const bool written = WriteRowsToRecordset(database, recordset, table);
    recordset.Close();
    if (!written || database.CommitTrans() != 0) {
        database.Rollback();
        return false;
    }
    return true;
}

bool TSLtabCL::ReplaceTableW(nsDAODataBase& database, const QString& table)
{
    return ReplaceTable(database, ToCodePage(table));
}

bool TSLtabCL::AppendToTable(nsDAODataBase& database, std::string_view table)
{
    if (!database.BeginTrans())
        return false;
    nsDAORecordset recordset;
    try {
        database.OpenRecordset(std::string(table), recordset);
    } catch (const std::exception&) {
        database.Rollback();
        return false;
    }
    if (!WriteRowsToRecordset(database, recordset, table) || database.CommitTrans() != 0) {
        database.Rollback();
        return false;
    }
    return true;
}

bool TSLtabCL::LoadTable(nsDAODataBase& database, std::string_view table)
{
    return LoadQuery(database, "SELECT * FROM " + identifier(table), true);
}

bool TSLtabCL::LoadTableW(nsDAODataBase& database, const QString& table)
{
    return LoadQueryW(database, FromCodePage("SELECT * FROM " + identifier(ToCodePage(table))), true);
}

bool TSLtabCL::LoadQueryW(nsDAODataBase& database, const QString& sql, bool replaceColumns)
{
    return LoadQuery(database, ToCodePage(sql), replaceColumns);
}

bool TSLtabCL::LoadQuery(nsDAODataBase& database, std::string_view sql, bool replaceColumns)
{
    nsDAORecordset recordset;
    try {
        database.OpenRecordset(std::string(sql), recordset);
    } catch (const std::exception&) {
        return false;
    }
    std::vector<QString> names;
    recordset.LoadFieldNames(names);
    const bool takeNames = columnCount_ == 0 || replaceColumns;
    // Kept columns are filled by position: a query with fewer fields cannot fill them.
    if (!takeNames && names.size() < static_cast<size_t>(columnCount_))
        return false;
    recordset.MoveLast();
    queryRecordCount_ = 0;
    recordset.MoveFirst();

    int n;
    if (takeNames) {
        DropAllCells();
        n = static_cast<int>(names.size());
        for (int i = 1; i <= n; ++i)
            SetColumnName(i, names[static_cast<size_t>(i - 1)]);
    } else {
        DeleteAllRows();
        n = columnCount_;
    }
    if (!recordset.MoveFirst())
        return true;

    std::vector<QVariant> values;
    QString text;
    int row = 1;
    while (!recordset.IsEOF()) {
        if (!recordset.GetRow(values, n))
            return false;
        for (int c = 1; c <= n; ++c) {
            VariantToText(text, values[static_cast<size_t>(c - 1)]);
            SetCell(row, c, text);
        }
        ++queryRecordCount_;
        ++row;
    }
    return true;
}
