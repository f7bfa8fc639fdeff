// The string table's CSV and TSV files.
#include "data/Csvsplit.h"
#include "data/Tsfilestream.h"
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <exception>

namespace {

// The field rule, appended to `out`.
void appendField(std::string_view text, std::string& out)
{
    if (text.find_first_of(",\"") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

// A UTF-16 path that CP932 holds goes through the code-page form (so a derived class that replaces it
// sees every call); one it cannot hold is opened as it is, never with its characters turned into "?".
bool fitsCodePage(const QString& path, std::string& codePage)
{
    codePage = ToCodePage(path);
    return FromCodePage(codePage) == path;
}

QString exceptionText(const std::exception& e)
{
    return QString::fromLocal8Bit(e.what());
}

} // namespace

bool TSLtabCL::QuoteCsvField(std::string_view text, std::string& out)
{
    out.clear();
    appendField(text, out);
    return true;
}

void TSLtabCL::AppendCsvField(std::string_view text, std::string& out)
{
    appendField(text, out);
}

bool TSLtabCL::LoadCsv(const std::string& path)
{
    return LoadSeparatedFile(FromCodePage(path), ',');
}

bool TSLtabCL::LoadTsv(const std::string& path)
{
    return LoadSeparatedFile(FromCodePage(path), '\t');
}

bool TSLtabCL::LoadCsvW(const QString& path)
{
    std::string codePage;
    if (fitsCodePage(path, codePage))
        return LoadCsv(codePage);
    return LoadSeparatedFile(path, ',');
}

bool TSLtabCL::SaveCsv(const std::string& path)
{
    return SaveCsvFile(FromCodePage(path));
}

bool TSLtabCL::SaveCsvW(const QString& path)
{
    std::string codePage;
    if (fitsCodePage(path, codePage))
        return SaveCsv(codePage);
    return SaveCsvFile(path);
}

bool TSLtabCL::LoadSeparatedFile(const QString& path, char separator)
{
    lastFileError_.clear();
    TSFileStreamCL file;
    if (!file.Open(path, TSFileStreamCL::ReadMode, &lastFileError_))
        return false;
    return LoadSeparatedStream(file, separator);
}

bool TSLtabCL::LoadCsvBytes(std::string bytes)
{
    lastFileError_.clear();
    TSFileStreamCL file;
    file.OpenBytes(std::move(bytes));
    return LoadSeparatedStream(file, ',');
}

bool TSLtabCL::LoadSeparatedStream(TSFileStreamCL& file, char separator)
{
    std::vector<QString> remembered;
    remembered.reserve(static_cast<size_t>(columnCount_));
    for (int c = 1; c <= columnCount_; ++c)
        remembered.push_back(FromCodePage(GetColumnName(c)));
    DropAllCells();

    std::string line;
    if (!file.ReadLine(line))
        return false; // an empty file: the table stays empty
    std::vector<std::string_view> fields;
    try {
        const auto split = [&](std::string& text) {
            return separator == ',' ? SplitCsvLine(text, fields) : SplitTsvLine(text, fields);
        };
        const int names = split(line);
        for (int j = 0; j < names; ++j) {
            ClearNameIndex();
            SetCellAt(0, static_cast<std::uint32_t>(j), fields[static_cast<size_t>(j)]);
            const QString name = FromCodePage(fields[static_cast<size_t>(j)]);
            for (auto it = remembered.begin(); it != remembered.end(); ++it)
                if (*it == name) {
                    remembered.erase(it);
                    break;
                }
        }
        // Line k after the name line is data row k, whatever it holds: an empty line in the middle is
        // an empty row, while empty lines at the end store nothing and so add no row.
        std::uint32_t storeRow = 1;
        while (file.ReadLine(line)) {
            ++storeRow;
            const int count = std::min(split(line), names);
            for (int j = 0; j < count; ++j)
                SetCellAt(storeRow, static_cast<std::uint32_t>(j), fields[static_cast<size_t>(j)]);
        }
        for (const QString& name : remembered)
            SetColumnName(columnCount_ + 1, name);
    } catch (const std::exception& e) {
        // The page file failed or the file has more rows than a table can number: what was read
        // must not pass for the whole file.
        lastFileError_ = exceptionText(e);
        DropAllCells();
        return false;
    }
    file.Close();
    return true;
}

bool TSLtabCL::SaveCsvFile(const QString& path)
{
    lastFileError_.clear();
    // Checked before the file is opened, so a table without columns leaves the file as it was.
    if (columnCount_ == 0) {
        lastFileError_ = QStringLiteral("the table has no columns");
        return false;
    }
    TSFileStreamCL file;
    if (!file.Open(path, TSFileStreamCL::WriteMode, &lastFileError_))
        return false;
    try {
        std::string line;
        const auto writeRow = [&](std::uint32_t storeRow) {
            line.clear();
            for (int c = 0; c < columnCount_; ++c) {
                // A cell is written up to its first NUL, as a NUL-terminated text would be: the reader
                // ends a line at a NUL, so writing one would lose every later cell of the row.
                std::string_view text = CellView(storeRow, static_cast<std::uint32_t>(c));
                appendField(text.substr(0, text.find('\0')), line);
                if (c + 1 < columnCount_)
                    line.push_back(',');
            }
            line.push_back('\n');
            return file.WriteLine(line, &lastFileError_);
        };
        if (!writeRow(0))
            return false;
        const int rows = GetRowCount();
        for (int r = 1; r <= rows; ++r)
            if (!writeRow(static_cast<std::uint32_t>(r) + 1))
                return false;
    } catch (const std::exception& e) {
        lastFileError_ = exceptionText(e);
        return false;
    }
    return file.Close(&lastFileError_);
}
