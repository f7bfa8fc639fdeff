#include "data/CsvExport.h"

#include "data/CustomerCodes.h"
#include "data/PhotoFolder.h"
#include "platform/Cp932.h"
#include "platform/FileErrors.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// The exported columns by field index, in the file's order: birth year (8) and birthday (9) are
// left out, and the photograph (21) comes after the remarks (22).
constexpr int kExportedFields[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 21};

void AppendQuoted(QString& out, QStringView value)
{
    out.append(u'"');
    qsizetype from = 0;
    for (qsizetype quote; (quote = value.indexOf(u'"', from)) >= 0; from = quote + 1) {
        out.append(value.mid(from, quote + 1 - from));
        out.append(u'"');
    }
    out.append(value.mid(from));
    out.append(u'"');
}

void AppendLine(QString& out, const typCustomerData& c)
{
    bool first = true;
    for (const int field : kExportedFields) {
        if (!first)
            out.append(u',');
        first = false;
        switch (field) {
        case 5: {
            // The summary keeps its line breaks inside the quotes, as single LFs.
            QString summary = c.Summary;
            summary.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            AppendQuoted(out, summary);
            break;
        }
        case 6:
            AppendQuoted(out, CodeWord(SexWords, c.Sex, CodeWordPlace::Export));
            break;
        case 7:
            AppendQuoted(out, CodeWord(BloodTypeWords, c.BloodType, CodeWordPlace::Export));
            break;
        case 10:
            AppendQuoted(out, CodeWord(ImportanceWords, c.Importance, CodeWordPlace::Export));
            break;
        default:
            AppendQuoted(out, c.GetFieldText(field));
            break;
        }
    }
}

} // namespace

QString CsvExportHeader()
{
    QString header;
    for (const int field : kExportedFields) {
        if (!header.isEmpty())
            header.append(u',');
        header.append(CustomerColumns[field].Title);
    }
    return header;
}

QString CsvExportLine(const typCustomerData& customer)
{
    QString line;
    AppendLine(line, customer);
    return line;
}

std::string ComposeCustomerCsv(const std::vector<const typCustomerData*>& customers)
{
    QString text = CsvExportHeader();
    text.append(u"\r\n");
    bool first = true;
    for (const typCustomerData* customer : customers) {
        if (!first)
            text.append(u"\r\n");
        first = false;
        AppendLine(text, *customer);
    }
    return ToCodePage(text);
}

CsvWriteResult WriteCustomerCsv(const QString& path, const std::vector<const typCustomerData*>& customers,
                                QString* error)
{
    AtomicFile file(path);
    if (!file.Open(error))
        return CsvWriteResult::OpenFailed;
    if (!file.Write(ComposeCustomerCsv(customers), error) || !file.Commit(error))
        return CsvWriteResult::WriteFailed;
    return CsvWriteResult::Written;
}

PhotoCopyResult CopyPhotoInto(const QString& photo, const QString& folder, QString* error)
{
    const auto failed = [error](int err) {
        if (error)
            *error = FileErrorReason(err);
        return PhotoCopyResult::Failed;
    };
    // A name that is not a bare file name (a path, "..") names no photograph of the PHOTO folder.
    const QString sourcePath = PhotoFilePath(photo);
    if (sourcePath.isEmpty())
        return PhotoCopyResult::Skipped;
    namespace fs = std::filesystem;
    fs::path source;
    fs::path target;
    try {
        source = QFileInfo(sourcePath).filesystemFilePath();
        target = QFileInfo(folder + u'/' + photo).filesystemFilePath();
    } catch (const fs::filesystem_error&) {
        // A name that has no form on disk (a lone surrogate has none in UTF-8) names no file: the
        // picture is skipped as a missing one is. Every later call takes an error code and never throws.
        return PhotoCopyResult::Skipped;
    }
    // A CSV file saved into the PHOTO folder itself would copy every photograph onto itself.
    std::error_code ec;
    if (fs::equivalent(source, target, ec))
        return PhotoCopyResult::Skipped;
    // No file of that name in PHOTO, or something else than a file there: nothing to copy. A name
    // that cannot be looked at (a link that leads to itself) is a photograph that cannot be read.
    if (!fs::is_regular_file(source, ec))
        return ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory
                   ? failed(ec.value())
                   : PhotoCopyResult::Skipped;
    // The copy goes to a private file beside the target and replaces it by a rename, so a full disk
    // never leaves a half-copied picture under the customer's name. Unlike the register's files it is
    // not synced: it is a copy, and a sync for each of hundreds of pictures would take seconds.
    int openError = 0;
    const int fd = OpenRegularFileForReading(source.c_str(), &openError);
    if (fd < 0)
        return openError == ENOENT ? PhotoCopyResult::Skipped : failed(openError);
    const bool copied = CopyFileAtomically(fd, folder + u'/' + photo, Durability::Unsynced, error);
    ::close(fd);
    return copied ? PhotoCopyResult::Copied : PhotoCopyResult::Failed;
}

PhotosBesideResult CopyPhotosBeside(const std::vector<const typCustomerData*>& customers, const QString& csvPath)
{
    const QFileInfo csv(csvPath);
    const QString folder = csv.absolutePath();
    PhotosBesideResult result;
    QSet<QString> failed;
    for (const typCustomerData* customer : customers) {
        const QString& photo = customer->Photo;
        if (photo.isEmpty() || photo == csv.fileName())
            continue;
        QString reason;
        switch (CopyPhotoInto(photo, folder, &reason)) {
        case PhotoCopyResult::Copied:
            ++result.Copied;
            break;
        case PhotoCopyResult::Skipped:
            break;
        case PhotoCopyResult::Failed:
            // Customers who share a picture name it once.
            if (!failed.contains(photo)) {
                failed.insert(photo);
                result.Failures.push_back({photo, reason});
            }
            break;
        }
    }
    return result;
}
