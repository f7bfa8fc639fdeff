#pragma once
// The postal-code table: a seven-digit postal code to its prefecture, city and town, read from zip.csv
// in the program's folder.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// One postal-code entry.
struct typZipData
{
    QString ZipCode;    // exactly as in the file, normally seven digits
    QString Prefecture;
    QString City;
    QString Town;
};

// The table, ordered by code (ordinal comparison of UTF-16 units), at most one entry per code. The
// national list has about 120,000 codes, so the texts live back to back in one buffer and the entries
// hold places in it: a few allocations in all instead of several per code.
class ZipTableCL
{
public:
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear();

    // Stores the entry under entry.ZipCode, replacing an entry with the same code.
    void Put(const typZipData& entry);

    // The entry with exactly this code: true and *entry filled, or false and *entry untouched.
    bool Find(QStringView code, typZipData& entry) const;

    // The entry at this position in code order (0 to size() - 1).
    typZipData At(size_t index) const;

private:
    friend class ZipTableLoader;
    struct Span
    {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Entry
    {
        Span code, prefecture, city, town;
    };

    QStringView View(Span span) const { return QStringView(text_).mid(span.offset, span.length); }
    typZipData Make(const Entry& entry) const;
    // Appends text to the buffer; false when the buffer would outgrow 32-bit places.
    bool AddText(QStringView text, Span& span);
    // Restores code order after entries were appended in file order; a later entry wins over an
    // earlier one with the same code.
    void SortAppended();
    std::vector<Entry>::const_iterator LowerBound(QStringView code) const;

    QString text_;
    std::vector<Entry> entries_;
};

// The program's postal-code table; empty until LoadZipTable.
extern ZipTableCL ZipTable;

// Fills ZipTable from zip.csv in the program's folder (CP932, CR LF, code,prefecture,"city","town").
// Every line that splits into exactly four fields is stored under its first field, a later line
// replacing an earlier one with the same code; any other line is skipped. Fields are stored as split
// (quotes removed, nothing trimmed). Lines of any length are read whole. Returns false, leaving the
// table as it was, when the file cannot be read.
bool LoadZipTable();

// Looks the code up exactly (no trimming, no hyphen removal). Returns true and the three texts when
// found; false, leaving the out-parameters untouched, otherwise.
bool LookupZip(const QString& zipCode, QString& prefecture, QString& city, QString& town);
