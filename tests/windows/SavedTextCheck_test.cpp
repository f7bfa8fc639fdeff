#include "windows/SavedTextCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(SavedTextCheck, FieldNameIsTheCaptionWithoutItsHintAndColon)
{
    struct Case
    {
        const char16_t* caption;
        const char16_t* name;
    };
    const Case cases[] = {
        {u"自社名(屋号)", u"自社名"},
        {u"住所：", u"住所"},
        {u"E-Mail:", u"E-Mail"},
        {u"電話番号（自宅）：", u"電話番号"},
        {u"備考: (任意)", u"備考"},
        {u"住所２", u"住所２"},
        {u"(注)", u"(注)"}, // nothing but the parenthesised text: that is the name
        {u"ﾌﾘｶﾞﾅ", u"ﾌﾘｶﾞﾅ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldNameOfCaption(c.caption), QString::fromUtf16(c.name))
            << QString::fromUtf16(c.caption).toStdString();
}

// The first field with characters the customer file cannot hold, and the error box that names them,
// each once, so that every one can be found in the field: one the user can see as itself and its code
// point (the box's font may lack it), one that draws nothing by its code point alone. Characters the
// code page maps to its own forms are saved.
TEST(SavedTextCheck, FirstUnsavableTextNamesItsCharactersSoEachCanBeFound)
{
    struct Case
    {
        const char16_t* memo;
        qsizetype index;
        const char16_t* named;
    };
    const Case cases[] = {
        {u"\U00020BB7田", 1, u"\U00020BB7（U+20BB7）"},
        {u"Café café", 1, u"é（U+00E9）"}, // at least four digits
        {u"\U000E0001", 1, u"U+E0001"},
        {u"A\U000E0001\U000E007F東\U000E0001", 1, u"U+E0001、U+E007F"},
        {u"a\u200Bb\u200D\uFEFF\u00AD", 1, u"U+200B、U+200D、U+FEFF、U+00AD"}, // format characters
        {u"a\xD842", 1, u"U+D842"},
        // A lone high and a lone low surrogate stay two, never the pair they would make together.
        {u"\xD842x\xDFB7", 1, u"U+D842、U+DFB7"},
        {u"\xD842\xDFB7\xDFB7", 1, u"\U00020BB7（U+20BB7）、U+DFB7"},
        // Controls, spaces and separators, private use, unassigned, marks drawn on the character before.
        {u"\u0085\u00A0\u2028\uF8FF\u0378\u0301", 1, u"U+0085、U+00A0、U+2028、U+F8FF、U+0378、U+0301"},
        {u"𠮷\U000E0001é\U0001F600\uFE0F", 1, u"𠮷（U+20BB7）、U+E0001、é（U+00E9）、\U0001F600（U+1F600）、U+FE0F"},
        {u"\u301C\u2212\u00A2", -1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.named).toStdString());
        const SavedText texts[] = {
            {QStringLiteral("氏名"), QStringLiteral("山田 太郎")},
            {QStringLiteral("備考"), QString::fromUtf16(c.memo)},
        };
        const UnsavableText found = FirstUnsavableText(texts);
        EXPECT_EQ(found.index, c.index);
        if (c.index == 1) {
            EXPECT_EQ(UnsavableTextMessage(texts[1].label, found.characters),
                      QStringLiteral("備考に保存できない文字が含まれています：") + QString::fromUtf16(c.named) +
                          QStringLiteral("\n別の文字に置き換えてください。"));
        }
    }
}

} // namespace
