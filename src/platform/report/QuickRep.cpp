/*
 * Lays out and paginates a banded report. Bands of printable controls are stacked down a page
 * whose pixel size comes from the paper code, orientation and zoom percent, at 96 pixels per inch.
 * TQuickRep owns its bands through unique_ptr, and each band keeps a raw list of controls that the
 * control constructors and destructors update. Prepare arranges the bands and calls BeforePrint.
 * It then starts the first page and pulls rows through OnNeedData, placing the detail band for
 * each row and breaking the page when it no longer fits. Last, it places the summary and the final
 * footer. StartPage must run before PlaceBand, because PlaceBand adds to the last page.
 */
#include "platform/report/QuickRep.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPixelsPerInch = 96.0;
constexpr double kMMPerInch = 25.4;

struct PaperMM
{
    double width;
    double length;
};

PaperMM PaperFor(std::uint8_t code, double customWidth, double customLength)
{
    // Any code not listed gives A4, 210 by 297 mm. A custom size is taken in millimetres as given.
    switch (code) {
    case qrPaper::A3:
        return {297.0, 420.0};
    case qrPaper::A5:
        return {148.0, 210.0};
    case qrPaper::B4:
        return {257.0, 364.0};
    case qrPaper::B5:
        return {182.0, 257.0};
    case qrPaper::Custom:
        return {customWidth, customLength};
    default:
        return {210.0, 297.0};
    }
}

// Print order of the bands from the top of a page; the page footer goes to the bottom.
int StackOrder(TQRBandType type)
{
    // Types not listed, the page footer among them, sort last.
    switch (type) {
    case rbPageHeader:
        return 0;
    case rbTitle:
        return 1;
    case rbColumnHeader:
        return 2;
    case rbDetail:
        return 3;
    case rbSummary:
        return 4;
    default:
        return 5;
    }
}

} // namespace

QFont TQRFont::ToQFont(double zoom) const
{
    QFont font(Name);
    // Height may be negative, and its magnitude is scaled by the zoom percent. For example, 13 at
    // zoom 150 gives 19.5, which rounds to 20; the size is never below 1 pixel.
    const double pixels = std::abs(static_cast<double>(Height)) * zoom / 100.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
    return font;
}

int QRTextWidth(const TQRFont& font, const QString& text, double zoom)
{
    return QFontMetrics(font.ToQFont(zoom)).horizontalAdvance(text);
}

// ---- controls and bands ----

TQRPrintable::TQRPrintable(TQRBand* parent) : parent_(parent)
{
    // Registers with the band, whose destructor deletes every registered control.
    if (parent_)
        parent_->controls_.push_back(this);
}

