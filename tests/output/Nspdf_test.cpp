// The PDF page writer, checked by reading its files back with poppler-utils.
#include "output/Nspdf.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"
#include "support/NotRegularFile.h"
#include "support/PopplerTools.h"
#include "support/PrivateTempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string Sjis(const char* utf8)
{
    return ToCodePage(QString::fromUtf8(utf8));
}

// Every test writes into its own folder and has a private temporary folder, which must stay empty: the
// writer leaves nothing behind.
class NspdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.IsValid());
        ASSERT_TRUE(out_.isValid());
        ASSERT_EQ(QDir::tempPath(), QDir(tmp_.Path()).canonicalPath());
    }
    void TearDown() override
    {
        EXPECT_TRUE(tmp_.Left().isEmpty())
            << "a temporary file was left behind";
        AtomicFile::SetFailAfterBytesForTests(-1);
    }
    QString Out(const char* name) const { return out_.filePath(QString::fromUtf8(name)); }

    // An A4 landscape page mapped from the customer list's 1123 x 794 report pixels.
    void NewLandscapePage(nsPDFDocument& pdf)
    {
        ASSERT_TRUE(pdf.NewDocument());
        pdf.SetDesignSize(1123, 794);
        ASSERT_TRUE(pdf.AddPage(nsPdfPage::A4, 1, 0, 0));
    }

    QTemporaryDir out_; // made before TMPDIR moves: the written files are not temporary files
    PrivateTempDir tmp_;
};

TEST_F(NspdfTest, EveryPageSizeCode)
{
    struct Case
    {
        std::uint32_t code;
        std::int32_t landscape;
        double widthMm, heightMm;
        double w, h;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 841.89, 1190.55},  {2, 1, 0, 0, 1190.55, 841.89}, // A3, not the library's own
        {3, 0, 0, 0, 595.28, 841.89},   {3, 1, 0, 0, 841.89, 595.28},   // A4
        {4, 0, 0, 0, 419.53, 595.28},   {4, 1, 0, 0, 595.28, 419.53},   // A5
        {5, 0, 0, 0, 728.5, 1031.81},   {5, 1, 0, 0, 1031.81, 728.5},   // JIS B4
        {6, 0, 0, 0, 515.91, 728.5},    {6, 1, 0, 0, 728.5, 515.91},    // JIS B5
        {11, 0, 100, 148, 283.46, 419.53}, {11, 1, 100, 148, 283.46, 419.53}, // custom, never turned
        {99, 0, 0, 0, 595.28, 841.89},  {7, 1, 0, 0, 841.89, 595.28},   // unknown codes give A4
    };
    nsPDFDocument pdf;
    ASSERT_TRUE(pdf.NewDocument());
    pdf.SetDesignSize(100, 100);
    for (const Case& c : cases) {
        ASSERT_TRUE(pdf.AddPage(c.code, c.landscape, c.widthMm, c.heightMm)) << c.code;
        EXPECT_NEAR(pdf.PageWidth(), c.w, 0.01) << c.code << " " << c.landscape;
        EXPECT_NEAR(pdf.PageHeight(), c.h, 0.01) << c.code << " " << c.landscape;
    }
    ASSERT_TRUE(pdf.SaveToFile(Out("sizes.pdf")));
    const std::vector<QSizeF> sizes = PdfPageSizes(Out("sizes.pdf"));
    ASSERT_EQ(sizes.size(), std::size(cases));
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_NEAR(sizes[i].width(), cases[i].w, 0.01) << "page " << i + 1;
        EXPECT_NEAR(sizes[i].height(), cases[i].h, 0.01) << "page " << i + 1;
    }
}

TEST_F(NspdfTest, RefusedPageSizeKeepsThePreviousSizeAndTheDocument)
{
    nsPDFDocument pdf;
    ASSERT_TRUE(pdf.NewDocument());
    pdf.SetDesignSize(100, 100);
    ASSERT_TRUE(pdf.AddPage(nsPdfPage::A4, 0, 0, 0));
    EXPECT_FALSE(pdf.AddPage(nsPdfPage::Custom, 0, 0, 0)); // a page of no size
    EXPECT_NEAR(pdf.PageWidth(), 595.28, 0.01);
    EXPECT_TRUE(pdf.DrawTextBox({10, 10, 90, 20}, "MS-Gothic", 5, 0, 0, "after", 0));
    ASSERT_TRUE(pdf.SaveToFile(Out("refused.pdf")));
    EXPECT_EQ(PdfPageSizes(Out("refused.pdf")).size(), 2u);
    EXPECT_TRUE(PdfText(Out("refused.pdf")).contains(QStringLiteral("after")));
}

