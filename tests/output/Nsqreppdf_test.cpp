// The report-to-PDF converter: what it records from report controls, and the PDF it writes from them.
#include "output/Nsqreppdf.h"
#include "platform/Fonts.h"
#include "platform/TextFile.h"
#include "platform/report/QuickRep.h"
#include "support/PopplerTools.h"
#include "support/PrivateTempDir.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A customer-list-shaped report (A4 landscape, 12.7 mm margins, 1123 x 794 pixels) whose bands sit
// where the customer list's do; TMPDIR points at a private folder that must stay empty.
class NsqreppdfTest : public ::testing::Test
{
protected:
    // Builds the bands top-down from the 48-pixel margin, so the page header starts at 48, the
    // column header at 78 and the detail at 98, with 60-pixel rows; the tests' expected
    // coordinates all rest on these offsets.
    void SetUp() override
    {
        InstallFontSubstitutions();
        report_.Orientation = poLandscape;
        // 12.7 mm is 127 tenth-millimetres, which is 127 * 794 / 2100 ≈ 48.02 pixels on the
        // 794-pixel page height.
        report_.TopMargin = report_.BottomMargin = report_.LeftMargin = report_.RightMargin = 12.7;
        header_ = report_.AddBand(rbPageHeader);
        header_->Height = 30;
        columns_ = report_.AddBand(rbColumnHeader);
        columns_->Height = 20;
        detail_ = report_.AddBand(rbDetail);
        detail_->Height = 60;
        footer_ = report_.AddBand(rbPageFooter);
        footer_->Height = 40;
        footer_->Top = 300; // a design position the footer does not print at
        report_.ArrangeBands();
        // The two zeros leave the custom paper width and height unset; only the paper code and
        // orientation choose the page size here.
        pdf_.SetPaper(report_.PaperSize, report_.Orientation, 0, 0);
        // Gives the converter the 1123 x 794 pixel space that the recorded rectangles are measured
        // in, so it can scale them to PDF points.
        pdf_.SetReportSize(report_.Width(), report_.Height());
        pdf_.SetZoom(report_.Zoom);
    }
    void TearDown() override
    {
        // Any file left in the private temporary folder means a write did not clean up after
        // itself.
        EXPECT_TRUE(tmp_.Left().isEmpty());
        // Restores normal writing even when a failing-write test stopped early, so the injected
        // failure cannot reach later tests.
        AtomicFile::SetFailAfterBytesForTests(-1);
    }
    QString Out(const char* name) const { return out_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir out_; // made before TMPDIR moves: the written files are not temporary files
    PrivateTempDir tmp_;
    TQuickRep report_;
    // Pointers returned by AddBand; each band's position is fixed by ArrangeBands in SetUp.
    TQRBand *header_, *columns_, *detail_, *footer_;
    nsQRepPDF pdf_;
};

TEST_F(NsqreppdfTest, FontNamesStylesAndSizes)
{
    struct Case
    {
        const char16_t* face;
        bool bold, italic;
        const char* recorded;
    };
    // Full-width names map to ASCII names with a comma-joined style suffix; unknown faces such as
    // Arial, and the lower-case "ms-gothic", fall back to MS-PGothic, and "MS-Mincho" passes
    // unchanged.
    const Case cases[] = {
        {u"ＭＳ ゴシック", true, true, "MS-Gothic,BoldItalic"}, {u"ＭＳ ゴシック", true, false, "MS-Gothic,Bold"},
        {u"ＭＳ 明朝", false, true, "MS-Mincho,Italic"},         {u"ＭＳ Ｐ明朝", false, false, "MS-PMincho"},
        {u"ＭＳ Ｐゴシック", false, false, "MS-PGothic"},         {u"MS-Mincho", false, false, "MS-Mincho"},
        {u"Arial", false, false, "MS-PGothic"},                  {u"ms-gothic", false, false, "MS-PGothic"},
    };
    for (const Case& c : cases) {
        TQRMemo memo(detail_);
        memo.Font = TQRFont{QString::fromUtf16(c.face), -12, c.bold, c.italic, true, true};
        // Each call adds its item to the end of page 0, so back() is the item just recorded.
        ASSERT_TRUE(pdf_.AddPrintable(0, &memo, detail_, 0, 0, 0));
        EXPECT_EQ(pdf_.GetPages()[0].back().FontName, QString::fromUtf8(c.recorded));
    }
    TQRLabel label(header_);
    label.Font.Height = -12;
    ASSERT_TRUE(pdf_.AddPrintable(0, &label, header_, 0, 0, 0));
    // At zoom 100 the recorded size is the control's font height unchanged, negative sign
    // included.
    EXPECT_DOUBLE_EQ(pdf_.GetPages()[0].back().FontSize, -12.0);
    pdf_.SetZoom(94);
    ASSERT_TRUE(pdf_.AddPrintable(0, &label, header_, 0, 0, 0));
    // The size is scaled by zoom / 100: -12 * 94 / 100 = -11.28.
    EXPECT_DOUBLE_EQ(pdf_.GetPages()[0].back().FontSize, -11.28);
}

// Every name the font map and the style suffixes can give is a font the PDF library has: no text is
// lost to an unknown font.
TEST_F(NsqreppdfTest, EveryMappedFontAndStyleReachesThePdf)
{
    const char16_t* faces[] = {u"ＭＳ 明朝", u"ＭＳ ゴシック", u"ＭＳ Ｐ明朝", u"ＭＳ Ｐゴシック"};
    std::vector<std::unique_ptr<TQRLabel>> labels;
    int n = 0;
    for (const char16_t* face : faces) {
        // Bit 0 of style sets bold and bit 1 italic, so the four values give plain, bold, italic
        // and bold-italic.
        for (int style = 0; style < 4; ++style) {
            auto label = std::make_unique<TQRLabel>(detail_);
            label->Font = TQRFont{QString::fromUtf16(face), -12, (style & 1) != 0, (style & 2) != 0};
            label->Caption = QStringLiteral("F%1").arg(n);
            // Sixty pixels apart keeps all 16 captions on the page: the last one ends at 15 * 60 +
            // 50 = 950, inside the 1123-pixel width.
            label->Left = 60 * n;
            label->Width = 50;
            label->Height = 14;
            ASSERT_TRUE(pdf_.AddPrintable(0, label.get(), detail_, 0, 0, 0));
            // The vector keeps every label alive until the end of the test.
            labels.push_back(std::move(label));
            ++n;
        }
    }
    ASSERT_TRUE(pdf_.WritePdf(Out("fonts.pdf")));
    const QStringList fonts = PdfFonts(Out("fonts.pdf"));
    for (const char* family : {"MS-Mincho", "MS-Gothic", "MS-PMincho", "MS-PGothic"}) {
        for (const char* suffix : {"", ",Bold", ",Italic", ",BoldItalic"}) {
            const QString name = QString::fromUtf8(family) + QString::fromUtf8(suffix);
            EXPECT_TRUE(fonts.contains(name)) << name.toStdString();
        }
    }
    const QString text = PdfText(Out("fonts.pdf"));
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("F%1").arg(i))) << i;
}

