// Painting of prepared pages: the preview, the printer.
#include "platform/report/QuickRep.h"
#include "platform/report/ReportFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

// Function-local static that holds the test runner; it starts empty, so PreviewModal shows the
// real dialog until SetPreviewRunnerForTests installs one.
std::function<void(TQuickRep&)>& PreviewRunner()
{
    static std::function<void(TQuickRep&)> runner;
    return runner;
}

// Right and centre map to their Qt flags; any other value, taLeftJustify included, paints
// left-aligned.
Qt::Alignment HorizontalFlag(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Only an opaque control fills its rect; a transparent one leaves whatever earlier items of the
// page painted there.
void FillBackground(QPainter& painter, const QRect& rect, bool transparent, const QColor& color)
{
    if (!transparent)
        painter.fillRect(rect, color);
}

} // namespace

void TQRLabel::Paint(QPainter& painter, const QRect& rect, double zoom) const
{
    painter.save();
    // The clip cuts a caption wider than the label at its edge; the text is one line, top-aligned,
    // always in black.
    painter.setClipRect(rect);
    FillBackground(painter, rect, Transparent, Color);
    painter.setFont(Font.ToQFont(zoom));
    painter.setPen(Qt::black);
    painter.drawText(rect, HorizontalFlag(Alignment) | Qt::AlignTop | Qt::TextSingleLine, Caption);
    painter.restore();
}

void TQRMemo::Paint(QPainter& painter, const QRect& rect, double zoom) const
{
    painter.save();
    painter.setClipRect(rect);
    FillBackground(painter, rect, Transparent, Color);
    const QFont font = Font.ToQFont(zoom);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    // With TightLines this spacing can be less than metrics.height(), so consecutive lines may
    // overlap slightly.
    const int lineHeight = QRLineHeight(Font, zoom, TightLines);
    const int bottom = rect.top() + rect.height();
    int y = rect.top();
    for (const QString& piece : QRPaintedLines(Lines, Font, rect.width(), WordWrap, zoom)) {
        // A text cut by the box ends on its last whole line: a line cut by the bottom would leave the tops
        // of its glyphs as a strip just above the border. A box lower than one line still shows
        // what it can of its first line, so that its text never vanishes altogether.
        const bool first = y == rect.top();
        // Worked case: box top 0, height 30, line height 14 gives lines at 0 and 14 (14 + 14 = 28
        // fits), then stops at 28 since 42 > 30; a box 10 high still draws its first line,
        // clipped.
        if (y >= bottom || (!first && y + lineHeight > bottom))
            break;
        // Each line is drawn in a box of the font's own height, so that the text is never clipped to a
        // tight line's height.
        painter.drawText(QRect(rect.left(), y, rect.width(), metrics.height()),
                         HorizontalFlag(Alignment) | Qt::AlignTop | Qt::TextSingleLine, piece);
        y += lineHeight;
    }
    painter.restore();
}

void TQRShape::Paint(QPainter& painter, const QRect& rect, double) const
{
    painter.save();
    painter.setPen(QPen(PenColor, PenWidth));
    painter.setBrush(BrushClear ? QBrush(Qt::NoBrush) : QBrush(BrushColor));
    // A stroked QRect covers its size plus the pen width, so shrinking by one pixel keeps a
    // one-pixel outline inside rect; cx and cy are the centre lines the single-line shapes use.
    const QRect r = rect.adjusted(0, 0, -1, -1);
    const int cx = r.left() + r.width() / 2;
    const int cy = r.top() + r.height() / 2;
    switch (Shape) {
    case qrsCircle:
        painter.drawEllipse(r);
        break;
    case qrsVertLine:
        painter.drawLine(cx, r.top(), cx, r.bottom());
        break;
    case qrsHorLine:
        painter.drawLine(r.left(), cy, r.right(), cy);
        break;
    case qrsTopAndBottom:
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case qrsRightAndLeft:
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
        break;
    case qrsRoundRect:
        // With Qt::RelativeSize the corner radii are 25% of half the rectangle's width and height.
        painter.drawRoundedRect(r, 25.0, 25.0, Qt::RelativeSize);
        break;
    case qrsLeftDiagonal:
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case qrsRightDiagonal:
        painter.drawLine(r.bottomLeft(), r.topRight());
        break;
    // Covers qrsRectangle and any shape value not listed above.
    default:
        painter.drawRect(r);
        break;
    }
    painter.restore();
}

