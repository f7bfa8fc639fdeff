#pragma once
// TSLtabCL: a table of text cells with named columns. Every cell is code-page (CP932) text kept in a
// string heap over a temporary page file and found through a cell index of 32-bit handles, so a large
// table costs little memory. The UTF-16 forms convert names and texts to the code page on the way in
// (a character CP932 cannot hold becomes "?"); every text the table returns is code-page text.
//
// Rows and columns: columns are numbered from 1. Store row 0 holds the column names, store row 1 is
// the sub-header row (reached as data row 0 and by GetSubHeader/SetSubHeader; no file operation
// loads or saves it), and data row r (1 ... GetRowCount()) is store row r + 1.
//
// An empty text and a cell never stored read the same. An integer cell holds decimal text; UnsetValue
// is stored as the empty text and the empty text reads back as UnsetValue. A real cell likewise keeps
// EmptyReal as the empty text.
//
// Getters return their text by value, so a text stays valid however many other cells are read. A
// position outside the table (a column below 1, a row below 0) reads as the empty text, and a setter
// given one stores nothing and returns false. Failures of the page file reach the caller as
// exceptions (std::runtime_error, std::length_error), as running out of memory does.

#include "data/Nsdao.h"
#include "data/Tscellindex.h"
#include "data/Tspagedfile.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TSFileStreamCL;

class TSLtabCL
{
public:
    // The integer cell value that means "no value" (0x80000001).
    static constexpr std::int32_t UnsetValue = -2147483647;
    // The real cell value that means "no value": the smallest positive normal double.
    static constexpr double EmptyReal = 2.2250738585072014e-308;

    TSLtabCL();
    virtual ~TSLtabCL(); // removes the page file
    TSLtabCL(const TSLtabCL&) = delete;
    TSLtabCL& operator=(const TSLtabCL&) = delete;

    // ---- counts and column names ----
    int GetRowCount() const; // data rows
    int GetColumnCount() const { return columnCount_; }
    int GetQueryRecordCount() const { return queryRecordCount_; }
    // Column number of the first column whose name equals `name` byte for byte; 0 when none.
    int FindColumn(std::string_view name);
    int FindColumn(const QString& name);
    std::string GetColumnName(int column);
    bool SetColumnName(int column, std::string_view name);
    bool SetColumnName(int column, const QString& name);
    // Clears the list and appends the names of columns 1 ... GetColumnCount() in order. True.
    bool GetColumnNames(std::vector<std::string>& names);

    // ---- cells by number (data row, column from 1) ----
    std::string GetCell(int row, int column);
    bool SetCell(int row, int column, std::string_view text);
    bool SetCell(int row, int column, const QString& text);
    std::int32_t GetInt(int row, int column);
    bool SetInt(int row, int column, std::int32_t value);
    double GetReal(int row, int column);
    std::string GetSubHeader(int column);
    bool SetSubHeader(int column, std::string_view text);
    // Store row and column index, both from 0, without any offset. Every storing operation ends in
    // SetCellAt; it appends the text to the store, so the old text stays until the store is reset.
    std::string GetCellAt(std::uint32_t storeRow, std::uint32_t columnIndex);
    bool SetCellAt(std::uint32_t storeRow, std::uint32_t columnIndex, std::string_view text);
    // Appends the text of a cell to `out` (for readers of many cells that want no copy per cell);
    // false, nothing appended, for a position outside the table.
    bool AppendCell(int row, int column, std::string& out);

    // ---- cells by column name; a name not found reads as empty and makes a setter return false ----
    std::string GetCellByName(int row, std::string_view name);
    std::string GetCellByName(int row, const QString& name);
    // The cell's text when it is not empty, else the default.
    std::string GetCellByNameDef(int row, std::string_view name, std::string_view defaultText);
    bool SetCellByName(int row, std::string_view name, std::string_view text);
    bool SetCellByName(int row, const QString& name, std::string_view text);
    bool SetCellByName(int row, const QString& name, const QString& text);
    bool SetCellByName(int row, std::string_view name, const QString& text);
    std::int32_t GetIntByName(int row, std::string_view name);
    std::int32_t GetIntByName(int row, const QString& name);
    // The default when the cell is empty or holds UnsetValue.
    std::int32_t GetIntByNameDef(int row, std::string_view name, std::int32_t defaultValue);
    bool SetIntByName(int row, std::string_view name, std::int32_t value);
    bool SetIntByName(int row, const QString& name, std::int32_t value);
    double GetRealByName(int row, std::string_view name);
    double GetRealByName(int row, const QString& name);
    // The default when the cell is empty or holds EmptyReal.
    double GetRealByNameDef(int row, std::string_view name, double defaultValue);
    // Fixed-point text with `precision` decimals (six when below 0), trailing zero decimals removed.
    bool SetRealByName(int row, std::string_view name, double value, int precision);
    bool SetRealByName(int row, const QString& name, double value, int precision);
    // Hexadecimal, as "%lx" reads it; 0 for a text that holds no hexadecimal number.
    std::uint32_t GetHexByName(int row, std::string_view name);
    // Lower-case hexadecimal, zero-filled on the left to `width` digits.
    bool SetHexByName(int row, std::string_view name, std::uint32_t value, int width);

