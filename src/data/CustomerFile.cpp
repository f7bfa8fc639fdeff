// Loading and saving the customer register through the customer file pair.
#include "data/CustomerFile.h"

#include "data/Customercdef.h"
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>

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

bool CopyInverted(const QString& destination, const QString& source, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString() + QStringLiteral(" [") + source + QStringLiteral("]");
        // Nothing to copy: an empty destination, as a first run expects. A source that is there but
        // unreadable must not turn into an empty copy.
        if (!QFileInfo::exists(source))
            WriteFileAtomically(destination, {});
        return false;
    }
    AtomicFile out(destination);
    if (!out.Open(error))
        return false;
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    for (;;) {
        const qint64 n = in.read(buffer.get(), 1 << 20);
        if (n < 0) {
            if (error)
                *error = in.errorString() + QStringLiteral(" [") + source + QStringLiteral("]");
            return false;
        }
        if (n == 0)
            break;
        // Complementing every 16-bit unit is complementing every byte; an odd last byte alike.
        for (qint64 i = 0; i < n; ++i)
            buffer[i] = static_cast<char>(~static_cast<unsigned char>(buffer[i]));
        if (!out.Write(std::string_view(buffer.get(), static_cast<size_t>(n)), error))
            return false;
    }
    return out.Commit(error);
}

bool CustomerListCL::LoadCustomers()
{
    ClearCustomers();
    LoadFailed = false;
    const QString csvPath = GetCustomerFilePath(false);
    const QString datPath = GetCustomerFilePath(true);
    try {
        TSLtabCL table;
        if (!QFileInfo::exists(csvPath)) {
            const bool haveDat = QFileInfo::exists(datPath);
            if (!CopyInverted(csvPath, datPath) && haveDat) {
                LoadFailed = true;
                return true;
            }
        }
        if (!table.LoadCsvW(csvPath) && !table.LastFileError().isEmpty() && QFileInfo::exists(csvPath)) {
            LoadFailed = true;
            return true;
        }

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
            Records.insert_or_assign(Records.end(), key, std::move(record));
        }
    } catch (const std::exception&) {
        // The string table's page file failed part-way: what was read is not the register.
        ClearCustomers();
        LoadFailed = true;
    }
    return true;
}

bool CustomerListCL::SaveCustomers()
{
    if (LoadFailed)
        return false;
    const QString csvPath = GetCustomerFilePath(false);
    const QString datPath = GetCustomerFilePath(true);
    try {
        TSLtabCL table;
        int columns[CustomerColumnCount];
        int textColumns = 0;
        for (int c = 0; c < CustomerColumnCount; ++c) {
            table.SetColumnName(c + 1, columnName(kFileColumns[c]));
            textColumns += kFileColumns[c].Text ? 1 : 0;
        }
        for (int c = 0; c < CustomerColumnCount; ++c)
            columns[c] = table.FindColumn(columnName(kFileColumns[c]));
        int row = 0;
        QString joined;
        std::string bytes;
        for (const auto& entry : Records) {
            const typCustomerData& record = entry.second;
            ++row;
            const auto textOf = [&](const FileColumn& column) {
                return fileText(record.*column.Text, isSummary(column));
            };
            // One call of the codec per record: the texts joined by NUL, unless a text holds one.
            joined.clear();
            bool joinable = true;
            for (const FileColumn& column : kFileColumns)
                if (column.Text) {
                    const QString text = textOf(column);
                    joinable = joinable && !text.contains(QChar(u'\0'));
                    joined += text;
                    joined += QChar(u'\0');
                }
            if (joinable) {
                bytes = ToCodePage(joined);
                joinable = std::count(bytes.begin(), bytes.end(), '\0') == textColumns;
            }
            size_t pos = 0;
            for (int c = 0; c < CustomerColumnCount; ++c) {
                const FileColumn& column = kFileColumns[c];
                if (column.Number) {
                    table.SetInt(row, columns[c], record.*column.Number);
                } else if (joinable) {
                    const size_t end = bytes.find('\0', pos);
                    table.SetCell(row, columns[c], std::string_view(bytes).substr(pos, end - pos));
                    pos = end + 1;
                } else {
                    table.SetCell(row, columns[c], textOf(column));
                }
            }
        }
        // Each step replaces its file whole or not at all, and a failed step ends the save: the
        // last good customer.dat, or the new customer.csv, is always on disk.
        if (!table.SaveCsvW(csvPath))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    if (!CopyInverted(datPath, csvPath))
        return false;
    QFile::remove(csvPath);
    return true;
}
