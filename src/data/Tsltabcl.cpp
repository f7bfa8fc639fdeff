/*
 * Implements the core of the table: conversion of cell text to and from integers, reals and
 * hexadecimal, the reading and storing of cells through the cell index and the string heap, the
 * column-name index built on demand, and the deleting and swapping of rows. Public positions map
 * to store coordinates as store row = row + 1 and column index = column - 1. Every write of text
 * ends in SetCellAt, which stores the text, widens the counts and empties the name index when a
 * name or the column count changes. Reads go through CellView, whose view lies in the shared fetch
 * buffer, so getters copy it before the next read.
 */
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The six characters that isspace accepts in the C locale, tested directly so that no locale is
// consulted.
bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipSpace(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && isCSpace(s[i]))
        ++i;
    return s.substr(i);
}

// UnsetValue becomes the empty text, which parseInt turns back into UnsetValue, so the pair
// round-trips.
std::string formatInt(std::int32_t value)
{
    return value == TSLtabCL::UnsetValue ? std::string() : FormatInt(value);
}

// As atoi reads a text, a value beyond 32 bits held at the nearest end of the range; the empty text is
// the unset value.
std::int32_t parseInt(std::string_view text)
{
    return text.empty() ? TSLtabCL::UnsetValue : ParseLong(text);
}

std::string formatReal(double value, int precision)
{
    if (value == TSLtabCL::EmptyReal)
        return {};
    // A negative precision means six decimals, and the precision is capped at 1100. For example,
    // 2.5 with precision 3 gives "2.500", which is trimmed to "2.5", and 3.0 with precision 2
    // gives "3.00", which is trimmed to "3".
    std::string buf = FormatFixed(value, precision < 0 ? 6 : std::min(precision, 1100));
    // Zeros are trimmed only after a decimal point. A text such as "100" has no point and keeps
    // its zeros.
    if (buf.find('.') != std::string::npos) {
        while (!buf.empty() && buf.back() == '0')
            buf.pop_back();
        if (!buf.empty() && buf.back() == '.')
            buf.pop_back();
    }
    return buf;
}

