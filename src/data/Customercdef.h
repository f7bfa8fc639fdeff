#pragma once
// The customer register's core: the customer record, the column table that ties every record field to
// its column name, grid column and default width, the customer-number format, and the small text and
// date helpers that the windows and the reports share.

#include <QString>
#include <QStringView>

// Marks an integer field (or integer table cell) that holds no value. Not INT_MIN: the most negative
// value plus one, as every stored file expects.
inline constexpr int UnsetInt = -2147483647; // 0x80000001

// Codes of the coded fields: the position of the chosen item in the entry window's lists.
inline constexpr int SexMale = 0;
inline constexpr int SexFemale = 1;
inline constexpr int SexNotStated = 2;
inline constexpr int BloodTypeA = 0;
inline constexpr int BloodTypeB = 1;
inline constexpr int BloodTypeO = 2;
inline constexpr int BloodTypeAB = 3;
inline constexpr int BloodTypeNotStated = 4;
inline constexpr int ImportanceA = 0; // grades A to F are 0 to 5
inline constexpr int ImportanceF = 5;
inline constexpr int ImportanceUndecided = 99;

// One customer. A new record has every text empty and the four integers UnsetInt.
struct typCustomerData
{
    QString Number;     // customer number: sign part "-" serial ["-" branch]; the register's key
    QString Name;
    QString Honorific;
    QString Summary;    // several lines separated by CR LF
    QString Department;
    QString Post;
    QString ZipCode;    // as entered
    QString Address;
    QString Address2;
    QString Phone;
    QString RegDate;    // as entered; the program writes "yyyy/mm/dd"
    QString Photo;      // file name inside PHOTO, empty for none
    QString Remarks;
    int Sex = UnsetInt;
    int BloodType = UnsetInt;
    int BirthYear = UnsetInt;
    QString Birthday;   // "mm/dd" or empty
    int Importance = UnsetInt;
    QString Reading;    // reading of the name in kana
    QString Company;
    QString Fax;
    QString EMail;
    QString Url;

    // Sets Number from its parts: the sign part cut to its first 10 characters (otherwise unchanged),
    // the serial with at least four digits and, when branch is not 0, "-" and the branch with at
    // least three digits ("00-0012", "00-0012-003").
    void ComposeNumber(const QString& signPart, int serial, int branch);

    // Splits Number at its first two "-": the sign part, the serial text and the rest as the branch
    // (empty without a second "-"; further "-" stay in the branch). Numbers of any length. Returns
    // false, leaving the out-parameters untouched, when the number holds no "-".
    bool SplitNumber(QString& signPart, QString& serial, QString& branch) const;

    // The text of the field with this field index (the CustomerColumns position, 0 to 22): texts as
    // stored, the integer fields as IntFieldText. Any other index gives empty text.
    QString GetFieldText(int fieldIndex) const;

    // ParseDate applied to RegDate.
    bool GetRegDate(int& year, int& month, int& day) const;
};

// One column of the customer register.
struct typColumnDef
{
    int FieldIndex;    // position in CustomerColumns, 0 to 22
    int GridCol;       // column of the main grid (1 to 16), or -1 when the grid does not show it
    QStringView Name;  // column name in the customer file, the sort keys and the report
    QStringView Title; // header of the grid column and of the CSV export (the same text as Name)
    int Kind;          // ColumnKindNumeric, ColumnKindText or ColumnKindDate
    int Width;         // default grid width in pixels; the main window replaces it with the saved width
};

inline constexpr int ColumnKindNumeric = 1;
inline constexpr int ColumnKindText = 2;
inline constexpr int ColumnKindDate = 3;
inline constexpr int CustomerColumnCount = 23;

// The 23 columns, one per record field, in field-index order. Filled before any code runs (constant
// initialisation), so it can never be seen half-built.
extern typColumnDef CustomerColumns[CustomerColumnCount];

// An integer as decimal text; empty text for UnsetInt.
QString IntFieldText(int value);

// IntFieldText with "," between groups of three digits ("1,234,567", "-1,234", "-123"); empty text
// for UnsetInt.
QString FormatThousands(int value);

// The source with every occurrence of search replaced, found from left to right without overlap;
// replaced text is not searched again. An empty search text gives the source unchanged.
QString ReplaceAll(const QString& source, const QString& search, const QString& replacement);

// Reads a date written in the system's short date format "yyyy/mm/dd" (also "yy/mm/dd" and "mm/dd",
// the latter in the current year). Returns false, leaving the out-parameters untouched, for empty text
// or anything that is not a valid date.
bool ParseDate(const QString& text, int& year, int& month, int& day);

// "yyyy/mm/dd" ("%04d/%02d/%02d").
QString FormatDate(int year, int month, int day);
