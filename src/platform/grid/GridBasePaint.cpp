// Painting of GridBase: only the cells inside the exposed area are drawn.
#include "platform/grid/GridBase.h"

#include <QPaintEvent>
#include <QPainter>
#include <exception>

void GridBase::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    PaintCells(painter, event->rect());
}

void GridBase::PaintCells(QPainter& painter, const QRect& clip)
{
    // The exposed area is filled first, so any space past the last row or column shows the grid
    // colour.
    painter.fillRect(clip, ToQColor(color_));
    // DrawCell paints through canvas_, which is set only for the duration of this call.
    canvas_ = &painter;
    PaintStarting();
    const int w = viewport()->width();
    const int h = viewport()->height();
    const bool focused = hasFocus();
    const TGridRect sel = Selection();
    try {
        std::vector<int> rows;
        // Fixed rows come first, then scrolled rows from topRow_ until the viewport bottom.
        // Columns are listed the same way, summing their widths.
        for (int r = 0; r < fixedRows_; ++r)
            rows.push_back(r);
        for (int r = topRow_, y = fixedRows_ * rowHeight_; r < rowCount_ && y < h; ++r, y += rowHeight_)
            rows.push_back(r);
        std::vector<int> cols;
        for (int c = 0; c < fixedCols_; ++c)
            cols.push_back(c);
        for (int c = leftCol_, x = FixedWidth(); c < colCount_ && x < w; x += colWidths_[size_t(c)], ++c)
            cols.push_back(c);
        std::vector<int> lefts(cols.size());
        // Running sums of the listed widths: widths 30, 50 and 40 give lefts 0, 30 and 80.
        for (size_t i = 0, x = 0; i < cols.size(); x += size_t(colWidths_[size_t(cols[i])]), ++i)
            lefts[i] = int(x);
        for (size_t ri = 0; ri < rows.size(); ++ri) {
            const int r = rows[ri];
            const int y = int(ri) * rowHeight_;
            // QRect::bottom is inclusive, hence the +1. Rows wholly outside the clip are skipped.
            if (y >= clip.bottom() + 1 || y + rowHeight_ <= clip.top())
                continue;
            for (size_t ci = 0; ci < cols.size(); ++ci) {
                const int c = cols[ci];
                const QRect rect(lefts[ci], y, colWidths_[size_t(c)], rowHeight_);
                if (rect.isEmpty() || !rect.intersects(clip))
                    continue;
                TGridDrawState state = 0;
                const bool fixed = r < fixedRows_ || c < fixedCols_;
                const bool isCurrent = r == current_.y && c == current_.x;
                if (fixed) {
                    state |= gdFixed;
                } else {
                    if (isCurrent && focused)
                        state |= gdFocused;
                    // The focused current cell is drawn as selected only with goRowSelect or
                    // goDrawFocusSelected.
                    if (c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom &&
                        (!(isCurrent && focused) || (options_ & (goRowSelect | goDrawFocusSelected))))
                        state |= gdSelected;
                }
                // save and restore keep one cell's pen and brush changes from reaching the next.
                painter.save();
                DrawCell(c, r, rect, state);
                painter.restore();
            }
        }
    } catch (const std::exception& e) {
        // An exception from drawing ends only this paint, and canvas_ is still cleared below.
        qWarning("grid painting stopped: %s", e.what());
    }
    canvas_ = nullptr;
}

void GridBase::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    QPainter* p = canvas_;
    // Fixed cells use fixedColor_. Selection overrides either colour with the highlight and white
    // text. Text is inset 2 pixels.
    TColor back = (AState & gdFixed) ? fixedColor_ : color_;
    if (AState & gdSelected)
        back = 0x6B2408; // the highlight colour of the class library
    p->fillRect(ARect, ToQColor(back));
    p->setPen(ToQColor((AState & gdSelected) ? clWhite : fontColor_));
    p->drawText(ARect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, Cells(ACol, ARow));
}
