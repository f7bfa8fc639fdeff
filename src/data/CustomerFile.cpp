// Loading and saving the customer register through the customer file pair.
#include "data/CustomerFile.h"

#include "data/Customercdef.h"
#include "data/Tsltabcl.h"

#include "data/Csvsplit.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/FileErrors.h"
#include "platform/Numbers.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

namespace {

// One column of the customer file, in file order: the field's index in CustomerColumns (which gives
// the column name) and the record member that holds it, text or integer.
struct FileColumn
{
    int FieldIndex;
    QString typCustomerData::*Text;
    int typCustomerData::*Number;
};

const FileColumn kFileColumns[] = {
    {0, &typCustomerData::Number, nullptr},    {2, &typCustomerData::Name, nullptr},
    {3, &typCustomerData::Honorific, nullptr}, {12, &typCustomerData::Department, nullptr},
    {13, &typCustomerData::Post, nullptr},     {14, &typCustomerData::ZipCode, nullptr},
    {15, &typCustomerData::Address, nullptr},  {16, &typCustomerData::Address2, nullptr},
    {17, &typCustomerData::Phone, nullptr},    {1, &typCustomerData::RegDate, nullptr},
    {21, &typCustomerData::Photo, nullptr},    {22, &typCustomerData::Remarks, nullptr},
    {5, &typCustomerData::Summary, nullptr},   {6, nullptr, &typCustomerData::Sex},
    {7, nullptr, &typCustomerData::BloodType}, {8, nullptr, &typCustomerData::BirthYear},
    {9, &typCustomerData::Birthday, nullptr},  {10, nullptr, &typCustomerData::Importance},
    {4, &typCustomerData::Reading, nullptr},   {11, &typCustomerData::Company, nullptr},
    {18, &typCustomerData::Fax, nullptr},      {19, &typCustomerData::EMail, nullptr},
    {20, &typCustomerData::Url, nullptr},
};
static_assert(std::size(kFileColumns) == CustomerColumnCount);

QString columnName(const FileColumn& column)
{
    return CustomerColumns[column.FieldIndex].Name.toString();
}

bool isSummary(const FileColumn& column)
{
    return column.Text == &typCustomerData::Summary;
}

// The summary keeps its line breaks in the file as the four characters "\r\n".
const QString kLineBreak = QStringLiteral("\r\n");
const QString kEscapedLineBreak = QStringLiteral("\\r\\n");

// A text as it goes into the file, where an LF would end the customer's line and turn the rest of the
// record into a row of its own (with a number made of whatever text followed). The summary's line
// breaks, CR LF or a bare LF, become the escape that loading turns back into CR LF; in a one-line
// field (pasted text) each line break becomes a blank. A lone CR is data and stays.
QString fileText(const QString& text, bool summary)
{
    if (summary) {
        const QString escaped = ReplaceAll(text, kLineBreak, kEscapedLineBreak);
        return escaped.contains(QChar(u'\n')) ? ReplaceAll(escaped, QStringLiteral("\n"), kEscapedLineBreak) : escaped;
    }
    if (!text.contains(QChar(u'\n')))
        return text;
    return ReplaceAll(ReplaceAll(text, kLineBreak, QStringLiteral(" ")), QStringLiteral("\n"), QStringLiteral(" "));
}

} // namespace

QString GetCustomerFilePath(bool inverted)
{
    return GetExeDir() + (inverted ? QStringLiteral("/DATA/customer.dat") : QStringLiteral("/DATA/customer.csv"));
}

void ComplementBytes(std::string& bytes)
{
    // Complementing every 16-bit unit is complementing every byte; an odd last byte alike.
    for (char& c : bytes)
        c = static_cast<char>(~static_cast<unsigned char>(c));
}

bool IsCustomerRegister(std::string_view bytes)
{
    if (bytes.empty())
        return true;
    std::string firstLine(bytes.substr(0, std::min(bytes.find('\n'), bytes.size())));
    if (!firstLine.empty() && firstLine.back() == '\r')
        firstLine.pop_back();
    // The loader's lines also end at a NUL.
    firstLine.resize(std::min(firstLine.find('\0'), firstLine.size()));
    std::vector<std::string_view> names;
    const int count = SplitCsvLine(firstLine, names);
    const std::string number = ToCodePage(columnName(kFileColumns[0]));
    for (int i = 0; i < count; ++i)
        if (names[static_cast<size_t>(i)] == number)
            return true;
    return false;
}