TQRPrintable::~TQRPrintable()
{
    if (parent_) {
        auto& list = parent_->controls_;
        // The control takes itself off the list, so deleting it directly leaves no dangling
        // pointer in the band.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TQuickRep* TQRPrintable::ParentReport() const
{
    return parent_ ? parent_->ParentReport() : nullptr;
}

// A copy has no parent and joins no band, so destroying it touches no list.
TQRPrintable::TQRPrintable(const TQRPrintable& other)
    : Name(other.Name), Left(other.Left), Top(other.Top), Width(other.Width), Height(other.Height),
      Enabled(other.Enabled), parent_(nullptr)
{
}

namespace {
TQRFont StartFont(const TQRPrintable& control)
{
    // The base part is already registered here, so labels and memos start with the report's font
    // when their band belongs to a report.
    const TQuickRep* report = control.ParentReport();
    return report ? report->Font : TQRFont{};
}
} // namespace

TQRLabel::TQRLabel(TQRBand* parent) : TQRPrintable(parent), Font(StartFont(*this)) {}
TQRMemo::TQRMemo(TQRBand* parent) : TQRPrintable(parent), Font(StartFont(*this)) {}
TQRShape::TQRShape(TQRBand* parent) : TQRPrintable(parent) {}
TQRImage::TQRImage(TQRBand* parent) : TQRPrintable(parent) {}

TQRBand::~TQRBand()
{
    // Each control's destructor takes itself off the list.
    while (!controls_.empty())
        delete controls_.back();
}

// ---- report ----

TQuickRep::TQuickRep() = default;
TQuickRep::~TQuickRep() = default;

double TQuickRep::PageWidthMM() const
{
    const PaperMM p = PaperFor(PaperSize, PaperWidth, PaperLength);
    // Landscape swaps width and length.
    return Orientation == poLandscape ? p.length : p.width;
}

double TQuickRep::PageLengthMM() const
{
    const PaperMM p = PaperFor(PaperSize, PaperWidth, PaperLength);
    return Orientation == poLandscape ? p.width : p.length;
}

int TQuickRep::Width() const
{
    // For A4 portrait at zoom 100, 210 mm gives 793.7, which rounds to 794 pixels.
    return static_cast<int>(std::lround(PageWidthMM() * kPixelsPerInch / kMMPerInch * Zoom / 100.0));
}

int TQuickRep::Height() const
{
    return static_cast<int>(std::lround(PageLengthMM() * kPixelsPerInch / kMMPerInch * Zoom / 100.0));
}

double TQuickRep::PageValue(int index) const
{
    switch (index) {
    case 0:
        // Each value is in tenths of a millimetre.
        return BottomMargin * 10.0;
    case 1:
        return PageLengthMM() * 10.0;
    case 2:
        return LeftMargin * 10.0;
    case 3:
        return PageWidthMM() * 10.0;
    case 4:
        return RightMargin * 10.0;
    case 5:
        return TopMargin * 10.0;
    default:
        return 0.0;
    }
}

int TQuickRep::ToPixels(double length) const
{
    double inches = 0.0;
    switch (Units) {
    case TQRUnit::MM:
        inches = length / kMMPerInch;
        break;
    case TQRUnit::Inches:
        inches = length;
        break;
    case TQRUnit::Native:
        // Native lengths are tenths of a millimetre: 254 gives 25.4 mm, one inch, which is 96
        // pixels at zoom 100.
        inches = length / 10.0 / kMMPerInch;
        break;
    case TQRUnit::Pixels:
        return static_cast<int>(std::lround(length));
    }
    return static_cast<int>(std::lround(inches * kPixelsPerInch * Zoom / 100.0));
}

double TQuickRep::ToUnits(int pixels) const
{
    if (Units == TQRUnit::Pixels)
        return pixels;
    // The inverse of ToPixels: 96 pixels at zoom 200 are half an inch.
    const double inches = pixels / kPixelsPerInch * 100.0 / Zoom;
    switch (Units) {
    case TQRUnit::MM:
        return inches * kMMPerInch;
    case TQRUnit::Native:
        return inches * kMMPerInch * 10.0;
    default:
        return inches;
    }
}

TQRBand* TQuickRep::AddBand(TQRBandType type)
{
    // Every addition re-stacks all bands.
    bands_.push_back(std::unique_ptr<TQRBand>(new TQRBand(this, type)));
    ArrangeBands();
    return bands_.back().get();
}

TQRBand* TQuickRep::FindBand(TQRBandType type) const
{
    for (const auto& band : bands_) {
        if (band->BandType == type)
            return band.get();
    }
    return nullptr;
}

TQRPrintable* TQuickRep::FindControl(const QString& name) const
{
    for (const auto& band : bands_) {
        for (TQRPrintable* control : band->Controls()) {
            if (control->Name == name)
                return control;
        }
    }
    return nullptr;
}

namespace {
int MarginPixels(double mm, double zoom)
{
    return static_cast<int>(std::lround(mm * kPixelsPerInch / kMMPerInch * zoom / 100.0));
}
} // namespace

int TQuickRep::FooterTop(const TQRBand& footer) const
{
    const double height = Height();
    const double length = PageValue(1);
    // The bottom margin is taken as a share of the page length and scaled to pixels. A 10 mm
    // margin on A4 at zoom 100 gives 100 * 1123 / 2970 ≈ 37.8, so a 40-pixel footer gets top 1045
    // after truncation.
    const double bottom = length > 0.0 ? PageValue(0) * height / length : 0.0;
    return static_cast<int>(height - bottom - footer.Height);
}

void TQuickRep::ArrangeBands()
{
    const int left = MarginPixels(LeftMargin, Zoom);
    const int width = Width() - left - MarginPixels(RightMargin, Zoom);
    std::vector<TQRBand*> order;
    for (const auto& band : bands_)
        order.push_back(band.get());
    // stable_sort keeps bands of the same type in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [](const TQRBand* a, const TQRBand* b) { return StackOrder(a->BandType) < StackOrder(b->BandType); });
    int top = MarginPixels(TopMargin, Zoom);
    for (TQRBand* band : order) {
        band->Left = left;
        band->Width = width;
        // The footer sits at the page bottom and takes no space in the stack.
        if (band->BandType == rbPageFooter) {
            band->Top = FooterTop(*band);
        } else {
            band->Top = top;
            top += band->Height;
        }
    }
}

int TQuickRep::ContentBottom() const
{
    // Without an enabled footer, the content ends at the bottom margin.
    if (const TQRBand* footer = FindBand(rbPageFooter); footer && footer->Enabled)
        return FooterTop(*footer);
    return Height() - MarginPixels(BottomMargin, Zoom);
}

void TQuickRep::PlaceBand(TQRBand* band, int top)
{
    if (!band || !band->Enabled)
        return;
    TQRPreparedPage& page = pages_.back();
    for (TQRPrintable* control : band->Controls()) {
        if (!control->Enabled)
            continue;
        // Auto-sized, left-justified labels are measured each time they are placed, so their width
        // follows the current row's caption.
        if (auto* label = dynamic_cast<TQRLabel*>(control); label && label->AutoSize && label->Alignment == taLeftJustify)
            label->Width = QFontMetrics(label->Font.ToQFont(Zoom)).horizontalAdvance(label->Caption);
        // Controls are cloned into the page only with KeepPageItems, which gives the page a
        // snapshot of each placement.
        if (!KeepPageItems)
            continue;
        const QRect rect(band->Left + control->Left, top + control->Top, control->Width, control->Height);
        page.Items.push_back({rect, std::shared_ptr<const TQRPrintable>(control->Clone())});
    }
    if (OnBandPlaced)
        OnBandPlaced(*band, pageNumber_ - 1, band->Left, top);
    cursor_ = top + band->Height;
}

void TQuickRep::StartPage()
{
    ++pageNumber_;
    pages_.emplace_back();
    cursor_ = MarginPixels(TopMargin, Zoom);
    if (OnStartPage)
        OnStartPage(*this);
    // The page header is left off the first page unless FirstPageHeader is set. The title goes
    // only on the first page.
    if (pageNumber_ > 1 || FirstPageHeader)
        PlaceBand(FindBand(rbPageHeader), cursor_);
    if (pageNumber_ == 1)
        PlaceBand(FindBand(rbTitle), cursor_);
    PlaceBand(FindBand(rbColumnHeader), cursor_);
}

void TQuickRep::EndPage(bool last)
{
    // The last page gets a footer only with LastPageFooter.
    if (!last || LastPageFooter) {
        if (TQRBand* footer = FindBand(rbPageFooter))
            PlaceBand(footer, FooterTop(*footer));
    }
    if (OnEndPage)
        OnEndPage(*this);
}

void TQuickRep::Prepare()
{
    pages_.clear();
    pageNumber_ = 0;
    ArrangeBands();
    if (BeforePrint)
        BeforePrint(*this);
    ArrangeBands(); // BeforePrint may have changed band heights

    StartPage();
    const int firstRowTop = cursor_;
    TQRBand* detail = FindBand(rbDetail);
    bool anyData = false;
    if (detail && OnNeedData) {
        for (;;) {
            bool more = false;
            // Each call loads one row into the controls, and more set to false ends the data.
            OnNeedData(*this, more);
            if (!more)
                break;
            anyData = true;
            // The row's data is in its controls now; when the band no longer fits, the page ends and the
            // row goes to the top of the next one (a band taller than a page still gets a page of its own).
            if (cursor_ + detail->Height > ContentBottom() && cursor_ > firstRowTop) {
                EndPage(false);
                StartPage();
            }
            PlaceBand(detail, cursor_);
        }
    }
    // With no rows, no PrintIfEmpty and no title band, the prepared pages are dropped, though the
    // first page's start handler has already run.
    if (!anyData && !PrintIfEmpty && !FindBand(rbTitle)) {
        pages_.clear();
    } else {
        if (TQRBand* summary = FindBand(rbSummary); summary && summary->Enabled) {
            // The summary follows the same fit rule as detail rows.
            if (cursor_ + summary->Height > ContentBottom() && cursor_ > firstRowTop) {
                EndPage(false);
                StartPage();
            }
            PlaceBand(summary, cursor_);
        }
        EndPage(true);
    }
    // AfterPrint runs in every case, even when no pages remain.
    if (AfterPrint)
        AfterPrint(*this);
}