TEST_F(NspdfTest, DesignSpaceMapsOntoThePageWithYFlipped)
{
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    // Rectangle from 10 % to 50 % of the design space in both directions.
    ASSERT_TRUE(pdf.DrawRectangle({112, 79, 562, 397}));
    // A line along the bottom-right corner region, and a text box whose left edge is known.
    ASSERT_TRUE(pdf.DrawLine({700, 600, 1000, 600}));
    ASSERT_TRUE(pdf.DrawTextBox({600, 100, 1100, 160}, "MS-Gothic", -24, 0, 0, "MAPPED", 0));
    ASSERT_TRUE(pdf.SaveToFile(Out("map.pdf")));

    const QImage page = PdfRenderPage(Out("map.pdf"), 1);
    ASSERT_GE(page.width(), 842);
    ASSERT_GE(page.height(), 595);
    const double sx = 841.89 / 1123, sy = 595.28 / 794;
    // A 0.5-point line is drawn anti-aliased: look for ink within a pixel of the mapped point.
    auto dark = [&](double dx, double dy) {
        int darkest = 255;
        for (int ox = -1; ox <= 1; ++ox)
            for (int oy = -1; oy <= 1; ++oy)
                darkest = std::min(darkest, qGray(page.pixel(int(dx * sx) + ox, int(dy * sy) + oy)));
        return darkest < 200;
    };
    EXPECT_TRUE(dark(112, 238));  // left edge
    EXPECT_TRUE(dark(562, 238));  // right edge
    EXPECT_TRUE(dark(337, 79));   // top edge
    EXPECT_TRUE(dark(337, 397));  // bottom edge
    EXPECT_FALSE(dark(337, 238)); // an outline, not filled
    EXPECT_TRUE(dark(850, 600));
    EXPECT_FALSE(dark(850, 610));
    EXPECT_FALSE(dark(650, 600)); // the line starts at 700

    const std::vector<PdfWord> words = PdfWords(Out("map.pdf"));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, QStringLiteral("MAPPED"));
    EXPECT_NEAR(words[0].XMin, 600 * sx, 1.0);
    EXPECT_NEAR(words[0].YMin, 100 * sy, 1.5); // the first line starts at the top of the box
    EXPECT_NEAR(words[0].YMax - words[0].YMin, 24 * sy, 1.5);
}

TEST_F(NspdfTest, TextBoxAlignmentCentringAndMargin)
{
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    const double sx = 841.89 / 1123, sy = 595.28 / 794;
    pdf.DrawTextBox({100, 100, 500, 160}, "MS-Gothic", -20, 0, 1, "LEFT", 0);
    pdf.DrawTextBox({100, 200, 500, 260}, "MS-Gothic", -20, 1, 0, "RIGHT", 0);
    pdf.DrawTextBox({100, 300, 500, 360}, "MS-Gothic", -20, 2, 0, "MID", 0);
    pdf.DrawTextBox({100, 400, 500, 410}, "MS-Gothic", -20, 0, 1, "LOW", 0);   // not taller than the font
    pdf.DrawTextBox({100, 450, 500, 510}, "MS-Gothic", -20, 0, 0, "EDGE", 10); // margin in points
    ASSERT_TRUE(pdf.SaveToFile(Out("align.pdf")));
    std::map<QString, PdfWord> w;
    for (const PdfWord& word : PdfWords(Out("align.pdf")))
        w[word.Text] = word;
    ASSERT_EQ(w.size(), 5u);
    EXPECT_NEAR(w[QStringLiteral("LEFT")].XMin, 100 * sx, 1.0);
    EXPECT_NEAR(w[QStringLiteral("LEFT")].YMin, 120 * sy, 1.5); // 60-pixel box shrunk to 20, centred
    EXPECT_NEAR(w[QStringLiteral("RIGHT")].XMax, 500 * sx, 1.0);
    const PdfWord& mid = w[QStringLiteral("MID")];
    EXPECT_NEAR((mid.XMin + mid.XMax) / 2, 300 * sx, 1.0);
    EXPECT_NEAR(w[QStringLiteral("LOW")].YMin, 400 * sy, 1.5);
    EXPECT_NEAR(w[QStringLiteral("EDGE")].XMin, 100 * sx + 10, 1.0);
}

