// The report layer: page set-up in report pixels, band layout with page breaks, events, the placement
// hook, painting and the preview seam.
#include "platform/Fonts.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportFit.h"
#include "support/PopplerTools.h"

#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

namespace {

// A report shaped like the customer list: A4 landscape, 12.7 mm margins, a page header of 30, a column
// header of 20, detail rows of 60 and a page footer of 40 pixels, fed `rows` rows.
struct ListReport
{
    explicit ListReport(int rows) : rowCount(rows)
    {
        report.PaperSize = qrPaper::A4;
        report.Orientation = poLandscape;
        report.TopMargin = report.BottomMargin = report.LeftMargin = report.RightMargin = 12.7;
        report.Units = TQRUnit::Inches;
        report.Font = TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12};
        header = report.AddBand(rbPageHeader);
        header->Height = 30;
        columns = report.AddBand(rbColumnHeader);
        columns->Height = 20;
        detail = report.AddBand(rbDetail);
        detail->Height = 60;
        footer = report.AddBand(rbPageFooter);
        footer->Height = 40;
        title = new TQRLabel(header);
        title->Caption = QStringLiteral(u"顧客一覧表");
        title->Top = 4;
        title->Height = 22;
        cell = new TQRMemo(detail);
        cell->Left = 1;
        cell->Top = 2;
        cell->Width = 100;
        cell->Height = 57;
        frame = new TQRShape(detail);
        frame->Width = 102;
        frame->Height = 60;
        pageLabel = new TQRLabel(footer);
        pageLabel->Top = 20;
        pageLabel->Height = 13;
        report.OnNeedData = [this](TQuickRep& r, bool& more) {
            events.push_back("data@" + std::to_string(r.PageNumber()));
            if (next >= rowCount)
                return;
            cell->Lines = QStringList{QStringLiteral("row %1").arg(next)};
            ++next;
            more = true;
        };
        report.OnStartPage = [this](TQuickRep& r) {
            events.push_back("start" + std::to_string(r.PageNumber()));
            pageLabel->Caption = QStringLiteral("(%1)").arg(r.PageNumber());
        };
        report.OnEndPage = [this](TQuickRep& r) { events.push_back("end" + std::to_string(r.PageNumber())); };
        report.BeforePrint = [this](TQuickRep&) {
            events.push_back("before");
            next = 0;
        };
        report.AfterPrint = [this](TQuickRep&) { events.push_back("after"); };
    }

    // The memo texts on page `index` with their tops.
    std::vector<std::pair<QString, int>> RowsOn(int index) const
    {
        std::vector<std::pair<QString, int>> rows;
        for (const TQRPlacedItem& item : report.Pages()[static_cast<size_t>(index)].Items) {
            if (item.Control->ControlKind() == TQRPrintable::Kind::Memo)
                rows.emplace_back(static_cast<const TQRMemo&>(*item.Control).Lines.join(QLatin1Char('|')),
                                  item.Rect.top());
        }
        return rows;
    }

    TQuickRep report;
    TQRBand* header;
    TQRBand* columns;
    TQRBand* detail;
    TQRBand* footer;
    TQRLabel* title;
    TQRMemo* cell;
    TQRShape* frame;
    TQRLabel* pageLabel;
    int rowCount;
    int next = 0;
    std::vector<std::string> events;
};

TEST(QuickRepTest, PageSetUpInReportPixelsAndPageValues)
{
    ListReport list(0);
    TQuickRep& r = list.report;
    r.ArrangeBands(); // Prepare does it too
    EXPECT_EQ(r.Width(), 1123);
    EXPECT_EQ(r.Height(), 794);
    EXPECT_DOUBLE_EQ(r.PageValue(0), 127.0);
    EXPECT_DOUBLE_EQ(r.PageValue(1), 2100.0);
    EXPECT_DOUBLE_EQ(r.PageValue(3), 2970.0);
    EXPECT_EQ(r.ToPixels(0.5), 48); // inches
    // Bands stack from the top margin; the footer sits on the bottom margin.
    EXPECT_EQ(list.header->Left, 48);
    EXPECT_EQ(list.header->Width, 1027);
    EXPECT_EQ(list.header->Top, 48);
    EXPECT_EQ(list.columns->Top, 78);
    EXPECT_EQ(list.detail->Top, 98);
    EXPECT_EQ(list.footer->Top, 705);

    // The postcard: custom 100 x 148 mm at Zoom 94, positions in millimetres.
    TQuickRep card;
    card.PaperSize = qrPaper::Custom;
    card.PaperWidth = 100;
    card.PaperLength = 148;
    card.Zoom = 94;
    card.Units = TQRUnit::MM;
    EXPECT_EQ(card.Width(), 355);
    EXPECT_EQ(card.Height(), 526);
    EXPECT_EQ(card.ToPixels(44.0), 156);
    EXPECT_NEAR(card.ToUnits(card.ToPixels(44.0)), 44.0, 0.2);
    EXPECT_DOUBLE_EQ(card.PageValue(1), 1480.0);
    card.Orientation = poLandscape;
    EXPECT_EQ(card.Width(), 526);
}

