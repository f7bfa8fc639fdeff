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

// Copies PHOTO/<photo> of the program's folder into folder, replacing a file of that name there in one
// rename. Returns false (nothing copied, nothing changed) when the name is not a bare file name or has
// no form on disk, the source is not a readable file, the copy cannot be written, or source and target
// are the same file. Never throws for a name.
bool CopyPhotoInto(const QString& photo, const QString& folder);

// Copies the photographs of these customers into the folder of the CSV file at csvPath, each with
// CopyPhotoInto, leaving out one that has the CSV file's own name (it would replace the export).
// Pictures that are missing or cannot be copied are skipped. Returns how many were copied.
int CopyPhotosBeside(const std::vector<const typCustomerData*>& customers, const QString& csvPath);
