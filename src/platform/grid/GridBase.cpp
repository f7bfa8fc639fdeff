#include "platform/grid/GridBase.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <algorithm>
#include <exception>

namespace {
constexpr int kSizingMargin = 3;
constexpr int kWheelDelta = 120;
} // namespace

// ---------------------------------------------------------------------------------------------------
// InplaceEdit

InplaceEdit::InplaceEdit(GridBase* grid) : QPlainTextEdit(grid->viewport()), grid_(grid)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    hide();
}

void InplaceEdit::SetText(const QString& text)
{
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

void InplaceEdit::SetBackColor(TColor color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(color));
    setPalette(pal);
}

int InplaceEdit::SelStart() const
{
    return textCursor().selectionStart();
}

void InplaceEdit::SetSelStart(int pos)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(pos, 0, int(toPlainText().size())));
    setTextCursor(c);
}

void InplaceEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == vk::Up || Key == vk::Down || Key == vk::Prior || Key == vk::Next) {
        grid_->KeyDown(Key, Shift);
        Key = 0;
    }
}

void InplaceEdit::TypeCharacters(const QString& text)
{
    QString accepted;
    for (QChar ch : text) {
        grid_->KeyPress(ch);
        if (ch.unicode() != 0)
            accepted.append(ch);
    }
    if (!accepted.isEmpty() && isVisible())
        insertPlainText(accepted);
}

