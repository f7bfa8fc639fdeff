// In-place editing and the clipboard of XnsGrid.
#include "controls/InplaceEditEX.h"
#include "controls/Xnsgrid.h"
#include "support/GridTestUtil.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {
// Delivers a key press synchronously through sendEvent, so its effect is already visible on the
// next line. The text argument is what the grid or editor reads as the typed character. An empty
// text stands for a key that types nothing, such as Return or an arrow.
void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &e);
}

// Each test starts from a fresh grid made by MakeTestGrid, with "old" in row 2, column 1, and row
// 2 as the current row.
class EditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = MakeTestGrid();
        grid->SetCellText(2, 1, QStringLiteral("old"));
        grid->SetRow(2);
        // The handler receives the column before the row. The record swaps them so that the
        // expected strings read row first: column 1, row 2 with "57" becomes "2,1=57".
        grid->OnSetEditText = [this](GridBase*, int c, int r, const QString& v) {
            setEdits.push_back(QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(v));
        };
    }
    // Returns the grid's in-place editor. On a fresh grid this is null until editing first starts.
    InplaceEdit* Editor() { return grid->InplaceEditor(); }
    std::unique_ptr<XnsGrid> grid;
    QStringList setEdits;
};
} // namespace

// The fixture leaves CanEdit false, which is the grid's initial value. Neither a typed digit nor
// Backspace may then open the editor, empty the cell or fire OnSetEditText.
TEST_F(EditTest, NothingIsEditedOrClearedWhileTheGridMayNotEdit)
{
    Press(grid.get(), Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    Press(grid.get(), Qt::Key_Backspace);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("old"));
    EXPECT_TRUE(setEdits.isEmpty());
}