TEST_F(NsqreppdfTest, ItemsArePlacedFromTheirBands)
{
    TQRMemo memo(detail_);
    memo.Left = 10;
    memo.Top = 2;
    memo.Width = 100;
    memo.Height = 57;
    memo.Lines = QStringList{QStringLiteral("one  "), QStringLiteral("two \t "), QStringLiteral("")};
    memo.Alignment = taCenter;
    TQRLabel label(footer_);
    label.Top = 20;
    label.Width = 1027;
    label.Height = 13;
    label.Caption = QStringLiteral("(2/5) \r\n");
    TQRShape circle(columns_), hor(columns_), vert(columns_);
    circle.Shape = qrsCircle;
    hor.Shape = qrsHorLine;
    vert.Shape = qrsVertLine;
    TQRImage image(detail_);
    image.Picture = QImage(4, 4, QImage::Format_RGB32);

    // Row 3 puts the detail band at 98 + 3 * 60 = 278; the memo's own Top of 2 and Left of 10 are
    // added to that and to the left margin.
    ASSERT_TRUE(pdf_.AddPrintable(0, &memo, detail_, 3, 0, 0));
    ASSERT_TRUE(pdf_.AddPrintable(0, &label, footer_, 0, 0, 0));
    ASSERT_TRUE(pdf_.AddPrintable(0, &circle, columns_, 0, 0, 0));
    ASSERT_TRUE(pdf_.AddPrintable(0, &hor, columns_, 0, 0, 0));
    ASSERT_TRUE(pdf_.AddPrintable(0, &vert, columns_, 0, 0, 0));
    // The last two arguments shift the image right by 2 * (5 + 1027) = 2064 pixels, where 1027 is
    // the page width inside both margins.
    ASSERT_TRUE(pdf_.AddPrintable(0, &image, detail_, 0, 5, 2)); // second column over
    // Recording onto page 4 while pages 1 to 3 hold nothing still grows the page list to five
    // entries.
    ASSERT_TRUE(pdf_.AddPrintable(4, &label, header_, 0, 0, 0));
    // A missing control, a missing band or a negative page index is refused and adds nothing.
    EXPECT_FALSE(pdf_.AddPrintable(0, nullptr, detail_, 0, 0, 0));
    EXPECT_FALSE(pdf_.AddPrintable(0, &label, nullptr, 0, 0, 0));
    EXPECT_FALSE(pdf_.AddPrintable(-1, &label, header_, 0, 0, 0));

    const auto& pages = pdf_.GetPages();
    ASSERT_EQ(pages.size(), 5u); // pages 1 to 3 exist, empty
    EXPECT_TRUE(pages[1].empty() && pages[2].empty() && pages[3].empty());
    ASSERT_EQ(pages[0].size(), 6u);
    const typQRepPDFData& m = pages[0][0];
    // Kinds: 1 label, 2 memo, 3 horizontal line, 4 vertical line, 5 rectangle, 6 image; alignment
    // 2 is centred.
    EXPECT_EQ(m.Kind, 2);
    EXPECT_EQ(m.Alignment, 2);
    // Lines are joined with CRLF; trailing whitespace goes from each line, and the empty last line
    // leaves no trailing separator.
    EXPECT_EQ(m.Text, QStringLiteral("one  \r\ntwo")); // trailing blanks and control characters go
    EXPECT_EQ((std::array{m.Rect.Left, m.Rect.Top, m.Rect.Right, m.Rect.Bottom}),
              (std::array{48 + 10, 98 + 3 * 60 + 2, 48 + 110, 98 + 3 * 60 + 59})); // row 3 at 278
    const typQRepPDFData& f = pages[0][1];
    EXPECT_EQ(f.Kind, 1);
    EXPECT_EQ(f.Text, QStringLiteral("(2/5)"));
    // 794 - 127 * 794 / 2100 - 40 = 705.98, recorded as 705, so the label's Top of 20 lands at
    // 725.
    EXPECT_EQ(f.Rect.Top, 705 + 20); // 794 - 127 * 794 / 2100 - 40, whatever the band's Top
    EXPECT_EQ(pages[0][2].Kind, 5); // a circle is written as its bounding rectangle
    EXPECT_EQ(pages[0][3].Kind, 3);
    EXPECT_EQ(pages[0][4].Kind, 4);
    EXPECT_EQ(pages[0][5].Kind, 6);
    EXPECT_EQ(pages[0][5].Rect.Left, 48 + 2 * (5 + 1027));
    EXPECT_EQ(pages[0][5].Picture.size(), QSize(4, 4));
    // Reusing the footer's label on the page header puts its Top of 20 under the header band at
    // 48.
    EXPECT_EQ(pages[4][0].Rect.Top, 48 + 20);

    // The recorded picture is a copy: changing the control's picture later does not reach it.
    image.Picture.fill(Qt::red);
    EXPECT_NE(pages[0][5].Picture.pixel(0, 0), image.Picture.pixel(0, 0));
}

