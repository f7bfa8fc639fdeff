// Mouse, current-cell changes and the wheel of XnsGrid: Ctrl+click tagging, the right click that keeps
// a multi-selection, the long press, the double click that opens the editor, and the two wheel types.
#include "controls/Xnsgrid.h"

void XnsGrid::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // A left press records PressTick for MouseUp's long-press test. With MultiSelect and Ctrl
    // held, it toggles the clicked row's tag and the base grid never sees the press. Presses on
    // fixed columns or rows are ignored.
    if (Button == Qt::LeftButton) {
        PressTick = TickCount();
        if (MultiSelect && Shift.testFlag(Qt::ControlModifier)) {
            int col = -1;
            int row = -1;
            MouseToCell(X, Y, col, row);
            if (col < FixedCols() || row < FixedRows())
                return;
            // The tagged rows are collected before FocusCell and tagged again after it, because a
            // move of the current cell through SelectCell empties TaggedRows.
            std::set<int> selected;
            CollectSelectedRows(selected);
            if (IsRowSelected(row)) {
                UntagRow(row);
            } else {
                FocusCell(col, row, true);
                for (int r : selected)
                    TagRow(r);
                TagRow(row);
            }
            Invalidate();
            return;
        }
        GridBase::MouseDown(Button, Shift, X, Y);
        return;
    }
    int col = -1;
    int row = -1;
    MouseToCell(X, Y, col, row);
    // Any other button on a tagged data row keeps the multi-selection. The set is saved, the focus
    // and base handling run, and every saved row is tagged again.
    if (MultiSelect && col >= FixedCols() && row >= FixedRows() && IsRowSelected(row)) {
        std::set<int> selected;
        CollectSelectedRows(selected);
        FocusCell(col, row, true);
        GridBase::MouseDown(Button, Shift, X, Y);
        for (int r : selected)
            TagRow(r);
        Invalidate();
        return;
    }
    GridBase::MouseDown(Button, Shift, X, Y);
}

void XnsGrid::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // Unsigned arithmetic: the tick counter's wrap-around is harmless.
    const std::uint32_t held = TickCount() - PressTick;
    // Example: PressTick 0xFFFFFFF0 and a current tick of 0x10 give held 0x20, i.e. 32 ticks.
    if (held > LongMouseUpTime && OnLongMouseUp)
        OnLongMouseUp(this, Button, Shift, X, Y);
    GridBase::MouseUp(Button, Shift, X, Y);
}

void XnsGrid::DblClick()
{
    if (canEdit_ && !EditorMode()) {
        // A column that may not be edited is not opened by a double click either.
        const typColAttrData* attr = FindColAttr(Col(), false);
        if (attr && !attr->CanEdit)
            return;
        // goEditing is turned on only for this attempt. If the editor did not open, it is taken
        // off again, so the options end as they were.
        OptionsField() |= goEditing;
        SetEditorMode(true);
        if (!EditorMode())
            OptionsField() &= ~goEditing;
        return;
    }
    GridBase::DblClick();
}

bool XnsGrid::SelectCell(int ACol, int ARow)
{
    EndEdit();
    if (TaggedRows.empty())
        return GridBase::SelectCell(ACol, ARow);
    TaggedRows.clear();
    const bool answer = GridBase::SelectCell(ACol, ARow);
    Invalidate();
    return answer;
}

bool XnsGrid::DoMouseWheelDown(Qt::KeyboardModifiers, QPoint)
{
    // whNormal scrolls the view one row and leaves the current row alone, returning false. Any
    // other type moves the current row by one and returns true. The last row and the first
    // non-fixed row are the limits.
    if (WheelType == whNormal) {
        if (TopRow() < RowCount() - 1)
            SetTopRow(TopRow() + 1);
        return false;
    }
    if (Row() < RowCount() - 1)
        SetRow(Row() + 1);
    return true;
}

bool XnsGrid::DoMouseWheelUp(Qt::KeyboardModifiers, QPoint)
{
    if (WheelType == whNormal) {
        if (TopRow() > FixedRows())
            SetTopRow(TopRow() - 1);
        return false;
    }
    if (Row() > FixedRows())
        SetRow(Row() - 1);
    return true;
}

void XnsGrid::ColWidthsChanged()
{
    GridBase::ColWidthsChanged();
    if (OnColWidthsChanged)
        OnColWidthsChanged(this);
}