    // ---- rows ----
    // Removes data row 1 ... N; later rows move up by one. False when there is no such row.
    bool DeleteRow(int row);
    // Removes every data row and the sub-header row; the columns and their names stay.
    void DeleteAllRows();
    // Removes everything: names, sub-header row and data rows.
    void Clear();
    // Exchanges two data rows (1 ... N) without moving any text; false when either is outside.
    bool SwapDataRows(int a, int b);

    // ---- files: the CSV dialect of this table (TsltabclCsv.cpp) ----
    // Replace the table's content by a CSV (or TAB-separated) file: its first line names the columns,
    // every further line is one data row. The table's former columns that the file does not name are
    // appended after the file's columns, empty. False when the file cannot be read (the table is
    // unchanged, LastFileError() says why) or is empty (the table is left empty, LastFileError()
    // empty). A code-page path is the path in CP932.
    virtual bool LoadCsv(const std::string& path);
    virtual bool LoadCsvW(const QString& path);
    virtual bool LoadTsv(const std::string& path);
    // LoadCsv over the bytes of a CSV file already in memory.
    bool LoadCsvBytes(std::string bytes);
    // Write the column names and every data row, CP932 with CR LF, through a temporary file renamed
    // over the target only when every byte was written; a cell is written up to its first NUL byte.
    // False, the target untouched and LastFileError() set, when the table has no columns or the file
    // cannot be written.
    virtual bool SaveCsv(const std::string& path);
    virtual bool SaveCsvW(const QString& path);
    // Writes `text` into `out` by the field rule: empty stays empty; a text holding a comma or a double
    // quote is enclosed in double quotes with every inner double quote doubled; anything else is
    // unchanged. True.
    static bool QuoteCsvField(std::string_view text, std::string& out);
    // The same appended to `out`, as the CSV writer writes each cell.
    static void AppendCsvField(std::string_view text, std::string& out);

    // Why the last file operation failed; empty after a success or an empty file.
    const QString& LastFileError() const { return lastFileError_; }

    // ---- sorting and searching (Tsltabsort.cpp) ----
    // Order: the column's texts compared byte by byte as unsigned values, a text before any longer one
    // that begins with it, so empty cells come first. No locale, case folding or numeric order.
    // Sorts data rows 1 ... N ascending by the named column; rows move whole, equal rows in no fixed
    // order. False, nothing changed, when no column has that name. O(N log N) for any input.
    bool SortByColumn(std::string_view name);
    // In a table sorted by that column: the first and last data rows whose text equals `value`. False
    // when no column has the name, there are no rows or columns, or no row holds the value.
    bool FindEqualRange(std::uint32_t& first, std::uint32_t& last, std::string_view name, std::string_view value);
    // Replaces the destination's data rows by copies of the rows FindEqualRange finds, and gives the
    // destination this table's column names (its further columns keep theirs). False, the destination
    // untouched, when nothing matches or the destination is this table.
    bool ExtractMatchingRows(TSLtabCL& destination, std::string_view name, std::string_view value);
    // The sort's order: negative, 0 or positive (-1, 0, 1) as row a's text of the column is below,
    // equal to or above row b's. Used inside SortByColumn only (it reads the sort-key cache).
    virtual int CompareRows(int column, int a, int b);
    // The search's order: -1, 0 or 1 as `value` is below, equal to or above the row's cell. A class
    // that changes one of the two orders must change the other alike.
    virtual int CompareCell(int column, int row, std::string_view value);

