#pragma once
// The customer list as a CSV file for spreadsheet programs, with the customers' photographs copied
// beside it. The file is CP932: a header of column titles without quotes, then one line per customer
// with every value in double quotes (a quote inside a value doubled), lines joined by CR LF and no
// line end after the last customer; a list without customers gives the header followed by CR LF.

#include "data/Customercdef.h"

#include <QString>
#include <string>
#include <vector>

// The header line without its line end: the CustomerColumns titles of the exported columns joined by
// "," (birth year and birthday are not exported; the photograph is the last column).
QString CsvExportHeader();

// One customer's line without its line end: 21 quoted fields in the header's order, with the export's
// own words for sex, blood type and importance and the summary's CR LF written as LF.
QString CsvExportLine(const typCustomerData& customer);

// The whole file's bytes (CP932; a character CP932 cannot hold becomes "?") for these customers, in
// this order.
std::string ComposeCustomerCsv(const std::vector<const typCustomerData*>& customers);

enum class CsvWriteResult {
    Written,
    OpenFailed,  // the file cannot be created there (a wrong path, no access): nothing written
    WriteFailed, // writing or replacing the file failed (a full disk, an I/O error)
};

// Writes ComposeCustomerCsv to path in one replacement of the file. On failure an existing file stays
// as it was and the reason goes to *error.
CsvWriteResult WriteCustomerCsv(const QString& path, const std::vector<const typCustomerData*>& customers,
                                QString* error = nullptr);

// How the copy of one photograph ended.
enum class PhotoCopyResult {
    Copied,
    Skipped, // nothing to copy: no such file in PHOTO (or a name that is not a bare file name or has no
             // form on disk), or the folder is PHOTO itself, where the picture already is
    Failed,  // the photograph is in PHOTO but could not be read or its copy not written
};

// Copies PHOTO/<photo> of the program's folder into folder, replacing a file of that name there in one
// rename. Anything but Copied changes nothing there: a file of that name stays as it was. On Failed the
// reason (platform/FileErrors.h) goes to *error when given. Never throws for a name.
PhotoCopyResult CopyPhotoInto(const QString& photo, const QString& folder, QString* error = nullptr);

// A photograph that is in PHOTO but was not copied beside the export.
struct PhotoCopyFailure
{
    QString Photo;  // the file name, as the customer's record holds it
    QString Reason; // why, as platform/FileErrors.h words it
};

struct PhotosBesideResult
{
    int Copied = 0;
    std::vector<PhotoCopyFailure> Failures; // in the customers' order, each photograph once
};

// Copies the photographs of these customers into the folder of the CSV file at csvPath, each with
// CopyPhotoInto, leaving out one that has the CSV file's own name (it would replace the export).
// Pictures missing from PHOTO are skipped; the ones that could not be copied are listed.
PhotosBesideResult CopyPhotosBeside(const std::vector<const typCustomerData*>& customers, const QString& csvPath);