TEST_F(NsqreppdfTest, PaperCodesGiveThePdfPageSizes)
{
    struct Case
    {
        std::uint8_t paper, orientation;
        double w, h;
    };
    // Sizes are in points at 72 per inch: A4 is 595.28 x 841.89, and code 69 takes the 100 x 148
    // mm given to SetPaper, 283.46 x 419.53, unswapped by the landscape flag; code 1 is written as
    // A4 portrait.
    const Case cases[] = {
        {9, 0, 595.28, 841.89},  {10, 0, 595.28, 841.89}, {9, 1, 841.89, 595.28}, {8, 1, 1190.55, 841.89},
        {11, 0, 419.53, 595.28}, {12, 0, 728.5, 1031.81}, {13, 1, 728.5, 515.91}, {69, 1, 283.46, 419.53},
        {1, 0, 595.28, 841.89},
    };
    for (const Case& c : cases) {
        nsQRepPDF pdf;
        pdf.SetPaper(c.paper, c.orientation, 100, 148);
        // One nominal size for every case; the expected page sizes depend only on the paper code
        // and orientation.
        pdf.SetReportSize(1000, 1000);
        TQRLabel label(header_);
        label.Caption = QStringLiteral("x");
        // The label goes on page 1, so page 0 is empty; both pages must come out the same size.
        pdf.AddPrintable(1, &label, header_, 0, 0, 0);
        ASSERT_TRUE(pdf.WritePdf(Out("paper.pdf")));
        const std::vector<QSizeF> sizes = PdfPageSizes(Out("paper.pdf"));
        ASSERT_EQ(sizes.size(), 2u) << int(c.paper); // the empty first page is written too
        for (const QSizeF& s : sizes) {
            EXPECT_NEAR(s.width(), c.w, 0.01) << int(c.paper);
            EXPECT_NEAR(s.height(), c.h, 0.01) << int(c.paper);
        }
    }
}

