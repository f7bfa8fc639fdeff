// Painting of XnsGrid: every cell is drawn from a copy of its attribute record, so highlight colours
// and the corner-triangle flag never stay behind in stored records.
#include "controls/Xnsgrid.h"

#include "platform/Text.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace {
bool Inside(const TGridRect& r, int col, int row)
{
    return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}
} // namespace

// Only the font cache is reset, so each paint builds every font, colour and metrics again on first
// use.
void XnsGrid::PaintStarting()
{
    // The look of merged blocks stays: a paint that does not reach a block's top-left cell (a small
    // area exposed again) still draws the block as its top-left cell was last answered.
    paintFonts_.fill(std::nullopt);
}

// Called before rows or columns move: looks are keyed by row and column, so after a move they
// would describe other cells.
void XnsGrid::ForgetBlockLooks()
{
    if (!blockLooks_.empty())
        blockLooks_.clear();
}

const XnsGrid::PaintFont& XnsGrid::PaintFontFor(int FontNumber)
{
    // A number without a custom font shares slot 0: FontNumber 5 with no custom font reads and
    // fills the default entry.
    const size_t slot = HasCustomFont(FontNumber) ? size_t(FontNumber) : 0;
    auto& cached = paintFonts_[slot];
    if (!cached) {
        const TGridFont f = FontByNumber(int(slot));
        cached.emplace(PaintFont{f.Font, ToQColor(f.Color), QFontMetrics(f.Font)});
    }
    return *cached;
}

void XnsGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    const typCellAttrData* stored = FindCellAttr(ARow, ACol, false);
    // Attr is a copy of the stored or default record, so highlights and the owner's answers never
    // reach CellAttrs. A selected cell takes selectCellColor_ before the current cell's
    // activeCellColor_.
    typCellAttrData Attr = stored ? *stored : *DefaultCellAttr(ARow, ACol);
    VARIANT_BOOL merge = Attr.CellMerge ? VARIANT_TRUE : VARIANT_FALSE;
    VARIANT_BOOL image = Attr.ImgView ? VARIANT_TRUE : VARIANT_FALSE;
    std::optional<TColor> highlight;
    if (AState & gdSelected)
        highlight = selectCellColor_;
    else if (ARow == Row() && ACol == Col())
        highlight = activeCellColor_;
    if (highlight)
        Attr.BackColor = *highlight;
    if (OnCellAttr) {
        // The handler answers through references. The integer fields go through locals written
        // back afterwards, and merge and image come back as VARIANT_BOOL.
        int fontNumber = Attr.FontNumber;
        int cmLeft = Attr.cmLeft, cmRight = Attr.cmRight, cmTop = Attr.cmTop, cmBottom = Attr.cmBottom;
        int imgId = Attr.ImgID;
        OnCellAttr(this, ARow, ACol, Attr.BackColor, fontNumber, Attr.PosX, Attr.PosY, merge, cmLeft, cmRight, cmTop,
                   cmBottom, image, imgId);
        Attr.FontNumber = fontNumber;
        Attr.cmLeft = cmLeft;
        Attr.cmRight = cmRight;
        Attr.cmTop = cmTop;
        Attr.cmBottom = cmBottom;
        Attr.ImgID = imgId;
    }
    Attr.CellMerge = merge == VARIANT_TRUE;
    Attr.ImgView = image == VARIANT_TRUE;
    // The top-left cell of a merge block saves its answered look and whether a highlight is baked
    // in. min() accepts corners in either order, so cmTop 5 and cmBottom 3 name row 3.
    if (Attr.CellMerge && ARow == std::min(Attr.cmTop, Attr.cmBottom) && ACol == std::min(Attr.cmLeft, Attr.cmRight))
        blockLooks_[AttrKey(ARow, ACol)] = {Attr, highlight.has_value()};

    bool defaultDraw = true;
    QRect rect = ARect;
    // The handler gets its own copy of the rectangle, and default drawing still uses ARect.
    // Clearing defaultDraw skips PaintCell, while OnAfterDrawCell still runs.
    if (OnUserDrawCell)
        OnUserDrawCell(this, defaultDraw, ACol, ARow, rect, AState);
    if (defaultDraw)
        PaintCell(ACol, ARow, ARect, AState, Attr, highlight);
    if (OnAfterDrawCell) {
        QRect r = ARect;
        OnAfterDrawCell(this, ACol, ARow, r, AState);
    }
    // After drawing, the owner may release the image; a true answer removes it from Images.
    if (Attr.ImgView && OnImageFree) {
        bool isFree = false;
        OnImageFree(this, Attr.ImgID, isFree);
        if (isFree)
            Images.erase(Attr.ImgID);
    }
}