TEST_F(NspdfTest, JapaneseTextWiderThanItsBoxBreaksAtCharacters)
{
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    // A 30-pixel wide memo of the customer list with a 12-pixel font: 血液型 is 36 pixels wide.
    ASSERT_TRUE(pdf.DrawTextBox({300, 100, 330, 157}, Sjis("MS-Gothic"), -12, 0, 0, Sjis("血液型"), 0));
    ASSERT_TRUE(pdf.SaveToFile(Out("narrow.pdf")));
    QString text = PdfText(Out("narrow.pdf"));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(text, QStringLiteral("血液型"));
    const std::vector<PdfWord> words = PdfWords(Out("narrow.pdf"));
    ASSERT_EQ(words.size(), 2u); // two lines, both inside the box
    for (const PdfWord& word : words) {
        EXPECT_GE(word.XMin, 300 * 841.89 / 1123 - 0.5);
        EXPECT_LE(word.XMax, 330 * 841.89 / 1123 + 0.5);
    }
    EXPECT_LT(words[0].YMin, words[1].YMin);
}

// A label's box holds one line (it is centred down to the font size): a caption wider than the box is
// not broken into lines that would fall below it, it is kept whole and clipped at the box's sides, as
// the label prints on paper. The customer list's 30-pixel column heading 血液型 is the case.
TEST_F(NspdfTest, OneLineLabelWiderThanItsBoxKeepsEveryCharacter)
{
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    ASSERT_TRUE(pdf.DrawTextBox({300, 82, 330, 95}, Sjis("MS-Gothic"), -12, 2, 1, Sjis("血液型"), 0));
    ASSERT_TRUE(pdf.DrawTextBox({400, 82, 430, 95}, Sjis("MS-Gothic"), -12, 0, 1, Sjis("重要度"), 0));
    ASSERT_TRUE(pdf.SaveToFile(Out("label.pdf")));
    const std::vector<PdfWord> words = PdfWords(Out("label.pdf"));
    ASSERT_EQ(words.size(), 2u);
    const double s = 841.89 / 1123;
    EXPECT_EQ(words[0].Text, QStringLiteral(u"血液型"));
    EXPECT_NEAR((words[0].XMin + words[0].XMax) / 2, 315 * s, 0.5); // centred, overflowing both sides
    EXPECT_EQ(words[1].Text, QStringLiteral(u"重要度"));
    EXPECT_NEAR(words[1].XMin, 400 * s, 0.5);
    // Nothing is painted outside the box.
    const QImage page = PdfRenderPage(Out("label.pdf"), 1);
    for (int y = int(80 * s); y < int(97 * s); ++y) {
        for (int x : {int(300 * s) - 3, int(300 * s) - 1, int(330 * s) + 2, int(430 * s) + 2, int(430 * s) + 4})
            EXPECT_GT(qGray(page.pixel(x, y)), 200) << x << "," << y;
    }
}