// As atof reads a text, without the locale: blanks, one sign, then the longest number that begins
// there (decimal, hexadecimal after "0x", "inf", "nan"); 0 when none.
double parseReal(std::string_view text)
{
    // Only the truly empty text means "no value". A blank text such as " " holds no number and
    // reads as 0.
    if (text.empty())
        return TSLtabCL::EmptyReal;
    std::string_view s = skipSpace(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    double value = 0;
    auto format = std::chars_format::general;
    // Hexadecimal is chosen only when something follows "0x". For example, "0x1A" reads as 26,
    // while a bare "0x" is read in general form, stops after the "0" and gives 0.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        format = std::chars_format::hex;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value, format);
    // No number begins at this point (for example "abc"), so the result is 0.
    if (r.ec == std::errc::invalid_argument)
        value = 0;
    // Out of range: from_chars leaves the value alone; atof gives the nearest end.
    if (r.ec == std::errc::result_out_of_range) {
        // The result becomes infinity only when the consumed digits include a nonzero one and the
        // exponent is not negative. "1e999" gives infinity and "1e-999" gives 0. The sign is
        // applied afterwards, so "-1e999" gives minus infinity.
        value = 0;
        for (char c : s.substr(0, static_cast<size_t>(r.ptr - s.data())))
            if (c >= '1' && c <= '9') {
                const auto e = s.find_first_of("eEpP");
                value = (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-')
                            ? 0.0
                            : std::numeric_limits<double>::infinity();
                break;
            }
    }
    return negative ? -value : value;
}

std::string formatHex(std::uint32_t value, int width)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string digits(buf, r.ptr);
    // The magnitude is computed in 64 bits so that negating the smallest int cannot overflow.
    const size_t w = static_cast<size_t>(width < 0 ? -static_cast<std::int64_t>(width) : width);
    // Digits that already fill the width are returned as they are. For example, 0xAB with width 4
    // becomes "00ab", with width -4 it becomes "ab  ", and with width 1 it stays "ab".
    if (digits.size() >= w)
        return digits;
    // A negative width left-justifies with blanks, as printf does with "%0*lx".
    if (width < 0)
        return digits + std::string(w - digits.size(), ' ');
    return std::string(w - digits.size(), '0') + digits;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// As "%lx" reads a text: blanks, one sign, an optional "0x", then hexadecimal digits; a value beyond
// 32 bits is held at 0xFFFFFFFF, a minus sign negates modulo 2^32, and a text without digits gives 0.
std::uint32_t parseHex(std::string_view text)
{
    std::string_view s = skipSpace(text);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // "0x" is skipped only when a hexadecimal digit follows it. "0xg" therefore reads just the "0"
    // and gives 0.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hexDigit(s[2]) >= 0)
        s.remove_prefix(2);
    std::uint64_t value = 0;
    for (char c : s) {
        const int d = hexDigit(c);
        if (d < 0)
            break;
        // Each step is held at 0xFFFFFFFF. Because the running value never exceeds that, value *
        // 16 + 15 always fits in 64 bits, so "123456789" saturates instead of wrapping.
        value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(d), 0xFFFFFFFFu);
    }
    auto result = static_cast<std::uint32_t>(value);
    // A minus sign negates modulo 2^32, so "-1" gives 0xFFFFFFFF.
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

} // namespace

TSLtabCL::TSLtabCL() = default;

TSLtabCL::~TSLtabCL() = default;

bool TSLtabCL::ValidCell(int row, int column)
{
    // The row must stay below INT_MAX so that row + 1 still fits in an int. Row 0 is valid and
    // reaches the sub-header row.
    return row >= 0 && row < std::numeric_limits<int>::max() && column >= 1;
}

int TSLtabCL::GetRowCount() const
{
    // rowCount_ also counts the name row and the sub-header row, so five store rows mean three
    // data rows, and fewer than three store rows mean none.
    return rowCount_ < 3 ? 0 : static_cast<int>(rowCount_ - 2);
}

// ---- reading and storing ----

std::string_view TSLtabCL::CellView(std::uint32_t storeRow, std::uint32_t columnIndex)
{
    // A failed fetch or a zero-length record reads as empty, and so does a cell never stored,
    // whose handle is 0.
    if (!texts_.Fetch(cells_.Get(storeRow, columnIndex), fetchBuffer_) || fetchBuffer_.Length == 0)
        return {};
    std::string_view text = fetchBuffer_.View();
    // A NUL kept at the end of a record is not part of the cell's text.
    if (text.back() == '\0')
        text.remove_suffix(1);
    return text;
}

std::string TSLtabCL::ReadCellAt(std::uint32_t storeRow, std::uint32_t columnIndex)
{
    return std::string(CellView(storeRow, columnIndex));
}

bool TSLtabCL::AppendCell(int row, int column, std::string& out)
{
    if (!ValidCell(row, column))
        return false;
    out.append(CellView(static_cast<std::uint32_t>(row) + 1, static_cast<std::uint32_t>(column - 1)));
    return true;
}

std::string TSLtabCL::GetCellAt(std::uint32_t storeRow, std::uint32_t columnIndex)
{
    return ReadCellAt(storeRow, columnIndex);
}

bool TSLtabCL::SetCellAt(std::uint32_t storeRow, std::uint32_t columnIndex, std::string_view text)
{
    // Rows and columns beyond what the counts can number are outside the table.
    if (storeRow >= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
        columnIndex >= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    texts_.Free(cells_.Get(storeRow, columnIndex));
    // An empty text reads back as empty from handle 0 as well; storing no record for it keeps a wide,
    // mostly empty line from filling the page file and the cell index.
    cells_.Set(storeRow, columnIndex, text.empty() ? 0 : texts_.StoreText(text));
    // The counts only grow here. Storing an empty text in a new far column still widens the table.
    rowCount_ = std::max(rowCount_, storeRow + 1);
    if (static_cast<std::int64_t>(columnIndex) + 1 > columnCount_) {
        columnCount_ = static_cast<std::int32_t>(columnIndex + 1);
        // BuildNameIndex covers columns 1 to columnCount_, so a wider table makes the index stale.
        ClearNameIndex();
    } else if (storeRow == 0) {
        ClearNameIndex(); // a name changed: lookups must not find the old one
    }
    return true;
}

std::string TSLtabCL::GetCell(int row, int column)
{
    if (!ValidCell(row, column))
        return {};
    return ReadCellAt(static_cast<std::uint32_t>(row) + 1, static_cast<std::uint32_t>(column - 1));
}

bool TSLtabCL::SetCell(int row, int column, std::string_view text)
{
    if (!ValidCell(row, column))
        return false;
    return SetCellAt(static_cast<std::uint32_t>(row) + 1, static_cast<std::uint32_t>(column - 1), text);
}

bool TSLtabCL::SetCell(int row, int column, const QString& text)
{
    // The converted temporary lives until the end of this full expression, and SetCellAt copies
    // the text into the store within it.
    return SetCell(row, column, std::string_view(ToCodePage(text)));
}

std::int32_t TSLtabCL::GetInt(int row, int column)
{
    return parseInt(GetCell(row, column));
}

bool TSLtabCL::SetInt(int row, int column, std::int32_t value)
{
    return SetCell(row, column, std::string_view(formatInt(value)));
}

double TSLtabCL::GetReal(int row, int column)
{
    return parseReal(GetCell(row, column));
}

std::string TSLtabCL::GetSubHeader(int column)
{
    return GetCell(0, column);
}

bool TSLtabCL::SetSubHeader(int column, std::string_view text)
{
    return SetCell(0, column, text);
}

// ---- column names ----

void TSLtabCL::ClearNameIndex()
{
    nameIndex_.clear();
    nameLookup_.clear();
    nameLookupW_.clear();
}

void TSLtabCL::BuildNameIndex()
{
    ClearNameIndex();
    nameIndex_.reserve(static_cast<size_t>(columnCount_));
    // Every column is indexed, including the unnamed ones. FindColumn("") therefore finds the
    // first column whose name is empty.
    for (int c = 1; c <= columnCount_; ++c) {
        nameIndex_.emplace_back(ReadCellAt(0, static_cast<std::uint32_t>(c - 1)), c);
        // emplace does not replace an existing key. If columns 2 and 5 are both named "id", the
        // lookup answers 2.
        nameLookup_.emplace(nameIndex_.back().first, c); // the first column of a name wins
    }
}

int TSLtabCL::FindColumn(std::string_view name)
{
    // An empty index means that it was emptied or never built. With no columns it stays empty, so
    // every lookup rebuilds it.
    if (nameIndex_.empty())
        BuildNameIndex();
    const auto it = nameLookup_.find(std::string(name));
    return it == nameLookup_.end() ? 0 : it->second;
}

int TSLtabCL::FindColumn(const QString& name)
{
    if (nameIndex_.empty())
        BuildNameIndex();
    // The same answer as for the name's code-page form, remembered so that a table filled by UTF-16
    // names converts each name once.
    if (const auto it = nameLookupW_.constFind(name); it != nameLookupW_.constEnd())
        return it.value();
    const int column = FindColumn(std::string_view(ToCodePage(name)));
    // With no columns the next lookup rebuilds the index and clears this map again, so a
    // remembered answer would be lost at once.
    if (!nameIndex_.empty())
        nameLookupW_.insert(name, column);
    return column;
}

std::string TSLtabCL::GetColumnName(int column)
{
    if (column < 1)
        return {};
    return ReadCellAt(0, static_cast<std::uint32_t>(column - 1));
}

bool TSLtabCL::SetColumnName(int column, std::string_view name)
{
    if (column < 1)
        return false;
    ClearNameIndex();
    return SetCellAt(0, static_cast<std::uint32_t>(column - 1), name);
}

bool TSLtabCL::SetColumnName(int column, const QString& name)
{
    return SetColumnName(column, std::string_view(ToCodePage(name)));
}

bool TSLtabCL::GetColumnNames(std::vector<std::string>& names)
{
    names.clear();
    names.reserve(static_cast<size_t>(columnCount_));
    for (int c = 1; c <= columnCount_; ++c)
        names.push_back(ReadCellAt(0, static_cast<std::uint32_t>(c - 1)));
    return true;
}

// ---- cells by name ----

std::string TSLtabCL::GetCellByName(int row, std::string_view name)
{
    const int column = FindColumn(name);
    // A name that is not found gives the empty text without reading any cell.
    return column == 0 ? std::string() : GetCell(row, column);
}

std::string TSLtabCL::GetCellByName(int row, const QString& name)
{
    const int column = FindColumn(name);
    return column == 0 ? std::string() : GetCell(row, column);
}

std::string TSLtabCL::GetCellByNameDef(int row, std::string_view name, std::string_view defaultText)
{
    std::string text = GetCellByName(row, name);
    // An empty cell and a column that does not exist both yield the default.
    return text.empty() ? std::string(defaultText) : text;
}

bool TSLtabCL::SetCellByName(int row, std::string_view name, std::string_view text)
{
    const int column = FindColumn(name);
    return column != 0 && SetCell(row, column, text);
}

bool TSLtabCL::SetCellByName(int row, const QString& name, std::string_view text)
{
    const int column = FindColumn(name);
    return column != 0 && SetCell(row, column, text);
}

bool TSLtabCL::SetCellByName(int row, const QString& name, const QString& text)
{
    const int column = FindColumn(name);
    return column != 0 && SetCell(row, column, text);
}

bool TSLtabCL::SetCellByName(int row, std::string_view name, const QString& text)
{
    const int column = FindColumn(name);
    return column != 0 && SetCell(row, column, text);
}

std::int32_t TSLtabCL::GetIntByName(int row, std::string_view name)
{
    return parseInt(GetCellByName(row, name));
}

std::int32_t TSLtabCL::GetIntByName(int row, const QString& name)
{
    return parseInt(GetCellByName(row, name));
}

std::int32_t TSLtabCL::GetIntByNameDef(int row, std::string_view name, std::int32_t defaultValue)
{
    const std::int32_t value = GetIntByName(row, name);
    // A missing column, an empty cell and the text "-2147483647" all read as UnsetValue, so each
    // of them gives the default.
    return value == UnsetValue ? defaultValue : value;
}

bool TSLtabCL::SetIntByName(int row, std::string_view name, std::int32_t value)
{
    return SetCellByName(row, name, std::string_view(formatInt(value)));
}

bool TSLtabCL::SetIntByName(int row, const QString& name, std::int32_t value)
{
    return SetCellByName(row, name, std::string_view(formatInt(value)));
}

double TSLtabCL::GetRealByName(int row, std::string_view name)
{
    return parseReal(GetCellByName(row, name));
}

double TSLtabCL::GetRealByName(int row, const QString& name)
{
    return parseReal(GetCellByName(row, name));
}

double TSLtabCL::GetRealByNameDef(int row, std::string_view name, double defaultValue)
{
    const double value = GetRealByName(row, name);
    // A missing column or an empty cell parses to EmptyReal, so it gives the default. So does a
    // cell whose text parses to exactly that value.
    return value == EmptyReal ? defaultValue : value;
}

bool TSLtabCL::SetRealByName(int row, std::string_view name, double value, int precision)
{
    return SetCellByName(row, name, std::string_view(formatReal(value, precision)));
}

bool TSLtabCL::SetRealByName(int row, const QString& name, double value, int precision)
{
    return SetCellByName(row, name, std::string_view(formatReal(value, precision)));
}

std::uint32_t TSLtabCL::GetHexByName(int row, std::string_view name)
{
    return parseHex(GetCellByName(row, name));
}

bool TSLtabCL::SetHexByName(int row, std::string_view name, std::uint32_t value, int width)
{
    return SetCellByName(row, name, std::string_view(formatHex(value, width)));
}

// ---- rows ----

void TSLtabCL::DropAllCells()
{
    texts_.Reset();
    cells_.Clear();
    rowCount_ = 0;
    columnCount_ = 0;
    ClearNameIndex();
}

bool TSLtabCL::DeleteRow(int row)
{
    const int n = GetRowCount();
    // Only data rows 1 to N can be deleted. The sub-header row (row 0) cannot.
    if (n == 0 || row < 1 || row > n)
        return false;
    const auto storeRow = static_cast<std::uint32_t>(row) + 1;
    for (int c = 0; c < columnCount_; ++c) {
        // The row's texts are freed and its handles set to 0, so the row that moves to the end is
        // empty.
        texts_.Free(cells_.Get(storeRow, static_cast<std::uint32_t>(c)));
        cells_.Set(storeRow, static_cast<std::uint32_t>(c), 0);
    }
    // The emptied row travels to the end; every later row moves up by one.
    for (int k = row; k < n; ++k)
        SwapDataRows(k + 1, k);
    --rowCount_;
    return true;
}

void TSLtabCL::DeleteAllRows()
{
    std::vector<std::string> names;
    // The names are saved before DropAllCells wipes store row 0.
    GetColumnNames(names);
    DropAllCells();
    for (size_t c = 0; c < names.size(); ++c) {
        ClearNameIndex();
        // Every name is written back, empty ones included, so columnCount_ returns to its former
        // value while rowCount_ ends at 1 (the name row only).
        SetCellAt(0, static_cast<std::uint32_t>(c), names[c]);
    }
}

void TSLtabCL::Clear()
{
    DropAllCells();
}

bool TSLtabCL::SwapDataRows(int a, int b)
{
    const int n = GetRowCount();
    if (a < 1 || b < 1 || a > n || b > n)
        return false;
    if (a == b)
        return true;
    // Only the handles in the cell index change places. The texts stay where they are in the
    // store.
    cells_.SwapRows(static_cast<std::uint32_t>(a) + 1, static_cast<std::uint32_t>(b) + 1);
    // The cache is indexed by data row with entry 0 unused, so the swap needs both rows inside it.
    if (!sortKeyCache_.empty() && static_cast<size_t>(std::max(a, b)) < sortKeyCache_.size())
        std::swap(sortKeyCache_[static_cast<size_t>(a)], sortKeyCache_[static_cast<size_t>(b)]);
    return true;
}