void XnsGrid::PaintCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState, typCellAttrData Attr,
                        std::optional<TColor> highlight)
{
    QPainter* canvas = Canvas();
    TGridRect block{ACol, ARow, ACol, ARow};
    QRect R = ARect;
    typCellAttrData record = Attr;
    // A merged cell is drawn as its whole block: R spans every cell of it, and the text comes from
    // the top-left cell.
    if (Attr.CellMerge) {
        block = TGridRect{std::min(Attr.cmLeft, Attr.cmRight), std::min(Attr.cmTop, Attr.cmBottom),
                          std::max(Attr.cmLeft, Attr.cmRight), std::max(Attr.cmTop, Attr.cmBottom)};
        R = BoxRect(block.Left, block.Top, block.Right, block.Bottom);
        // The block looks as its top-left cell was answered in this paint, or as its stored record
        // says when that cell is out of view; the highlight is the drawn cell's.
        const typCellAttrData stored = *FindCellAttr(block.Top, block.Left, true);
        const auto look = blockLooks_.find(AttrKey(block.Top, block.Left));
        record = look != blockLooks_.end() ? look->second.first : stored;
        // The drawn cell's own highlight wins. Otherwise, a look saved while the top-left cell was
        // highlighted falls back to the stored background, so that highlight does not spread over
        // the block.
        if (highlight)
            record.BackColor = *highlight;
        else if (look != blockLooks_.end() && look->second.second)
            record.BackColor = stored.BackColor;
        // Corners are stored ordered, so the painting below sees Left ≤ Right and Top ≤ Bottom.
        record.CellMerge = true;
        record.cmLeft = block.Left;
        record.cmRight = block.Right;
        record.cmTop = block.Top;
        record.cmBottom = block.Bottom;
    }

    PaintBackground(record, block, R, AState);

    QString text = GetCell(block.Left, block.Top);
    if (OnDispCellStr)
        OnDispCellStr(this, block.Top, block.Left, text);

    // T insets R by 4 left, 2 top, and 2 right and bottom; right() is one less than the exclusive
    // edge, hence +1 and -1. Example: R at 0, width 100 gives T from 4 to 97, width 94.
    const QRect T(QPoint(R.left() + 4, R.top() + 2), QPoint(R.right() + 1 - 2 - 1, R.bottom() + 1 - 2 - 1));
    const int W = T.width();
    const int H = T.height();
    const PaintFont& pf = PaintFontFor(record.FontNumber);
    canvas->setFont(pf.font);
    canvas->setPen(pf.color);

    const bool wrapKind = record.PosX == spLeftWrap || record.PosX == spRightWrap || record.PosX == spCenterWrap;
    const BitmapImgCL* picture = nullptr;
    int width = 0;
    int height = 0;
    if (record.ImgView) {
        picture = FindImage(record.ImgID);
        if (picture) {
            width = picture->GetWidth();
            height = picture->GetHeight();
        }
    } else {
        height = pf.metrics.height();
        // A left-placed single line needs no width (its offset is 0 whatever it measures).
        if (record.PosX != spLeft)
            width = pf.metrics.horizontalAdvance(text);
    }
    // dx is the spare width, at least 0 so too-wide content starts at the left edge. Centred kinds
    // halve it, left kinds drop it and right kinds keep it. Example: W 94, width 30 gives 64,
    // centred 32.
    int dx = std::max(0, W - width);
    if (record.PosX == spCenter || record.PosX == spCenterWrap)
        dx /= 2;
    else if (record.PosX == spLeft || record.PosX == spLeftWrap)
        dx = 0;
    // The same rule holds vertically: middle halves the spare height, top drops it, and any other
    // placement keeps it, putting content at the bottom.
    int dy = std::max(0, H - height);
    if (record.PosY == spMiddle)
        dy /= 2;
    else if (record.PosY == spTop)
        dy = 0;

    if (record.ImgView) {
        if (picture)
            canvas->drawImage(QPoint(T.left() + dx, T.top() + dy), picture->GetBitmap());
    } else if (!wrapKind || (width <= W && !text.contains(QLatin1Char('\n')))) {
        if (!text.isEmpty()) {
            canvas->save();
            canvas->setClipRect(T, Qt::IntersectClip);
            canvas->drawText(QPoint(T.left() + dx, T.top() + dy + pf.metrics.ascent()), text);
            canvas->restore();
        }
    } else {
        if (!text.contains(QLatin1Char('\n'))) {
            WrapLine(WrapLines, text, W, pf.metrics);
        } else {
            QStringList pieces;
            SplitLines(text, pieces);
            // Each piece between line breaks is wrapped on its own; an empty piece gives WrapLine
            // no characters and so adds no line.
            WrapLines.clear();
            QStringList part;
            for (const QString& piece : pieces) {
                WrapLine(part, piece, W, pf.metrics);
                WrapLines.append(part);
            }
        }
        const int h = height;
        // m is how many lines fit, at least one; h < 1 keeps the division defined. Example: H 40
        // and h 15 give m 2, so only two of five wrapped lines are drawn.
        int m = h < 1 ? 1 : std::max(1, H / h);
        const int n = std::min(m, int(WrapLines.size()));
        int top = 0;
        if (record.PosY == spMiddle)
            top = (H - n * h) / 2;
        else if (record.PosY == spBottom)
            top = H - n * h;
        for (int i = 0; i < n; ++i) {
            const QString& line = WrapLines.at(i);
            // A blank line is not drawn but keeps its slot, since y advances by i * h.
            if (IsBlankText(line))
                continue;
            int x = T.left();
            if (record.PosX == spCenterWrap)
                x += (W - pf.metrics.horizontalAdvance(line)) / 2;
            else if (record.PosX == spRightWrap)
                x += W - pf.metrics.horizontalAdvance(line);
            canvas->drawText(QPoint(x, T.top() + top + i * h + pf.metrics.ascent()), line);
        }
    }

    PaintBorder(block, R);
}

