// Mouse, tagging, long press, double click and wheel of XnsGrid.
#include "controls/Xnsgrid.h"
#include "support/GridTestUtil.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {
// Data row r of the test grid (top row 1) lies at y = 20 r .. 20 r + 19; column c at x = 60 c.
int Y(int row)
{
    // Returns the vertical middle of data row `row`, so a click lands well inside it: Y(3) = 70,
    // inside 60..79.
    return row * 20 + 10;
}
int X(int col)
{
    // Returns the horizontal middle of column col: X(2) = 150, inside 120..179; column 0 is the
    // fixed column.
    return col * 60 + 30;
}

// Fixture with a multi-select, whole-row-select test grid whose clock each test sets by hand.
class MouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = MakeTestGrid();
        // Ctrl+click tagging is exercised with multi-select and whole-row selection both on.
        grid->MultiSelect = true;
        grid->SetOptions(grid->Options() | goRowSelect);
        // The grid reads time through TickCount, so returning the fixture's now lets the
        // long-press cases choose press and release times, including ones across the 32-bit wrap.
        grid->TickCount = [this] { return now; };
    }
    // Column 2 by default, a data column; a click in column 0 or in row 0 lands on fixed cells.
    void CtrlClick(int row, int col = 2) { grid->DoMouseDown(Qt::LeftButton, Qt::ControlModifier, X(col), Y(row)); }
    std::unique_ptr<XnsGrid> grid;
    std::uint32_t now = 1000;
};
} // namespace

TEST_F(MouseTest, CtrlClickTagsAndUntagsRows)
{
    grid->SetRow(3);
    // The row current before the first Ctrl+click (3) is tagged together with the clicked row 5,
    // and the clicked row becomes current.
    CtrlClick(5);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->Tagged(), (std::set<int>{3, 5}));
    CtrlClick(4);
    EXPECT_EQ(grid->Tagged(), (std::set<int>{3, 4, 5}));
    EXPECT_EQ(grid->Row(), 4);
    // Ctrl+click on a tagged row that is not current untags it and leaves the current row where it
    // was (4).
    CtrlClick(5);
    EXPECT_EQ(grid->Tagged(), (std::set<int>{3, 4}));
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_TRUE(grid->IsRowSelected(3));
    EXPECT_FALSE(grid->IsRowSelected(5));
    std::set<int> all;
    // CollectSelectedRows fills the given set; here the tags {3, 4} already include the current
    // row 4, so the result equals the tags.
    grid->CollectSelectedRows(all);
    EXPECT_EQ(all, (std::set<int>{3, 4}));
}

TEST_F(MouseTest, CtrlClickOnTheCurrentRowOrAHeaderChangesNothing)
{
    grid->SetRow(3);
    // Ctrl+click on the current row does not tag it, so no row is tagged at all.
    CtrlClick(3);
    EXPECT_FALSE(grid->HasTaggedRows());
    EXPECT_EQ(grid->Row(), 3);
    // Clicks on fixed cells neither tag a row nor move the current row.
    CtrlClick(0);    // header row
    CtrlClick(4, 0); // fixed column
    EXPECT_FALSE(grid->HasTaggedRows());
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(MouseTest, MovingTheCurrentCellDropsTheTags)
{
    grid->SetRow(2);
    CtrlClick(4);
    ASSERT_TRUE(grid->HasTaggedRows());
    int key = vk::Down;
    // Down from row 4, current after the Ctrl+click, goes to row 5 and clears every tag.
    grid->KeyDown(key, Qt::NoModifier);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_FALSE(grid->HasTaggedRows());

    CtrlClick(2);
    ASSERT_TRUE(grid->HasTaggedRows());
    // An unmodified left click clears the tags as well.
    grid->DoMouseDown(Qt::LeftButton, Qt::NoModifier, X(1), Y(1));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(grid->HasTaggedRows());
}

TEST_F(MouseTest, RightClickOnATaggedRowKeepsTheMultiSelection)
{
    grid->SetRow(1);
    CtrlClick(3);
    CtrlClick(5);
    ASSERT_EQ(grid->Tagged(), (std::set<int>{1, 3, 5}));
    // A right click on tagged row 3 makes it current but keeps all three tags.
    grid->DoMouseDown(Qt::RightButton, Qt::NoModifier, X(2), Y(3));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Tagged(), (std::set<int>{1, 3, 5}));
    // A right click elsewhere is an ordinary click.
    grid->DoMouseDown(Qt::RightButton, Qt::NoModifier, X(2), Y(2));
    // After the right click on untagged row 2 the expectations check that the current row stays 3
    // and the tags stay as they were.
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Tagged(), (std::set<int>{1, 3, 5}));
}

