/*
 * Keeps the words for each sex, blood type and importance code as one constant table per field,
 * with a column for each place. CodeWordsRow finds a code's row by a linear scan, and CodeWord
 * picks the column for the place asked for.
 */
#include "data/CustomerCodes.h"

namespace {

// clang-format off
constexpr CodeWords kSex[] = {
    // code           grid      list      export
    {SexMale,         u"男性",  u"男性",  u"男性"},
    {SexFemale,       u"女性",  u"女性",  u"女性"},
    {SexNotStated,    u"不明",  u"不明",  u"不明"},
    {UnsetInt,        u"男性",  u"不明",  u"男性"},
    {AnyOtherCode,    u"不明",  u"不明",  u"不明"},
};

constexpr CodeWords kBloodType[] = {
    // code                grid        list        export
    {BloodTypeA,           u"Ａ型",    u"Ａ型",    u"Ａ型"},
    {BloodTypeB,           u"Ｂ型",    u"Ｂ型",    u"Ｂ型"},
    {BloodTypeO,           u"Ｏ型",    u"Ｏ型",    u"Ｏ型"},
    {BloodTypeAB,          u"ＡＢ型",  u"ＡＢ型",  u"ＡＢ型"},
    {BloodTypeNotStated,   u"不明",    u"不明",    u"不明"},
    {UnsetInt,             u"不明",    u"不明",    u"Ａ型"},
    {AnyOtherCode,         u"不明",    u"不明",    u"不明"},
};

constexpr CodeWords kImportance[] = {
    // code                  grid      list      export
    {ImportanceA,            u"Ａ",    u"A",     u"Ａ"},
    {ImportanceB,            u"Ｂ",    u"B",     u"Ｂ"},
    {ImportanceC,            u"Ｃ",    u"C",     u"Ｃ"},
    {ImportanceD,            u"Ｄ",    u"D",     u"Ｄ"},
    {ImportanceE,            u"Ｅ",    u"E",     u"Ｅ"},
    {ImportanceF,            u"Ｆ",    u"F",     u"Ｆ"},
    {ImportanceUndecided,    u"未定",  u"未定",  u"未定"},
    {UnsetInt,               u"Ａ",    u"A",     u"Ａ"},
    {AnyOtherCode,           u"未定",  u"未定",  u"未定"},
};
// clang-format on

} // namespace

// The spans are constant-initialised over the static arrays, so they are usable before any dynamic
// initialiser runs.
constinit const std::span<const CodeWords> SexWords(kSex);
constinit const std::span<const CodeWords> BloodTypeWords(kBloodType);
constinit const std::span<const CodeWords> ImportanceWords(kImportance);

std::size_t CodeWordsRow(std::span<const CodeWords> table, int code)
{
    // The AnyOtherCode row is remembered during the scan. If a table had no such row, an unmatched
    // code would fall to row 0.
    std::size_t other = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The first exact match wins, and UnsetInt matches its own row like any other code. In
        // kSex, an unset sex gives row 3: "男性" in the export but "不明" in the list.
        if (table[i].Code == code)
            return i;
        if (table[i].Code == AnyOtherCode)
            other = i;
    }
    return other;
}

QStringView CodeWord(std::span<const CodeWords> table, int code, CodeWordPlace place)
{
    const CodeWords& row = table[CodeWordsRow(table, code)];
    switch (place) {
    case CodeWordPlace::Grid:
        return row.Grid;
    case CodeWordPlace::ListReport:
        return row.ListReport;
    case CodeWordPlace::Export:
        // Export leaves the switch, so every path ends with a return.
        break;
    }
    return row.Export;
}