void XnsGrid::PaintBackground(typCellAttrData& Record, const TGridRect& Block, const QRect& R, TGridDrawState)
{
    QPainter* canvas = Canvas();
    bool triangle = false;
    // A top byte of 0x08 turns on the corner triangle. It is stripped from the caller's copy
    // before the value is used as a colour.
    if ((Record.BackColor >> 24) == 0x08) {
        Record.BackColor &= 0x00FFFFFF;
        triangle = true;
    }
    TColor brush;
    const TGridRect sel = Selection();
    // A block holding the current cell, or with a corner in the selection, keeps its colour, and a
    // merged one stretches the selection over itself. A tagged row outside the fixed columns takes
    // selectCellColor_.
    if (Inside(Block, Col(), Row())) {
        brush = Record.BackColor;
        if (Record.CellMerge)
            WidenSelection(Block);
    } else if (Inside(sel, Block.Left, Block.Top) || Inside(sel, Block.Right, Block.Bottom)) {
        brush = Record.BackColor;
        if (Record.CellMerge)
            WidenSelection(Block);
    } else if (IsRowSelected(Block.Top) && Block.Left >= FixedCols()) {
        brush = selectCellColor_;
    } else {
        brush = Record.BackColor;
    }
    canvas->fillRect(R, ToQColor(brush));
    // The white triangle fills the lower-right half, between the top-right and bottom-left
    // corners, using the exclusive right and bottom edges.
    if (triangle) {
        canvas->save();
        canvas->setPen(Qt::NoPen);
        canvas->setBrush(ToQColor(clWhite));
        const int right = R.left() + R.width();
        const int bottom = R.top() + R.height();
        canvas->drawPolygon(QPolygon({QPoint(right, R.top()), QPoint(R.left(), bottom), QPoint(right, bottom)}));
        canvas->restore();
    }
}

