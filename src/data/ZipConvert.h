#pragma once
// The conversion of the national postal-code list KEN_ALL.CSV (CP932, 15 fields a line) into the
// program's postal-code table file zip.csv (the format LoadZipTable reads).

#include <QString>
#include <string>
#include <string_view>

// The zip.csv bytes for a national list: for every line that splits into exactly 15 fields, the entry
// of code (field 2), prefecture (6), city (7) and town (8) as split (quotes removed, nothing trimmed);
// the last line of a code wins. One line per code in ascending code order (UTF-16 code-unit order),
// written code,prefecture,"city","town" with quotes inside left as they are, each ending in CR LF.
// Lines with any other field count are skipped; a list without such lines gives an empty text. The
// input is read as a text file: CR LF ends a line like LF, a lone CR is data.
std::string ConvertNationalZipList(std::string_view nationalList);

enum class ZipConvertResult {
    Written,       // zip.csv replaced
    SourceMissing, // no KEN_ALL.CSV in the program's folder: nothing written
    ReadFailed,    // KEN_ALL.CSV exists but could not be read: nothing written
    WriteFailed,   // zip.csv could not be written: the old file stays as it was
};

// GetExeDir() + "/KEN_ALL.CSV" and GetExeDir() + "/zip.csv".
QString NationalZipListPath();
QString ZipTableFilePath();

// Converts the program folder's KEN_ALL.CSV into its zip.csv, replacing the old file in one rename.
// The reason of a failure goes to *error. ZipTable is not touched.
ZipConvertResult ConvertZipFile(QString* error = nullptr);
