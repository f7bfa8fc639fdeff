#pragma once
// Our small report layer: what the customer list and the postcard need of a banded report.
//
// A report (TQuickRep) has a page set-up, a font and bands; each band (TQRBand) holds printable
// controls (labels, memos, shapes, images). Prepare() runs the report's events and lays the bands out
// page by page, keeping a snapshot of every control where it was placed; the snapshots are what the
// preview and the printer paint, so a page looks the same on screen, on paper and in the PDF.
//
// Lengths of bands and controls are report pixels: 96 per inch at Zoom 100, scaled by Zoom. Page
// set-up lengths (paper, margins) are millimetres; PageValue() gives them in tenths of millimetres.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;
class TQRBand;
class TQuickRep;

enum TQRBandType : std::uint8_t {
    rbTitle = 0,
    rbPageHeader = 1,
    rbDetail = 2,
    rbPageFooter = 3,
    rbSummary = 4,
    rbColumnHeader = 8,
};

enum TQRShapeType : std::uint8_t {
    qrsRectangle = 0,
    qrsCircle = 1,
    qrsVertLine = 2,
    qrsHorLine = 3,
    qrsTopAndBottom = 4,
    qrsRightAndLeft = 5,
    qrsRoundRect = 6,
    qrsLeftDiagonal = 7,  // from the top-left corner to the bottom-right one
    qrsRightDiagonal = 8, // from the bottom-left corner to the top-right one
};

// Text alignment of labels and memos, with the class library's values.
enum TAlignment : std::uint8_t {
    taLeftJustify = 0,
    taRightJustify = 1,
    taCenter = 2,
};

enum TQRPrinterOrientation : std::uint8_t {
    poPortrait = 0,
    poLandscape = 1,
};

// Units in which the report's set-up is given; ToPixels/ToUnits convert control positions.
enum class TQRUnit : std::uint8_t {
    MM,
    Inches,
    Pixels,
    Native, // tenths of millimetres
};

// Paper codes of the report pack that the layer knows. Any other code prints on A4.
namespace qrPaper {
constexpr std::uint8_t A3 = 8;
constexpr std::uint8_t A4 = 9;
constexpr std::uint8_t A4Small = 10;
constexpr std::uint8_t A5 = 11;
constexpr std::uint8_t B4 = 12; // JIS
constexpr std::uint8_t B5 = 13; // JIS
constexpr std::uint8_t Custom = 69;
} // namespace qrPaper

// A font as the forms give it. Height follows the class library: negative is the character height in
// pixels without internal leading (-12 is 9 points at 96 dpi), which is how every report font is set.
struct TQRFont
{
    QString Name = QStringLiteral(u"ＭＳ Ｐゴシック");
    int Height = -12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // A pixel-sized QFont of |Height| * zoom / 100 pixels (at least 1).
    QFont ToQFont(double zoom = 100.0) const;
};

// Width in pixels of a single-line text in the font (at Zoom 100: what a measuring label's canvas gives).
int QRTextWidth(const TQRFont& font, const QString& text, double zoom = 100.0);

// Base of every printable control. Bounds are report pixels inside the parent band. The band owns its
// controls; deleting a control takes it off its band.
class TQRPrintable
{
public:
    enum class Kind { Label, Memo, Shape, Image };

    virtual ~TQRPrintable();
    TQRPrintable& operator=(const TQRPrintable&) = delete;

    virtual Kind ControlKind() const = 0;
    // A detached copy (no parent band) of what the control shows now.
    virtual std::unique_ptr<TQRPrintable> Clone() const = 0;
    // Paints the control into rect (report pixels) on a painter whose unit is one report pixel.
    virtual void Paint(QPainter& painter, const QRect& rect, double zoom) const = 0;

    TQRBand* Parent() const { return parent_; }
    TQuickRep* ParentReport() const;

    QString Name; // for TQuickRep::FindControl, as forms find components by name
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Enabled = true; // a disabled control is neither placed nor painted

protected:
    // parent may be null (a detached copy). The control takes the parent report's font where it has one.
    explicit TQRPrintable(TQRBand* parent);
    // A copy is detached: it belongs to no band. Each control's own copy constructor copies its
    // fields, so Clone() cannot miss one added later.
    TQRPrintable(const TQRPrintable& other);

private:
    friend class TQRBand;
    TQRBand* parent_;
};

