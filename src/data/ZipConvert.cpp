#include "data/ZipConvert.h"

#include "data/Csvsplit.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

struct Entry
{
    std::string_view code, prefecture, city, town;
    bool ascii = true;
    QString wideCode; // the code as UTF-16, kept only when it is not plain ASCII
};

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Codes order as UTF-16 texts. Plain ASCII bytes order the same way, so only other codes are converted.
int CompareCodes(const Entry& a, const Entry& b)
{
    if (a.ascii && b.ascii)
        return a.code.compare(b.code);
    const QString left =
        a.ascii ? QString::fromLatin1(a.code.data(), static_cast<qsizetype>(a.code.size())) : a.wideCode;
    const QString right =
        b.ascii ? QString::fromLatin1(b.code.data(), static_cast<qsizetype>(b.code.size())) : b.wideCode;
    return QStringView(left).compare(QStringView(right));
}

} // namespace

std::string ConvertNationalZipList(std::string_view nationalList)
{
    // The fields are rewritten in place by the splitter; the entries point into this copy.
    std::string buffer(nationalList);
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(std::count(buffer.begin(), buffer.end(), '\n')) + 1);
    SplitCsvLines(buffer, [&](const std::vector<std::string_view>& fields) {
        if (fields.size() != 15)
            return;
        Entry entry{fields[2], fields[6], fields[7], fields[8], IsAscii(fields[2]), {}};
        if (!entry.ascii)
            entry.wideCode = FromCodePage(entry.code);
        entries.push_back(std::move(entry));
    });

    // Stable: lines with the same code stay in file order, and the last of each run is written.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return CompareCodes(a, b) < 0; });

    std::string out;
    size_t size = 0;
    for (const Entry& e : entries)
        size += e.code.size() + e.prefecture.size() + e.city.size() + e.town.size() + 9;
    out.reserve(size);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && CompareCodes(entries[i], entries[i + 1]) == 0)
            continue;
        const Entry& e = entries[i];
        out.append(e.code);
        out.push_back(',');
        out.append(e.prefecture);
        out.append(",\"");
        out.append(e.city);
        out.append("\",\"");
        out.append(e.town);
        out.append("\"\r\n");
    }
    return out;
}

QString NationalZipListPath()
{
    return GetExeDir() + QStringLiteral("/KEN_ALL.CSV");
}

QString ZipTableFilePath()
{
    return GetExeDir() + QStringLiteral("/zip.csv");
}

ZipConvertResult ConvertZipFile(QString* error)
{
    const QString source = NationalZipListPath();
    std::string list;
    if (!ReadFileBytes(source, list, error))
        return QFileInfo::exists(source) ? ZipConvertResult::ReadFailed : ZipConvertResult::SourceMissing;
    if (!WriteFileAtomically(ZipTableFilePath(), ConvertNationalZipList(list), error))
        return ZipConvertResult::WriteFailed;
    return ZipConvertResult::Written;
}