    // ---- database exchange (Tsltabdb.cpp) ----
    // Columns meet database fields by name. Statement builders quote a name as an identifier when it
    // is not a plain one, and put a value without quotes only when it is a plain number.
    // `output` := `value` with every single quote doubled, for an SQL literal.
    virtual void EscapeSqlValue(std::string& output, std::string_view fieldName, std::string_view value);
    // `output` := `value` unchanged: the treatment of values that travel as bound parameters.
    virtual void CopyValue(std::string& output, std::string_view fieldName, std::string_view value);
    // Puts data row `row` into the new record of the recordset (after AddNew), field by field of the
    // table's field list (an empty text field gets one space, an empty other field Null). True; engine
    // failures arrive as DAOError.
    virtual bool WriteRowToRecord(nsDAORecordset& recordset, int row);
    // Appends every data row as a new record, in its own transaction. True when all were written and
    // committed; otherwise nothing of the call stays.
    virtual bool WriteRowsToRecordset(nsDAODataBase& database, nsDAORecordset& recordset, std::string_view table);
    // "INSERT INTO t VALUES(...)" for data row `row`, a value per field of the table ("NULL" for an
    // empty one). False, output untouched, when the field list cannot be read or the row is outside.
    virtual bool BuildInsertSql(nsDAODataBase& database, int row, std::string_view table, std::string& output);
    virtual bool BuildInsertSqlW(nsDAODataBase& database, int row, const QString& table, QString& output);
    // "UPDATE t SET ... WHERE ..." for data row `row`: key columns become conditions, the other columns
    // with a field of their name assignments. False, output untouched, when the field list cannot be
    // read, the row is outside, no key column or no other column meets a field, or a key is empty.
    virtual bool BuildUpdateSql(nsDAODataBase& database, int row, std::string_view table,
                                const std::vector<std::string>& keys, std::string& output);
    virtual bool BuildUpdateSqlW(nsDAODataBase& database, int row, const QString& table,
                                 const std::vector<QString>& keys, QString& output);
    // Loads every record of a table, its field names becoming the column names.
    virtual bool LoadTable(nsDAODataBase& database, std::string_view table);
    virtual bool LoadTableW(nsDAODataBase& database, const QString& table);
    // Deletes every record of the table and appends the data rows, in one transaction. False, the
    // table as it was, on any failure.
    virtual bool ReplaceTable(nsDAODataBase& database, std::string_view table);
    virtual bool ReplaceTableW(nsDAODataBase& database, const QString& table);
    // Appends the data rows to the table in one transaction; false, nothing appended, on any failure.
    virtual bool AppendToTable(nsDAODataBase& database, std::string_view table);
    // Fills the table with a query's records. With replaceColumns (or a table without columns) the
    // query's field names become the columns; otherwise the names stay and the first fields fill the
    // columns by position. False, the table unchanged, when the query cannot be opened or has fewer
    // fields than the kept columns; false, keeping the rows read, when a record cannot be read.
    virtual bool LoadQuery(nsDAODataBase& database, std::string_view sql, bool replaceColumns);
    virtual bool LoadQueryW(nsDAODataBase& database, const QString& sql, bool replaceColumns);

protected:
    // Reads the table's field list unless it is the one cached; false when it cannot be read.
    bool RefreshDaoFields(nsDAODataBase& database, std::string_view table);
    std::vector<typDAOFieldData> daoFields_;
    std::string daoTableName_;
    const nsDAODataBase* daoFieldsSource_ = nullptr;

protected:
    // The file operations on a path as the file system names it (UTF-16 paths that CP932 cannot hold
    // reach the file unchanged).
    bool LoadSeparatedFile(const QString& path, char separator);
    bool LoadSeparatedStream(TSFileStreamCL& file, char separator);
    bool SaveCsvFile(const QString& path);

    std::string ReadCellAt(std::uint32_t storeRow, std::uint32_t columnIndex);
    // The text of a cell inside the fetch buffer: valid until the next read of any cell.
    std::string_view CellView(std::uint32_t storeRow, std::uint32_t columnIndex);
    void ClearNameIndex();
    void DropAllCells(); // resets the store and the index; both counts 0; name index emptied

    TSCellIndexCL cells_;
    TSStringHeapCL texts_;
    std::uint32_t rowCount_ = 0; // store rows in use, name row and sub-header row included
    std::int32_t columnCount_ = 0;
    // During a sort one entry per data row (entry 0 unused); empty otherwise. SwapDataRows keeps it
    // in step with the rows.
    std::vector<typByteBufData> sortKeyCache_;
    typByteBufData fetchBuffer_;
    // Column-name index: built on demand from the name row, emptied whenever a name or the column
    // count changes. Lookups go through the maps (first column of a name wins).
    std::vector<std::pair<std::string, int>> nameIndex_;
    std::unordered_map<std::string, int> nameLookup_;
    QHash<QString, int> nameLookupW_;
    std::int32_t queryRecordCount_ = 0;
    QString lastFileError_;

private:
    void BuildNameIndex();
    static bool ValidCell(int row, int column);
};
