/*
 * Checks CodeWord, which looks a code up in a word table and gives the word for one of three
 * places: the grid, the list report or the export. Each case fixes all three words for a listed
 * code, for UnsetInt and for codes outside the table, down to INT_MIN and INT_MAX.
 */
#include "data/CustomerCodes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Each place's word for a code, unset and unknown codes included; the places differ on purpose.
TEST(CustomerCodes, EachPlaceKeepsItsOwnWords)
{
    struct Case
    {
        const char* field;
        std::span<const CodeWords> table;
        int code;
        const char16_t *grid, *listReport, *exported;
    };
    // UnsetInt is where the places part: for sex the grid and the export give 男性 but the list
    // report gives 不明, and for blood type only the export gives Ａ型; the list report also writes
    // importance letters in narrow form.
    const Case cases[] = {
        {"sex", SexWords, SexMale, u"男性", u"男性", u"男性"},
        {"sex", SexWords, SexFemale, u"女性", u"女性", u"女性"},
        {"sex", SexWords, SexNotStated, u"不明", u"不明", u"不明"},
        {"sex", SexWords, UnsetInt, u"男性", u"不明", u"男性"},
        {"sex", SexWords, 3, u"不明", u"不明", u"不明"},
        {"sex", SexWords, -1, u"不明", u"不明", u"不明"},
        {"blood", BloodTypeWords, BloodTypeA, u"Ａ型", u"Ａ型", u"Ａ型"},
        {"blood", BloodTypeWords, BloodTypeAB, u"ＡＢ型", u"ＡＢ型", u"ＡＢ型"},
        {"blood", BloodTypeWords, BloodTypeNotStated, u"不明", u"不明", u"不明"},
        {"blood", BloodTypeWords, UnsetInt, u"不明", u"不明", u"Ａ型"},
        {"blood", BloodTypeWords, 5, u"不明", u"不明", u"不明"},
        {"importance", ImportanceWords, ImportanceA, u"Ａ", u"A", u"Ａ"},
        {"importance", ImportanceWords, ImportanceD, u"Ｄ", u"D", u"Ｄ"},
        {"importance", ImportanceWords, ImportanceF, u"Ｆ", u"F", u"Ｆ"},
        {"importance", ImportanceWords, ImportanceUndecided, u"未定", u"未定", u"未定"},
        {"importance", ImportanceWords, UnsetInt, u"Ａ", u"A", u"Ａ"},
        {"importance", ImportanceWords, 6, u"未定", u"未定", u"未定"},
        {"importance", ImportanceWords, INT_MIN, u"未定", u"未定", u"未定"},
        {"importance", ImportanceWords, INT_MAX, u"未定", u"未定", u"未定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.code));
        EXPECT_EQ(CodeWord(c.table, c.code, CodeWordPlace::Grid), QStringView(c.grid));
        EXPECT_EQ(CodeWord(c.table, c.code, CodeWordPlace::ListReport), QStringView(c.listReport));
        EXPECT_EQ(CodeWord(c.table, c.code, CodeWordPlace::Export), QStringView(c.exported));
    }
}

} // namespace