TEST(QuickRepTest, RowsBreakOntoNewPagesWithHeadersAndFooters)
{
    ListReport list(25);
    list.report.Prepare();
    ASSERT_EQ(list.report.PageCount(), 3);
    // Ten rows fit between the column header (98) and the footer (705).
    for (int page = 0; page < 3; ++page) {
        const auto rows = list.RowsOn(page);
        ASSERT_EQ(rows.size(), page < 2 ? 10u : 5u) << page;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, QStringLiteral("row %1").arg(page * 10 + static_cast<int>(i)));
            EXPECT_EQ(rows[i].second, 98 + 60 * static_cast<int>(i) + 2);
        }
        int headers = 0, footers = 0;
        for (const TQRPlacedItem& item : list.report.Pages()[static_cast<size_t>(page)].Items) {
            if (item.Control->ControlKind() != TQRPrintable::Kind::Label)
                continue;
            const auto& label = static_cast<const TQRLabel&>(*item.Control);
            if (label.Caption == QStringLiteral(u"顧客一覧表")) {
                ++headers;
                EXPECT_EQ(item.Rect.topLeft(), QPoint(48, 52));
            } else {
                ++footers;
                EXPECT_EQ(label.Caption, QStringLiteral("(%1)").arg(page + 1));
                EXPECT_EQ(item.Rect.top(), 725);
            }
        }
        EXPECT_EQ(headers, 1);
        EXPECT_EQ(footers, 1);
    }
    // The pack asks for a row before it knows the row no longer fits: row 10 is asked for on page 1.
    const std::vector<std::string> expectedStart = {"before", "start1", "data@1"};
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), list.events.begin()));
    const auto end1 = std::find(list.events.begin(), list.events.end(), "end1");
    ASSERT_NE(end1, list.events.end());
    EXPECT_EQ(*(end1 - 1), "data@1"); // eleventh request, still on page 1
    EXPECT_EQ(*(end1 + 1), "start2");
    EXPECT_EQ(list.events.back(), "after");
    EXPECT_EQ(*(list.events.end() - 2), "end3");

    // Preparing again starts afresh; without snapshots the pages are still counted.
    list.report.KeepPageItems = false;
    list.report.Prepare();
    EXPECT_EQ(list.report.PageCount(), 3);
    EXPECT_TRUE(list.report.Pages()[0].Items.empty());
}

TEST(QuickRepTest, HeaderAndFooterOptionsAndEmptyReports)
{
    struct Case
    {
        int rows;
        bool firstHeader, lastFooter, ifEmpty;
        int pages;
        int headersOnFirst, footersOnLast;
    };
    const Case cases[] = {
        {0, true, true, true, 1, 1, 1},    // an empty list still prints its frame page
        {0, true, true, false, 0, 0, 0},   // or nothing at all
        {12, false, true, true, 2, 0, 1},  // no page header on page 1
        {12, true, false, true, 2, 1, 0},  // no page footer on the last page
        {10, true, true, true, 1, 1, 1},   // exactly one full page
    };
    for (const Case& c : cases) {
        ListReport list(c.rows);
        list.report.FirstPageHeader = c.firstHeader;
        list.report.LastPageFooter = c.lastFooter;
        list.report.PrintIfEmpty = c.ifEmpty;
        list.report.Prepare();
        ASSERT_EQ(list.report.PageCount(), c.pages) << c.rows;
        if (c.pages == 0)
            continue;
        auto count = [&](int page, const TQRPrintable* control) {
            int n = 0;
            for (const TQRPlacedItem& item : list.report.Pages()[static_cast<size_t>(page)].Items)
                n += item.Rect.top() == control->Top + (control == list.title ? 48 : 705);
            return n;
        };
        EXPECT_EQ(count(0, list.title), c.headersOnFirst) << c.rows;
        EXPECT_EQ(count(c.pages - 1, list.pageLabel), c.footersOnLast) << c.rows;
        if (c.pages > 1) {
            EXPECT_EQ(count(1, list.title), 1);
            EXPECT_EQ(count(0, list.pageLabel), 1);
        }
    }
}

