/*
 * Records the controls a report prints as value copies, grouped by page, and replays them into an
 * nsPDFDocument. The Add methods work out where a control lands and pass it to Record, which
 * stores the control's kind, rectangle, font, text or picture in Pages. WritePdf later makes one
 * PDF page per stored page from the paper set-up and the report size. Zoom is read when an item is
 * recorded for its font size, but only at writing for pictures, so SetZoom belongs before
 * recording.
 */
#include "output/Nsqreppdf.h"

#include "platform/Cp932.h"
#include "platform/Text.h"
#include "platform/report/QuickRep.h"

#include <cmath>

namespace {

// Any paper code not listed here, A4 included, gives the A4 page code.
std::uint32_t PageCodeFor(std::uint8_t paper)
{
    switch (paper) {
    case qrPaper::A3:
        return nsPdfPage::A3;
    case qrPaper::A5:
        return nsPdfPage::A5;
    case qrPaper::B4:
        return nsPdfPage::B4;
    case qrPaper::B5:
        return nsPdfPage::B5;
    case qrPaper::Custom:
        return nsPdfPage::Custom;
    default:
        return nsPdfPage::A4;
    }
}

} // namespace

// Keys are report face names in both the Japanese-script and the ASCII spellings of the four
// faces, and each maps to the library's font name, so FontFor accepts either spelling.
nsQRepPDF::nsQRepPDF()
{
    static const char* const pairs[][2] = {
        {"ＭＳ 明朝", "MS-Mincho"},   {"ＭＳ ゴシック", "MS-Gothic"}, {"ＭＳ Ｐ明朝", "MS-PMincho"},
        {"ＭＳ Ｐゴシック", "MS-PGothic"}, {"MS-Mincho", "MS-Mincho"}, {"MS-Gothic", "MS-Gothic"},
        {"MS-PMincho", "MS-PMincho"}, {"MS-PGothic", "MS-PGothic"},
    };
    for (const auto& pair : pairs)
        FontMap.emplace(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
}

bool nsQRepPDF::SetPaper(std::uint8_t paper, std::uint8_t orientation, double widthMm, double heightMm)
{
    Paper = paper;
    Orientation = orientation;
    PaperWidth = widthMm;
    PaperHeight = heightMm;
    return true;
}

bool nsQRepPDF::SetReportSize(double width, double height)
{
    ReportWidth = width;
    ReportHeight = height;
    return true;
}

bool nsQRepPDF::SetZoom(double zoom)
{
    Zoom = zoom;
    return true;
}

// An unlisted face, for example a Western font or an empty name, falls back to the proportional
// Gothic font, so the PDF library is always handed a font it knows.
QString nsQRepPDF::FontFor(const QString& face) const
{
    const auto it = FontMap.find(face);
    return it != FontMap.end() ? it->second : QStringLiteral("MS-PGothic");
}

// The margin PageValue(0) is scaled by Height / PageValue(1). With Height 1123, PageValue(1) 2970
// and PageValue(0) 100, the margin is about 37.8 pixels, and a 40-pixel footer starts at about
// 1045.2. A non-positive PageValue(1) counts as no margin, which avoids a division by zero.
double nsQRepPDF::FooterTop(const TQuickRep& report, double footerHeight)
{
    const double height = report.Height();
    const double length = report.PageValue(1);
    const double bottom = length > 0.0 ? report.PageValue(0) * height / length : 0.0;
    return height - bottom - footerHeight;
}

// Row n ends at Top + Height * (n + 1). With Top 200, Height 50 and a footer top of 1045.2, row 15
// ends at 1000 and fits, while row 16 ends at 1050 and counts as below. A row ending exactly on
// the footer top also counts as below.
bool nsQRepPDF::IsRowBelowFooter(const TQuickRep& report, const TQRBand& band, int n, const TQRBand* footer)
{
    const double f = FooterTop(report, footer ? footer->Height : 0);
    return band.Top + static_cast<double>(band.Height) * (n + 1) >= f;
}

// The division truncates: (1045.2 - 200) / 50 = 16.9 gives 16 rows, which agrees with
// IsRowBelowFooter. A band of zero or negative height gives 0 instead of being divided by.
int nsQRepPDF::RowsAboveFooter(const TQuickRep& report, const TQRBand& band, const TQRBand* footer)
{
    if (band.Height <= 0)
        return 0;
    const double f = FooterTop(report, footer ? footer->Height : 0);
    return static_cast<int>((f - band.Top) / band.Height);
}

double nsQRepPDF::PageUnitsToPixels(const TQuickRep& report, double length, bool vertical)
{
    const double extent = report.PageValue(vertical ? 1 : 3);
    if (extent <= 0.0)
        return 0.0;
    return vertical ? length * report.Height() / extent : length * report.Width() / extent;
}

bool nsQRepPDF::AddPrintable(int page, const TQRPrintable* control, const TQRBand* band, int row, int spacing,
                             int column)
{
    if (!control || !band)
        return false;
    int x0 = band->Left;
    int y0 = 0;
    // A page footer ignores row and its own Top and sits at FooterTop. Without a parent report it
    // falls back to its design Top.
    if (band->BandType == rbPageFooter) {
        const TQuickRep* report = band->ParentReport();
        y0 = report ? static_cast<int>(FooterTop(*report, band->Height)) : band->Top;
    } else {
        y0 = band->Top;
        if (band->BandType == rbDetail)
            y0 += row * band->Height;
    }
    // Columns step by band width plus spacing: column 2 with Width 300 and spacing 10 moves x0 by
    // 620. Column 0 or a negative column stays at the band's Left.
    if (column > 0)
        x0 += column * (spacing + band->Width);
    return Record(page, control, x0, y0);
}

bool nsQRepPDF::AddPlacedPrintable(int page, const TQRPrintable* control, int bandLeft, int bandTop)
{
    return Record(page, control, bandLeft, bandTop);
}

void nsQRepPDF::AddPlacedBand(int page, const TQRBand& band, int left, int top)
{
    for (const TQRPrintable* control : band.Controls()) {
        if (control->Enabled)
            Record(page, control, left, top);
    }
}

bool nsQRepPDF::Record(int page, const TQRPrintable* control, int x0, int y0)
{
    if (!control || page < 0)
        return false;
    typQRepPDFData item;
    // The control's own position is offset by the band origin: a control at (10, 5) sized 100 by
    // 20, in a band at (620, 350), becomes {630, 355, 730, 375}.
    item.Rect = {control->Left + x0, control->Top + y0, control->Left + control->Width + x0,
                 control->Top + control->Height + y0};
    auto setFont = [&](const TQRFont& font) {
        QString name = FontFor(font.Name);
        if (font.Bold && font.Italic)
            name += QStringLiteral(",BoldItalic");
        else if (font.Bold)
            name += QStringLiteral(",Bold");
        else if (font.Italic)
            name += QStringLiteral(",Italic");
        item.FontName = name;
        // With Zoom 150 and a font height of 12 the size is 18. A negative height gives a negative
        // size.
        item.FontSize = Zoom * font.Height / 100.0;
    };
    switch (control->ControlKind()) {
    case TQRPrintable::Kind::Memo: {
        const auto* memo = static_cast<const TQRMemo*>(control);
        item.Kind = 2;
        item.Alignment = memo->Alignment;
        setFont(memo->Font);
        item.Text = TrimRight(memo->Lines.join(QStringLiteral("\r\n")));
        break;
    }
    case TQRPrintable::Kind::Label: {
        const auto* label = static_cast<const TQRLabel*>(control);
        item.Kind = 1;
        item.Alignment = label->Alignment;
        setFont(label->Font);
        item.Text = TrimRight(label->Caption);
        break;
    }
    case TQRPrintable::Kind::Shape: {
        const auto* shape = static_cast<const TQRShape*>(control);
        // Horizontal and vertical line shapes become kinds 3 and 4. Every other shape is drawn as
        // a rectangle outline.
        item.Kind = shape->Shape == qrsHorLine ? 3 : shape->Shape == qrsVertLine ? 4 : 5;
        break;
    }
    case TQRPrintable::Kind::Image:
        item.Kind = 6;
        item.Picture = static_cast<const TQRImage*>(control)->Picture;
        break;
    }
    // Growing Pages to page + 1 leaves any skipped pages as empty lists. Recording on page 3 first
    // creates pages 0 to 2 empty, and WritePdf still writes each of them as a blank page.
    if (Pages.size() < static_cast<size_t>(page) + 1)
        Pages.resize(static_cast<size_t>(page) + 1);
    Pages[static_cast<size_t>(page)].push_back(std::move(item));
    return true;
}

bool nsQRepPDF::AddImageItem(nsPDFDocument& pdf, const typQRepPDFData& item)
{
    // The picture goes to the library from memory: no temporary file is ever made.
    const double zoom = std::isfinite(Zoom) && Zoom > 0.0 ? Zoom : 0.0;
    return pdf.DrawPicture(item.Rect, item.Picture, static_cast<std::uint32_t>(zoom));
}

bool nsQRepPDF::WritePdf(const QString& fileName, QString* error)
{
    nsPDFDocument pdf;
    if (!pdf.NewDocument()) {
        if (error)
            *error = QStringLiteral("PDF文書を作成できませんでした。");
        return false;
    }
    // A page is landscape only when Orientation is exactly 1. Every page of the document uses the
    // same code, orientation and custom size.
    const std::uint32_t code = PageCodeFor(Paper);
    const std::int32_t landscape = Orientation == 1 ? 1 : 0;
    pdf.SetDesignSize(ReportWidth, ReportHeight);
    // The returned reference stays valid because std::map never moves its elements when new ones
    // are inserted.
    std::map<QString, std::string> fontNames; // a report uses a handful of fonts for many items
    auto fontName = [&](const QString& name) -> const std::string& {
        auto it = fontNames.find(name);
        if (it == fontNames.end())
            it = fontNames.emplace(name, ToCodePage(name)).first;
        return it->second;
    };
    // Each stored page starts a new PDF page, empty or not, so page indices stay aligned with the
    // report. Results of AddPage and the draw calls are not checked: a refused item is skipped and
    // the rest are still drawn.
    for (std::vector<typQRepPDFData>& page : Pages) {
        pdf.AddPage(code, landscape, PaperWidth, PaperHeight);
        for (typQRepPDFData& item : page) {
            switch (item.Kind) {
            case 1:
            case 2:
                // Labels pass vcenter 1 and memos 0, so only a label's box is shrunk to its font
                // size and centred.
                pdf.DrawTextBox(item.Rect, fontName(item.FontName), item.FontSize, item.Alignment,
                                item.Kind == 1 ? 1 : 0, ToCodePage(item.Text), 0.0);
                break;
            case 3:
                // The stored item is changed in place so that it collapses onto its top edge.
                // Writing again collapses it the same way.
                item.Rect.Bottom = item.Rect.Top;
                pdf.DrawLine(item.Rect);
                break;
            case 4:
                item.Rect.Right = item.Rect.Left;
                pdf.DrawLine(item.Rect);
                break;
            case 5:
                pdf.DrawRectangle(item.Rect);
                break;
            case 6:
                AddImageItem(pdf, item);
                break;
            default:
                break;
            }
        }
    }
    // A PDF without pages is a file that viewers refuse; a report that printed nothing is one blank page.
    if (Pages.empty())
        pdf.AddPage(code, landscape, PaperWidth, PaperHeight);
    return pdf.SaveToFile(fileName, error);
}

// The custom paper width and height are not touched, so they survive both this and Reset.
void nsQRepPDF::ResetSettings()
{
    ReportWidth = 0.0;
    ReportHeight = 0.0;
    Zoom = 100.0;
    Paper = 9;
    Orientation = 0;
}

void nsQRepPDF::Reset()
{
    ResetSettings();
    Pages.clear();
}
