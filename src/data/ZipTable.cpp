#include "data/ZipTable.h"

#include "data/Csvsplit.h"
#include "platform/Cp932.h"
#include "platform/ExeDir.h"
#include "platform/TextFile.h"

#include <QDir>

#include <algorithm>
#include <cstdint>
#include <limits>

ZipTableCL ZipTable;

void ZipTableCL::clear()
{
    // Release the memory, not only the contents: the table is the largest thing the program holds.
    QString().swap(text_);
    std::vector<Entry>().swap(entries_);
}

bool ZipTableCL::AddText(QStringView text, Span& span)
{
    // Offsets are 32-bit; a 32-bit build's QString ends sooner (its size type is a signed 32-bit int).
    const std::int64_t limit = std::min<std::int64_t>(std::numeric_limits<std::uint32_t>::max(),
                                                      std::numeric_limits<qsizetype>::max());
    if (static_cast<std::int64_t>(text.size()) > limit - static_cast<std::int64_t>(text_.size()))
        return false;
    span.offset = static_cast<std::uint32_t>(text_.size());
    span.length = static_cast<std::uint32_t>(text.size());
    text_.append(text);
    return true;
}

typZipData ZipTableCL::Make(const Entry& entry) const
{
    return typZipData{View(entry.code).toString(), View(entry.prefecture).toString(), View(entry.city).toString(),
                      View(entry.town).toString()};
}

std::vector<ZipTableCL::Entry>::const_iterator ZipTableCL::LowerBound(QStringView code) const
{
    return std::lower_bound(entries_.begin(), entries_.end(), code,
                            [this](const Entry& e, QStringView c) { return View(e.code).compare(c) < 0; });
}

void ZipTableCL::Put(const typZipData& data)
{
    Entry entry;
    if (!AddText(data.ZipCode, entry.code) || !AddText(data.Prefecture, entry.prefecture) ||
        !AddText(data.City, entry.city) || !AddText(data.Town, entry.town))
        return;
    const auto it = LowerBound(data.ZipCode);
    if (it != entries_.end() && View(it->code) == QStringView(data.ZipCode))
        entries_[static_cast<size_t>(it - entries_.begin())] = entry;
    else
        entries_.insert(it, entry);
}

bool ZipTableCL::Find(QStringView code, typZipData& entry) const
{
    const auto it = LowerBound(code);
    if (it == entries_.end() || View(it->code) != code)
        return false;
    entry = Make(*it);
    return true;
}

typZipData ZipTableCL::At(size_t index) const
{
    return Make(entries_.at(index));
}

void ZipTableCL::SortAppended()
{
    auto less = [this](const Entry& a, const Entry& b) {
        return View(a.code).compare(View(b.code)) < 0;
    };
    // The file is normally in strict code order already; check before sorting.
    if (std::adjacent_find(entries_.begin(), entries_.end(),
                           [&](const Entry& a, const Entry& b) { return !less(a, b); }) == entries_.end())
        return;
    std::stable_sort(entries_.begin(), entries_.end(), less);
    // Equal codes now stand in file order: keep the last of each run.
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i + 1 < entries_.size() && View(entries_[i].code) == View(entries_[i + 1].code))
            continue;
        kept.push_back(entries_[i]);
    }
    entries_.swap(kept);
}

// Reads zip.csv into a table. Codes and towns are converted a batch of lines at a time: one
// conversion of many fields joined by LF costs far less than one per field and gives the same text,
// because LF never occurs inside a field and is never part of a CP932 double-byte character.
class ZipTableLoader
{
public:
    // Room for every line at once: growing by doubling would copy (and fault in) the table's memory
    // several times over. Pages reserved but never filled cost no memory.
    ZipTableLoader(ZipTableCL& table, std::string_view file) : table_(table)
    {
        // The texts never take more UTF-16 units than the file has bytes.
        table_.text_.reserve(static_cast<qsizetype>(std::min<size_t>(file.size(), size_t{1} << 30)));
        table_.entries_.reserve(static_cast<size_t>(std::count(file.begin(), file.end(), '\n')) + 1);
    }