TEST(QuickRepTest, HookTellsWhereEachBandReallyPrinted)
{
    ListReport list(13);
    std::vector<std::tuple<TQRBandType, int, int>> placed;
    list.report.OnBandPlaced = [&](const TQRBand& band, int page, int left, int top) {
        EXPECT_EQ(left, 48);
        placed.emplace_back(band.BandType, page, top);
        if (band.BandType == rbDetail) { // the controls show this row's data when the hook runs
            const auto rows = std::count_if(placed.begin(), placed.end(),
                                            [](const auto& p) { return std::get<0>(p) == rbDetail; });
            EXPECT_EQ(list.cell->Lines.value(0), QStringLiteral("row %1").arg(rows - 1));
        }
    };
    list.report.Prepare();
    std::vector<int> detailTops;
    for (const auto& [type, page, top] : placed) {
        if (type == rbDetail)
            detailTops.push_back(page * 1000 + top);
        if (type == rbPageFooter) {
            EXPECT_EQ(top, 705);
        }
        if (type == rbPageHeader) {
            EXPECT_EQ(top, 48);
        }
    }
    ASSERT_EQ(detailTops.size(), 13u);
    EXPECT_EQ(detailTops[9], 0 * 1000 + 98 + 9 * 60);
    EXPECT_EQ(detailTops[10], 1 * 1000 + 98); // the eleventh row opens page 2
    EXPECT_EQ(detailTops[12], 1 * 1000 + 218);
}

TEST(QuickRepTest, AutoSizedLabelTakesItsCaptionsWidth)
{
    InstallFontSubstitutions();
    TQuickRep report;
    TQRBand* band = report.AddBand(rbTitle);
    band->Height = 100;
    auto* label = new TQRLabel(band);
    label->Font = TQRFont{QStringLiteral(u"ＭＳ Ｐゴシック"), -24};
    label->Caption = QStringLiteral(u"山田　太郎　様");
    label->Width = 5;
    label->Name = QStringLiteral("NameLabel");
    EXPECT_EQ(report.FindControl(QStringLiteral("NameLabel")), label);
    EXPECT_EQ(report.FindControl(QStringLiteral("namelabel")), nullptr);
    report.Prepare();
    EXPECT_EQ(label->Width, QRTextWidth(label->Font, label->Caption));
    EXPECT_GT(label->Width, 100);
    delete label; // a control can be freed while its band lives
    EXPECT_TRUE(band->Controls().empty());
}

TEST(QuickRepTest, ReportFontsDrawInTheStandInFaces)
{
    InstallFontSubstitutions();
    const struct
    {
        const char16_t* face;
        const char* family;
    } cases[] = {
        {u"ＭＳ Ｐゴシック", "Ume P Gothic"}, {u"ＭＳ ゴシック", "Ume Gothic"}, {u"ＭＳ 明朝", "IPAMincho"},
        {u"MS PGothic", "Ume P Gothic"},       {u"MS Gothic", "Ume Gothic"},     {u"MS Mincho", "IPAMincho"},
    };
    for (const auto& c : cases) {
        const TQRFont font{QString::fromUtf16(c.face), -12};
        EXPECT_EQ(QFontInfo(font.ToQFont()).family(), QString::fromUtf8(c.family)) << c.family;
        EXPECT_EQ(QFontInfo(font.ToQFont()).pixelSize(), 12);
    }
    // A full-width character of the fixed-pitch face is one em wide, a digit half an em.
    EXPECT_EQ(QRTextWidth(TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12}, QStringLiteral(u"血液型")), 36);
    EXPECT_EQ(QRTextWidth(TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12}, QStringLiteral(u"2010/01/01")), 60);
}

