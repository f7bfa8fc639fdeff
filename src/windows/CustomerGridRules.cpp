#include "windows/CustomerGridRules.h"

#include <cerrno>
#include <cstdlib>

QString SexText(int sex)
{
    if (sex == 1)
        return QStringLiteral("女性");
    if (sex == 0 || sex == UnsetInt)
        return QStringLiteral("男性");
    return QStringLiteral("不明");
}

QString BloodTypeText(int bloodType)
{
    switch (bloodType) {
    case 0:
        return QStringLiteral("Ａ型");
    case 1:
        return QStringLiteral("Ｂ型");
    case 2:
        return QStringLiteral("Ｏ型");
    case 3:
        return QStringLiteral("ＡＢ型");
    default:
        return QStringLiteral("不明");
    }
}

QString ImportanceText(int importance)
{
    switch (importance) {
    case 0:
    case UnsetInt:
        return QStringLiteral("Ａ");
    case 1:
        return QStringLiteral("Ｂ");
    case 2:
        return QStringLiteral("Ｃ");
    case 3:
        return QStringLiteral("Ｄ");
    case 4:
        return QStringLiteral("Ｅ");
    case 5:
        return QStringLiteral("Ｆ");
    default:
        return QStringLiteral("未定");
    }
}

QString GridCellText(const typCustomerData& customer, int fieldIndex)
{
    switch (fieldIndex) {
    case 6:
        return SexText(customer.Sex);
    case 7:
        return BloodTypeText(customer.BloodType);
    case 8:
        return IntFieldText(customer.BirthYear);
    case 10:
        return ImportanceText(customer.Importance);
    case 15:
        return customer.Address + QLatin1Char(' ') + customer.Address2;
    default:
        return customer.GetFieldText(fieldIndex);
    }
}

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

QuickSearchFilter MakeQuickSearchFilter(const QString& signPart, const QString& serial, const QString& branch,
                                        const QString& name)
{
    QuickSearchFilter filter;
    filter.NamePart = name;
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
    if (!NumberPrefix.isEmpty() && !customer.Number.startsWith(NumberPrefix))
        return false;
    if (!BranchPrefix.isEmpty()) {
        QString sign, serial, branch;
        if (!customer.SplitNumber(sign, serial, branch) || !branch.startsWith(BranchPrefix))
            return false;
    }
    return NamePart.isEmpty() || customer.Name.contains(NamePart);
}

int CompareGridTexts(const QString& a, const QString& b)
{
    // QString compares UTF-16 code units as unsigned numbers, a prefix first: the ordinal order.
    const int result = QStringView(a).compare(QStringView(b), Qt::CaseSensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

long long GridNumberValue(const QString& text)
{
    if (text.isEmpty() || text.size() > 32)
        return 0;
    std::string digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u',')
            continue;
        if ((c >= u'0' && c <= u'9') || (c == u'-' && i == 0))
            digits.push_back(static_cast<char>(c));
        else
            return 0;
    }
    // At most 32 characters: a value beyond 64 bits saturates instead of overflowing.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    return end == digits.c_str() ? 0 : value;
}

bool SortKeyFromSetting(const QString& value, int* key)
{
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
