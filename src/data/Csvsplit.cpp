/*
 * Splits one line into fields at a comma or TAB with a single byte scan that rewrites the line in
 * place. The UTF-16 forms convert the line to CP932, run that scan on a copy of the bytes, then
 * rebuild the caller's QString as the fields back to back, each followed by a NUL, so the returned
 * views point into it. The list forms copy those views into strings of their own. The public
 * functions only choose the separator and which form to use.
 */
#include "data/Csvsplit.h"

#include "platform/Cp932.h"

#include <cstring>

namespace
{

// The read position never falls behind the write position (quotes and separators are dropped, a
// doubled quote shrinks to one), so the fields can be assembled inside the line itself.
int SplitInPlace(char* const p, size_t length, std::vector<std::string_view>& fields, char separator)
{
    fields.clear();
    // The scan stops at the first NUL, so "a\0b" is read as the one-byte line "a".
    const void* nul = std::memchr(p, '\0', length);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : length;
    // An empty line leaves `fields` cleared and reports no fields.
    if (n == 0)
        return 0;

    size_t r = 0;
    size_t w = 0;
    size_t fieldStart = 0;
    bool inQuotes = false;
    // Each view covers the written bytes from fieldStart to w. Quoting is reset so the next field
    // starts unquoted.
    auto endField = [&] {
        fields.emplace_back(p + fieldStart, w - fieldStart);
        fieldStart = w;
        inQuotes = false;
    };

    while (r < n) {
        const char c = p[r];
        if (c == '"') {
            if (!inQuotes) {
                inQuotes = true;
                ++r;
                continue;
            }
            const char next = r + 1 < n ? p[r + 1] : '\0';
            // Example: `"a,b",c` opens quoting, writes a,b (the comma is data inside quotes), ends
            // the field "a,b" at the quote plus comma, then gives c.
            if (next == separator) {
                endField();
                r += 2;
            } else if (next == '"') {
                p[w++] = '"';
                r += 2;
            } else {
                // A quote followed by anything else, the end of the line included, is dropped and
                // quoting goes on.
                ++r;
            }
        } else if (c == separator && !inQuotes) {
            endField();
            ++r;
        } else {
            p[w++] = c;
            ++r;
        }
    }
    // The last field is always added, so "a," gives "a" and an empty field.
    endField();
    return static_cast<int>(fields.size());
}

int SplitWide(QString& line, std::vector<QStringView>& fields, char separator)
{
    std::string bytes = ToCodePage(line);
    std::vector<std::string_view> parts;
    SplitInPlace(bytes.data(), bytes.size(), parts, separator);

    QString out;
    out.reserve(line.size() + static_cast<qsizetype>(parts.size()));
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    spans.reserve(parts.size());
    for (std::string_view part : parts) {
        const QString field = FromCodePage(part);
        // Offsets are kept instead of views because `out` grows and may move its buffer. The views
        // are made only once the text sits in `line`.
        spans.emplace_back(out.size(), field.size());
        out += field;
        out += QChar(u'\0');
    }
    line = std::move(out);

    fields.clear();
    fields.reserve(spans.size());
    const QChar* base = line.constData();
    for (const auto& [start, length] : spans)
        fields.emplace_back(base + start, length);
    return static_cast<int>(fields.size());
}

int SplitToList(std::vector<QString>& list, QString line, char separator)
{
    list.clear();
    std::vector<QStringView> fields;
    SplitWide(line, fields, separator);
    list.reserve(fields.size());
    for (QStringView field : fields)
        list.push_back(field.toString());
    return static_cast<int>(list.size());
}

} // namespace

int SplitCsvLine(std::string& line, std::vector<std::string_view>& fields)
{
    return SplitInPlace(line.data(), line.size(), fields, ',');
}

int SplitTsvLine(std::string& line, std::vector<std::string_view>& fields)
{
    return SplitInPlace(line.data(), line.size(), fields, '\t');
}

int SplitCsvLine(char* line, size_t length, std::vector<std::string_view>& fields)
{
    return SplitInPlace(line, length, fields, ',');
}

int SplitCsvLineW(QString& line, std::vector<QStringView>& fields)
{
    return SplitWide(line, fields, ',');
}

int SplitTsvLineW(QString& line, std::vector<QStringView>& fields)
{
    return SplitWide(line, fields, '\t');
}

int SplitCsvToList(std::vector<QString>& list, QString line)
{
    return SplitToList(list, std::move(line), ',');
}

int SplitTsvToList(std::vector<QString>& list, QString line)
{
    return SplitToList(list, std::move(line), '\t');
}