TEST_F(NsqreppdfTest, WrittenPdfShowsEveryItemWhereItWasRecorded)
{
    TQRLabel title(header_);
    title.Caption = QStringLiteral(u"顧客一覧表");
    title.Font = TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -21};
    title.Alignment = taCenter;
    title.Top = 4;
    title.Width = 1027;
    title.Height = 22;
    TQRMemo memo(detail_);
    memo.Font = TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12};
    memo.Left = 1;
    memo.Top = 2;
    memo.Width = 30;
    memo.Height = 57;
    memo.Lines = QStringList{QStringLiteral(u"血液型")};
    TQRShape line(columns_);
    line.Shape = qrsHorLine;
    line.Width = 500;
    line.Height = 20;
    TQRImage picture(detail_);
    picture.Left = 100;
    picture.Width = 53;
    picture.Height = 56;
    picture.Picture = QImage(53, 56, QImage::Format_RGB32);
    picture.Picture.fill(Qt::green);

    pdf_.AddPrintable(0, &title, header_, 0, 0, 0);
    pdf_.AddPrintable(0, &line, columns_, 0, 0, 0);
    pdf_.AddPrintable(0, &memo, detail_, 0, 0, 0);
    pdf_.AddPrintable(0, &picture, detail_, 0, 0, 0);
    ASSERT_TRUE(pdf_.WritePdf(Out("list.pdf")));
    EXPECT_EQ(pdf_.GetPages()[0][1].Rect.Bottom, pdf_.GetPages()[0][1].Rect.Top); // the line item keeps its edge
    ASSERT_TRUE(pdf_.WritePdf(Out("again.pdf"))); // writing again gives the same pages
    EXPECT_EQ(PdfText(Out("again.pdf")), PdfText(Out("list.pdf")));

    const QString text = PdfText(Out("list.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral(u"顧客一覧表")));
    EXPECT_TRUE(text.contains(QStringLiteral(u"血液"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(u"型")));
    EXPECT_EQ(PdfImages(Out("list.pdf")), QStringList{QStringLiteral("1 53 56")});
    EXPECT_TRUE(PdfFonts(Out("list.pdf")).contains(QStringLiteral("MS-Gothic")));
    // Points per pixel: the landscape A4 height of 595.28 points spans the report's 794 pixels.
    const double s = 595.28 / 794;
    for (const PdfWord& w : PdfWords(Out("list.pdf"))) {
        if (w.Text == QStringLiteral(u"顧客一覧表")) {
            EXPECT_NEAR((w.XMin + w.XMax) / 2, (48 + 1027 / 2.0) * s, 1.0);
            // The header band is at 48 and the title's Top is 4, giving 52; the 22-pixel box holds
            // a 21-pixel font, so centring adds half a pixel.
            EXPECT_NEAR(w.YMin, (52 + 0.5) * s, 1.5); // 22-pixel box shrunk to 21, centred
        } else if (w.Text == QStringLiteral(u"血液")) {
            // Thirty pixels hold only two of the three characters at 12 pixels, so the memo wraps;
            // the first line starts at 48 + 1 and 98 + 2.
            EXPECT_NEAR(w.XMin, 49 * s, 1.0);
            EXPECT_NEAR(w.YMin, 100 * s, 1.5);
        }
    }
    const QImage page = PdfRenderPage(Out("list.pdf"), 1);
    // Samples the picture's centre: left 48 + 100 plus half of 53 across, and 98 plus half of 56
    // down.
    const QRgb middle = page.pixel(int((48 + 100 + 26) * s), int((98 + 28) * s));
    EXPECT_GT(qGreen(middle), 200);
    EXPECT_LT(qRed(middle), 80);
}

TEST_F(NsqreppdfTest, NothingRecordedStillGivesAReadablePdf)
{
    ASSERT_TRUE(pdf_.WritePdf(Out("empty.pdf")));
    // An empty converter still writes one page, at the landscape A4 size set in SetUp.
    const std::vector<QSizeF> sizes = PdfPageSizes(Out("empty.pdf")); // pdfinfo refuses a PDF of no pages
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), 841.89, 0.01);
    EXPECT_NEAR(sizes[0].height(), 595.28, 0.01);
}

