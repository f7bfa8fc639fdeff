// Loading and saving the customer register through the customer file pair.
#include "data/CustomerFile.h"

#include "data/Customercdef.h"
#include "data/Tsltabcl.h"

#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace {

// One column of the customer file, in file order: the field's index in CustomerColumns (which gives
// the column name) and the record member that holds it, text or integer.
struct FileColumn {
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

        QString names[CustomerColumnCount];
        for (int c = 0; c < CustomerColumnCount; ++c)
            names[c] = columnName(kFileColumns[c]);
        const int rows = table.GetRowCount();
        for (int row = 1; row <= rows; ++row) {
            typCustomerData record;
            for (int c = 0; c < CustomerColumnCount; ++c) {
                const FileColumn& column = kFileColumns[c];
                if (column.Number) {
                    record.*column.Number = table.GetIntByName(row, names[c]);
                    continue;
                }
                QString text = FromCodePage(table.GetCellByName(row, names[c]));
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
        QString names[CustomerColumnCount];
        for (int c = 0; c < CustomerColumnCount; ++c) {
            names[c] = columnName(kFileColumns[c]);
            table.SetColumnName(c + 1, names[c]);
        }
        int row = 0;
        for (const auto& entry : Records) {
            const typCustomerData& record = entry.second;
            ++row;
            for (int c = 0; c < CustomerColumnCount; ++c) {
                const FileColumn& column = kFileColumns[c];
                if (column.Number)
                    table.SetIntByName(row, names[c], record.*column.Number);
                else if (isSummary(column))
                    table.SetCellByName(row, names[c], ReplaceAll(record.Summary, kLineBreak, kEscapedLineBreak));
                else
                    table.SetCellByName(row, names[c], record.*column.Text);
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