// Blanks advance the text without a glyph: a viewer that substitutes a font for the library's
// Japanese fonts draws the half-width blank as a missing-glyph box (poppler maps it to U+00A0, which
// the IPA fonts lack). At a break, the blank is swallowed: the next line does not start with it and
// the line before it is aligned without it.
TEST_F(NspdfTest, BlanksLeaveNoInkAndDisappearAtBreaks)
{
    nsPDFDocument pdf;
    ASSERT_TRUE(pdf.NewDocument());
    pdf.SetDesignSize(595.28, 841.89); // one design unit per point
    ASSERT_TRUE(pdf.AddPage(nsPdfPage::A4, 0, 0, 0));
    // MS-Gothic half-width characters are half the font size wide: 20 points at size 40.
    ASSERT_TRUE(pdf.DrawTextBox({100, 100, 500, 160}, "MS-Gothic", -40, 0, 0, "I I  I", 0));
    // Four 10-point characters fill the 41-point box; the blank after them ends the line.
    ASSERT_TRUE(pdf.DrawTextBox({100, 200, 141, 260}, "MS-Gothic", -20, 0, 0, "AAAA BBBB", 0));
    ASSERT_TRUE(pdf.DrawTextBox({300, 200, 341, 260}, "MS-Gothic", -20, 1, 0, "CCC DDDD", 0));
    ASSERT_TRUE(pdf.SaveToFile(Out("blanks.pdf")));

    const QImage page = PdfRenderPage(Out("blanks.pdf"), 1);
    auto inkIn = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(page.pixel(x, y)) < 160)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(102, 118, 100, 140));  // I
    EXPECT_FALSE(inkIn(122, 138, 100, 140)); // blank
    EXPECT_TRUE(inkIn(142, 158, 100, 140));  // I
    EXPECT_FALSE(inkIn(162, 198, 100, 140)); // two blanks
    EXPECT_TRUE(inkIn(202, 218, 100, 140));  // I

    std::map<QString, PdfWord> w;
    for (const PdfWord& word : PdfWords(Out("blanks.pdf")))
        w[word.Text] = word;
    EXPECT_EQ(w.count(QStringLiteral("I")), 1u);
    EXPECT_NEAR(w[QStringLiteral("AAAA")].XMin, 100, 0.5);
    EXPECT_NEAR(w[QStringLiteral("BBBB")].XMin, 100, 0.5); // not one blank in
    EXPECT_NEAR(w[QStringLiteral("CCC")].XMax, 341, 0.5);  // right edge without the blank
    EXPECT_NEAR(w[QStringLiteral("DDDD")].XMax, 341, 0.5);
    EXPECT_NEAR(w[QStringLiteral("BBBB")].YMin - w[QStringLiteral("AAAA")].YMin, 20, 0.5); // the next line
    EXPECT_NEAR(w[QStringLiteral("DDDD")].YMin - w[QStringLiteral("CCC")].YMin, 20, 0.5);
}