    void Add(std::string_view code, std::string_view prefecture, std::string_view city, std::string_view town)
    {
        if (full_)
            return;
        Pending line;
        if (!Repeated(prefecture, lastPrefecture_, line.prefecture) || !Repeated(city, lastCity_, line.city)) {
            full_ = true;
            return;
        }
        pending_.push_back(line);
        batch_.append(code);
        batch_.push_back('\n');
        batch_.append(town);
        batch_.push_back('\n');
        if (pending_.size() == BatchSize)
            Flush();
    }

    void Flush()
    {
        if (pending_.empty())
            return;
        const QString converted = FromCodePage(batch_);
        std::vector<QStringView> pieces;
        pieces.reserve(pending_.size() * 2);
        qsizetype start = 0;
        for (qsizetype lf; (lf = converted.indexOf(QChar(u'\n'), start)) >= 0; start = lf + 1)
            pieces.push_back(QStringView(converted).mid(start, lf - start));
        std::vector<QString> singly;
        if (pieces.size() != pending_.size() * 2) {
            // Not expected from the converter; convert field by field rather than misplace a text.
            pieces.clear();
            size_t from = 0;
            for (size_t lf; (lf = batch_.find('\n', from)) != std::string::npos; from = lf + 1)
                singly.push_back(FromCodePage(std::string_view(batch_).substr(from, lf - from)));
            for (const QString& text : singly)
                pieces.push_back(text);
        }
        for (size_t i = 0; i < pending_.size() && !full_; ++i) {
            ZipTableCL::Entry entry;
            entry.prefecture = pending_[i].prefecture;
            entry.city = pending_[i].city;
            if (!table_.AddText(pieces[2 * i], entry.code) || !table_.AddText(pieces[2 * i + 1], entry.town))
                full_ = true;
            else
                table_.entries_.push_back(entry);
        }
        pending_.clear();
        batch_.clear();
    }

    void Finish()
    {
        Flush();
        table_.SortAppended();
    }

private:
    static constexpr size_t BatchSize = 2048;
    struct Pending
    {
        ZipTableCL::Span prefecture, city;
    };
    struct Last
    {
        std::string bytes;
        ZipTableCL::Span span;
        bool valid = false;
    };

    // Neighbouring lines almost always share prefecture and city: they share one copy of the text.
    bool Repeated(std::string_view bytes, Last& last, ZipTableCL::Span& span)
    {
        if (!last.valid || bytes != last.bytes) {
            if (!table_.AddText(FromCodePage(bytes), last.span))
                return false;
            last.bytes.assign(bytes);
            last.valid = true;
        }
        span = last.span;
        return true;
    }

    ZipTableCL& table_;
    std::vector<Pending> pending_;
    std::string batch_;
    Last lastPrefecture_;
    Last lastCity_;
    bool full_ = false;
};

bool LoadZipTable()
{
    std::string bytes;
    if (!ReadFileBytes(GetExeDir() + QStringLiteral("/zip.csv"), bytes))
        return false;
    ZipTable.clear();
    ZipTableLoader loader(ZipTable, bytes);
    // Lines are split whole, however long; a line that is not exactly four fields is skipped.
    SplitCsvLines(bytes, [&](const std::vector<std::string_view>& fields) {
        if (fields.size() == 4)
            loader.Add(fields[0], fields[1], fields[2], fields[3]);
    });
    loader.Finish();
    return true;
}

bool LookupZip(const QString& zipCode, QString& prefecture, QString& city, QString& town)
{
    typZipData entry;
    if (!ZipTable.Find(zipCode, entry))
        return false;
    prefecture = entry.Prefecture;
    city = entry.City;
    town = entry.Town;
    return true;
}
