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

// The first field with characters the customer file cannot hold, and those characters as the error box
// names them: invisible tag characters and lone surrogates too, each once; characters the code page
// maps to its own forms are saved.
TEST(SavedTextCheck, FirstUnsavableTextNamesItsCharacters)
{
    struct Case
    {
        const char16_t* memo;
        qsizetype index;
        const char16_t* characters;
    };
    const Case cases[] = {
        {u"A\U000E0001\U000E007F東", 1, u"\U000E0001\U000E007F"},
        {u"\xD842\xDFB7\xDFB7", 1, u"\xD842\xDFB7\xDFB7"},
        {u"Café café", 1, u"é"},
        {u"\u301C\u2212\u00A2", -1, u""},
    };
    for (const Case& c : cases) {
        const SavedText texts[] = {
            {QStringLiteral("氏名"), QStringLiteral("山田 太郎")},
            {QStringLiteral("備考"), QString::fromUtf16(c.memo)},
        };
        const UnsavableText found = FirstUnsavableText(texts);
        const QString characters = QString::fromUtf16(c.characters);
        EXPECT_EQ(found.index, c.index) << QString::fromUtf16(c.memo).toStdString();
        EXPECT_EQ(found.characters, characters) << QString::fromUtf16(c.memo).toStdString();
        if (c.index == 1) {
            EXPECT_EQ(UnsavableTextMessage(texts[1].label, found.characters),
                      QStringLiteral("備考に保存できない文字が含まれています：") + characters +
                          QStringLiteral("\n別の文字に置き換えてください。"));
        }
    }
}

} // namespace