namespace {

QString notARegisterReason()
{
    return QStringLiteral("顧客データの形式ではありません（1行目に「顧客番号」の列がありません）。");
}

QString keptUnchanged()
{
    return QStringLiteral("このファイルは変更せずに残します。今回は顧客データを保存しません。");
}

// The register's records from the rows of a loaded customer table.
void fillRecords(TSLtabCL& table, CustomerListCL::RecordMap& records)
{
    // Each column is looked up by its name once; a column the file lacks reads as empty.
    int columns[CustomerColumnCount];
    int textColumns = 0;
    for (int c = 0; c < CustomerColumnCount; ++c) {
        columns[c] = table.FindColumn(columnName(kFileColumns[c]));
        textColumns += kFileColumns[c].Text ? 1 : 0;
    }
    const int rows = table.GetRowCount();
    std::string joined;
    for (int row = 1; row <= rows; ++row) {
        typCustomerData record;
        // The row's texts go through the codec in one call, joined by NUL, which no cell holds
        // (the loader's lines end at a NUL) and no CP932 character contains.
        joined.clear();
        for (int c = 0; c < CustomerColumnCount; ++c)
            if (kFileColumns[c].Text) {
                if (columns[c] != 0)
                    table.AppendCell(row, columns[c], joined);
                joined.push_back('\0');
            }
        QString all;
        bool joinable = std::count(joined.begin(), joined.end(), '\0') == textColumns;
        if (joinable) {
            all = FromCodePage(joined);
            joinable = all.count(QChar(u'\0')) == textColumns;
        }
        qsizetype pos = 0;
        for (int c = 0; c < CustomerColumnCount; ++c) {
            const FileColumn& column = kFileColumns[c];
            if (column.Number) {
                record.*column.Number = columns[c] != 0 ? table.GetInt(row, columns[c]) : UnsetInt;
                continue;
            }
            QString text;
            if (joinable) {
                const qsizetype end = all.indexOf(QChar(u'\0'), pos);
                text = all.mid(pos, end - pos);
                pos = end + 1;
            } else if (columns[c] != 0) {
                text = FromCodePage(table.GetCell(row, columns[c]));
            }
            if (isSummary(column))
                text = ReplaceAll(text, kEscapedLineBreak, kLineBreak);
            record.*column.Text = std::move(text);
        }
        // The file is in number order, so the hint keeps loading linear; a later row with the same
        // number overwrites the earlier one.
        const QString key = record.Number;
        records.insert_or_assign(records.end(), key, std::move(record));
    }
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() ? info.size() : -1;
}

} // namespace

bool CustomerListCL::LoadCustomers()
{
    ResetFileState();
    const QString csvPath = GetCustomerFilePath(false);
    const QString datPath = GetCustomerFilePath(true);

    // The register was not read: say which file and why, and never save over it.
    const auto notRead = [&](const QString& path, const QString& reason) {
        LoadFailed = true;
        KnownUnwritable = true;
        LoadFailedPath = path;
        LoadFailedReason = reason;
        LoadNotices.push_back({FileAccess::Read, false, path, reason + QStringLiteral("\n") + keptUnchanged()});
        return true;
    };

    std::string bytes;
    QString why;
    // customer.csv, left by a run that ended without saving, holds that run's newer data and wins over
    // customer.dat; an empty one carries nothing and must not win over a customer.dat that holds data.
    bool fromCsv = QFileInfo::exists(csvPath) || QFileInfo(csvPath).isSymLink();
    if (fromCsv) {
        if (!ReadFileBytes(csvPath, bytes, &why))
            return notRead(csvPath, why);
        if (bytes.empty() && fileSize(datPath) > 0) {
            fromCsv = false;
            LoadNotices.push_back({FileAccess::Read, true, csvPath,
                                   QStringLiteral("顧客データファイル\n%1\nが空のため、代わりに\n%2\nから顧客データを"
                                                  "読み込みました。")
                                       .arg(csvPath, datPath)});
        } else if (!IsCustomerRegister(bytes)) {
            return notRead(csvPath, notARegisterReason());
        }
    }
    if (!fromCsv) {
        const bool haveDat = QFileInfo::exists(datPath) || QFileInfo(datPath).isSymLink();
        if (haveDat) {
            if (!ReadFileBytes(datPath, bytes, &why))
                return notRead(datPath, why);
            ComplementBytes(bytes);
            if (!IsCustomerRegister(bytes))
                return notRead(datPath, notARegisterReason());
        } else {
            bytes.clear(); // the first run: an empty register
        }
        // customer.csv is the working copy of this run; loading does not depend on it, so a folder
        // that cannot take it still shows the register, and the user learns at once that nothing
        // of this run can be saved.
        if (!WriteFileAtomically(csvPath, bytes, &why)) {
            KnownUnwritable = true;
            LoadNotices.push_back(
                {FileAccess::Write, false, csvPath,
                 why + QStringLiteral("\nフォルダー %1 に書き込めないため、顧客データは表示しますが、変更は保存できません。")
                           .arg(QDir::toNativeSeparators(QFileInfo(csvPath).absolutePath()))});
        }
    }
    if (bytes.empty())
        return true;

    // The bytes are in memory: what fails now is the string table (its page file, its row numbers,
    // memory), and what was read is not the register.
    const QString tableFailed = QStringLiteral("顧客データを読み込む途中でエラーが発生しました（一時ファイルの書き込み"
                                               "またはメモリーの不足）。");
    try {
        TSLtabCL table;
        if (!table.LoadCsvBytes(std::move(bytes)))
            return notRead(fromCsv ? csvPath : datPath, tableFailed);
        fillRecords(table, Records);
    } catch (const std::exception&) {
        ClearCustomers();
        return notRead(fromCsv ? csvPath : datPath, tableFailed);
    }
    return true;
}

