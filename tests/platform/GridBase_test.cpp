// The hand-painted grid underneath XnsGrid: geometry, current cell and selection, the SelectCell
// veto, scrolling, keyboard navigation, the editor switch and the virtual-key numbers.
#include "platform/grid/GridBase.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
// 5 columns of 50 pixels, rows of 20 pixels, one fixed row and column, 200 x 100 pixels of viewport:
// the fixed row and four data rows are in view.
class GridBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setFrameShape(QFrame::NoFrame);
        grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid.SetColCount(5);
        grid.SetRowCount(50);
        grid.SetDefaultColWidth(50);
        grid.SetDefaultRowHeight(20);
        grid.resize(200, 100);
        grid.show();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        int k = key;
        grid.KeyDown(k, mods);
    }
    GridBase grid;
};
} // namespace

TEST_F(GridBaseTest, CellsMapToPixelsAndBack)
{
    EXPECT_EQ(grid.CellRect(0, 0), QRect(0, 0, 50, 20));
    EXPECT_EQ(grid.CellRect(2, 3), QRect(100, 60, 50, 20));
    EXPECT_TRUE(grid.CellRect(2, 10).isEmpty()); // below the view
    EXPECT_EQ(grid.BoxRect(1, 1, 2, 2), QRect(50, 20, 100, 40));
    int col = -1, row = -1;
    grid.MouseToCell(120, 65, col, row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
    grid.MouseToCell(-1, 5, col, row);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);

    grid.SetTopRow(10);
    EXPECT_EQ(grid.CellRect(2, 10), QRect(100, 20, 50, 20));
    EXPECT_EQ(grid.CellRect(2, 0), QRect(100, 0, 50, 20)); // the fixed row stays
    EXPECT_TRUE(grid.CellRect(2, 3).isEmpty());            // scrolled away
    grid.MouseToCell(120, 25, col, row);
    EXPECT_EQ(row, 10);
    // A block partly scrolled away is cut to the part in view.
    EXPECT_EQ(grid.BoxRect(1, 8, 1, 11), QRect(50, 20, 50, 40));
}

TEST_F(GridBaseTest, SelectionSpansAnchorAndCurrentCell)
{
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    grid.SetOptions(grid.Options() | goRangeSelect);
    Key(vk::Down, Qt::ShiftModifier);
    Key(vk::Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 2}));
    Key(vk::Down);
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 3, 2, 3}));

    grid.SetSelection(TGridRect{3, 5, 1, 2}); // anchor (3,5), current (1,2)
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 5}));

    grid.SetOptions(grid.Options() | goRowSelect);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 4, 5}));
}

TEST_F(GridBaseTest, SelectCellCanRefuseAMove)
{
    std::vector<std::pair<int, int>> asked;
    bool allow = false;
    grid.OnSelectCell = [&](GridBase*, int c, int r, bool& can) {
        asked.emplace_back(c, r);
        can = allow;
    };
    grid.SetRow(4);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 4}}));
    allow = true;
    grid.SetRow(4);
    EXPECT_EQ(grid.Row(), 4);
    // Setting the selection does not ask.
    asked.clear();
    grid.SetSelection(TGridRect{2, 6, 2, 6});
    EXPECT_TRUE(asked.empty());
}

TEST_F(GridBaseTest, KeysMoveAndScrollTheCurrentCell)
{
    struct Step
    {
        int key;
        Qt::KeyboardModifiers mods;
        int col, row, top;
    } steps[] = {
        {vk::Up, Qt::NoModifier, 1, 1, 1}, // held at the first data row
        {vk::Down, Qt::NoModifier, 1, 2, 1},
        {vk::Next, Qt::NoModifier, 1, 6, 5}, // a page is the four rows in view
        {vk::End, Qt::ControlModifier, 4, 49, 46},
        {vk::Down, Qt::NoModifier, 4, 49, 46},
        {vk::Home, Qt::NoModifier, 1, 49, 46},
        {vk::Prior, Qt::NoModifier, 1, 45, 42},
        {vk::Home, Qt::ControlModifier, 1, 1, 1},
        {vk::Left, Qt::NoModifier, 1, 1, 1},
        {vk::Right, Qt::NoModifier, 2, 1, 1},
    };
    for (const Step& s : steps) {
        Key(s.key, s.mods);
        EXPECT_EQ(grid.Col(), s.col) << s.key;
        EXPECT_EQ(grid.Row(), s.row) << s.key;
        EXPECT_EQ(grid.TopRow(), s.top) << s.key;
    }
    int keyDowns = 0;
    grid.OnKeyDown = [&](GridBase*, int& key, Qt::KeyboardModifiers) {
        ++keyDowns;
        key = 0; // the owner takes the key
    };
    Key(vk::Down);
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridBaseTest, RowCountPullsTheCurrentCellBackAndTopRowFollowsTheScrollBar)
{
    grid.SetRow(40);
    grid.SetRowCount(10);
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_LE(grid.TopRow(), 9);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);

    grid.SetRowCount(50);
    grid.SetFixedRows(1);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QCoreApplication::processEvents();
    grid.SetTopRow(1);
    grid.verticalScrollBar()->setValue(20);
    EXPECT_EQ(grid.TopRow(), 21);
    int changed = 0;
    grid.OnTopLeftChanged = [&](GridBase*) { ++changed; };
    grid.SetTopRow(5);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 4);
    EXPECT_EQ(changed, 1);
}

