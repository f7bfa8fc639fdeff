/*
 * Moves the caret between the lines of a multi-line cell while keeping its column where the target
 * line is long enough, and otherwise puts it at that line's end. It hands Up and Down to the base
 * editor only at the very start or end of the text, and Enter ends the edit through the owning
 * grid. Key is set to 0 whenever this class has consumed the key.
 */
#include "controls/InplaceEditEX.h"

#include "controls/Xnsgrid.h"

TInplaceEditEX::TInplaceEditEX(XnsGrid* grid) : InplaceEdit(grid), owner_(grid) {}

// Lines are separated by LF in this editor's text.
void TInplaceEditEX::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const QString P = Text();
    const int c = SelStart();
    // Plain Enter asks the grid to end the edit and still passes the key on. Ctrl+Enter is cleared
    // to 0 before the base call.
    if (Key == vk::Return) {
        if (Shift.testFlag(Qt::ControlModifier))
            Key = 0;
        else
            owner_->EndEdit();
    } else if (Key == vk::Up) {
        // At offset 0 there is no line above, so the base editor gets Up.
        if (c == 0) {
            InplaceEdit::KeyDown(Key, Shift);
            return;
        }
        // The line break before the caret (the text uses LF alone, so no CR stands before it).
        const qsizetype before = P.lastIndexOf(QLatin1Char('\n'), c - 1);
        // No LF before the caret means it is on the first line, so Up only jumps to the text's
        // start and stays in the cell.
        if (before < 0) {
            SetSelStart(0);
        } else {
            const qsizetype column = c - before - 1;
            const qsizetype prevEnd = before; // the previous line ends at its LF
            const qsizetype prevStart = before > 0 ? P.lastIndexOf(QLatin1Char('\n'), before - 1) + 1 : 0;
            const qsizetype len = prevEnd - prevStart;
            // For "ab\ncdef" with the caret at 5, before=2, column=2, prevStart=0 and len=2.
            // Column is not less than len, so the caret goes to 2, the end of "ab".
            SetSelStart(int(column < len ? prevStart + column : prevStart + len));
        }
        Key = 0;
        return;
    } else if (Key == vk::Down) {
        // At or past the end there is no line below, so the base editor gets Down.
        if (c >= P.size()) {
            InplaceEdit::KeyDown(Key, Shift);
            return;
        }
        const qsizetype before = c > 0 ? P.lastIndexOf(QLatin1Char('\n'), c - 1) : -1;
        const qsizetype column = before < 0 ? c : c - before - 1;
        const qsizetype N = P.indexOf(QLatin1Char('\n'), c);
        if (N < 0) {
            SetSelStart(int(P.size()));
        } else {
            const qsizetype N2 = P.indexOf(QLatin1Char('\n'), N + 1);
            const qsizetype len = (N2 < 0 ? P.size() : N2) - (N + 1);
            // For "abcd\nxy" with the caret at 3, column=3, N=4, N2=-1 and len=2, so the caret
            // clamps to 7, the end of "xy".
            SetSelStart(int(column < len ? N + 1 + column : N + 1 + len));
        }
        Key = 0;
        return;
    }
    InplaceEdit::KeyDown(Key, Shift);
}