TEST(QuickRepTest, TextIsDrawnAtTheLargestSizeThatFitsDownToSixPoints)
{
    InstallFontSubstitutions();
    // "血液型" in the fixed-pitch Gothic is three ems wide: 36 pixels at 12, 30 at 10.
    const struct
    {
        int designed, room;
        int drawn;
    } cases[] = {
        {-12, 36, -12}, // fits exactly: as designed
        {-12, 35, -11},
        {-12, 30, -10},
        {-12, 10, -8}, // fits at no size: 6 points, and cut by its box
        {-7, 10, -7},  // designed below 6 points: never made larger
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.designed) + " in " + std::to_string(c.room));
        TQRLabel label(nullptr);
        label.Caption = QStringLiteral(u"血液型");
        const TQRFont designed{QStringLiteral(u"ＭＳ ゴシック"), c.designed, true};
        QRFitLabelToWidth(label, designed, c.room);
        EXPECT_EQ(label.Font.Height, c.drawn);
        EXPECT_EQ(label.Font.Name, designed.Name);
        EXPECT_TRUE(label.Font.Bold);
    }

    // The search asks from the designed size down and asks last about the size it gives, so a report can
    // keep the layout of its last question.
    for (int fitsFrom : {-10, -3}) {
        std::vector<int> asked;
        const TQRFont font = QRFitFont(TQRFont{QStringLiteral(u"ＭＳ ゴシック"), -12}, [&](const TQRFont& f) {
            asked.push_back(f.Height);
            return f.Height >= fitsFrom;
        });
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), -12);
        EXPECT_EQ(asked.back(), font.Height);
        EXPECT_EQ(font.Height, fitsFrom == -10 ? -10 : -8);
    }

    // A memo's lines as it paints them, and whether they lie inside a box: "AAAA BBBB" breaks at its blank
    // in 25 pixels, giving two lines 24 pixels wide and 12 high.
    const TQRFont gothic{QStringLiteral(u"ＭＳ ゴシック"), -12};
    const QStringList painted = QRPaintedLines({QStringLiteral("AAAA BBBB")}, gothic, 25, true);
    EXPECT_EQ(painted, (QStringList{QStringLiteral("AAAA"), QStringLiteral("BBBB")}));
    EXPECT_EQ(QRPaintedLines({QStringLiteral("AAAA BBBB")}, gothic, 25, false).size(), 1);
    EXPECT_TRUE(QRLinesFitBox(painted, gothic, 24, 24));
    EXPECT_FALSE(QRLinesFitBox(painted, gothic, 24, 23));
    EXPECT_FALSE(QRLinesFitBox(painted, gothic, 23, 24));
}

// A memo's lines are the font's line spacing apart; tight, one font size apart where that is less. The
// IPA Gothic spaces its lines wider than its size (9 pixels at 8), the Ume Gothic does not. The fit tries
// the font's spacing at every size first, so a text that fits so is drawn as it always was, and sets the
// lines tight only when no size down to 6 points fits otherwise.
TEST(QuickRepTest, LinesAreSetOneFontSizeApartOnlyWhereNoSizeFitsOtherwise)
{
    const TQRFont ipa{QStringLiteral("IPAGothic"), -12};
    const TQRFont ume{QStringLiteral("Ume Gothic"), -12};
    const auto at = [](TQRFont font, int height) {
        font.Height = height;
        return font;
    };
    EXPECT_EQ(QRLineHeight(at(ipa, -8)), 9);
    EXPECT_EQ(QRLineHeight(at(ipa, -8), 100.0, true), 8);
    EXPECT_EQ(QRLineHeight(at(ipa, -12)), 13);
    EXPECT_EQ(QRLineHeight(at(ipa, -12), 100.0, true), 12);
    EXPECT_EQ(QRLineHeight(at(ume, -8), 100.0, true), QRLineHeight(at(ume, -8)));
    EXPECT_EQ(QRLineHeight(at(ume, -12), 100.0, true), QRLineHeight(at(ume, -12)));

    // `lines` lines, whatever the size, in a box `room` pixels high.
    const struct
    {
        const char* what;
        const TQRFont& designed;
        int lines, room;
        int drawn;
        bool tight;
    } cases[] = {
        {"fits as designed", ipa, 4, 57, -12, false}, // 4 x 13 = 52
        {"fits smaller", ipa, 5, 57, -10, false},     // 5 x 11 = 55, where 5 x 12 = 60 did not
        {"fits only tight", ipa, 7, 57, -8, true},    // 7 x 9 = 63, tight 7 x 8 = 56
        {"fits nowhere", ipa, 8, 57, -8, true},       // drawn as close as it goes, and cut
        {"Ume: fits at 6 points", ume, 7, 57, -8, false},
        {"Ume: fits nowhere", ume, 8, 57, -8, true}, // the same spacing either way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int, bool>> asked;
        bool tight = !c.tight;
        const TQRFont font = QRFitLines(c.designed, 100.0, tight, [&](const TQRFont& f, bool t) {
            asked.emplace_back(f.Height, t);
            return c.lines * QRLineHeight(f, 100.0, t) <= c.room;
        });
        EXPECT_EQ(font.Height, c.drawn);
        EXPECT_EQ(font.Name, c.designed.Name);
        EXPECT_EQ(tight, c.tight);
        // Asked from the designed size down, and last about the font and spacing returned; tight only
        // where that is closer.
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), std::make_pair(c.designed.Height, false));
        EXPECT_EQ(asked.back().first, font.Height);
        EXPECT_EQ(QRLineHeight(at(c.designed, asked.back().first), 100.0, asked.back().second),
                  QRLineHeight(font, 100.0, tight));
        for (const auto& [height, t] : asked) {
            if (t) {
                EXPECT_LT(QRLineHeight(at(c.designed, height), 100.0, true), QRLineHeight(at(c.designed, height)));
            }
        }
    }
}