TEST_F(MouseTest, LongPressIsMeasuredFromTheLastLeftPress)
{
    std::vector<Qt::MouseButton> fired;
    // The handler records the button the grid reports; it is checked against the released button,
    // not the pressed one.
    grid->OnLongMouseUp = [&](XnsGrid*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) { fired.push_back(b); };
    struct Case
    {
        std::uint32_t pressedAt, releasedAt;
        Qt::MouseButton released;
        bool fires;
    } cases[] = {
        {1000, 3000, Qt::LeftButton, false},
        {1000, 3001, Qt::LeftButton, true},
        {0xFFFFFF00u, 0x00000800u, Qt::LeftButton, true}, // across the counter's wrap: 2304 ms
        {0xFFFFFF00u, 0x00000100u, Qt::LeftButton, false},
        {5000, 9000, Qt::RightButton, true},
    };
    // 1000 to 3000 is 2000 ms and does not fire, 3001 is 2001 ms and fires, so a press must last
    // longer than 2000 ms. Across the wrap, 0x100 ms before it plus 0x800 after gives 0x900 = 2304
    // ms; the next case gives 0x200 = 512 ms. The last case releases the right button 4000 ms
    // after a left press and still fires.
    for (const Case& c : cases) {
        fired.clear();
        now = c.pressedAt;
        // The press is always with the left button; only the released button varies between cases.
        grid->DoMouseDown(Qt::LeftButton, Qt::NoModifier, X(2), Y(2));
        now = c.releasedAt;
        grid->DoMouseUp(c.released, Qt::NoModifier, X(2), Y(2));
        // On failure the case's two times are printed to tell the cases apart.
        EXPECT_EQ(!fired.empty(), c.fires) << c.pressedAt << " " << c.releasedAt;
        if (!fired.empty()) {
            EXPECT_EQ(fired.front(), c.released);
        }
    }
}