TEST_F(NsqreppdfTest, FailedWriteReturnsFalse)
{
    TQRLabel label(header_);
    label.Caption = QStringLiteral("x");
    pdf_.AddPrintable(0, &label, header_, 0, 0, 0);
    QString error;
    // A folder that does not exist makes the write fail and fills the error text.
    EXPECT_FALSE(pdf_.WritePdf(Out("missing-folder/list.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Makes the atomic file write fail after its first 10 bytes.
    AtomicFile::SetFailAfterBytesForTests(10);
    EXPECT_FALSE(pdf_.WritePdf(Out("list.pdf")));
    // A failed write leaves no target file, so a reader never sees a partial PDF.
    EXPECT_FALSE(QFile::exists(Out("list.pdf")));
    // Nor is a half-written temporary file left beside it.
    EXPECT_TRUE(QDir(out_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(NsqreppdfTest, ResetDropsPagesAndSettings)
{
    TQRLabel label(header_);
    pdf_.SetZoom(50);
    pdf_.AddPrintable(2, &label, header_, 0, 0, 0);
    // ResetSettings puts the zoom back to 100 but keeps the three pages already recorded.
    pdf_.ResetSettings();
    EXPECT_EQ(pdf_.GetPages().size(), 3u);
    pdf_.AddPrintable(0, &label, header_, 0, 0, 0);
    EXPECT_DOUBLE_EQ(pdf_.GetPages()[0].back().FontSize, -12.0); // Zoom back to 100
    // Reset drops the recorded pages as well.
    pdf_.Reset();
    EXPECT_TRUE(pdf_.GetPages().empty());
}

TEST_F(NsqreppdfTest, FooterAndRowComputations)
{
    // Page units are tenths of a millimetre: the 127 bottom margin is scaled by the 794-pixel
    // height over 2100.
    EXPECT_DOUBLE_EQ(nsQRepPDF::FooterTop(report_, 40), 794 - 127.0 * 794 / 2100 - 40);
    // From 98 to the footer at 705.98 there is room for (705.98 - 98) / 60 = 10.1, so 10 whole
    // rows.
    EXPECT_EQ(nsQRepPDF::RowsAboveFooter(report_, *detail_, footer_), 10);
    EXPECT_FALSE(nsQRepPDF::IsRowBelowFooter(report_, *detail_, 9, footer_));
    // Row 9 ends at 98 + 10 * 60 = 698, above the footer; row 10 would end at 758, past it.
    EXPECT_TRUE(nsQRepPDF::IsRowBelowFooter(report_, *detail_, 10, footer_));
    // The boolean picks the axis: true scales against the 2100 height and 794 pixels, false
    // against the 2970 width and 1123 pixels.
    EXPECT_NEAR(nsQRepPDF::PageUnitsToPixels(report_, 127, true), 48.0, 0.1);
    EXPECT_NEAR(nsQRepPDF::PageUnitsToPixels(report_, 2970, false), 1123.0, 0.1);
}

// Recording through the placement hook puts a row that moved to the next page where it printed.
TEST_F(NsqreppdfTest, RowsRecordedWhereTheyReallyPrint)
{
    auto* cell = new TQRMemo(detail_);
    cell->Width = 200;
    cell->Height = 57;
    auto* footerLabel = new TQRLabel(footer_);
    footerLabel->Top = 20;
    footerLabel->Height = 13;
    int next = 0;
    // Returning without setting more at 23 ends the data, so rows 0 to 22 are printed.
    report_.OnNeedData = [&](TQuickRep&, bool& more) {
        if (next == 23)
            return;
        cell->Lines = QStringList{QStringLiteral("ROW%1").arg(next++)};
        more = true;
    };
    // The footer caption is set at each page start, before that page's footer is placed, so each
    // page shows its own number.
    report_.OnStartPage = [&](TQuickRep& r) { footerLabel->Caption = QStringLiteral("PAGE%1").arg(r.PageNumber()); };
    report_.OnBandPlaced = [&](const TQRBand& band, int page, int left, int top) {
        // The report reports each band with the page and position it actually printed at, and the
        // converter records the band's controls there.
        pdf_.AddPlacedBand(page, band, left, top);
    };
    report_.Prepare();
    ASSERT_EQ(report_.PageCount(), 3);
    ASSERT_TRUE(pdf_.WritePdf(Out("placed.pdf")));
    std::map<QString, PdfWord> words;
    for (const PdfWord& w : PdfWords(Out("placed.pdf")))
        words[w.Text] = w;
    const double s = 595.28 / 794;
    for (int row = 0; row < 23; ++row) {
        const PdfWord& w = words[QStringLiteral("ROW%1").arg(row)];
        // Ten rows fit above the footer, so rows 0 to 9 go on page 1, 10 to 19 on page 2 and 20 to
        // 22 on page 3.
        EXPECT_EQ(w.Page, row / 10 + 1) << row;
        // On each page the rows restart at the detail band's 98, one 60-pixel row apart.
        EXPECT_NEAR(w.YMin, (98 + 60 * (row % 10)) * s, 1.5) << row;
    }
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(words[QStringLiteral("PAGE%1").arg(page)].Page, page);
}

} // namespace
