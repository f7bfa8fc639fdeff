#pragma once
// The words of the coded fields (sex, blood type, importance) in each place that shows them as text:
// the main window's grid, the printed customer list and the CSV export. The places differ on purpose,
// and a file or a printout that users compare relies on each place keeping its own words:
//  - an unset sex is male in the grid and the export but not stated in the list;
//  - an unset blood type is not stated in the grid and the list but type A in the export;
//  - the list prints the importance grades as half-width letters, the others as full-width ones.
// The tables put the three places side by side, one row per stored code, one for a field that holds
// no value (UnsetInt) and one for any other code.

#include "data/Customercdef.h"

#include <QStringView>

#include <climits>
#include <cstddef>
#include <span>

// The places that show a coded field as a word.
enum class CodeWordPlace { Grid, ListReport, Export };

// The row code that stands for every code without a row of its own.
inline constexpr int AnyOtherCode = INT_MIN;

// One code and its word in each place.
struct CodeWords
{
    int Code;
    QStringView Grid;
    QStringView ListReport;
    QStringView Export;
};

extern const std::span<const CodeWords> SexWords;
extern const std::span<const CodeWords> BloodTypeWords;
extern const std::span<const CodeWords> ImportanceWords;

// The index of the row of `table` that holds `code`: its own row, the UnsetInt row for an unset
// field, the AnyOtherCode row for every other code. The table must hold an AnyOtherCode row.
std::size_t CodeWordsRow(std::span<const CodeWords> table, int code);

// The word `place` shows for `code` (a view of constant text that lives as long as the program).
QStringView CodeWord(std::span<const CodeWords> table, int code, CodeWordPlace place);
