// Mouse of GridBase: clicks, column sizing, double clicks, the wheel and the context menu.
#include "platform/grid/GridBase.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {
// Pixels on either side of a column's right edge that count as its sizing border.
constexpr int kSizingMargin = 3;
// One wheel notch in angleDelta units.
constexpr int kWheelDelta = 120;
} // namespace

int GridBase::SizingColumnAt(int X, int Y) const
{
    // Sizing works only in the fixed header rows and only with goColSizing.
    if (!(options_ & goColSizing) || Y < 0 || Y >= fixedRows_ * rowHeight_)
        return -1;
    int col = -1;
    int row = -1;
    MouseToCell(X, Y, col, row);
    // Both the column under the pointer and its left neighbour are tried, since the margin spans
    // the border. With column 2 ending at x=200, both X=198 and X=202 give 2.
    for (int c : {col - 1, col}) {
        if (c < 0 || c >= colCount_)
            continue;
        // Non-fixed columns scrolled out to the left are skipped.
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
    // A click while the editor has focus leaves the focus there.
    if (!hasFocus() && !(editor_ && editor_->hasFocus()))
        setFocus(Qt::MouseFocusReason);
    if (Button == Qt::LeftButton) {
        const int sizing = SizingColumnAt(X, Y);
        if (sizing >= 0) {
            // The start point and width are kept so mouseMoveEvent can size by the distance moved.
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
                // Starts a drag selection that mouseMoveEvent follows until release.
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
        // A width of 64 pressed at x=100 becomes 44 at x=80. The width never goes below 1.
        SetColWidths(sizingCol_, std::max(1, sizingStartWidth_ + p.x() - sizingStartX_));
        return;
    }
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        int col = -1;
        int row = -1;
        // Negative coordinates are clamped to 0, so a drag above or left of the viewport still
        // lands on a cell.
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
    // Cleared before MouseUp so its handler sees no drag in progress.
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
    // A double click on a sizing border or outside every cell does nothing.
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
    // A purely horizontal wheel is ignored so the parent may use it.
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
    // Deltas add up until a full notch: three events of 40 give one step up, and -240 gives two
    // steps down. If no step is taken, the result stays false and the event is left unaccepted.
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
    // Returns true even at the last row, so the event is consumed. The up step likewise stops at
    // the first non-fixed row.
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
    // Menus opened from the keyboard get (-1,-1) in place of a mouse position.
    const QPoint pos = event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->pos();
    bool handled = false;
    if (OnContextPopup)
        OnContextPopup(this, pos, handled);
    event->accept();
}