bool CustomerListCL::SaveCustomers()
{
    SaveErrorPath.clear();
    SaveErrorReason.clear();
    if (LoadFailed) {
        SaveErrorPath = LoadFailedPath;
        SaveErrorReason = QStringLiteral("起動時にこのファイルを読み込めなかったため、上書きしないように保存を"
                                         "取りやめました。\n") +
                          LoadFailedReason;
        KnownUnwritable = true;
        return false;
    }
    const auto failed = [this](const QString& path, const QString& reason) {
        SaveErrorPath = path;
        SaveErrorReason = reason;
        KnownUnwritable = true;
        return false;
    };
    const QString csvPath = GetCustomerFilePath(false);
    const QString datPath = GetCustomerFilePath(true);
    // The file's bytes are made in one pass, exactly as the string table's CSV writer writes a table
    // of the register (the names line, then one line per customer in number order; each cell up to
    // its first NUL, quoted when it holds a comma or a double quote; CR LF), but without the table's
    // page file, and customer.dat is made from the same bytes instead of reading customer.csv back.
    std::string file;
    try {
        for (int c = 0; c < CustomerColumnCount; ++c) {
            TSLtabCL::AppendCsvField(ToCodePage(columnName(kFileColumns[c])), file);
            file += c + 1 < CustomerColumnCount ? "," : "\r\n";
        }
        file.reserve(file.size() + Records.size() * 384);
        std::string cell;
        for (const auto& entry : Records) {
            const typCustomerData& record = entry.second;
            for (int c = 0; c < CustomerColumnCount; ++c) {
                const FileColumn& column = kFileColumns[c];
                if (column.Number) {
                    const int value = record.*column.Number;
                    if (value != UnsetInt)
                        file += FormatInt(value);
                } else {
                    const QString text = fileText(record.*column.Text, isSummary(column));
                    // Only the ASCII comma, double quote and NUL make a cell other than its bytes (no
                    // CP932 character contains those bytes), so most cells go straight into the file.
                    const auto special = [](QChar ch) { return ch == u',' || ch == u'"' || ch == u'\0'; };
                    if (std::none_of(text.begin(), text.end(), special)) {
                        AppendCodePage(text, file);
                    } else {
                        cell.clear();
                        AppendCodePage(text, cell);
                        TSLtabCL::AppendCsvField(std::string_view(cell).substr(0, cell.find('\0')), file);
                    }
                }
                file += c + 1 < CustomerColumnCount ? "," : "\r\n";
            }
        }
    } catch (const std::bad_alloc&) {
        return failed(csvPath, FileErrorReason(ENOMEM));
    }
    // Each step replaces its file whole or not at all, and a failed step ends the save: the last good
    // customer.dat, or the new customer.csv, is always on disk.
    QString why;
    if (!WriteFileAtomically(csvPath, file, &why))
        return failed(csvPath, why);
    ComplementBytes(file);
    if (!WriteFileAtomically(datPath, file, &why))
        return failed(datPath, why);
    QFile::remove(csvPath);
    KnownUnwritable = false;
    return true;
}
