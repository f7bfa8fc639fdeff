// Keys of GridBase: key presses, typed characters and input-method text.
#include "platform/grid/GridBase.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

void GridBase::keyPressEvent(QKeyEvent* event)
{
    int key = VirtualKeyOf(*event);
    // Captured before KeyDown, because moving to another cell may open the editor.
    const bool wasEditing = editorMode_;
    KeyDown(key, event->modifiers());
    const QString text = event->text();
    // Control characters and Delete end here after KeyDown. Ctrl and Alt combinations likewise
    // produce no KeyPress.
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F)
        return;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return;
    if (!wasEditing && editorMode_ && editor_ && editor_->isVisible()) {
        // The key opened the editor: its character goes on into the editor.
        TypeIntoEditor(text);
        return;
    }
    // Outside editing, each character only reaches the OnKeyPress handler.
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
    // The handler runs first and can cancel the key by setting it to 0.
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
        // With goRowSelect, Left and Right scroll the columns instead of moving the current cell.
        // Right stops at MaxLeftCol.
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
        // Page keys move both the current row and the top row by the number of visible rows. Next
        // caps the top row at MaxTopRow.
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
    // The lower bound falls to the last index when every column is fixed. With 5 columns and 1
    // fixed, -1 becomes 1 and 7 becomes 4.
    col = std::clamp(col, std::min(fixedCols_, colCount_ - 1), colCount_ - 1);
    row = std::clamp(row, std::min(fixedRows_, rowCount_ - 1), rowCount_ - 1);
    // The third argument is false only for Shift with goRangeSelect, which extends the selection
    // instead of starting a new one.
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
    // Events without a visible editor are ignored so they propagate to the parent.
    if (editorMode_ && editor_ && editor_->isVisible())
        QCoreApplication::sendEvent(editor_, event);
    else
        event->ignore();
}
