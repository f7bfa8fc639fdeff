#pragma once
// Cutting one line of a comma- or TAB-separated text file into its fields.
//
// The quote rules are deliberately loose, because files written by other programs (and by older
// versions of this one) rely on them:
//  - a double quote outside quotes opens quoting anywhere in a field, and is not stored;
//  - inside quotes, a quote followed by the separator ends the field; two quotes store one quote;
//    a quote followed by anything else (the end of the line included) is dropped and quoting goes on;
//  - the separator inside quotes is data; outside quotes it ends the field;
//  - nothing is trimmed: spaces, CR and LF are ordinary data;
//  - the line ends at its end or at its first NUL byte.
// An empty line has no fields; a non-empty line has at least one, and a separator at the end gives a
// final empty field. Fields and lines have no length limit and a line no field-count limit.
// The scan works on bytes of the system code page (CP932): the comma, TAB and quote never occur as
// the second byte of a double-byte character, so those pass through unchanged.

#include <QString>
#include <QStringView>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Splits a CP932 line at commas. The fields are rewritten in place inside `line` (they never need
// more room than the line had) and `fields` is cleared and then holds one view per field, pointing
// into `line`; the views stay valid until `line` is changed or destroyed. Returns the field count.
int SplitCsvLine(std::string& line, std::vector<std::string_view>& fields);

// As SplitCsvLine, with TAB as the separator (commas are data).
int SplitTsvLine(std::string& line, std::vector<std::string_view>& fields);

// SplitCsvLine on `length` bytes at `line` inside a larger buffer, which is rewritten in place; for
// readers that split a whole file's lines without copying each one.
int SplitCsvLine(char* line, size_t length, std::vector<std::string_view>& fields);

// Splits every line of a whole CP932 file's bytes at commas, in place, reading the lines as the C run
// time's text mode does: a line ends at LF, a CR just before that LF belongs to the line end, any
// other CR is data, and the last line needs no line end. Calls onLine(fields) for each line; the
// views point into `bytes` and stay valid until it is changed (an empty line gives no fields).
template <typename OnLine> void SplitCsvLines(std::string& bytes, OnLine&& onLine)
{
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (pos < bytes.size()) {
        char* const line = bytes.data() + pos;
        const void* lf = std::memchr(line, '\n', bytes.size() - pos);
        size_t length = lf ? static_cast<size_t>(static_cast<const char*>(lf) - line) : bytes.size() - pos;
        pos += lf ? length + 1 : length;
        if (lf && length > 0 && line[length - 1] == '\r')
            --length;
        SplitCsvLine(line, length, fields);
        onLine(static_cast<const std::vector<std::string_view>&>(fields));
    }
}

// UTF-16 forms: the line is converted to CP932 (a character CP932 cannot hold becomes "?"), split
// with the code-page form, and the fields are converted back and written into `line` back to back,
// each followed by one NUL unit. `fields` is cleared and then holds one view per field into `line`
// (without its NUL), valid until `line` is changed or destroyed. Returns the field count.
int SplitCsvLineW(QString& line, std::vector<QStringView>& fields);
int SplitTsvLineW(QString& line, std::vector<QStringView>& fields);

// List forms: `list` is cleared and then holds the fields of `line` (split as by the UTF-16 forms) as
// strings of their own. Returns the field count.
int SplitCsvToList(std::vector<QString>& list, QString line);
int SplitTsvToList(std::vector<QString>& list, QString line);