void TQRImage::Paint(QPainter& painter, const QRect& rect, double) const
{
    // A null picture paints nothing.
    if (Picture.isNull())
        return;
    painter.save();
    painter.setClipRect(rect);
    if (Stretch) {
        painter.drawImage(rect, Picture);
    } else {
        // Unstretched, the picture keeps its own pixel size; a picture larger than the control is
        // cut by the clip.
        QRect target(rect.topLeft(), Picture.size());
        if (Center)
            target.moveCenter(rect.center());
        painter.drawImage(target, Picture);
    }
    painter.restore();
}

void TQuickRep::PaintPage(QPainter& painter, int index) const
{
    // An index outside the prepared pages paints nothing.
    if (index < 0 || index >= PageCount())
        return;
    for (const TQRPlacedItem& item : pages_[static_cast<size_t>(index)].Items)
        item.Control->Paint(painter, item.Rect, Zoom);
}

void TQuickRep::SetUpPrinter(QPrinter& printer) const
{
    // A4Small and any unknown code print on A4; Custom takes PaperWidth by PaperLength as the
    // portrait size, and the orientation below turns it.
    QPageSize size;
    switch (PaperSize) {
    case qrPaper::A3:
        size = QPageSize(QPageSize::A3);
        break;
    case qrPaper::A5:
        size = QPageSize(QPageSize::A5);
        break;
    case qrPaper::B4:
        size = QPageSize(QPageSize::JisB4);
        break;
    case qrPaper::B5:
        size = QPageSize(QPageSize::JisB5);
        break;
    case qrPaper::Custom:
        size = QPageSize(QSizeF(PaperWidth, PaperLength), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        break;
    default:
        size = QPageSize(QPageSize::A4);
        break;
    }
    // Full page with zero margins puts the painter's origin at the paper corner, so the report's
    // margins, already in the band positions, are not added a second time.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size,
                                      Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    printer.setDocName(ReportTitle);
}

bool TQuickRep::PrintPrepared(QPrinter& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // One report pixel in device pixels, from the page as the printer has it.
    const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
    // Worked case: A4 portrait at Zoom 100 is about 794 report pixels wide; at 1200 dpi the page
    // is about 9921 device pixels, so sx is about 12.5.
    const double sx = Width() > 0 ? page.width() / Width() : 1.0;
    const double sy = Height() > 0 ? page.height() / Height() : 1.0;
    for (int i = 0; i < PageCount(); ++i) {
        // When the printer refuses a new page the painter is ended and false returned; pages
        // already sent stay sent.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(sx, sy);
        PaintPage(painter, i);
        painter.restore();
    }
    return painter.end();
}

void TQuickRep::PreviewModal(QWidget* parent)
{
    // The preview paints the snapshots, so they are kept for this Prepare; the caller's setting is
    // restored afterwards.
    const bool keep = KeepPageItems;
    KeepPageItems = true;
    Prepare();
    KeepPageItems = keep;
    // With a runner installed no dialog or printer is created; the runner receives the prepared
    // report.
    if (PreviewRunner()) {
        PreviewRunner()(*this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(ReportTitle);
    // The dialog asks for painting whenever it renders or prints; the pages are painted as
    // prepared, without running Prepare again. The dialog is modal and local, so the captured
    // report outlives it.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* p) { PrintPrepared(*p); });
    // If the dialog has no preview widget child, its default zoom stays.
    if (auto* widget = dialog.findChild<QPrintPreviewWidget*>())
        widget->setZoomMode(QPrintPreviewWidget::FitInView);
    // The whole screen, also where no window manager maximises it.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    // Maximised as well, for window managers that honour that state.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void TQuickRep::SetPreviewRunnerForTests(std::function<void(TQuickRep&)> runner)
{
    PreviewRunner() = std::move(runner);
}
