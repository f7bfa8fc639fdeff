// The stand-ins of the Windows faces: chosen by their metrics, so that texts measured for the Windows
// faces keep their widths.
#include "platform/Fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QFont PixelFont(const char16_t* face, int pixels)
{
    QFont font(QString::fromUtf16(face));
    font.setPixelSize(pixels);
    return font;
}

TEST(FontsTest, EachWindowsFaceGetsTheFaceDrawnToItsMetrics)
{
    InstallFontSubstitutions();
    InstallFontSubstitutions(); // a second call changes nothing
    const struct
    {
        const char16_t* face;
        const char* standIn;
    } cases[] = {
        {u"ＭＳ Ｐゴシック", "Ume P Gothic"},  {u"MS PGothic", "Ume P Gothic"},  {u"ms pgothic", "Ume P Gothic"},
        {u"MS UI Gothic", "Ume UI Gothic"},    {u"ＭＳ ゴシック", "Ume Gothic"}, {u"MS Gothic", "Ume Gothic"},
        {u"ＭＳ 明朝", "IPAMincho"},           {u"MS Mincho", "IPAMincho"},      {u"ＭＳ Ｐ明朝", "Ume P Mincho"},
        {u"MS PMincho", "Ume P Mincho"},
    };
    for (const auto& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        const QString standIn = QString::fromUtf8(c.standIn);
        EXPECT_EQ(StandInFace(face), standIn) << c.standIn;
        EXPECT_EQ(QFont::substitutes(face), QStringList{standIn.toLower()}) << c.standIn;
        EXPECT_EQ(QFontInfo(PixelFont(c.face, 12)).family(), standIn) << c.standIn;
    }
    EXPECT_EQ(StandInFace(QStringLiteral("Arial")), QString());
    EXPECT_EQ(StandInFace(QString()), QString());
}

// The texts the grid, the status bar and the reports were laid out for, at the widths the Windows
// faces give them (digits 6 pixels at 12, 5.5 at 11); kana stay proportional in the P and UI faces.
TEST(FontsTest, DigitsAreHalfAnEmAndKanaProportional)
{
    InstallFontSubstitutions();
    const struct
    {
        const char16_t* face;
        int pixels;
        const char16_t* text;
        int width;
    } cases[] = {
        {u"ＭＳ Ｐゴシック", 12, u"2010/01/01", 60},  {u"ＭＳ Ｐゴシック", 12, u"03-1234-5678", 72},
        {u"ＭＳ Ｐゴシック", 12, u"100-0001", 48},    {u"ＭＳ Ｐゴシック", 12, u"04/15", 30},
        {u"ＭＳ Ｐゴシック", 12, u"00-0001", 42},     {u"MS UI Gothic", 12, u"2010/01/01", 60},
        {u"MS UI Gothic", 12, u"03-1234-5678", 72},   {u"MS UI Gothic", 11, u"2010/01/01", 55},
        {u"ＭＳ ゴシック", 12, u"03-1234-5678", 72},  {u"ＭＳ ゴシック", 12, u"あいう", 36},
        {u"ＭＳ 明朝", 12, u"100-0001", 48},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(QFontMetrics(PixelFont(c.face, c.pixels)).horizontalAdvance(text), c.width)
            << QString::fromUtf16(c.face).toStdString() << " " << text.toStdString();
    }
    for (const char16_t* face : {u"ＭＳ Ｐゴシック", u"MS UI Gothic"}) {
        const QFontMetrics metrics(PixelFont(face, 12));
        EXPECT_LT(metrics.horizontalAdvance(QStringLiteral(u"ぃっゃ")), 36) << QString::fromUtf16(face).toStdString();
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral(u"顧客")), 24) << QString::fromUtf16(face).toStdString();
    }
}

} // namespace
