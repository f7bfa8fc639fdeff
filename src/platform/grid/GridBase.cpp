// GridBase: sizes and geometry, the current cell, selection and scrolling, and the cells' texts and
// objects. Painting, mouse, keys and the in-place editor live in GridBasePaint.cpp, GridBaseMouse.cpp,
// GridBaseKeys.cpp and GridBaseEdit.cpp.
#include "platform/grid/GridBase.h"

#include <QScrollBar>
#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// GridBase: sizes and geometry

GridBase::GridBase(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Every width is read by index up to colCount_ - 1 (UpdateScrollBars below already calls
    // MaxLeftCol, which reads the last one), so colWidths_ must have one entry per column before
    // anything else runs.
    colWidths_.assign(colCount_, defaultColWidth_);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    UpdateScrollBars();
}

GridBase::~GridBase() = default;

void GridBase::ClampCurrent()
{
    // The lower bound is min(fixed, count - 1), so std::clamp always gets lo <= hi, even if the
    // fixed count ever reached the total count. With the defaults (5 columns, 1 fixed) each x is
    // clamped to 1..4.
    current_.x = std::clamp(current_.x, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    current_.y = std::clamp(current_.y, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    anchor_.x = std::clamp(anchor_.x, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    anchor_.y = std::clamp(anchor_.y, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    topRow_ = std::clamp(topRow_, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
}

void GridBase::SetRowCount(int value)
{
    value = std::max(1, value);
    if (value == rowCount_)
        return;
    // topRow_ is recorded before ClampCurrent and MaxTopRow can move it, so TopLeftChanged fires
    // only when the top row really changed.
    const int oldTop = topRow_;
    rowCount_ = value;
    // At least one row stays non-fixed: a count of 1 leaves 0 fixed rows.
    if (fixedRows_ >= rowCount_)
        fixedRows_ = rowCount_ - 1;
    ClampCurrent();
    // As the class library's grid does, the view stays filled when rows go: a top row below the
    // highest one that still fills the view comes back up (the wheel alone may scroll further).
    topRow_ = std::min(topRow_, MaxTopRow());
    const bool topMoved = topRow_ != oldTop;
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
    if (topMoved)
        TopLeftChanged();
}

void GridBase::SetColCount(int value)
{
    value = std::max(1, value);
    if (value == colCount_)
        return;
    colCount_ = value;
    // resize keeps the widths of the columns that remain and gives only the new ones the default
    // width.
    colWidths_.resize(colCount_, defaultColWidth_);
    if (fixedCols_ >= colCount_)
        fixedCols_ = colCount_ - 1;
    ClampCurrent();
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
}

void GridBase::SetFixedRows(int value)
{
    fixedRows_ = std::clamp(value, 0, rowCount_ - 1);
    // Raising the fixed rows over the current row moves the current cell and the anchor to the
    // first non-fixed row, without asking SelectCell.
    if (current_.y < fixedRows_)
        current_.y = anchor_.y = fixedRows_;
    if (topRow_ < fixedRows_)
        topRow_ = fixedRows_;
    ClampCurrent();
    UpdateScrollBars();
    Invalidate();
}

void GridBase::SetFixedCols(int value)
{
    fixedCols_ = std::clamp(value, 0, colCount_ - 1);
    if (current_.x < fixedCols_)
        current_.x = anchor_.x = fixedCols_;
    if (leftCol_ < fixedCols_)
        leftCol_ = fixedCols_;
    ClampCurrent();
    UpdateScrollBars();
    Invalidate();
}

void GridBase::SetDefaultColWidth(int value)
{
    defaultColWidth_ = std::max(0, value);
    // Every column loses its own width here, not just the ones still at the old default.
    colWidths_.assign(colCount_, defaultColWidth_);
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
}

void GridBase::SetDefaultRowHeight(int value)
{
    // At least 1 because the row height is a divisor in VisibleRowCount, MaxTopRow, ScrollInView
    // and MouseToCell.
    rowHeight_ = std::max(1, value);
    UpdateScrollBars();
    // Taller or shorter rows change how many fit, so the view is scrolled to keep the current cell
    // visible.
    ScrollInView(current_.x, current_.y);
    PlaceEditor();
    Invalidate();
}

int GridBase::ColWidths(int col) const
{
    // A column outside the grid gives the default width instead of failing.
    if (col < 0 || col >= colCount_)
        return defaultColWidth_;
    return colWidths_[size_t(col)];
}

void GridBase::SetColWidths(int col, int width)
{
    if (col < 0 || col >= colCount_)
        return;
    width = std::max(0, width);
    if (colWidths_[size_t(col)] == width)
        return;
    colWidths_[size_t(col)] = width;
    ColWidthsChanged();
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
}

int GridBase::GridWidth() const
{
    int w = 0;
    for (int v : colWidths_)
        w += v;
    return w;
}

int GridBase::FixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += colWidths_[size_t(c)];
    return w;
}

int GridBase::RowTop(int row) const
{
    // Fixed rows sit at row * height; scrolled rows are counted from topRow_. With 1 fixed row,
    // height 24 and topRow_ 5, row 7 is at 24 + 2 * 24 = 72. A row above topRow_ comes out behind
    // the fixed rows.
    if (row < fixedRows_)
        return row * rowHeight_;
    return fixedRows_ * rowHeight_ + (row - topRow_) * rowHeight_;
}

int GridBase::ColLeft(int col) const
{
    if (col < fixedCols_) {
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += colWidths_[size_t(c)];
        return x;
    }
    // A column left of leftCol_ gets an x inside or before the fixed area, which is why callers
    // skip those columns.
    int x = FixedWidth();
    if (col >= leftCol_) {
        for (int c = leftCol_; c < col; ++c)
            x += colWidths_[size_t(c)];
    } else {
        for (int c = col; c < leftCol_; ++c)
            x -= colWidths_[size_t(c)];
    }
    return x;
}

int GridBase::VisibleRowCount() const
{
    const int avail = viewport()->height() - fixedRows_ * rowHeight_;
    // Only whole rows count. The result is 1 even when the viewport is no taller than the fixed
    // rows.
    return std::max(1, std::min(avail / rowHeight_, rowCount_ - topRow_));
}

int GridBase::VisibleColCount() const
{
    // Columns are counted from leftCol_ while they end inside the viewport; a column cut off at
    // the right edge is not counted.
    int avail = viewport()->width() - FixedWidth();
    int n = 0;
    for (int c = leftCol_; c < colCount_; ++c) {
        avail -= colWidths_[size_t(c)];
        if (avail < 0)
            break;
        ++n;
    }
    return std::max(1, n);
}

int GridBase::MaxTopRow() const
{
    // The top row at which the last row just fits at the bottom. With a viewport 200 high, 1 fixed
    // row and height 24, avail is 176 and fit is 7, so for 20 rows this gives 13 (rows 13 to 19).
    const int avail = viewport()->height() - fixedRows_ * rowHeight_;
    const int fit = std::max(1, avail / rowHeight_);
    return std::max(fixedRows_, rowCount_ - fit);
}

int GridBase::MaxLeftCol() const
{
    int avail = viewport()->width() - FixedWidth();
    // Walks left from the last column while the column before it still fits whole. With a width of
    // 200 available, 10 columns of 64 and 1 fixed: 200 - 64 = 136, then 72, then 8; the next would
    // be -56, so the result is 7. A last column wider than the view leaves avail negative and
    // returns that column itself.
    int c = colCount_ - 1;
    avail -= colWidths_[size_t(c)];
    while (c > fixedCols_ && avail - colWidths_[size_t(c - 1)] >= 0) {
        --c;
        avail -= colWidths_[size_t(c)];
    }
    return std::max(fixedCols_, c);
}

QRect GridBase::CellRect(int ACol, int ARow) const
{
    return BoxRect(ACol, ARow, ACol, ARow);
}

QRect GridBase::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    // Corners may come in any order; the block is then cut to the grid, and a block wholly outside
    // it gives an empty rectangle.
    if (ALeft > ARight)
        std::swap(ALeft, ARight);
    if (ATop > ABottom)
        std::swap(ATop, ABottom);
    ALeft = std::max(ALeft, 0);
    ATop = std::max(ATop, 0);
    ARight = std::min(ARight, colCount_ - 1);
    ABottom = std::min(ABottom, rowCount_ - 1);
    if (ALeft > ARight || ATop > ABottom)
        return {};
    // Columns and rows scrolled out of view are cut off; the fixed ones stay.
    int x1 = -1;
    int x2 = -1;
    // Columns between the fixed ones and leftCol_ are skipped. The loop stops after the first
    // column reaching past the right edge, so x2 may lie beyond the viewport width.
    for (int c = ALeft; c <= ARight; ++c) {
        if (c >= fixedCols_ && c < leftCol_)
            continue;
        const int x = ColLeft(c);
        if (x1 < 0)
            x1 = x;
        x2 = x + colWidths_[size_t(c)];
        if (x2 > viewport()->width())
            break;
    }
    int y1 = -1;
    int y2 = -1;
    // The part of the block in the fixed rows, if any. The scrolled part then starts right below
    // the fixed rows, so rows hidden between them and topRow_ take no space.
    if (ATop < fixedRows_) {
        y1 = RowTop(ATop);
        y2 = RowTop(std::min(ABottom, fixedRows_ - 1)) + rowHeight_;
    }
    const int scrolledTop = std::max({ATop, topRow_, fixedRows_});
    if (scrolledTop <= ABottom) {
        if (y1 < 0)
            y1 = RowTop(scrolledTop);
        // The first row after those wholly in view. For topRow_ 1 in the example above it is 8;
        // RowTop(8) is 192, so the rectangle reaches 216 and covers the row the view cuts off.
        const int lastInView = topRow_ + (viewport()->height() - fixedRows_ * rowHeight_) / rowHeight_;
        y2 = RowTop(std::min(ABottom, std::max(lastInView, scrolledTop))) + rowHeight_;
    }
    // A block lying wholly in rows or columns scrolled out of view never set y1 or x1, and gives
    // an empty rectangle.
    if (x1 < 0 || y1 < 0 || x2 <= x1 || y2 <= y1)
        return {};
    if (x1 >= viewport()->width() || y1 >= viewport()->height())
        return {};
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

void GridBase::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = -1;
    ARow = -1;
    if (X < 0 || Y < 0)
        return;
    int row;
    // Rows are found by division because all rows have one height. A point below the last row
    // gives -1 and -1.
    if (Y < fixedRows_ * rowHeight_)
        row = Y / rowHeight_;
    else
        row = topRow_ + (Y - fixedRows_ * rowHeight_) / rowHeight_;
    if (row >= rowCount_)
        return;
    int x = 0;
    int col = -1;
    // Fixed columns are tried first, then the scrolled ones from leftCol_; a point right of the
    // last column gives -1 and -1.
    for (int c = 0; c < fixedCols_; ++c) {
        if (X < x + colWidths_[size_t(c)]) {
            col = c;
            break;
        }
        x += colWidths_[size_t(c)];
    }
    if (col < 0) {
        for (int c = leftCol_; c < colCount_; ++c) {
            if (X < x + colWidths_[size_t(c)]) {
                col = c;
                break;
            }
            x += colWidths_[size_t(c)];
        }
    }
    if (col < 0)
        return;
    ACol = col;
    ARow = row;
}

// ---------------------------------------------------------------------------------------------------
// Current cell, selection, scrolling

TGridRect GridBase::Selection() const
{
    TGridRect r;
    r.Left = std::min(anchor_.x, current_.x);
    r.Right = std::max(anchor_.x, current_.x);
    r.Top = std::min(anchor_.y, current_.y);
    r.Bottom = std::max(anchor_.y, current_.y);
    // With goRowSelect the columns of the anchor and the current cell are ignored.
    if (options_ & goRowSelect) {
        r.Left = fixedCols_;
        r.Right = colCount_ - 1;
    }
    return r;
}

void GridBase::SetSelection(const TGridRect& rect)
{
    const Point a{rect.Left, rect.Top};
    const Point c{rect.Right, rect.Bottom};
    // This compares the rectangle before clamping. An unchanged selection returns without
    // scrolling or repainting.
    if (a.x == anchor_.x && a.y == anchor_.y && c.x == current_.x && c.y == current_.y)
        return;
    anchor_ = a;
    current_ = c;
    ClampCurrent();
    ScrollInView(current_.x, current_.y);
    PlaceEditor();
    Invalidate();
}

bool GridBase::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    // The cell is clamped before SelectCell, so the veto is asked about the cell that would really
    // become current.
    ACol = std::clamp(ACol, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    ARow = std::clamp(ARow, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    if (!SelectCell(ACol, ARow))
        return false;
    current_ = {ACol, ARow};
    // Without goRangeSelect the anchor always follows, so the selection is one cell.
    if (MoveAnchor || !(options_ & goRangeSelect))
        anchor_ = current_;
    ScrollInView(ACol, ARow);
    PlaceEditor();
    Invalidate();
    // OnClick fires for every accepted move, keyboard moves included.
    if (OnClick)
        OnClick(this);
    return true;
}

void GridBase::SetRow(int row)
{
    FocusCell(current_.x, row, true);
}

void GridBase::SetCol(int col)
{
    FocusCell(col, current_.y, true);
}

void GridBase::SetTopRow(int row)
{
    // Only clamped to the grid, not to MaxTopRow, so the view may be scrolled until its last rows
    // are empty; UpdateScrollBars stretches the bar's range to match.
    row = std::clamp(row, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    if (row == topRow_)
        return;
    topRow_ = row;
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
    TopLeftChanged();
}

void GridBase::SetLeftCol(int col)
{
    col = std::clamp(col, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    if (col == leftCol_)
        return;
    leftCol_ = col;
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
    TopLeftChanged();
}

void GridBase::ScrollInView(int col, int row)
{
    int top = topRow_;
    // A fixed row or column never needs scrolling. With 7 rows fitting, topRow_ 1 and row 10, the
    // top becomes 10 - 7 + 1 = 4.
    if (row >= fixedRows_) {
        const int avail = viewport()->height() - fixedRows_ * rowHeight_;
        const int fit = std::max(1, avail / rowHeight_);
        if (row < top)
            top = row;
        else if (row >= top + fit)
            top = row - fit + 1;
    }
    int left = leftCol_;
    // In row-select mode only the row matters, so the horizontal position is left as it was.
    if (col >= fixedCols_ && !(options_ & goRowSelect)) {
        if (col < left) {
            left = col;
        } else {
            const int avail = viewport()->width() - FixedWidth();
            int used = 0;
            for (int c = left; c <= col; ++c)
                used += colWidths_[size_t(c)];
            // Columns are dropped from the left until the target fits; a target wider than the
            // view ends up as leftCol_, shown from its left edge.
            while (used > avail && left < col) {
                used -= colWidths_[size_t(left)];
                ++left;
            }
        }
    }
    if (top != topRow_ || left != leftCol_) {
        topRow_ = top;
        leftCol_ = left;
        UpdateScrollBars();
        Invalidate();
        TopLeftChanged();
    }
}

void GridBase::UpdateScrollBars()
{
    // setRange and setValue can call scrollContentsBy; the flag stops those calls from writing the
    // bar values back into topRow_ and leftCol_.
    updatingScrollBars_ = true;
    QScrollBar* v = verticalScrollBar();
    // Bar values count from the first non-fixed row. Taking the max with topRow_ keeps a top row
    // scrolled past MaxTopRow inside the range.
    const int vmax = std::max(MaxTopRow(), topRow_) - fixedRows_;
    v->setRange(0, std::max(0, vmax));
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setSingleStep(1);
    v->setValue(topRow_ - fixedRows_);
    QScrollBar* h = horizontalScrollBar();
    const int hmax = std::max(MaxLeftCol(), leftCol_) - fixedCols_;
    h->setRange(0, std::max(0, hmax));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setSingleStep(1);
    h->setValue(leftCol_ - fixedCols_);
    updatingScrollBars_ = false;
}

// The pixel deltas are ignored: the scroll position is read back from the bar values, one step per
// row or column.
void GridBase::scrollContentsBy(int, int)
{
    if (updatingScrollBars_)
        return;
    const int top = fixedRows_ + verticalScrollBar()->value();
    const int left = fixedCols_ + horizontalScrollBar()->value();
    bool changed = false;
    if (top != topRow_ && top < rowCount_) {
        topRow_ = top;
        changed = true;
    }
    if (left != leftCol_ && left < colCount_) {
        leftCol_ = left;
        changed = true;
    }
    if (changed) {
        PlaceEditor();
        Invalidate();
        TopLeftChanged();
    }
}

void GridBase::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes MaxTopRow, MaxLeftCol and the visible counts, so the bars are
    // rebuilt.
    UpdateScrollBars();
    PlaceEditor();
}

void GridBase::SetOptions(TGridOptions options)
{
    options_ = options;
    Invalidate();
}

void GridBase::SetColor(TColor color)
{
    color_ = color;
    Invalidate();
}

void GridBase::SetFixedColor(TColor color)
{
    fixedColor_ = color;
    Invalidate();
}

void GridBase::SetFontColor(TColor color)
{
    fontColor_ = color;
    Invalidate();
}

QString GridBase::Cells(int col, int row) const
{
    const auto it = cells_.find(Key(col, row));
    // A cell with no entry reads as an empty string.
    return it == cells_.end() ? QString() : it->second;
}

void GridBase::SetCells(int col, int row, const QString& text)
{
    // Empty texts are erased, so the map holds only non-empty texts and an erased cell reads the
    // same as one never set.
    if (text.isEmpty())
        cells_.erase(Key(col, row));
    else
        cells_[Key(col, row)] = text;
    InvalidateCell(col, row);
}

void* GridBase::Objects(int col, int row) const
{
    const auto it = objects_.find(Key(col, row));
    return it == objects_.end() ? nullptr : it->second;
}

void GridBase::SetObjects(int col, int row, void* object)
{
    // A null object erases the entry instead of storing null.
    if (object)
        objects_[Key(col, row)] = object;
    else
        objects_.erase(Key(col, row));
}

namespace {
template <class Map> void SwapEntries(Map& map, std::uint64_t a, std::uint64_t b)
{
    // If only one key has an entry, it is moved to the other key and the old key erased, so a key
    // that had no entry still has none afterwards; if neither has one, nothing happens.
    if (map.empty())
        return;
    auto ia = map.find(a);
    auto ib = map.find(b);
    if (ia != map.end() && ib != map.end()) {
        std::swap(ia->second, ib->second);
    } else if (ia != map.end()) {
        map[b] = std::move(ia->second);
        map.erase(a);
    } else if (ib != map.end()) {
        map[a] = std::move(ib->second);
        map.erase(b);
    }
}
} // namespace

void GridBase::SwapCellTexts(int col, int row1, int row2)
{
    SwapEntries(cells_, Key(col, row1), Key(col, row2));
}

void GridBase::SwapCellObjects(int col, int row1, int row2)
{
    SwapEntries(objects_, Key(col, row1), Key(col, row2));
}

void GridBase::Invalidate()
{
    viewport()->update();
}

void GridBase::InvalidateCell(int col, int row)
{
    const QRect r = CellRect(col, row);
    // A cell out of view gives an empty rectangle, and then nothing is repainted.
    if (!r.isEmpty())
        viewport()->update(r);
}

// ---------------------------------------------------------------------------------------------------
// Events the grid passes on

void GridBase::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

// Hook for subclasses; the base grid does nothing when a width changes.
void GridBase::ColWidthsChanged() {}

bool GridBase::SelectCell(int ACol, int ARow)
{
    // The move is allowed unless an OnSelectCell handler sets the flag to false.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}
