/*
 * Turns customer records into the customer grid's texts and converts the grid's saved settings.
 * Cell texts come back by reference where possible: a field of the record, a text made once per
 * code table or birth year, or a scratch string the caller supplies. A quick-search filter is
 * built from the search parts and then tested against each record. A sort key is a signed grid
 * column number in memory and a column name in the settings, with a leading "@" for descending.
 */
#include "windows/CustomerGridRules.h"

#include "data/CustomerCodes.h"
#include "platform/Text.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

namespace {

// The grid's words of one table as constant texts, made once, so that a grid of many rows shares them
// instead of holding a copy per cell.
class GridWords
{
public:
    explicit GridWords(std::span<const CodeWords> table) : Table(table)
    {
        // One text per table row, in table order, so the row that CodeWordsRow gives for this
        // table also indexes Texts.
        for (const CodeWords& row : table)
            Texts.push_back(row.Grid.toString());
    }
    const QString& operator()(int code) const { return Texts[CodeWordsRow(Table, code)]; }

private:
    std::span<const CodeWords> Table;
    std::vector<QString> Texts;
};

const QString& SexTextRef(int sex)
{
    // A function-local static: the texts are made on the first call and shared by every later one.
    static const GridWords words(SexWords);
    return words(sex);
}

const QString& BloodTypeTextRef(int bloodType)
{
    static const GridWords words(BloodTypeWords);
    return words(bloodType);
}

const QString& ImportanceTextRef(int importance)
{
    static const GridWords words(ImportanceWords);
    return words(importance);
}

// Birth years as shared texts: the years 0 to 9999 are made once.
const QString& YearTextRef(int year, QString* scratch)
{
    static const std::vector<QString> years = [] {
        std::vector<QString> texts(10000);
        for (int y = 0; y < 10000; ++y)
            texts[static_cast<size_t>(y)] = QString::number(y);
        return texts;
    }();
    // A year outside 0 to 9999 is written into the caller's scratch, so the returned reference
    // lasts only as long as that scratch and until it is next reused.
    if (year >= 0 && year < 10000)
        return years[static_cast<size_t>(year)];
    *scratch = IntFieldText(year);
    return *scratch;
}

} // namespace

QString SexText(int sex)
{
    return SexTextRef(sex);
}

QString BloodTypeText(int bloodType)
{
    return BloodTypeTextRef(bloodType);
}

QString ImportanceText(int importance)
{
    return ImportanceTextRef(importance);
}

const QString& GridCellTextRef(const typCustomerData& c, int fieldIndex, QString* scratch)
{
    // scratch must not be null: cases 8, 15 and the default write into it. The caller keeps it
    // alive while it uses the reference.
    switch (fieldIndex) {
    case 0: return c.Number;
    case 1: return c.RegDate;
    case 2: return c.Name;
    case 3: return c.Honorific;
    case 4: return c.Reading;
    case 5: return c.Summary;
    case 6: return SexTextRef(c.Sex);
    case 7: return BloodTypeTextRef(c.BloodType);
    case 8: return YearTextRef(c.BirthYear, scratch);
    case 9: return c.Birthday;
    case 10: return ImportanceTextRef(c.Importance);
    case 11: return c.Company;
    case 12: return c.Department;
    case 13: return c.Post;
    case 14: return c.ZipCode;
    case 15:
        // The address and its second line, one half-width space between them (also when the second
        // is empty).
        *scratch = c.Address + QLatin1Char(' ') + c.Address2;
        return *scratch;
    case 16: return c.Address2;
    case 17: return c.Phone;
    case 18: return c.Fax;
    case 19: return c.EMail;
    case 20: return c.Url;
    case 21: return c.Photo;
    case 22: return c.Remarks;
    default:
        // An unknown field index gives an empty text.
        scratch->clear();
        return *scratch;
    }
}

QString GridCellText(const typCustomerData& customer, int fieldIndex)
{
    // The copy made on return keeps the result valid after the local scratch is gone.
    QString scratch;
    return GridCellTextRef(customer, fieldIndex, &scratch);
}

QuickSearchFilter MakeQuickSearchFilter(const QString& signPart, const QString& serial, const QString& branch,
                                        const QString& name)
{
    QuickSearchFilter filter;
    filter.NamePart = name;
    // Without a sign part only the name filters, and serial and branch are ignored. With sign "A",
    // serial "12" and branch "3", the number must start with "A-12" and its branch with "3". A
    // branch given without a serial is dropped.
    if (signPart.isEmpty())
        return filter;
    if (!serial.isEmpty() && !branch.isEmpty()) {
        filter.NumberPrefix = signPart + QLatin1Char('-') + serial;
        filter.BranchPrefix = branch;
    } else if (!serial.isEmpty()) {
        filter.NumberPrefix = signPart + QLatin1Char('-') + serial;
    } else {
        filter.NumberPrefix = signPart;
    }
    return filter;
}

bool QuickSearchFilter::Matches(const typCustomerData& customer) const
{
    // Every part that is set must match, and an empty part lets every record pass.
    if (!NumberPrefix.isEmpty() && !customer.Number.startsWith(NumberPrefix))
        return false;
    if (!BranchPrefix.isEmpty()) {
        QString sign, serial, branch;
        // A number that SplitNumber cannot split fails any branch filter.
        if (!customer.SplitNumber(sign, serial, branch) || !branch.startsWith(BranchPrefix))
            return false;
    }
    return NamePart.isEmpty() || customer.Name.contains(NamePart);
}

int CompareGridTexts(const QString& a, const QString& b)
{
    // QString compares UTF-16 code units as unsigned numbers, a prefix first: the ordinal order.
    const int result = QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
    // The sign is all that is kept, so callers get exactly -1, 0 or 1.
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

long long GridNumberValue(const QString& text)
{
    // 32 code units hold more digits than 64 bits: such a value sorts at the end it tends to.
    return ParseGroupedInteger(text, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                               GroupedOverflow::Saturate)
        .value_or(0);
}

QString ColumnWidthKey(int column)
{
    // The column is padded to at least two digits: 7 gives "SCW_07" and 123 gives "SCW_123".
    return QStringLiteral("SCW_%1").arg(column, 2, 10, QLatin1Char('0'));
}

bool SortKeyFromSetting(const QString& value, int* key)
{
    // An empty value, an unknown name or a hidden column returns false and leaves *key untouched.
    // If a column named X has GridCol 4, "@X" gives -4.
    if (value.isEmpty())
        return false;
    const bool descending = value.startsWith(QLatin1Char('@'));
    const QStringView name = descending ? QStringView(value).mid(1) : QStringView(value);
    for (const typColumnDef& column : CustomerColumns) {
        if (column.Name == name) {
            // A column the grid does not show cannot order its rows: the key is ignored.
            if (column.GridCol < 1)
                return false;
            *key = descending ? -column.GridCol : column.GridCol;
            return true;
        }
    }
    return false;
}

QString SortKeySetting(int key, bool* known)
{
    *known = true;
    // Key 0 gives the empty text and counts as known. The first column with the key's grid number
    // supplies the name.
    if (key == 0)
        return QString();
    const int gridCol = std::abs(key);
    for (const typColumnDef& column : CustomerColumns) {
        if (column.GridCol == gridCol) {
            const QString name = column.Name.toString();
            return key < 0 ? QLatin1Char('@') + name : name;
        }
    }
    *known = false;
    return QString();
}