class TQRLabel : public TQRPrintable
{
public:
    explicit TQRLabel(TQRBand* parent);
    Kind ControlKind() const override { return Kind::Label; }
    std::unique_ptr<TQRPrintable> Clone() const override { return std::make_unique<TQRLabel>(*this); }
    void Paint(QPainter& painter, const QRect& rect, double zoom) const override;

    QString Caption;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true; // a left-aligned label takes the width of its caption when it is placed
    TQRFont Font;
    bool Transparent = true;
    QColor Color = Qt::white; // background when not transparent
};

class TQRMemo : public TQRPrintable
{
public:
    explicit TQRMemo(TQRBand* parent);
    Kind ControlKind() const override { return Kind::Memo; }
    std::unique_ptr<TQRPrintable> Clone() const override { return std::make_unique<TQRMemo>(*this); }
    void Paint(QPainter& painter, const QRect& rect, double zoom) const override;

    QStringList Lines;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = true; // lines wider than the memo break at characters
    TQRFont Font;
    // The lines are painted one font size apart, as the PDF sets them, instead of the font's line
    // spacing where that is wider (QRLineHeight); a report sets this when its text fits only so.
    bool TightLines = false;
    bool Transparent = true;
    QColor Color = Qt::white;
};

class TQRShape : public TQRPrintable
{
public:
    explicit TQRShape(TQRBand* parent);
    Kind ControlKind() const override { return Kind::Shape; }
    std::unique_ptr<TQRPrintable> Clone() const override { return std::make_unique<TQRShape>(*this); }
    void Paint(QPainter& painter, const QRect& rect, double zoom) const override;

    TQRShapeType Shape = qrsRectangle;
    int PenWidth = 1;
    QColor PenColor = Qt::black;
    bool BrushClear = true; // false fills the shape with BrushColor
    QColor BrushColor = Qt::white;
};

class TQRImage : public TQRPrintable
{
public:
    explicit TQRImage(TQRBand* parent);
    Kind ControlKind() const override { return Kind::Image; }
    std::unique_ptr<TQRPrintable> Clone() const override { return std::make_unique<TQRImage>(*this); }
    void Paint(QPainter& painter, const QRect& rect, double zoom) const override;

    QImage Picture;
    bool Center = true;   // an unstretched picture is centred on the control, else drawn at its top-left
    bool Stretch = false; // the picture fills the control
};

// A band: a horizontal strip of the page with its controls. The report owns its bands.
class TQRBand
{
public:
    TQRBand(const TQRBand&) = delete;
    TQRBand& operator=(const TQRBand&) = delete;
    ~TQRBand(); // deletes the controls still on the band

    TQuickRep* ParentReport() const { return report_; }
    // The controls in the order they were created.
    const std::vector<TQRPrintable*>& Controls() const { return controls_; }

    TQRBandType BandType;
    // Set by TQuickRep::ArrangeBands from the page set-up; Height is the band's own.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Enabled = true;

private:
    friend class TQuickRep;
    friend class TQRPrintable;
    TQRBand(TQuickRep* report, TQRBandType type) : BandType(type), report_(report) {}
    TQuickRep* report_;
    std::vector<TQRPrintable*> controls_;
};

// One control as it was placed on a prepared page: a detached copy and its rectangle on the page.
struct TQRPlacedItem
{
    QRect Rect; // report pixels on the page
    std::shared_ptr<const TQRPrintable> Control;
};

struct TQRPreparedPage
{
    std::vector<TQRPlacedItem> Items;
};

class TQuickRep
{
public:
    TQuickRep();
    ~TQuickRep();
    TQuickRep(const TQuickRep&) = delete;
    TQuickRep& operator=(const TQuickRep&) = delete;

