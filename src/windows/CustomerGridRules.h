#pragma once
// What the main window's customer grid shows and how it filters and orders its rows: the display
// texts of the coded fields, the quick-search filter, the text comparison of the sort and the saved
// form of a sort key. Free functions, so that they are tested without a window.
#include "data/Customercdef.h"

#include <QString>

// Display texts of the coded fields (full-width, as the grid shows them).
QString SexText(int sex);             // 1 "女性"; 0 or unset "男性"; else "不明"
QString BloodTypeText(int bloodType); // 0..3 "Ａ型" "Ｂ型" "Ｏ型" "ＡＢ型"; else "不明"
QString ImportanceText(int importance); // 0 or unset "Ａ", 1..5 "Ｂ".."Ｆ"; else "未定"

// The text the grid shows for the field with this field index (a CustomerColumns position):
// coded fields as their display texts, the birth year in decimal (empty when unset), the address
// followed by " " and the second address line; other fields as stored.
QString GridCellText(const typCustomerData& customer, int fieldIndex);

// The same text without copying where it can: a reference to the record's own field, to a constant
// display text, or to *scratch, which the function fills when the text has to be built (the
// address). The reference is valid while the record and *scratch are.
const QString& GridCellTextRef(const typCustomerData& customer, int fieldIndex, QString* scratch);

// The quick search: number prefix, branch prefix and a part of the name, built from the four fields
// (each already trimmed). An empty sign part means no number filter at all.
struct QuickSearchFilter {
    QString NumberPrefix;
    QString BranchPrefix;
    QString NamePart;

    // Whether the customer is listed: its number begins with NumberPrefix, its branch (the third part
    // of the number) begins with BranchPrefix when that is given, and its name contains NamePart.
    // Code units are compared exactly; no case or width folding.
    bool Matches(const typCustomerData& customer) const;
};
QuickSearchFilter MakeQuickSearchFilter(const QString& signPart, const QString& serial, const QString& branch,
                                        const QString& name);

// Orders two cell texts by their UTF-16 code units as unsigned values, a prefix first: -1, 0 or 1.
int CompareGridTexts(const QString& a, const QString& b);

// The value a numeric column sorts by: commas skipped, digits and a "-" in the first place collected;
// empty text, text longer than 32 characters or any other character gives 0.
long long GridNumberValue(const QString& text);

// The settings key of a grid column's saved width: "SCW_" and the column in two digits ("SCW_05").
QString ColumnWidthKey(int column);

// A saved sort key ("SORT顧客_nn"): the column name, "@" and the name for descending, or empty for no
// key. SortKeyFromSetting sets *key to the signed grid column and returns true; it returns false,
// leaving *key alone, when the text is empty or names no column that the grid shows. SortKeySetting returns the text for a key; *known is false when no grid column has the
// key's number (nothing is then written).
bool SortKeyFromSetting(const QString& value, int* key);
QString SortKeySetting(int key, bool* known);
