// The in-place editor of GridBase: the editor widget itself and how the grid shows, places and hides it.
#include "platform/grid/GridBase.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// InplaceEdit

InplaceEdit::InplaceEdit(GridBase* grid) : QPlainTextEdit(grid->viewport()), grid_(grid)
{
    // The editor is a child of the grid's viewport, so the cell rectangles from PlaceEditor are in
    // its coordinates. It stays hidden until ShowEditor, and Tab moves focus instead of inserting
    // a tab.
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
    // The position is clamped to the text, so 99 on "abc" puts the caret at 3. setPosition without
    // an anchor also drops any selection.
    c.setPosition(std::clamp(pos, 0, int(toPlainText().size())));
    setTextCursor(c);
}

void InplaceEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Vertical and page keys go to the grid, which moves the current cell. Zeroing Key tells
    // keyPressEvent not to hand them on. Left and Right stay in the editor to move the caret.
    if (Key == vk::Up || Key == vk::Down || Key == vk::Prior || Key == vk::Next) {
        grid_->KeyDown(Key, Shift);
        Key = 0;
    }
}

void InplaceEdit::TypeCharacters(const QString& text)
{
    QString accepted;
    for (QChar ch : text) {
        // A key-press handler may rewrite the character or set it to 0, and a zeroed character is
        // left out. With a handler that zeroes digits, "a1" inserts only "a".
        grid_->KeyPress(ch);
        if (ch.unicode() != 0)
            accepted.append(ch);
    }
    // The handler may have ended editing and hidden the editor, and then nothing is inserted.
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
    // A plain Return is reported to the grid as a carriage return and never reaches the base
    // editor, so it cannot break the line.
    if (key == vk::Return) {
        QChar cr(13);
        grid_->KeyPress(cr);
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
    // Printable text goes through the filter. With Ctrl held it falls through to the base editor,
    // which handles its shortcuts.
    if (printable && !event->modifiers().testFlag(Qt::ControlModifier)) {
        TypeCharacters(text);
        return;
    }
    // Control characters such as Backspace or Escape are reported too, and a handler that zeroes
    // one keeps the key from the base editor. Keys without text, such as Left or Home, go straight
    // to it.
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
    // The handler runs before the cell is stored, so during it Cells still returns the old value.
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
    // The cell is scrolled into view first so that CellRect is that of a visible cell. The editor
    // is shown before PlaceEditor, which does nothing while it is hidden.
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
    // Focus returns to the grid only if the editor held it, so hiding does not pull focus from
    // another widget.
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
    // For a cell scrolled out of view, the editor stays visible but off-screen, so the edit and
    // its focus go on.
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
    // Focus moving to the grid or one of its children, the editor included, keeps editing. A null
    // widget, meaning no widget of the application has focus, ends it.
    if (now && (now == this || isAncestorOf(now)))
        return;
    DoExit();
}

void GridBase::DoExit() {}
