#pragma once
// The own company's details in section "設定" of the settings file: name, representative, postal code,
// two address lines, telephone, fax, two bank-transfer lines and the consumption-tax rate. They are
// stored as the user typed them, neither trimmed nor checked.

#include <QString>

#include <array>

inline constexpr int CompanyInfoKeyCount = 10;

struct CompanyInfoKey
{
    const char16_t* Key;          // settings key in section "設定"
    const char16_t* DefaultValue; // what a missing key gives
};

// The ten keys in the dialog's (and the file's writing) order: COMPANY_NAME, REPRESENT, ZIPNUMBER,
// ADDRESS1, ADDRESS2, TELEPHONE_NUMBER, FAX_NUMBER, TRANSFER1, TRANSFER2, TAX_RATE (default "5"; the
// others default to empty text).
extern const std::array<CompanyInfoKey, CompanyInfoKeyCount> CompanyInfoKeys;

using CompanyInfoValues = std::array<QString, CompanyInfoKeyCount>;

// The ten values from one read of the settings file, in CompanyInfoKeys order; a missing file or key
// gives the key's default, a key present with an empty value gives "".
CompanyInfoValues ReadCompanyInfo();

// Writes the ten values in one replacement of the settings file: all of them or, when the file cannot
// be written, none (false, the reason in *error, the file as it was).
bool WriteCompanyInfo(const CompanyInfoValues& values, QString* error = nullptr);

// The ASCII digits of a typed postal code, in order; hyphens, blanks and everything else dropped.
QString ZipCodeDigits(const QString& text);