// A memo painted on white as the preview shows it at 300 %: three device pixels a report pixel.
QImage PaintedAtThreeTimes(const TQRMemo& memo, const QRect& rect)
{
    QImage image((rect.right() + 10) * 3, (rect.bottom() + 10) * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(3, 3);
    memo.Paint(painter, rect, 100.0);
    return image;
}

// Whether any pixel of rows [y0, y1) is darker than the background.
bool InkInRows(const QImage& image, int y0, int y1)
{
    for (int y = std::max(0, y0); y < std::min(y1, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 250)
                return true;
    return false;
}

// A text too long for its memo is cut after its last whole line, at the line pitch the memo paints with:
// a line that the box's bottom would cut is left out, so no strip of glyph tops shows just above the
// border under the box. A box lower than one line still shows its first line, clipped.
TEST(QuickRepTest, AMemoCutByItsBoxEndsOnItsLastWholeLine)
{
    const struct
    {
        const char* what;
        const char* face;
        bool tight;
        int wholeLines, extra; // the box is wholeLines pitches and `extra` pixels high
        int drawn;
    } cases[] = {
        {"a third line cut", "Ume Gothic", false, 2, 7, 2},
        {"all four exactly", "Ume Gothic", false, 4, 0, 4},
        {"IPA at its spacing, wider than its size", "IPAGothic", false, 2, 10, 2},
        {"IPA tight: a fourth line cut", "IPAGothic", true, 3, 9, 3},
        {"IPA tight: all four exactly, which its spacing would not hold", "IPAGothic", true, 4, 0, 4},
        {"lower than one line", "Ume Gothic", false, 0, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TQRMemo memo(nullptr);
        memo.Font = TQRFont{QString::fromUtf8(c.face), -12};
        memo.TightLines = c.tight;
        memo.Lines = QStringList(4, QStringLiteral(u"国国国国"));
        const int pitch = QRLineHeight(memo.Font, 100.0, c.tight);
        const QRect box(10, 10, 60, c.wholeLines * pitch + c.extra);
        const QImage painted = PaintedAtThreeTimes(memo, box);

        // Exactly the lines that fit, as a memo holding only those paints them.
        TQRMemo whole = memo;
        whole.Lines = memo.Lines.mid(0, c.drawn);
        EXPECT_TRUE(painted == PaintedAtThreeTimes(whole, box));
        const int lastTop = box.top() + (c.drawn - 1) * pitch;
        EXPECT_TRUE(InkInRows(painted, lastTop * 3, std::min(lastTop + pitch, box.bottom() + 1) * 3));
        // Below the last line down to the bottom of the box: background.
        EXPECT_FALSE(InkInRows(painted, (lastTop + pitch) * 3, (box.bottom() + 1) * 3));
        EXPECT_FALSE(InkInRows(painted, (box.bottom() + 1) * 3, painted.height()));
    }
}

TEST(QuickRepTest, PrintedPagesHoldTheTextAndThePreviewPreparesFirst)
{
    InstallFontSubstitutions();
    ListReport list(15);
    list.report.ReportTitle = QStringLiteral("list");
    int previews = 0;
    TQuickRep::SetPreviewRunnerForTests([&](TQuickRep& r) {
        ++previews;
        EXPECT_EQ(r.PageCount(), 2);
    });
    list.report.KeepPageItems = false; // the preview keeps its pages anyway
    list.report.PreviewModal();
    TQuickRep::SetPreviewRunnerForTests(nullptr);
    EXPECT_FALSE(list.report.Pages()[0].Items.empty());
    list.report.KeepPageItems = true;
    EXPECT_EQ(previews, 1);

    // Every shape type paints without trouble.
    for (int type = qrsRectangle; type <= qrsRightDiagonal; ++type) {
        auto* shape = new TQRShape(list.columns);
        shape->Shape = static_cast<TQRShapeType>(type);
        shape->Left = 100 * type;
        shape->Width = 50;
        shape->Height = 20;
    }
    // A memo line wider than the memo breaks at characters instead of running out of it.
    auto* narrow = new TQRMemo(list.columns);
    narrow->Left = 900;
    narrow->Width = 30;
    narrow->Height = 24; // both lines whole
    narrow->Lines = QStringList{QStringLiteral(u"血液型")};
    // A break that falls on a blank swallows it: the next line starts at the memo's left edge.
    auto* blanks = new TQRMemo(list.detail);
    blanks->Left = 300;
    blanks->Top = 2;
    blanks->Width = 25; // four half-width characters of 6 pixels
    blanks->Height = 50;
    blanks->Lines = QStringList{QStringLiteral("AAAA BBBB")};
    auto* picture = new TQRImage(list.detail);
    picture->Left = 200;
    picture->Width = 53;
    picture->Height = 56;
    picture->Picture = QImage(40, 30, QImage::Format_RGB32);
    picture->Picture.fill(Qt::blue);
    list.report.Prepare();

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    list.report.SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_TRUE(list.report.PrintPrepared(printer));
    const std::vector<QSizeF> sizes = PdfPageSizes(dir.filePath(QStringLiteral("printed.pdf")));
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0].width(), 841.89, 1.0);
    EXPECT_NEAR(sizes[0].height(), 595.28, 1.0);
    const QString text = PdfText(dir.filePath(QStringLiteral("printed.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral(u"顧客一覧表")));
    EXPECT_TRUE(text.contains(QStringLiteral("row 14")));
    EXPECT_TRUE(text.contains(QStringLiteral("(2)")));
    for (const PdfWord& w : PdfWords(dir.filePath(QStringLiteral("printed.pdf")))) {
        if (w.Text.contains(QStringLiteral(u"血")) || w.Text.contains(QStringLiteral(u"型"))) {
            EXPECT_GE(w.XMin, 948 * 0.75 - 1);
            EXPECT_LE(w.XMax, 978 * 0.75 + 1);
        }
    }
    EXPECT_TRUE(text.contains(QStringLiteral(u"血液"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(u"型")));
    std::map<QString, double> firstTop;
    for (const PdfWord& w : PdfWords(dir.filePath(QStringLiteral("printed.pdf")))) {
        if (w.Page == 1 && (w.Text == QStringLiteral("AAAA") || w.Text == QStringLiteral("BBBB"))) {
            EXPECT_NEAR(w.XMin, 348 * 0.75, 1.0) << w.Text.toStdString();
            firstTop.emplace(w.Text, w.YMin);
        }
    }
    ASSERT_EQ(firstTop.size(), 2u);
    EXPECT_LT(firstTop[QStringLiteral("BBBB")] - firstTop[QStringLiteral("AAAA")], 12 * 0.75 * 1.5); // next line
    // Where row 0 prints: 48 + 1 pixels from the left, 100 from the top, in points.
    for (const PdfWord& w : PdfWords(dir.filePath(QStringLiteral("printed.pdf")))) {
        if (w.Text == QStringLiteral("row") && w.Page == 1 && w.YMin < 80) {
            EXPECT_NEAR(w.XMin, 49 * 0.75, 1.5);
            EXPECT_NEAR(w.YMin, 100 * 0.75, 3.0);
        }
    }
}

} // namespace
