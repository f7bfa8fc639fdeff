// In-place editing of XnsGrid. goEditing is set exactly while a cell is being edited, so editing
// never starts except through the rules here.
#include "controls/InplaceEditEX.h"
#include "controls/Xnsgrid.h"

#include <QInputMethodEvent>

namespace {
// Key codes in these ranges start an edit that clears the cell (see KeyDown).
bool StartsEditing(int key)
{
    return (key >= 0x41 && key <= 0x5A) || (key >= 0x30 && key <= 0x39) || (key >= 0x60 && key <= 0x6F) ||
           (key >= 0x92 && key <= 0xEF);
}
} // namespace

InplaceEdit* XnsGrid::CreateEditor()
{
    return new TInplaceEditEX(this);
}

void XnsGrid::StartEdit(bool Clear)
{
    // Editability is checked for the selection's left column, with column defaults when no record
    // exists.
    const int column = Selection().Left;
    const typColAttrData* attr = FindColAttr(column, false);
    if (!attr)
        attr = DefaultColAttr(column);
    if (!canEdit_ || EditorMode() || !attr->CanEdit)
        return;
    // The option is raised before the base is asked to show the editor.
    OptionsField() |= goEditing;
    SetEditorMode(true);
    // If the base refused, the option is cleared again so it is only set while editing.
    if (!EditorMode()) {
        OptionsField() &= ~goEditing;
        return;
    }
    // With Clear the stored text is emptied through PutCell, so no OnSetEditText fires.
    if (Clear)
        PutCell(Col(), Row(), QString());
}

void XnsGrid::EndEdit()
{
    if (!EditorMode())
        return;
    // Clearing the option before hiding keeps it tied to the editor's state.
    OptionsField() &= ~goEditing;
    SetEditorMode(false);
    // The text read back is what hiding the editor stored.
    const QString S = GetCell(Col(), Row());
    QString D = S;
    if (OnAfterEdit)
        OnAfterEdit(this, Row(), Col(), D);
    // OnAfterEdit works on a copy, and the store is written only when the handler changed it.
    if (D != S)
        PutCell(Col(), Row(), D);
    InvalidateCell(Col(), Row());
}

bool XnsGrid::CanEditShow()
{
    if (!GridBase::CanEditShow())
        return false;
    if (InplaceEdit* editor = InplaceEditor()) {
        editor->SetBackColor(editBackColor_);
        // OnStartEdit may replace the text shown and pick an input-method mode; the stored text
        // stays as it is.
        QString EditStr = GetCell(Col(), Row());
        TImeMode imode = imDontCare;
        if (OnStartEdit)
            OnStartEdit(this, Row(), Col(), EditStr, imode);
        editor->ImeMode = imode;
        // The mode is applied now only when the editor has focus; otherwise it is just recorded on
        // the editor.
        if (editor->hasFocus())
            ApplyImeMode(editor, imode);
        editor->SetText(EditStr);
    }
    return true;
}

QString XnsGrid::GetEditText(int ACol, int ARow)
{
    return GetCell(ACol, ARow);
}

void XnsGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    // The event sees the new value before it is stored.
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
    PutCell(ACol, ARow, Value);
}

void XnsGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // While editing, every key goes to the base unchanged.
    if (EditorMode()) {
        GridBase::KeyDown(Key, Shift);
        return;
    }
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    if (ctrl) {
        const TGridRect sel = Selection();
        if (Key == 'C' && EnableCtrlC) {
            CopyCellsToClipboard(sel.Left, sel.Right, sel.Top, sel.Bottom);
            return;
        }
        if (Key == 'V' && EnableCtrlV) {
            PasteFromClipboard(sel.Top, sel.Left);
            return;
        }
        // Ctrl+X depends on CanEdit rather than on EnableCtrlC or EnableCtrlV.
        if (Key == 'X' && canEdit_) {
            CutCellsToClipboard(sel.Left, sel.Right, sel.Top, sel.Bottom);
            Invalidate();
            return;
        }
    }
    // Backspace does not return, so the key still reaches StartsEditing and the base.
    if (Key == vk::Back && canEdit_) {
        // Backspace empties the cell only where the column may be edited.
        const typColAttrData* attr = FindColAttr(Col(), false);
        if (!attr || attr->CanEdit) {
            PutCellWithEvent(Row(), Col(), QString());
            Invalidate();
        }
    }
    if (StartsEditing(Key))
        StartEdit(true);
    // The input-method key empties the editor so composition starts in a blank editor.
    if (Key == vk::ProcessKey && canEdit_ && InplaceEditor())
        InplaceEditor()->SetText(QString());
    GridBase::KeyDown(Key, Shift);
}

void XnsGrid::KeyPress(QChar& Key)
{
    // OnKeyPress fires even when no edit is open.
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (!EditorMode())
        return;
    // Control characters pass without the input-mode filter.
    if (Key.unicode() >= 1 && Key.unicode() <= 31)
        return;
    const int column = Selection().Left;
    const typColAttrData* attr = FindColAttr(column, false);
    if (!attr)
        attr = DefaultColAttr(column);
    if (attr->InputMode == 2 || attr->InputMode == 3) {
        const char16_t u = Key.unicode();
        // Setting Key to QChar(0) drops a character the numeric input mode does not accept.
        if (!((u >= u'0' && u <= u'9') || u == u'-' || u == u'.'))
            Key = QChar(0);
    }
}

void XnsGrid::DoExit()
{
    // The edit ends, and its text is stored, before the base handles leaving the grid.
    EndEdit();
    GridBase::DoExit();
}

void XnsGrid::GridInputMethodEvent(QInputMethodEvent* event)
{
    // Composition that starts on the grid opens the editor as the input method's key would, and the
    // composition itself goes on into the editor.
    if (!EditorMode() && canEdit_ && (!event->preeditString().isEmpty() || !event->commitString().isEmpty())) {
        int key = vk::ProcessKey;
        // Goes through KeyDown so the usual editing checks and editor clearing apply.
        KeyDown(key, Qt::NoModifier);
    }
    GridBase::GridInputMethodEvent(event);
}