TEST_F(NspdfTest, FourMemoLinesAllPresentAfterALargeTitle)
{
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    ASSERT_TRUE(pdf.DrawTextBox({48, 52, 1075, 74}, Sjis("MS-Gothic"), -40, 2, 1, Sjis("顧客一覧表"), 0));
    const std::string memo = Sjis("〒1000001\r\n東京都千代田区\r\n千代田一丁目\r\n一番地");
    ASSERT_TRUE(pdf.DrawTextBox({400, 100, 578, 157}, Sjis("MS-PGothic"), -12, 0, 0, memo, 0));
    ASSERT_TRUE(pdf.SaveToFile(Out("memo.pdf")));
    const QString text = PdfText(Out("memo.pdf"));
    for (const char* line : {"顧客一覧表", "〒1000001", "東京都千代田区", "千代田一丁目", "一番地"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    // The lines stack one font size apart inside the 57-pixel box.
    std::vector<double> tops;
    for (const PdfWord& word : PdfWords(Out("memo.pdf"))) {
        if (word.YMin > 70) // below the title
            tops.push_back(word.YMin);
    }
    ASSERT_EQ(tops.size(), 4u);
    for (size_t i = 1; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i] - tops[i - 1], 12 * 595.28 / 794, 0.5);
    EXPECT_LE(tops.back() + 12 * 595.28 / 794, 157 * 595.28 / 794 + 0.5);
}

// Lines are one font size apart, and a text too long for its box is cut after its last whole line: the
// line that the box's bottom would cut is left out, so no strip of glyph tops shows just above the
// border under the box. A box lower than the font still shows its first line, clipped.
TEST_F(NspdfTest, TextCutByItsBoxEndsOnItsLastWholeLine)
{
    nsPDFDocument pdf;
    ASSERT_TRUE(pdf.NewDocument());
    pdf.SetDesignSize(595.28, 841.89); // one design unit per point, and per pixel of the rendered page
    ASSERT_TRUE(pdf.AddPage(nsPdfPage::A4, 0, 0, 0));
    const struct
    {
        const char* what;
        nsPdfRect box;
        std::string text;
        int drawn;
    } cases[] = {
        {"a third line cut", {50, 100, 250, 150}, "A1\r\nA2\r\nA3\r\nA4", 2},
        {"three lines exactly", {300, 100, 500, 160}, "B1\r\nB2\r\nB3\r\nB4", 3},
        {"lower than the font", {50, 300, 250, 310}, "C1\r\nC2", 1},
        // A line broken at characters is cut the same way: ４５ would be the third line.
        {"a broken line cut", {300, 300, 341, 345}, Sjis("０１２３４５"), 2},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(pdf.DrawTextBox(c.box, "MS-Gothic", -20, 0, 0, c.text, 0)) << c.what;
    ASSERT_TRUE(pdf.SaveToFile(Out("cut.pdf")));

    const std::vector<PdfWord> words = PdfWords(Out("cut.pdf"));
    const QImage page = PdfRenderPage(Out("cut.pdf"), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect box(c.box.Left, c.box.Top, c.box.Right - c.box.Left, c.box.Bottom - c.box.Top);
        std::vector<double> tops;
        for (const PdfWord& w : words)
            if (box.contains(QPointF(w.XMin + 1, w.YMin + 1).toPoint()))
                tops.push_back(w.YMin);
        EXPECT_EQ(tops.size(), static_cast<size_t>(c.drawn));
        ASSERT_GE(tops.size(), static_cast<size_t>(c.drawn));
        EXPECT_NEAR(tops[static_cast<size_t>(c.drawn) - 1], box.top() + 20.0 * (c.drawn - 1), 1.5);
        // From the last line's bottom to the box's bottom: background.
        bool blank = true;
        for (int y = box.top() + 20 * c.drawn + 1; y < box.bottom(); ++y)
            for (int x = box.left(); x < box.right(); ++x)
                blank = blank && qGray(page.pixel(x, y)) > 200;
        EXPECT_TRUE(blank);
    }
}

TEST_F(NspdfTest, FailedItemsAreSkippedAndTheRestIsWritten)
{
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    EXPECT_FALSE(pdf.DrawPicture({10, 10, 60, 60}, Out("no-such-picture.bmp"), 100));
    EXPECT_FALSE(pdf.DrawTextBox({10, 100, 200, 130}, "No-Such-Font", -12, 0, 0, "LOST", 0));
    EXPECT_FALSE(pdf.DrawTextBox({10, 100, 200, 130}, "MS-Gothic", 0, 0, 0, "ZERO", 0));
    QFile notAPicture(Out("broken.jpg"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    EXPECT_FALSE(pdf.DrawPicture({10, 10, 60, 60}, Out("broken.jpg"), 100));
    EXPECT_EQ(pdf.LoadImageAsJpeg(Out("broken.jpg")), nullptr);
    // A pipe or a device under a picture's name is refused before any of it is read.
    const HangGuard guard;
    for (const NotRegularKind kind : kNotRegularKinds) {
        SCOPED_TRACE(NotRegularKindName(kind));
        const QString path = Out("thing.jpg");
        ASSERT_TRUE(PlaceNotRegularFile(kind, path));
        EXPECT_FALSE(pdf.DrawPicture({10, 10, 60, 60}, path, 100));
        EXPECT_EQ(pdf.LoadImageAsJpeg(path), nullptr);
        ASSERT_TRUE(QFile::remove(path) || QDir().rmdir(path));
    }
    EXPECT_TRUE(pdf.DrawTextBox({10, 200, 200, 230}, "MS-Gothic", -12, 0, 0, "KEPT", 0));
    ASSERT_TRUE(pdf.SaveToFile(Out("skip.pdf")));
    const QString text = PdfText(Out("skip.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("KEPT")));
    EXPECT_FALSE(text.contains(QStringLiteral("LOST")));
}

TEST_F(NspdfTest, PictureIsCentredAtItsScaledSize)
{
    QImage red(100, 60, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = Out("red.png");
    ASSERT_TRUE(red.save(file));
    nsPDFDocument pdf;
    ASSERT_TRUE(pdf.NewDocument());
    pdf.SetDesignSize(595.28f, 841.89f); // one design unit per point on A4 portrait
    ASSERT_TRUE(pdf.AddPage(nsPdfPage::A4, 0, 0, 0));
    // 50 %: a 50 x 30 picture in a 20 x 20 box overflows it on both sides by the same amount.
    ASSERT_TRUE(pdf.DrawPicture({200, 200, 220, 220}, file, 50));
    ASSERT_TRUE(pdf.DrawPicture({300, 400, 400, 500}, red, 100));
    // A transparent picture prints white where it is transparent (the page under a JPEG is covered).
    QImage half(20, 20, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            half.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(pdf.DrawPicture({100, 600, 120, 620}, half, 100));
    ASSERT_TRUE(pdf.SaveToFile(Out("picture.pdf")));
    EXPECT_EQ(PdfImages(Out("picture.pdf")),
              (QStringList{QStringLiteral("1 100 60"), QStringLiteral("1 100 60"), QStringLiteral("1 20 20")}));
    const QImage page = PdfRenderPage(Out("picture.pdf"), 1);
    auto isRed = [&](int x, int y) {
        const QRgb p = page.pixel(x, y);
        return qRed(p) > 200 && qGreen(p) < 80;
    };
    EXPECT_TRUE(isRed(210, 210));
    EXPECT_TRUE(isRed(187, 197));
    EXPECT_TRUE(isRed(233, 223));
    EXPECT_FALSE(isRed(183, 210));
    EXPECT_FALSE(isRed(237, 210));
    EXPECT_FALSE(isRed(210, 192));
    EXPECT_TRUE(isRed(302, 422));
    EXPECT_TRUE(isRed(398, 478));
    EXPECT_FALSE(isRed(350, 415));
    EXPECT_TRUE(isRed(104, 610));
    const QRgb white = page.pixel(116, 610);
    EXPECT_GT(qGreen(white), 230);
    EXPECT_GT(qRed(white), 230);
}

TEST_F(NspdfTest, CopiesOfOnePictureAreOneImageOfTheDocument)
{
    QImage white(53, 56, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage copy = white; // shares the picture, as a report's empty photograph cells do
    QImage changed = white;
    changed.setPixelColor(0, 0, Qt::red); // a copy that was changed is a picture of its own
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    ASSERT_TRUE(pdf.DrawPicture({10, 10, 63, 66}, white, 100));
    ASSERT_TRUE(pdf.DrawPicture({10, 70, 63, 126}, copy, 100));
    ASSERT_TRUE(pdf.AddPage(nsPdfPage::A4, 1, 0, 0));
    ASSERT_TRUE(pdf.DrawPicture({10, 10, 63, 66}, copy, 100));
    ASSERT_TRUE(pdf.DrawPicture({10, 70, 63, 126}, changed, 100));
    ASSERT_TRUE(pdf.SaveToFile(Out("shared.pdf")));
    // pdfimages -list: one row per placement; column 11 is the image's object number.
    QStringList placements;
    const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), Out("shared.pdf")})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(f.size(), 11);
        placements << f[0] + QLatin1Char(':') + f[10];
    }
    ASSERT_EQ(placements.size(), 4);
    const QString shared = placements[0].section(u':', 1);
    EXPECT_EQ(placements[1], QStringLiteral("1:") + shared);
    EXPECT_EQ(placements[2], QStringLiteral("2:") + shared);
    EXPECT_NE(placements[3].section(u':', 1), shared);
}

TEST_F(NspdfTest, FontsAreTheLibrarysJapaneseFonts)
{
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    pdf.DrawTextBox({10, 10, 500, 40}, "MS-Mincho", -12, 0, 0, Sjis("明朝"), 0);
    pdf.DrawTextBox({10, 50, 500, 80}, "MS-Gothic,BoldItalic", -12, 0, 0, Sjis("太字"), 0);
    pdf.DrawTextBox({10, 90, 500, 120}, "MS-PGothic", -12, 0, 0, "", 0); // sets the font, shows nothing
    ASSERT_TRUE(pdf.SaveToFile(Out("fonts.pdf")));
    const QStringList fonts = PdfFonts(Out("fonts.pdf"));
    EXPECT_TRUE(fonts.contains(QStringLiteral("MS-Mincho"))) << fonts.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("MS-Gothic,BoldItalic"))) << fonts.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("MS-PGothic"))) << fonts.join(QLatin1Char(',')).toStdString();
}

TEST_F(NspdfTest, FailedSaveReportsFailureAndKeepsTheOldFile)
{
    const QString file = Out("keep.pdf");
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    nsPDFDocument pdf;
    NewLandscapePage(pdf);
    pdf.DrawTextBox({10, 10, 500, 40}, "MS-Gothic", -12, 0, 0, "NEW", 0);
    AtomicFile::SetFailAfterBytesForTests(100);
    QString error;
    EXPECT_FALSE(pdf.SaveToFile(file, &error));
    EXPECT_FALSE(error.isEmpty());
    AtomicFile::SetFailAfterBytesForTests(-1);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_FALSE(pdf.SaveToFile(Out("no-such-folder/x.pdf")));
    // A name with Japanese characters is used as it is.
    const QString japanese = Out("顧客一覧.pdf");
    ASSERT_TRUE(pdf.SaveToFile(japanese));
    EXPECT_TRUE(PdfText(japanese).contains(QStringLiteral("NEW")));
}

} // namespace