void InplaceEdit::keyPressEvent(QKeyEvent* event)
{
    int key = VirtualKeyOf(*event);
    const bool ctrlReturn = key == vk::Return && event->modifiers().testFlag(Qt::ControlModifier);
    KeyDown(key, event->modifiers());
    if (!isVisible() || !grid_->EditorMode())
        return; // the key ended editing
    if (ctrlReturn) {
        TypeCharacters(QStringLiteral("\n"));
        return;
    }
    if (key == 0)
        return;
    if (key == vk::Return) {
        QChar cr(13);
        grid_->KeyPress(cr);
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
    if (printable && !event->modifiers().testFlag(Qt::ControlModifier)) {
        TypeCharacters(text);
        return;
    }
    if (!text.isEmpty() && text.at(0).unicode() < 0x20) {
        QChar ch = text.at(0);
        grid_->KeyPress(ch);
        if (ch.unicode() == 0)
            return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void InplaceEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // A commit is typed text: every character passes the grid's filter like a key.
    QString accepted;
    for (QChar ch : event->commitString()) {
        grid_->KeyPress(ch);
        if (ch.unicode() != 0)
            accepted.append(ch);
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

void InplaceEdit::focusInEvent(QFocusEvent* event)
{
    ApplyImeMode(this, ImeMode);
    QPlainTextEdit::focusInEvent(event);
}

void InplaceEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Another program or a pop-up taking the focus for a while does not end the edit.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        grid_->FocusLeft(QApplication::focusWidget());
}

// ---------------------------------------------------------------------------------------------------
// GridBase: sizes and geometry

GridBase::GridBase(QWidget* parent) : QAbstractScrollArea(parent)
{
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
    const int oldTop = topRow_;
    rowCount_ = value;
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
    colWidths_.assign(colCount_, defaultColWidth_);
    UpdateScrollBars();
    PlaceEditor();
    Invalidate();
}

void GridBase::SetDefaultRowHeight(int value)
{
    rowHeight_ = std::max(1, value);
    UpdateScrollBars();
    ScrollInView(current_.x, current_.y);
    PlaceEditor();
    Invalidate();
}

int GridBase::ColWidths(int col) const
{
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
    return std::max(1, std::min(avail / rowHeight_, rowCount_ - topRow_));
}

int GridBase::VisibleColCount() const
{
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
    const int avail = viewport()->height() - fixedRows_ * rowHeight_;
    const int fit = std::max(1, avail / rowHeight_);
    return std::max(fixedRows_, rowCount_ - fit);
}

int GridBase::MaxLeftCol() const
{
    int avail = viewport()->width() - FixedWidth();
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
    if (ATop < fixedRows_) {
        y1 = RowTop(ATop);
        y2 = RowTop(std::min(ABottom, fixedRows_ - 1)) + rowHeight_;
    }
    const int scrolledTop = std::max({ATop, topRow_, fixedRows_});
    if (scrolledTop <= ABottom) {
        if (y1 < 0)
            y1 = RowTop(scrolledTop);
        const int lastInView = topRow_ + (viewport()->height() - fixedRows_ * rowHeight_) / rowHeight_;
        y2 = RowTop(std::min(ABottom, std::max(lastInView, scrolledTop))) + rowHeight_;
    }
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
    if (Y < fixedRows_ * rowHeight_)
        row = Y / rowHeight_;
    else
        row = topRow_ + (Y - fixedRows_ * rowHeight_) / rowHeight_;
    if (row >= rowCount_)
        return;
    int x = 0;
    int col = -1;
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
    ACol = std::clamp(ACol, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    ARow = std::clamp(ARow, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    if (!SelectCell(ACol, ARow))
        return false;
    current_ = {ACol, ARow};
    if (MoveAnchor || !(options_ & goRangeSelect))
        anchor_ = current_;
    ScrollInView(ACol, ARow);
    PlaceEditor();
    Invalidate();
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
    if (row >= fixedRows_) {
        const int avail = viewport()->height() - fixedRows_ * rowHeight_;
        const int fit = std::max(1, avail / rowHeight_);
        if (row < top)
            top = row;
        else if (row >= top + fit)
            top = row - fit + 1;
    }
    int left = leftCol_;
    if (col >= fixedCols_ && !(options_ & goRowSelect)) {
        if (col < left) {
            left = col;
        } else {
            const int avail = viewport()->width() - FixedWidth();
            int used = 0;
            for (int c = left; c <= col; ++c)
                used += colWidths_[size_t(c)];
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
    updatingScrollBars_ = true;
    QScrollBar* v = verticalScrollBar();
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
    return it == cells_.end() ? QString() : it->second;
}

void GridBase::SetCells(int col, int row, const QString& text)
{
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
    if (object)
        objects_[Key(col, row)] = object;
    else
        objects_.erase(Key(col, row));
}

namespace {
template <class Map> void SwapEntries(Map& map, std::uint64_t a, std::uint64_t b)
{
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
    if (!r.isEmpty())
        viewport()->update(r);
}

// ---------------------------------------------------------------------------------------------------
// Painting

void GridBase::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    PaintCells(painter, event->rect());
}

void GridBase::PaintCells(QPainter& painter, const QRect& clip)
{
    painter.fillRect(clip, ToQColor(color_));
    canvas_ = &painter;
    PaintStarting();
    const int w = viewport()->width();
    const int h = viewport()->height();
    const bool focused = hasFocus();
    const TGridRect sel = Selection();
    try {
        std::vector<int> rows;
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
        for (size_t i = 0, x = 0; i < cols.size(); x += size_t(colWidths_[size_t(cols[i])]), ++i)
            lefts[i] = int(x);
        for (size_t ri = 0; ri < rows.size(); ++ri) {
            const int r = rows[ri];
            const int y = int(ri) * rowHeight_;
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
                    if (c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom &&
                        (!(isCurrent && focused) || (options_ & (goRowSelect | goDrawFocusSelected))))
                        state |= gdSelected;
                }
                painter.save();
                DrawCell(c, r, rect, state);
                painter.restore();
            }
        }
    } catch (const std::exception& e) {
        qWarning("grid painting stopped: %s", e.what());
    }
    canvas_ = nullptr;
}

void GridBase::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    QPainter* p = canvas_;
    TColor back = (AState & gdFixed) ? fixedColor_ : color_;
    if (AState & gdSelected)
        back = 0x6B2408; // the highlight colour of the class library
    p->fillRect(ARect, ToQColor(back));
    p->setPen(ToQColor((AState & gdSelected) ? clWhite : fontColor_));
    p->drawText(ARect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, Cells(ACol, ARow));
}

// ---------------------------------------------------------------------------------------------------
// Mouse

int GridBase::SizingColumnAt(int X, int Y) const
{
    if (!(options_ & goColSizing) || Y < 0 || Y >= fixedRows_ * rowHeight_)
        return -1;
    int col = -1;
    int row = -1;
    MouseToCell(X, Y, col, row);
    for (int c : {col - 1, col}) {
        if (c < 0 || c >= colCount_)
            continue;
        if (c >= fixedCols_ && c < leftCol_)
            continue;
        const int right = ColLeft(c) + colWidths_[size_t(c)];
        if (std::abs(X - right) <= kSizingMargin)
            return c;
    }
    return -1;
}

void GridBase::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void GridBase::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (!hasFocus() && !(editor_ && editor_->hasFocus()))
        setFocus(Qt::MouseFocusReason);
    if (Button == Qt::LeftButton) {
        const int sizing = SizingColumnAt(X, Y);
        if (sizing >= 0) {
            sizingCol_ = sizing;
            sizingStartX_ = X;
            sizingStartWidth_ = colWidths_[size_t(sizing)];
        } else {
            int col = -1;
            int row = -1;
            MouseToCell(X, Y, col, row);
            if (col >= fixedCols_ && row >= fixedRows_) {
                const bool extend = Shift.testFlag(Qt::ShiftModifier) && (options_ & goRangeSelect);
                FocusCell(col, row, !extend);
                selecting_ = true;
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void GridBase::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (sizingCol_ >= 0) {
        SetColWidths(sizingCol_, std::max(1, sizingStartWidth_ + p.x() - sizingStartX_));
        return;
    }
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        int col = -1;
        int row = -1;
        MouseToCell(std::max(0, p.x()), std::max(0, p.y()), col, row);
        if (col >= fixedCols_ && row >= fixedRows_ && (col != current_.x || row != current_.y))
            FocusCell(col, row, !(options_ & goRangeSelect));
        return;
    }
    viewport()->setCursor(SizingColumnAt(p.x(), p.y()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void GridBase::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    sizingCol_ = -1;
    selecting_ = false;
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void GridBase::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void GridBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    if (SizingColumnAt(p.x(), p.y()) >= 0)
        return;
    int col = -1;
    int row = -1;
    MouseToCell(p.x(), p.y(), col, row);
    if (col < 0)
        return;
    DblClick();
}

void GridBase::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void GridBase::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    const bool handled = DoMouseWheel(event->modifiers(), delta, event->position().toPoint());
    event->setAccepted(handled);
}

bool GridBase::DoMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled)
        return true;
    wheelAccumulator_ += WheelDelta;
    while (std::abs(wheelAccumulator_) >= kWheelDelta) {
        if (wheelAccumulator_ < 0) {
            wheelAccumulator_ += kWheelDelta;
            handled = DoMouseWheelDown(Shift, MousePos);
        } else {
            wheelAccumulator_ -= kWheelDelta;
            handled = DoMouseWheelUp(Shift, MousePos);
        }
    }
    return handled;
}

bool GridBase::DoMouseWheelDown(Qt::KeyboardModifiers, QPoint)
{
    if (current_.y < rowCount_ - 1)
        SetRow(current_.y + 1);
    return true;
}

bool GridBase::DoMouseWheelUp(Qt::KeyboardModifiers, QPoint)
{
    if (current_.y > fixedRows_)
        SetRow(current_.y - 1);
    return true;
}

void GridBase::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint pos = event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->pos();
    bool handled = false;
    if (OnContextPopup)
        OnContextPopup(this, pos, handled);
    event->accept();
}

// ---------------------------------------------------------------------------------------------------
// Keys

void GridBase::keyPressEvent(QKeyEvent* event)
{
    int key = VirtualKeyOf(*event);
    const bool wasEditing = editorMode_;
    KeyDown(key, event->modifiers());
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F)
        return;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return;
    if (!wasEditing && editorMode_ && editor_ && editor_->isVisible()) {
        // The key opened the editor: its character goes on into the editor.
        TypeIntoEditor(text);
        return;
    }
    for (QChar ch : text)
        KeyPress(ch);
}

void GridBase::TypeIntoEditor(const QString& text)
{
    if (editor_)
        editor_->TypeCharacters(text);
}

void GridBase::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    if (Key == 0)
        return;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool extend = Shift.testFlag(Qt::ShiftModifier) && (options_ & goRangeSelect);
    const int page = VisibleRowCount();
    int col = current_.x;
    int row = current_.y;
    switch (Key) {
    case vk::Up:
        --row;
        break;
    case vk::Down:
        ++row;
        break;
    case vk::Left:
        if (options_ & goRowSelect) {
            SetLeftCol(leftCol_ - 1);
            return;
        }
        --col;
        break;
    case vk::Right:
        if (options_ & goRowSelect) {
            if (leftCol_ < MaxLeftCol())
                SetLeftCol(leftCol_ + 1);
            return;
        }
        ++col;
        break;
    case vk::Prior:
        row -= page;
        SetTopRow(topRow_ - page);
        break;
    case vk::Next:
        row += page;
        SetTopRow(std::min(topRow_ + page, MaxTopRow()));
        break;
    case vk::Home:
        if (ctrl)
            row = fixedRows_;
        col = fixedCols_;
        break;
    case vk::End:
        if (ctrl)
            row = rowCount_ - 1;
        col = colCount_ - 1;
        break;
    default:
        return;
    }
    col = std::clamp(col, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    row = std::clamp(row, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    if (col != current_.x || row != current_.y)
        FocusCell(col, row, !extend);
}

void GridBase::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void GridBase::inputMethodEvent(QInputMethodEvent* event)
{
    GridInputMethodEvent(event);
}

void GridBase::GridInputMethodEvent(QInputMethodEvent* event)
{
    if (editorMode_ && editor_ && editor_->isVisible())
        QCoreApplication::sendEvent(editor_, event);
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------------------
// Editor

void GridBase::SetEditorMode(bool on)
{
    if (on == editorMode_)
        return;
    if (on) {
        if (!(options_ & goEditing))
            return;
        editorMode_ = true;
        ShowEditor();
    } else {
        editorMode_ = false;
        HideEditor();
    }
}

InplaceEdit* GridBase::CreateEditor()
{
    return new InplaceEdit(this);
}

bool GridBase::CanEditShow()
{
    return (options_ & goEditing) && rowCount_ > fixedRows_ && colCount_ > fixedCols_;
}

QString GridBase::GetEditText(int ACol, int ARow)
{
    return Cells(ACol, ARow);
}

void GridBase::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
    SetCells(ACol, ARow, Value);
}

void GridBase::ShowEditor()
{
    // The editor is asked for twice, as the class library does: once before it exists (or is
    // placed), once when it is filled.
    if (!CanEditShow()) {
        editorMode_ = false;
        return;
    }
    if (!editor_)
        editor_ = CreateEditor();
    editor_->SetText(GetEditText(current_.x, current_.y));
    if (!CanEditShow()) {
        editorMode_ = false;
        return;
    }
    // The whole text starts selected, so a typed character replaces it.
    editor_->selectAll();
    ScrollInView(current_.x, current_.y);
    editor_->setFont(font());
    editor_->show();
    PlaceEditor();
    editor_->setFocus(Qt::OtherFocusReason);
}

void GridBase::HideEditor()
{
    if (!editor_ || !editor_->isVisible())
        return;
    const bool hadFocus = editor_->hasFocus();
    const QString text = editor_->Text();
    editor_->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    SetEditText(current_.x, current_.y, text);
    InvalidateCell(current_.x, current_.y);
}

void GridBase::PlaceEditor()
{
    if (!editor_ || !editor_->isVisible())
        return;
    const QRect r = CellRect(current_.x, current_.y);
    if (r.isEmpty())
        editor_->move(-10000, -10000);
    else
        editor_->setGeometry(r);
}

void GridBase::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        FocusLeft(QApplication::focusWidget());
    Invalidate();
}

void GridBase::FocusLeft(QWidget* now)
{
    if (now && (now == this || isAncestorOf(now)))
        return;
    DoExit();
}

void GridBase::DoExit() {}

void GridBase::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void GridBase::ColWidthsChanged() {}

bool GridBase::SelectCell(int ACol, int ARow)
{
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}