void XnsGrid::WidenSelection(const TGridRect& Block)
{
    const TGridRect sel = Selection();
    // The union is turned so that Right and Bottom name the current column and row where possible.
    // Example: a union over columns 2 to 5 with Col() 2 becomes Left 5, Right 2.
    TGridRect u{std::min(sel.Left, Block.Left), std::min(sel.Top, Block.Top), std::max(sel.Right, Block.Right),
                std::max(sel.Bottom, Block.Bottom)};
    if (u.Right != Col())
        std::swap(u.Left, u.Right);
    if (u.Bottom != Row())
        std::swap(u.Top, u.Bottom);
    SetSelection(u);
}

void XnsGrid::PaintBorder(const TGridRect& Block, const QRect& R)
{
    QPainter* canvas = Canvas();
    int left = R.left();
    int top = R.top();
    int right = R.left() + R.width();
    int bottom = R.top() + R.height();
    // The last row's and last column's outer edges are drawn one pixel in, and the bottom never
    // goes below the viewport's last pixel, so those lines stay visible.
    if (Block.Bottom == RowCount() - 1)
        bottom = std::min(viewport()->height() - 1, bottom - 1);
    if (Block.Right == ColCount() - 1)
        right = right - 1;
    canvas->save();
    canvas->setPen(QPen(ToQColor(cellBorderColor_), 0, Qt::SolidLine));
    canvas->setBrush(Qt::NoBrush);
    const QPoint pts[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    canvas->drawPolyline(pts, 5);
    canvas->restore();
}

// Splits at '\n' only, so '\r' stays in a line. "a\nb" gives two lines, "a\n" one, "\nb" an empty
// line then "b", and empty text none; the result is always true.
bool XnsGrid::SplitLines(const QString& Text, QStringList& Lines)
{
    Lines.clear();
    qsizetype start = 0;
    while (start < Text.size()) {
        const qsizetype lf = Text.indexOf(QLatin1Char('\n'), start);
        if (lf < 0) {
            Lines.append(Text.mid(start));
            break;
        }
        Lines.append(Text.mid(start, lf - start));
        start = lf + 1;
    }
    return true;
}

// Greedy wrapping: the piece from start to i grows one unit at a time and must stay narrower than
// Width. On overflow the line ends at last, and the overflowing character opens the next line.
// Example: "abc" where two letters fit gives "ab" and "c".
void XnsGrid::WrapLine(QStringList& Lines, const QString& Text, int Width, const QFontMetrics& metrics)
{
    Lines.clear();
    const qsizetype n = Text.size();
    qsizetype start = 0; // positions count from 0 here
    // One past the last unit that fitted. The first character counts as fitted even when it is
    // wider than the cell, so it keeps a line of its own instead of leaving an empty line.
    qsizetype last = (n > 1 && Text.at(0).isHighSurrogate() && Text.at(1).isLowSurrogate()) ? 2 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        // A surrogate pair is one character: never break between its halves.
        if (Text.at(i).isHighSurrogate() && i + 1 < n && Text.at(i + 1).isLowSurrogate())
            continue;
        const QString piece = Text.mid(start, i - start + 1);
        if (metrics.horizontalAdvance(piece) < Width) {
            last = i + 1;
            if (i == n - 1)
                Lines.append(Text.mid(start));
        } else {
            Lines.append(last > start ? Text.mid(start, last - start) : QString());
            start = last;
            if (i == n - 1)
                Lines.append(Text.mid(start));
        }
    }
}