    // Page set-up. Paper sizes and margins are millimetres; PaperWidth/PaperLength only count for
    // qrPaper::Custom (as portrait width and length).
    std::uint8_t PaperSize = qrPaper::A4;
    TQRPrinterOrientation Orientation = poPortrait;
    double PaperWidth = 210.0;
    double PaperLength = 297.0;
    double TopMargin = 0.0;
    double BottomMargin = 0.0;
    double LeftMargin = 0.0;
    double RightMargin = 0.0;
    TQRUnit Units = TQRUnit::MM;
    double Zoom = 100.0; // percent
    TQRFont Font;        // new controls start with this font
    QString ReportTitle; // document name for the printer
    bool FirstPageHeader = true; // the page header prints on the first page too
    bool LastPageFooter = true;  // the page footer prints on the last page too
    bool PrintIfEmpty = true;    // without data the report still gives one page
    // False: Prepare counts the pages and runs the events and the placement hook but keeps no snapshot
    // of the placed controls (for counting pages or recording a PDF; PreviewModal keeps them anyway).
    bool KeepPageItems = true;

    // Paper size in millimetres as the page lies (landscape exchanges the two).
    double PageWidthMM() const;
    double PageLengthMM() const;
    // Page size in report pixels (rounded).
    int Width() const;
    int Height() const;
    // Page values in tenths of millimetres: 0 bottom margin, 1 page length, 2 left margin, 3 page
    // width, 4 right margin, 5 top margin; any other index gives 0.
    double PageValue(int index) const;

    // A length in Units as report pixels (rounded), and back.
    int ToPixels(double length) const;
    double ToUnits(int pixels) const;

    // Bands. The report owns them; ArrangeBands gives each its Left, Width and Top from the page set-up
    // (stacked from the top margin in print order; the page footer at the bottom margin). AddBand and
    // Prepare (before and after BeforePrint) call it; call it after changing heights or the set-up.
    TQRBand* AddBand(TQRBandType type);
    TQRBand* FindBand(TQRBandType type) const;
    const std::vector<std::unique_ptr<TQRBand>>& Bands() const { return bands_; }
    // The first control of any band with this name (exact match), or null.
    TQRPrintable* FindControl(const QString& name) const;
    void ArrangeBands();
    // Where the page footer band starts: page height - bottom margin - footer height, truncated.
    int FooterTop(const TQRBand& footer) const;

    // Events, in the order Prepare runs them: BeforePrint; per page OnStartPage, the bands, OnEndPage;
    // OnNeedData once per detail row (set moreData to say a row follows), AfterPrint at the end.
    std::function<void(TQuickRep&)> BeforePrint;
    std::function<void(TQuickRep&)> AfterPrint;
    std::function<void(TQuickRep&, bool& moreData)> OnNeedData;
    std::function<void(TQuickRep&)> OnStartPage;
    std::function<void(TQuickRep&)> OnEndPage;
    // Called after a band was placed on a page (0-based page index, its real left and top there), with
    // its controls as they print: the way to record a page exactly as it prints.
    std::function<void(const TQRBand& band, int pageIndex, int left, int top)> OnBandPlaced;

    // Runs the report and lays out its pages; the previous pages are dropped first.
    void Prepare();
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The page being laid out (1-based; 0 before the first page), then the last page.
    int PageNumber() const { return pageNumber_; }
    const std::vector<TQRPreparedPage>& Pages() const { return pages_; }

    // Paints prepared page `index` (0-based) with the painter's unit being one report pixel.
    void PaintPage(QPainter& painter, int index) const;
    // Sets the printer's paper, orientation and document name for this report (full page, no margins).
    void SetUpPrinter(QPrinter& printer) const;
    // Prints the prepared pages; false when the printer could not be started.
    bool PrintPrepared(QPrinter& printer) const;
    // Prepares the report and shows it in a modal print preview fitted to the window, from which the
    // user prints.
    void PreviewModal(QWidget* parent = nullptr);

    // Test seam: replaces the preview dialog (the runner gets the prepared report); null restores it.
    static void SetPreviewRunnerForTests(std::function<void(TQuickRep&)> runner);

private:
    void StartPage();
    void EndPage(bool last);
    void PlaceBand(TQRBand* band, int top);
    int ContentBottom() const;

    std::vector<std::unique_ptr<TQRBand>> bands_;
    std::vector<TQRPreparedPage> pages_;
    int pageNumber_ = 0;
    int cursor_ = 0;
};
