// The stand-ins of the Windows faces: chosen by their metrics, so that texts measured for the Windows
// faces keep their widths, and the same under every locale. CTest runs this program twice, under the
// C locale and under a Japanese one, where the font database lists the faces by their Japanese names.
#include "platform/Fonts.h"

#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QFont PixelFont(const char16_t* face, int pixels)
{
    QFont font(QString::fromUtf16(face));
    font.setPixelSize(pixels);
    return font;
}

// Whether this run is under a Japanese locale (the environment fontconfig reads its language from).
bool JapaneseLocale()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value.startsWith("ja");
    }
    return false;
}

// The premise of the second run: under a Japanese locale the installed faces are listed by their
// Japanese names only, under the C locale by their Latin ones.
TEST(FontsTest, TheFontDatabaseListsFacesInTheLocalesLanguage)
{
    const QStringList families = QFontDatabase::families();
    EXPECT_EQ(families.contains(QStringLiteral(u"梅Pゴシック")), JapaneseLocale());
    EXPECT_EQ(families.contains(QStringLiteral("Ume P Gothic")), !JapaneseLocale());
}

TEST(FontsTest, EachWindowsFaceGetsTheFaceDrawnToItsMetrics)
{
    InstallFontSubstitutions();
    InstallFontSubstitutions(); // a second call changes nothing
    const struct
    {
        const char16_t* face;
        const char16_t* standIn;         // its name under the C locale
        const char16_t* japaneseStandIn; // and under a Japanese one
    } cases[] = {
        {u"ＭＳ Ｐゴシック", u"Ume P Gothic", u"梅Pゴシック"},
        {u"MS PGothic", u"Ume P Gothic", u"梅Pゴシック"},
        {u"ms pgothic", u"Ume P Gothic", u"梅Pゴシック"},
        {u"MS UI Gothic", u"Ume UI Gothic", u"梅UIゴシック"},
        {u"ＭＳ ゴシック", u"Ume Gothic", u"梅ゴシック"},
        {u"MS Gothic", u"Ume Gothic", u"梅ゴシック"},
        {u"ＭＳ 明朝", u"IPAMincho", u"IPA明朝"},
        {u"MS Mincho", u"IPAMincho", u"IPA明朝"},
        {u"ＭＳ Ｐ明朝", u"Ume P Mincho", u"梅P明朝"},
        {u"MS PMincho", u"Ume P Mincho", u"梅P明朝"},
        {u"Arial", u"Liberation Sans", u"Liberation Sans"},
        {u"arial", u"Liberation Sans", u"Liberation Sans"},
    };
    for (const auto& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        const QString standIn = QString::fromUtf16(JapaneseLocale() ? c.japaneseStandIn : c.standIn);
        SCOPED_TRACE(standIn.toStdString());
        EXPECT_EQ(StandInFace(face).toStdString(), standIn.toStdString());
        EXPECT_EQ(QFont::substitutes(face).join(u',').toStdString(), standIn.toLower().toStdString());
        EXPECT_EQ(QFontInfo(PixelFont(c.face, 12)).family().toStdString(), standIn.toStdString());
    }
    EXPECT_EQ(StandInFace(QStringLiteral("Helvetica")), QString());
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

// Texts of the main window and the reports in every Windows face, drawn on white.
QImage SampleTexts()
{
    InstallFontSubstitutions();
    QImage image(400, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    int y = 0;
    for (const char16_t* face : {u"ＭＳ Ｐゴシック", u"MS UI Gothic", u"ＭＳ ゴシック", u"ＭＳ 明朝", u"ＭＳ Ｐ明朝"}) {
        for (int pixels : {12, 9}) {
            painter.setFont(PixelFont(face, pixels));
            painter.drawText(2, y + pixels, QStringLiteral(u"メール作成 ソート設定 顧客 2010/01/01 03-1234-5678 Abc"));
            y += pixels + 12;
        }
    }
    // The version dialog's web addresses.
    painter.setFont(PixelFont(u"Arial", 13));
    painter.drawText(2, y + 13, QStringLiteral("https://www.example.jp/ledgora/support"));
    return image;
}

// The windows, the preview and the print draw the same pixels under either locale. This test runs itself
// in a child under the other locale (the font database reads its language once, at start) and compares
// the child's drawing with its own.
TEST(FontsTest, FacesDrawTheSamePixelsUnderEitherLocale)
{
    static const char kOutput[] = "LEDGORA_FONTS_TEST_SAMPLE";
    if (qEnvironmentVariableIsSet(kOutput)) { // the child
        ASSERT_TRUE(SampleTexts().save(qEnvironmentVariable(kOutput), "PNG"));
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sample = dir.filePath(QStringLiteral("sample.png"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString otherLocale = JapaneseLocale() ? QStringLiteral("C.UTF-8") : QStringLiteral("ja_JP.UTF-8");
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        environment.insert(QString::fromLatin1(name), otherLocale);
    environment.insert(QString::fromLatin1(kOutput), sample);
    ChildRun run;
    run.Program = QCoreApplication::applicationFilePath();
    run.Arguments = {QStringLiteral("--gtest_filter=FontsTest.FacesDrawTheSamePixelsUnderEitherLocale")};
    run.Environment = environment.toStringList();
    run.MergeErrors = true;
    const ChildResult result = RunChild(run);
    ASSERT_TRUE(result.Succeeded()) << result.Output;
    const QImage theirs(sample);
    ASSERT_FALSE(theirs.isNull());
    EXPECT_TRUE(theirs.convertToFormat(QImage::Format_RGB32) == SampleTexts()) << otherLocale.toStdString();
}

} // namespace