TEST_F(GridBaseTest, FewerRowsKeepTheViewFilled)
{
    // Four data rows fit below the fixed row. A top row left below the highest one that fills the
    // view comes back up when the row count changes; one that still fills it stays.
    struct Case {
        int top;
        int rows;
        int expectedTop;
    };
    const Case cases[] = {
        {46, 16, 12}, // scrolled to the end of 49 customers, then 15 found: the last four shown
        {46, 4, 1},   // three found: all of them, from the first data row
        {46, 2, 1},   // one found
        {46, 5, 1},   // exactly as many as fit
        {5, 20, 5},   // the view is still filled: no move
        {49, 51, 47}, // scrolled past the end (as the wheel may), then a row added
    };
    for (const Case& c : cases) {
        grid.SetRowCount(50);
        grid.SetTopRow(c.top);
        ASSERT_EQ(grid.TopRow(), c.top);
        int changed = 0;
        grid.OnTopLeftChanged = [&](GridBase*) { ++changed; };
        grid.SetRowCount(c.rows);
        grid.OnTopLeftChanged = nullptr;
        EXPECT_EQ(grid.TopRow(), c.expectedTop) << c.top << " " << c.rows;
        EXPECT_EQ(changed, c.expectedTop != c.top ? 1 : 0) << c.top << " " << c.rows;
    }
}

TEST_F(GridBaseTest, TheEditorShowsOnlyWithEditingSwitchedOnAndHandsItsTextBack)
{
    grid.SetCells(1, 1, QStringLiteral("cell"));
    grid.SetEditorMode(true);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.InplaceEditor(), nullptr);

    grid.SetOptions(grid.Options() | goEditing);
    grid.SetEditorMode(true);
    ASSERT_TRUE(grid.EditorMode());
    ASSERT_NE(grid.InplaceEditor(), nullptr);
    EXPECT_TRUE(grid.InplaceEditor()->isVisible());
    EXPECT_EQ(grid.InplaceEditor()->geometry(), grid.CellRect(1, 1));
    EXPECT_EQ(grid.InplaceEditor()->Text(), QStringLiteral("cell"));
    QString handed;
    grid.OnSetEditText = [&](GridBase*, int, int, const QString& v) { handed = v; };
    grid.InplaceEditor()->SetText(QStringLiteral("changed"));
    grid.SetEditorMode(false);
    EXPECT_FALSE(grid.InplaceEditor()->isVisible());
    EXPECT_EQ(handed, QStringLiteral("changed"));
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("changed"));
}

TEST(GridKeys, VirtualKeysFollowTheJapaneseLayout)
{
    struct Case
    {
        int qtKey;
        Qt::KeyboardModifiers mods;
        QString text;
        int vk;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 0x41},
        {Qt::Key_Z, Qt::ShiftModifier, QStringLiteral("Z"), 0x5A},
        {Qt::Key_0, Qt::NoModifier, QStringLiteral("0"), 0x30},
        {Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"), 0x67},
        {Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"), 0x6D},
        {Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"), 0xBD},
        {Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"), 0x31},
        {Qt::Key_At, Qt::NoModifier, QStringLiteral("@"), 0xC0},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), vk::Return},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), vk::Return},
        {Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)), vk::Back},
        {Qt::Key_Up, Qt::NoModifier, QString(), vk::Up},
        {Qt::Key_F12, Qt::NoModifier, QString(), 0x7B},
        {Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"), 0xDF},
        {Qt::Key_unknown, Qt::NoModifier, QString(), 0},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, c.text);
        EXPECT_EQ(VirtualKeyOf(e), c.vk) << c.qtKey;
    }
}

TEST_F(GridBaseTest, MouseEventsOnTheViewportReachTheGrid)
{
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b) {
        QMouseEvent e(type, QPointF(p), grid.viewport()->mapToGlobal(QPointF(p)), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : b, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &e);
    };
    int clicks = 0, doubles = 0;
    grid.OnClick = [&](GridBase*) { ++clicks; };
    grid.OnDblClick = [&](GridBase*) { ++doubles; };
    send(QEvent::MouseButtonPress, QPoint(125, 65), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(125, 65), Qt::LeftButton);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(clicks, 1);
    send(QEvent::MouseButtonDblClick, QPoint(125, 65), Qt::LeftButton);
    EXPECT_EQ(doubles, 1);
    send(QEvent::MouseButtonPress, QPoint(125, 5), Qt::LeftButton); // header: no move
    EXPECT_EQ(grid.Row(), 3);

    QPoint asked(0, 0);
    grid.OnContextPopup = [&](GridBase*, QPoint pos, bool& handled) {
        asked = pos;
        handled = true;
    };
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(60, 30), grid.mapToGlobal(QPoint(60, 30)));
    QCoreApplication::sendEvent(grid.viewport(), &byMouse);
    EXPECT_EQ(asked, QPoint(60, 30));
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(0, 0), grid.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(grid.viewport(), &byKey);
    EXPECT_EQ(asked, QPoint(-1, -1));
}