TEST_F(MouseTest, WheelTypesMoveTheRowOrScroll)
{
    // 40 rows: row 0 is the header and rows 1..39 hold data.
    grid->SetRowCount(40);
    grid->SetRow(1);
    // Borland: the current row follows, answered as handled; half notches add up.
    EXPECT_TRUE(grid->DoWheel(Qt::NoModifier, -120));
    EXPECT_EQ(grid->Row(), 2);
    // -60 is half a notch: nothing moves, but the half is kept and the next -60 completes a notch,
    // moving row 2 to 3.
    grid->DoWheel(Qt::NoModifier, -60);
    EXPECT_EQ(grid->Row(), 2);
    grid->DoWheel(Qt::NoModifier, -60);
    EXPECT_EQ(grid->Row(), 3);
    grid->DoWheel(Qt::NoModifier, 360);
    EXPECT_EQ(grid->Row(), 1); // three notches up, held at the first data row
    grid->SetRow(39);
    // On the last row, 39, a notch down leaves the row unchanged and the event is still reported
    // as handled.
    EXPECT_TRUE(grid->DoWheel(Qt::NoModifier, -120));
    EXPECT_EQ(grid->Row(), 39);

    // Normal: only the top row moves, not handled, on until the last row is the top row.
    grid->WheelType = whNormal;
    grid->SetTopRow(37);
    grid->SetRow(38);
    // A notch moves TopRow from 37 to 38, the current row 38 stays, and false leaves the event
    // unhandled.
    EXPECT_FALSE(grid->DoWheel(Qt::NoModifier, -120));
    EXPECT_EQ(grid->TopRow(), 38);
    // -240 asks for two notches from TopRow 38 but stops at 39, the last row; the current row
    // remains 38.
    grid->DoWheel(Qt::NoModifier, -240);
    EXPECT_EQ(grid->TopRow(), 39);
    EXPECT_EQ(grid->Row(), 38);
    grid->SetTopRow(2);
    // Two notches up from TopRow 2 stop at 1, the first row below the header.
    grid->DoWheel(Qt::NoModifier, 240);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(MouseTest, RealWheelEventsAccumulateAngleDeltas)
{
    grid->SetRowCount(40);
    grid->SetRow(1);
    for (int i = 0; i < 4; ++i) {
        // Arguments: local and global position, no pixel delta, angle delta (0, -40), a third of a
        // notch downwards, no buttons, no modifiers, no scroll phase, not inverted; it goes to the
        // viewport as a real wheel event would.
        QWheelEvent e(QPointF(X(2), Y(2)), grid->mapToGlobal(QPointF(X(2), Y(2))), QPoint(), QPoint(0, -40),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &e);
    }
    EXPECT_EQ(grid->Row(), 2); // 160 units: one whole notch, 40 carried
    // A further -80 brings the carried 40 to 120, a whole notch, so row 2 becomes row 3.
    QWheelEvent e(QPointF(X(2), Y(2)), grid->mapToGlobal(QPointF(X(2), Y(2))), QPoint(), QPoint(0, -80), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &e);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(MouseTest, DoubleClickOpensTheEditorOnlyWhereEditingIsAllowed)
{
    int dbl = 0;
    // Counts OnDblClick calls to show when the grid passes the double click on instead of opening
    // an editor.
    grid->OnDblClick = [&](GridBase*) { ++dbl; };
    grid->SetRow(2);
    grid->SetCellText(2, 1, QStringLiteral("keep"));
    // Without editing allowed the handler runs and no editor opens.
    grid->DoDblClick();
    EXPECT_EQ(dbl, 1);
    EXPECT_FALSE(grid->EditorMode());

    grid->SetCanEdit(true);
    // With CanEdit the double click opens the in-place editor, and OnDblClick is not called again:
    // the count stays 1.
    grid->DoDblClick();
    EXPECT_EQ(dbl, 1);
    ASSERT_TRUE(grid->EditorMode());
    // The editor starts with the current cell's text at row 2, column 1, and goEditing is on only
    // while it is open.
    EXPECT_EQ(grid->InplaceEditor()->Text(), QStringLiteral("keep"));
    EXPECT_TRUE(grid->Options() & goEditing);
    // EndEdit turns goEditing off again and leaves the cell text as it was, since the editor text
    // was not changed.
    grid->EndEdit();
    EXPECT_FALSE(grid->Options() & goEditing);
    EXPECT_EQ(grid->GetCellText(2, 1), QStringLiteral("keep"));

    // With this attribute on column 1, the current column, a double click opens no editor and
    // leaves goEditing off, although CanEdit is still true.
    grid->SetColAttr(1, 1, false);
    grid->DoDblClick();
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_FALSE(grid->Options() & goEditing);
}

TEST_F(MouseTest, ColumnWidthChangesAreReported)
{
    int changes = 0;
    // Counts OnColWidthsChanged calls; at least one is required, not an exact number, for one
    // drag.
    grid->OnColWidthsChanged = [&](XnsGrid*) { ++changes; };
    // goColSizing lets a press on a header column border start a resize.
    grid->SetOptions(grid->Options() | goColSizing);
    // Drag the border between columns 1 and 2 in the header row 15 pixels to the right.
    grid->DoMouseDown(Qt::LeftButton, Qt::NoModifier, 120, 10);
    // The move carries LeftButton as the held button, so it continues the drag; moving to 135
    // widens column 1 from 60 to 75.
    QMouseEvent move(QEvent::MouseMove, QPointF(135, 10), grid->mapToGlobal(QPointF(135, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(grid->ColWidths(1), 75);
    EXPECT_GE(changes, 1);
    int col = -1, row = -1;
    // With column 1 now 60..134, x 130 falls in column 1 and y 30 in row 1; before the drag it was
    // in column 2.
    grid->MouseToCell(130, 30, col, row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
}
