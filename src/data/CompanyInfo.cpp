/*
 * Maps the ten company-detail values to and from the settings file through the CompanyInfoKeys
 * table. The table's order fixes each value's index in CompanyInfoValues and the order of the
 * pairs passed to ReadSettings and WriteSettings. A read or a write takes one call of those.
 */
#include "data/CompanyInfo.h"

#include "data/Settings.h"

#include <utility>
#include <vector>

const std::array<CompanyInfoKey, CompanyInfoKeyCount> CompanyInfoKeys = {{
    {u"COMPANY_NAME", u""},
    {u"REPRESENT", u""},
    {u"ZIPNUMBER", u""},
    {u"ADDRESS1", u""},
    {u"ADDRESS2", u""},
    {u"TELEPHONE_NUMBER", u""},
    {u"FAX_NUMBER", u""},
    {u"TRANSFER1", u""},
    {u"TRANSFER2", u""},
    {u"TAX_RATE", u"5"},
}};

CompanyInfoValues ReadCompanyInfo()
{
    std::vector<std::pair<QString, QString>> keys;
    keys.reserve(CompanyInfoKeys.size());
    for (const CompanyInfoKey& key : CompanyInfoKeys)
        keys.emplace_back(QString::fromUtf16(key.Key), QString::fromUtf16(key.DefaultValue));
    const std::vector<QString> read = ReadSettings(keys);
    CompanyInfoValues values;
    // Copies as many values as both arrays hold. Any position that ReadSettings does not return
    // stays an empty string.
    for (size_t i = 0; i < values.size() && i < read.size(); ++i)
        values[i] = read[i];
    return values;
}

bool WriteCompanyInfo(const CompanyInfoValues& values, QString* error)
{
    std::vector<std::pair<QString, QString>> pairs;
    pairs.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        pairs.emplace_back(QString::fromUtf16(CompanyInfoKeys[i].Key), values[i]);
    return WriteSettings(pairs, error);
}

QString ZipCodeDigits(const QString& text)
{
    QString digits;
    // Only the ASCII digits 0–9 are kept; full-width digits are dropped with everything else.
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}
