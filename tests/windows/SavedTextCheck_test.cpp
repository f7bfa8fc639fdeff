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

} // namespace
