#include "platform/IniFile.h"

#include "platform/Cp932.h"
#include "platform/FileErrors.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\r';
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The "]" that closes a section name; the second byte of a CP932 character can be 0x5D, which is not it.
size_t findSectionEnd(std::string_view t)
{
    for (size_t i = 1; i < t.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(t[i])))
            ++i;
        else if (t[i] == ']')
            return i;
    }
    return std::string_view::npos;
}

// One line of the file: its bytes without the LF (a CR before it stays, so untouched lines are
// written back exactly).
struct Line {
    std::string_view raw;
    enum Kind { Other, Section, Key } kind = Other;
    QString name; // section or key name, decoded
    // The key's name as the file spells it.
    std::string_view nameBytes;
    std::string_view value;
};

Line classify(std::string_view raw)
{
    Line line;
    line.raw = raw;
    const std::string_view t = trimBlanks(raw);
    if (t.empty() || t.front() == ';')
        return line;
    if (t.front() == '[') {
        // A section line that lost its "]" still opens the section, as the profile functions read it:
        // the name then runs to the end of the line.
        const auto close = findSectionEnd(t);
        line.kind = Line::Section;
        line.name = FromCodePage(trimBlanks(t.substr(1, close == std::string_view::npos ? t.npos : close - 1)));
        return line;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = Line::Key;
    line.nameBytes = trimBlanks(t.substr(0, eq));
    line.name = FromCodePage(line.nameBytes);
    line.value = trimBlanks(t.substr(eq + 1));
    return line;
}

std::vector<Line> splitLines(const std::string& bytes)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const auto lf = bytes.find('\n', start);
        const size_t end = lf == std::string::npos ? bytes.size() : lf;
        lines.push_back(classify(std::string_view(bytes).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [begin, end) of the lines belonging to the first section with this name (begin is the
// section line itself), if present.
std::optional<std::pair<size_t, size_t>> findSection(const std::vector<Line>& lines, const QString& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != Line::Section || !sameName(lines[i].name, section))
            continue;
        size_t j = i + 1;
        while (j < lines.size() && lines[j].kind != Line::Section)
            ++j;
        return std::make_pair(i, j);
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<Line>& lines, std::pair<size_t, size_t> range, const QString& key)
{
    for (size_t i = range.first + 1; i < range.second; ++i)
        if (lines[i].kind == Line::Key && sameName(lines[i].name, key))
            return i;
    return std::nullopt;
}

std::string_view unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A value is one line of the file: a line break inside it (text pasted into a field) would end the
// value there and turn the rest into lines of their own, keys of the section included. Each CR and LF
// is written as a blank instead, so the file keeps its shape and the text its other characters.
std::string oneLine(std::string bytes)
{
    for (char& c : bytes)
        if (c == '\r' || c == '\n')
            c = ' ';
    return bytes;
}

} // namespace

IniFileError::IniFileError(const QString& path, const QString& reason)
    : std::runtime_error(FileErrorText(FileAccess::Write, path, reason).toStdString()), path_(path), reason_(reason)
{
}

QString IniFileError::Message() const
{
    return QString::fromUtf8(what());
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return ReadStrings(section, {{key, defaultValue}}).front();
}

std::vector<QString> IniFile::ReadStrings(const QString& section,
                                          const std::vector<std::pair<QString, QString>>& keysWithDefaults) const
{
    std::vector<QString> values;
    values.reserve(keysWithDefaults.size());
    for (const auto& [key, defaultValue] : keysWithDefaults)
        values.push_back(defaultValue);
    std::string bytes;
    if (!ReadFileBytes(path_, bytes))
        return values;
    const auto lines = splitLines(bytes);
    const auto range = findSection(lines, section);
    if (!range)
        return values;
    for (size_t i = 0; i < keysWithDefaults.size(); ++i)
        if (const auto at = findKey(lines, *range, keysWithDefaults[i].first))
            values[i] = FromCodePage(unquote(lines[*at].value));
    return values;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QString error;
    if (!WriteStrings(section, {{key, value}}, &error))
        throw IniFileError(path_, error);
}

bool IniFile::WriteStrings(const QString& section, const std::vector<std::pair<QString, QString>>& values,
                           QString* error)
{
    std::string bytes;
    const bool exists = QFileInfo::exists(path_);
    if (exists && !ReadFileBytes(path_, bytes, error))
        return false;

    std::vector<std::string> out;
    {
        const auto lines = splitLines(bytes);
        out.reserve(lines.size() + values.size() + 1);
        for (const auto& l : lines)
            out.emplace_back(l.raw);
        // A last line without a line end gets one before anything follows it.
        if (!bytes.empty() && bytes.back() != '\n' && out.back().back() != '\r')
            out.back().push_back('\r');
    }
    // Lines keep their CR (if any) and are written with an LF after each, so untouched lines come back
    // byte for byte, and the lines we write end in CR LF.
    const auto keyLine = [](std::string_view k, const QString& v) {
        return std::string(k) + '=' + oneLine(ToCodePage(v)) + '\r';
    };
    for (const auto& [key, value] : values) {
        // Classify afresh: earlier keys of this call may have added lines.
        std::vector<Line> lines;
        lines.reserve(out.size());
        for (const auto& s : out)
            lines.push_back(classify(s));
        const auto range = findSection(lines, section);
        if (!range) {
            out.push_back('[' + ToCodePage(section) + "]\r");
            out.push_back(keyLine(ToCodePage(key), value));
            continue;
        }
        // A key already there keeps its spelling, as the profile functions keep it: only its value
        // changes.
        if (const auto at = findKey(lines, *range, key)) {
            out[*at] = keyLine(lines[*at].nameBytes, value);
            continue;
        }
        // After the section's last non-blank line, so blank lines before the next section stay there.
        size_t insertAt = range->first + 1;
        for (size_t i = range->first + 1; i < range->second; ++i)
            if (!trimBlanks(lines[i].raw).empty())
                insertAt = i + 1;
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt), keyLine(ToCodePage(key), value));
    }

    std::string text;
    text.reserve(bytes.size() + 64 * values.size());
    for (const auto& line : out) {
        text += line;
        text += '\n';
    }
    // The file already holds exactly these bytes: nothing is written, so storing the values a file
    // already has succeeds also on a full disk or in a folder that cannot be written. Any other
    // difference (spacing, quotes, line ends, a missing key) is a change, and the file is written.
    if (exists && text == bytes)
        return true;
    // Replacing by rename would get round a file the user made read-only: such a file is not written.
    if (exists && ::access(QFile::encodeName(path_).constData(), W_OK) != 0) {
        const int err = errno;
        if (error)
            *error = FileErrorReason(err);
        return false;
    }
    return WriteFileAtomically(path_, text, error);
}