TEST_F(EditTest, AColumnThatMayNotBeEditedIsNeitherOpenedNorEmptied)
{
    grid->SetCanEdit(true);
    // Input mode 1 with editing refused for column 1. The column's own switch wins even though the
    // grid allows editing.
    grid->SetColAttr(1, 1, false);
    Press(grid.get(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(grid->EditorMode());
    Press(grid.get(), Qt::Key_Backspace);
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("old"));
}

TEST_F(EditTest, TypingReplacesTheCellAndEnterStoresIt)
{
    grid->SetCanEdit(true);
    // A character typed on the grid opens the editor with that character as its whole text and
    // empties the cell at once. Enter then stores "57", fires OnSetEditText exactly once and
    // clears goEditing.
    Press(grid.get(), Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_TRUE(grid->GetCellText(2, 1).isEmpty());
    EXPECT_EQ(Editor()->Text(), QStringLiteral("5"));
    Press(Editor(), Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    Press(Editor(), Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_FALSE(grid->Options() & goEditing);
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("57"));
    EXPECT_EQ(setEdits, QStringList{QStringLiteral("2,1=57")});
}

TEST_F(EditTest, ShrinkingTheGridUnderAnOpenEditorStoresItsTextInItsOwnCell)
{
    grid->SetCanEdit(true);
    grid->SetCellText(4, 1, QStringLiteral("keep"));
    // The current row is 5, so SetRowCount(5) leaves rows 0 to 4 and puts the editor's row outside
    // the grid. The editor must close and write "5" into row 5, the cell it was opened on, not
    // into the new current row 4.
    grid->SetRow(5);
    Press(grid.get(), Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    ASSERT_TRUE(grid->EditorMode());
    grid->SetRowCount(5); // row 5 goes out of the grid; the current row becomes 4
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->GetCellText(5, 1), QStringLiteral("5"));
    EXPECT_EQ(grid->GetCellText(4, 1), QStringLiteral("keep"));
    // The editor is already closed, so this EndEdit must write nothing into row 4.
    grid->EndEdit();
    EXPECT_EQ(grid->GetCellText(4, 1), QStringLiteral("keep"));

    // The same for columns.
    grid->SetCellText(4, 2, QStringLiteral("keep"));
    // The same with columns: SetColCount(3) leaves columns 0 to 2, the current column becomes 2,
    // and "7" still lands in column 3 of row 4.
    grid->SetCol(3);
    Press(grid.get(), Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    ASSERT_TRUE(grid->EditorMode());
    grid->SetColCount(3);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->GetCellText(4, 3), QStringLiteral("7"));
    EXPECT_EQ(grid->GetCellText(4, 2), QStringLiteral("keep"));
}

TEST_F(EditTest, BackspaceEmptiesThroughTheEventAndCtrlLetterStartsEditing)
{
    grid->SetCanEdit(true);
    // On an editable grid, Backspace empties the cell through OnSetEditText without opening the
    // editor.
    Press(grid.get(), Qt::Key_Backspace);
    EXPECT_TRUE(grid->GetCellText(2, 1).isEmpty());
    EXPECT_EQ(setEdits, QStringList{QStringLiteral("2,1=")});
    EXPECT_FALSE(grid->EditorMode());

    grid->SetCellText(2, 1, QStringLiteral("again"));
    // Ctrl+A carries the control character 1 as its text. It opens the editor and empties the cell
    // just like a typed letter.
    Press(grid.get(), Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(grid->GetCellText(2, 1).isEmpty());
}

TEST_F(EditTest, NumericInputModesAcceptDigitsMinusAndFullStopOnly)
{
    grid->SetCanEdit(true);
    // Input modes 2 and 3 must filter alike. Of "1a-.５x9" only the ASCII digits, minus and full
    // stop survive, so "1-.9" remains; the full-width five and the letters are dropped.
    for (int mode : {2, 3}) {
        grid->SetColAttr(1, mode, true);
        grid->StartEdit(true);
        ASSERT_TRUE(grid->EditorMode());
        Editor()->SetText(QString());
        const QString typed = QStringLiteral("1a-.５x9");
        for (QChar ch : typed)
            Press(Editor(), Qt::Key_unknown, Qt::NoModifier, QString(ch));
        EXPECT_EQ(Editor()->Text(), QStringLiteral("1-.9")) << mode;
        // Backspace, carrying character 8, passes the filter and removes the last character:
        // "1-.9" becomes "1-.".
        Press(Editor(), Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        EXPECT_EQ(Editor()->Text(), QStringLiteral("1-.")) << mode;
        grid->EndEdit();
    }
    // Mode 1 does no filtering, so a katakana character goes in as typed.
    grid->SetColAttr(1, 1, true);
    grid->StartEdit(true);
    Editor()->SetText(QString());
    Press(Editor(), Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ア"));
    EXPECT_EQ(Editor()->Text(), QStringLiteral("ア"));
}

TEST_F(EditTest, AfterEditMayRewriteTheStoredText)
{
    grid->SetCanEdit(true);
    // OnAfterEdit gets the row before the column and may rewrite the stored text through the
    // reference. The OnSetEditText record still shows the editor's own "mixed", while the cell
    // ends up holding "MIXED".
    grid->OnAfterEdit = [](XnsGrid*, int r, int c, QString& s) {
        EXPECT_EQ(r, 2);
        EXPECT_EQ(c, 1);
        s = s.toUpper();
    };
    grid->StartEdit(false);
    Editor()->SetText(QStringLiteral("mixed"));
    grid->EndEdit();
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("MIXED"));
    EXPECT_EQ(setEdits, QStringList{QStringLiteral("2,1=mixed")});
}

TEST_F(EditTest, StartEditTellsTheOwnerAndTakesItsTextAndInputMode)
{
    grid->SetCanEdit(true);
    grid->SetEditBackColor(0x00FFFF);
    int asked = 0;
    // OnStartEdit gets the cell's text and the IME mode by reference. Whatever it leaves there
    // becomes the editor's text and mode, and the editor's background takes EditBackColor.
    grid->OnStartEdit = [&](XnsGrid*, int r, int c, QString& text, TImeMode& mode) {
        ++asked;
        EXPECT_EQ(r, 2);
        EXPECT_EQ(c, 1);
        EXPECT_EQ(text, QStringLiteral("old"));
        text = QStringLiteral("given");
        mode = imDisable;
    };
    grid->StartEdit(false);
    ASSERT_TRUE(grid->EditorMode());
    // Checked with GE rather than EQ, because the test only requires that the handler was asked at
    // least once.
    EXPECT_GE(asked, 1);
    EXPECT_EQ(Editor()->Text(), QStringLiteral("given"));
    EXPECT_EQ(Editor()->ImeMode, imDisable);
    EXPECT_EQ(Editor()->palette().color(QPalette::Base), ToQColor(0x00FFFF));
    grid->EndEdit();

    grid->OnStartEdit = [&](XnsGrid*, int, int, QString&, TImeMode& mode) { mode = imSAlpha; };
    grid->StartEdit(false);
    Editor()->setFocus();
    EXPECT_EQ(Editor()->ImeMode, imSAlpha);
    // The editor may not get focus when no window is active, so the input-method checks run only
    // when focus was actually given.
    if (Editor()->hasFocus()) {
        EXPECT_TRUE(Editor()->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_TRUE(Editor()->inputMethodHints() & Qt::ImhPreferLatin);
    }
}

TEST_F(EditTest, UpAndDownWalkTheLinesOfTheCell)
{
    grid->SetCanEdit(true);
    grid->SetCellText(2, 1, QStringLiteral("abc\nde\nfghij"));
    grid->StartEdit(false);
    ASSERT_TRUE(grid->EditorMode());
    struct Case
    {
        int from;
        int key;
        int to;
    } cases[] = {
        {5, Qt::Key_Up, 1},    // "d|e": the same column of the line above
        {12, Qt::Key_Up, 6},   // end of "fghij": the shorter line's end
        {2, Qt::Key_Up, 0},    // first line: to the start of the text
        {1, Qt::Key_Down, 5},  // "a|bc" to "d|e"
        {2, Qt::Key_Down, 6},  // "ab|c": "de" is shorter
        {8, Qt::Key_Down, 12}, // last line: to the end of the text
    };
    for (const Case& c : cases) {
        Editor()->SetSelStart(c.from);
        Press(Editor(), c.key);
        EXPECT_EQ(Editor()->SelStart(), c.to) << c.from;
        EXPECT_TRUE(grid->EditorMode());
        EXPECT_EQ(grid->Row(), 2);
    }
    // From the very start, Up leaves the cell for the row above.
    Editor()->SetSelStart(0);
    // Up leaves the cell only from position 0. The row becomes 1, the editor closes and the
    // multi-line text is stored unchanged.
    Press(Editor(), Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("abc\nde\nfghij"));
}

TEST_F(EditTest, CtrlEnterStartsANewLine)
{
    grid->SetCanEdit(true);
    grid->StartEdit(false);
    Editor()->SetSelStart(3);
    // Ctrl+Return inserts a line feed at position 3, the end of "old", instead of ending the edit.
    // Plain Return then stores "old\nx".
    Press(Editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(grid->EditorMode());
    Press(Editor(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    Press(Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("old\nx"));
}

TEST_F(EditTest, InputMethodTextOnTheGridOpensTheEditorAndIsFiltered)
{
    grid->SetCanEdit(true);
    // A preedit input-method event sent to the grid itself opens the editor and empties the cell,
    // just like a typed key. The commit that follows goes to the editor.
    QInputMethodEvent preedit(QStringLiteral("かんじ"), {});
    QCoreApplication::sendEvent(grid.get(), &preedit);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_TRUE(grid->GetCellText(2, 1).isEmpty());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢字"));
    QCoreApplication::sendEvent(Editor(), &commit);
    EXPECT_EQ(Editor()->Text(), QStringLiteral("漢字"));
    grid->EndEdit();
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("漢字"));

    // In mode 2 committed input-method text is filtered like typed keys. Of "１2ー3" the full-width
    // one and the long vowel mark are dropped, leaving "23".
    grid->SetColAttr(1, 2, true);
    grid->StartEdit(true);
    Editor()->SetText(QString());
    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("１2ー3"));
    QCoreApplication::sendEvent(Editor(), &digits);
    EXPECT_EQ(Editor()->Text(), QStringLiteral("23"));
}

TEST_F(EditTest, LeavingTheCellEndsEditing)
{
    grid->SetCanEdit(true);
    int after = 0;
    grid->OnAfterEdit = [&](XnsGrid*, int, int, QString&) { ++after; };
    grid->StartEdit(false);
    Editor()->SetText(QStringLiteral("moved"));
    // Moving to another row while editing ends the edit. OnAfterEdit runs once, and the editor's
    // text goes into row 2, the cell it was opened on.
    grid->SetRow(4);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("moved"));
}

// ---- Clipboard ----------------------------------------------------------------------------------

TEST_F(EditTest, CopyWritesTabsBetweenCellsAndLineFeedsBetweenRows)
{
    grid->SetCellText(1, 1, QStringLiteral("a"));
    grid->SetCellText(1, 2, QStringLiteral("b"));
    grid->SetCellText(2, 1, QStringLiteral("c"));
    // The tab inside "d\te" is written to the clipboard as it is, with no quoting.
    grid->SetCellText(2, 2, QStringLiteral("d\te"));
    // The fields are left, right, top and bottom. With left 2 and right 1 over rows 1 to 3, each
    // row yields no cells, but the rows are still joined by line feeds: "\n\n". With top 2 above
    // bottom 1, the result is empty text.
    struct Case
    {
        int l, r, t, b;
        QString text;
    } cases[] = {
        {1, 2, 1, 2, QStringLiteral("a\tb\nc\td\te")},
        {2, 1, 1, 3, QStringLiteral("\n\n")},
        {1, 2, 2, 1, QString()},
        {1, 1, 1, 1, QStringLiteral("a")},
    };
    for (const Case& c : cases) {
        // "stale" is set first so that a copy which left the clipboard untouched would show up.
        // The empty case proves that the clipboard is overwritten.
        QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
        EXPECT_TRUE(grid->CopyCellsToClipboard(c.l, c.r, c.t, c.b));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
    }
    // Copying uses the text after OnDispCellStr has rewritten it, giving "[a1]\t[b2]", while the
    // stored cell keeps "a".
    grid->OnDispCellStr = [](XnsGrid*, int, int c, QString& s) { s = QStringLiteral("[%1%2]").arg(s).arg(c); };
    grid->CopyCellsToClipboard(1, 2, 1, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("[a1]\t[b2]"));
    EXPECT_EQ(grid->GetCellText(1, 1), QStringLiteral("a"));
}

// SplitAtChar returns one field per separator plus one, empty fields included: "a\t\tb\t" has
// three tabs and gives 4 fields. An empty string gives no fields at all, not one empty field.
TEST(XnsGridClipboard, SplitAtCharCountsSeparatorsPlusOne)
{
    EXPECT_TRUE(SplitAtChar(u"", u'\t').empty());
    const auto fields = SplitAtChar(u"a\t\tb\t", u'\t');
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], u"a");
    EXPECT_TRUE(fields[1].isEmpty());
    EXPECT_EQ(fields[2], u"b");
    EXPECT_TRUE(fields[3].isEmpty());
}

TEST_F(EditTest, PasteWritesEveryFieldWithoutLimits)
{
    // A line ends at "\r\n", a lone "\r" or a lone "\n". The lone "\r" makes row 2 an empty line,
    // which writes no cell and fires nothing but still uses a row. A trailing tab makes one more
    // empty field, which is written and reported ("3,3=", "4,4="). The final line break starts no
    // further row, so row 5 stays empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\r\n\rz\t\nq\tr\t\r\n"));
    EXPECT_TRUE(grid->PasteFromClipboard(1, 2));
    EXPECT_EQ(grid->GetCellText(1, 2), QStringLiteral("x"));
    EXPECT_EQ(grid->GetCellText(1, 3), QStringLiteral("y"));
    EXPECT_EQ(grid->GetCellText(2, 2), QString()); // the empty line writes nothing
    EXPECT_EQ(grid->GetCellText(3, 2), QStringLiteral("z"));
    EXPECT_EQ(grid->GetCellText(4, 2), QStringLiteral("q"));
    EXPECT_EQ(grid->GetCellText(4, 3), QStringLiteral("r"));
    EXPECT_EQ(setEdits, (QStringList{QStringLiteral("1,2=x"), QStringLiteral("1,3=y"), QStringLiteral("3,2=z"),
                                     QStringLiteral("3,3="), QStringLiteral("4,2=q"), QStringLiteral("4,3=r"),
                                     QStringLiteral("4,4=")}));
    EXPECT_TRUE(grid->GetCellText(5, 2).isEmpty());

    // A line far beyond any fixed buffer, with thousands of fields, lands whole beyond ColCount.
    QString line;
    // 3000 fields of ten characters each, followed by "end". Field i goes to column 1+i, so "end"
    // lands in column 3001, and field 2998 in column 2999, with character offset 2998 % 50 = 48.
    for (int i = 0; i < 3000; ++i)
        line += QString(10, QChar(u'あ' + i % 50)) + QLatin1Char('\t');
    line += QStringLiteral("end");
    QGuiApplication::clipboard()->setText(line);
    grid->PasteFromClipboard(5, 1);
    EXPECT_EQ(grid->GetCellText(5, 3001), QStringLiteral("end"));
    EXPECT_EQ(grid->GetCellText(5, 2999), QString(10, QChar(u'あ' + 2998 % 50)));
}

TEST_F(EditTest, CutEmptiesExactlyTheCopiedBlock)
{
    grid->SetCanEdit(true);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            grid->SetCellText(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    grid->SetRow(3); // the selection is elsewhere: row 3, column 1
    setEdits.clear();
    // The block has left 2, right 3, top 1 and bottom 2. Cut copies these four cells and empties
    // exactly them through OnSetEditText, in row order, whatever the current cell is. Cells
    // outside the block keep their text.
    EXPECT_TRUE(grid->CutCellsToClipboard(2, 3, 1, 2));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12\t13\n22\t23"));
    EXPECT_EQ(setEdits, (QStringList{QStringLiteral("1,2="), QStringLiteral("1,3="), QStringLiteral("2,2="),
                                     QStringLiteral("2,3=")}));
    EXPECT_EQ(grid->GetCellText(1, 1), QStringLiteral("11"));
    EXPECT_EQ(grid->GetCellText(3, 1), QStringLiteral("31"));
    EXPECT_TRUE(grid->GetCellText(2, 3).isEmpty());
}

TEST_F(EditTest, ClipboardKeysFollowTheirSwitches)
{
    // The clipboard keys are governed by EnableCtrlC and EnableCtrlV, both false at first. With
    // goRowSelect, Ctrl+C copies the whole current row, here columns 1 to 3.
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetCellText(2, 2, QStringLiteral("two"));
    QGuiApplication::clipboard()->setText(QStringLiteral("stale"));
    Press(grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("stale"));
    grid->EnableCtrlC = true;
    Press(grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("old\ttwo\t")); // columns 1..3 of row 2

    QGuiApplication::clipboard()->setText(QStringLiteral("p\tq"));
    Press(grid.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("old"));
    // Pasting by key works even though CanEdit is false, and it does not open the editor.
    grid->EnableCtrlV = true; // CanEdit stays false
    Press(grid.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("p"));
    EXPECT_EQ(grid->GetCellText(2, 2), QStringLiteral("q"));
    EXPECT_FALSE(grid->EditorMode());

    // Ctrl+X also needs CanEdit, so the cell keeps "p".
    Press(grid.get(), Qt::Key_X, Qt::ControlModifier); // CanEdit false: no cut
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("p"));
}
