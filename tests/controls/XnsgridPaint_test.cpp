// Painting of XnsGrid: the order of the drawing events, colours and placement on a rendered image,
// and the line splitting and wrapping rules.
#include "controls/Xnsgrid.h"
#include "support/GridTestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Cell (col 2, row 3) of the test grid spans x 120..179, y 60..79.
constexpr int kCol = 2;
constexpr int kRow = 3;
// QRect's right() and bottom() are inclusive, so kCell.right() is 179 and kCell.bottom() is 79.
const QRect kCell(120, 60, 60, 20);

// Fixture giving each painted part its own colour, so one probed pixel tells which colour rule
// applied.
class PaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = MakeTestGrid();
        // The grid's own Color shows where no cell background is drawn, as the user-drawing test
        // checks.
        grid->SetColor(0x808080);
        grid->SetFixedColor(0xD9D9D9);
        grid->SetDefaultCellBackColor(clWhite);
        grid->SetActiveCellColor(0x0000FF);
        grid->SetSelectCellColor(0x00FF00);
        // Cell outlines use this colour; the tests probe the outline pixels for it.
        grid->SetCellBorderColor(0xFF0000);
    }
    std::unique_ptr<XnsGrid> grid;
};
} // namespace

TEST_F(PaintTest, EventsFireInOrderForEachCell)
{
    std::vector<std::string> log;
    // Only the cell at column 2, row 3 is logged; every other cell's events are ignored.
    auto mine = [](int col, int row) { return col == kCol && row == kRow; };
    // OnCellAttr takes the row before the column, while the drawing events take the column first.
    grid->OnCellAttr = [&](XnsGrid*, int r, int c, TColor&, int&, StrPosX&, StrPosY&, VARIANT_BOOL&, int&, int&, int&,
                           int&, VARIANT_BOOL& img, int& id) {
        if (mine(c, r)) {
            log.push_back("CellAttr");
            // Asking for image 999, never added, still makes OnImageFree fire for this cell with
            // that id.
            img = VARIANT_TRUE;
            id = 999;
        }
    };
    grid->OnUserDrawCell = [&](XnsGrid*, bool&, int c, int r, QRect&, TGridDrawState) {
        if (mine(c, r))
            log.push_back("UserDrawCell");
    };
    grid->OnDispCellStr = [&](XnsGrid*, int r, int c, QString&) {
        if (mine(c, r))
            log.push_back("DispCellStr");
    };
    grid->OnAfterDrawCell = [&](XnsGrid*, int c, int r, QRect& rect, TGridDrawState) {
        if (mine(c, r)) {
            log.push_back("AfterDrawCell");
            // The rectangle handed to AfterDrawCell is the cell's full 60 by 20 area.
            EXPECT_EQ(rect, kCell);
        }
    };
    // Not filtered by cell: only the target cell asks for an image, so any ImageFree call comes
    // from it.
    grid->OnImageFree = [&](XnsGrid*, int id, bool&) {
        EXPECT_EQ(id, 999);
        log.push_back("ImageFree");
    };
    RenderGrid(*grid);
    // The order for one cell: attributes, then the user's drawing, then the display string, then
    // after-draw, then the image release.
    EXPECT_EQ(log, (std::vector<std::string>{"CellAttr", "UserDrawCell", "DispCellStr", "AfterDrawCell", "ImageFree"}));
}

TEST_F(PaintTest, BackgroundsBordersAndRowSelection)
{
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetRow(2);
    // With goRowSelect and row 2 current, every data cell of row 2 takes the select colour,
    // including column 1 at (90, 50).
    const QImage img = RenderGrid(*grid);
    // Probes: (30, 10) is column 0 row 0, (150, 10) column 2 row 0, (30, 50) column 0 row 2, (150,
    // 70) column 2 row 3.
    EXPECT_EQ(PixelAt(img, 30, 10), 0xD9D9D9u);  // fixed corner
    EXPECT_EQ(PixelAt(img, 150, 10), 0xD9D9D9u); // header
    EXPECT_EQ(PixelAt(img, 30, 50), 0xD9D9D9u);  // fixed column
    EXPECT_EQ(PixelAt(img, 90, 50), 0x00FF00u);  // selected row, every data column
    EXPECT_EQ(PixelAt(img, 210, 50), 0x00FF00u);
    EXPECT_EQ(PixelAt(img, 150, 70), clWhite);   // plain cell
    // (120, 70) is the first pixel column of kCell and (150, 60) its first pixel row.
    EXPECT_EQ(PixelAt(img, 120, 70), 0xFF0000u); // outline at the cell's left edge
    EXPECT_EQ(PixelAt(img, 150, 60), 0xFF0000u); // and top edge
    // x 239 is the last pixel of column 3, which spans 180..239.
    EXPECT_EQ(PixelAt(img, 239, 70), 0xFF0000u); // last column: right line one pixel inside
}

TEST_F(PaintTest, CurrentCellOfAFocusedGridTakesActiveColourThatNeverSticks)
{
    // The active colour needs a focused grid, so the window is activated and focused first;
    // without focus the test is skipped instead of failing.
    QApplication::setActiveWindow(grid.get());
    grid->setFocus();
    if (!grid->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    // FindCellAttr(row, col, create) with create true makes the record if absent; (1, 1) is the
    // current cell at the start.
    typCellAttrData* stored = grid->FindCellAttr(1, 1, true);
    stored->BackColor = 0x00FFFF;
    QImage img = RenderGrid(*grid);
    // The current cell shows the active colour over its stored background, and the stored value is
    // left untouched.
    EXPECT_EQ(PixelAt(img, 90, 30), 0x0000FFu);
    EXPECT_EQ(stored->BackColor, 0x00FFFFu);
    // Once row 2 is current, cell (1, 1) shows its stored background and the active colour moves
    // to column 1, row 2.
    grid->SetRow(2);
    img = RenderGrid(*grid);
    EXPECT_EQ(PixelAt(img, 90, 30), 0x00FFFFu);
    EXPECT_EQ(PixelAt(img, 90, 50), 0x0000FFu);
}

TEST_F(PaintTest, CornerTriangleLeavesTheStoredColourAlone)
{
    typCellAttrData* stored = grid->FindCellAttr(kRow, kCol, true);
    // The stored value has bits above its low three bytes; the picture shows the low three bytes
    // near the top-left corner and white near the bottom-right.
    stored->BackColor = 0x0800FF00;
    const QImage img = RenderGrid(*grid);
    // (124, 63) lies near the top-left corner of kCell and (175, 77) near its bottom-right corner.
    EXPECT_EQ(PixelAt(img, kCell.left() + 4, kCell.top() + 3), 0x00FF00u);
    EXPECT_EQ(PixelAt(img, kCell.right() - 4, kCell.bottom() - 2), clWhite);
    // Painting leaves the full stored value, upper byte included, in the record.
    EXPECT_EQ(stored->BackColor, 0x0800FF00u);
    // Painting again gives the same picture.
    const QImage again = RenderGrid(*grid);
    EXPECT_EQ(PixelAt(again, kCell.right() - 4, kCell.bottom() - 2), clWhite);
}

TEST_F(PaintTest, UserDrawingReplacesEverythingButLaterEventsStillFire)
{
    bool after = false;
    // Setting def to false skips the default drawing, so only the grid's Color 0x808080 shows
    // inside the cell, not even the white cell background.
    grid->OnUserDrawCell = [&](XnsGrid*, bool& def, int c, int r, QRect&, TGridDrawState) {
        if (c == kCol && r == kRow)
            def = false;
    };
    grid->OnAfterDrawCell = [&](XnsGrid*, int c, int r, QRect&, TGridDrawState) {
        if (c == kCol && r == kRow)
            after = true;
    };
    const QImage img = RenderGrid(*grid);
    EXPECT_EQ(PixelAt(img, kCell.left() + 30, kCell.top() + 10), 0x808080u);
    // AfterDrawCell is still called for a cell whose default drawing was skipped.
    EXPECT_TRUE(after);
}

TEST_F(PaintTest, OnlyMinusOneMergesAndAMergedBlockPaintsAsOne)
{
    // A VARIANT_BOOL of 1 is not VARIANT_TRUE (-1); the first render checks that 1 merges nothing.
    VARIANT_BOOL answer = 1;
    // Every cell of columns 2..3, rows 3..4 answers with the same block bounds: left 2, right 3,
    // top 3, bottom 4.
    grid->OnCellAttr = [&](XnsGrid*, int r, int c, TColor&, int&, StrPosX&, StrPosY&, VARIANT_BOOL& merge, int& l,
                           int& rt, int& t, int& b, VARIANT_BOOL&, int&) {
        if (c >= 2 && c <= 3 && r >= 3 && r <= 4) {
            merge = answer;
            l = 2;
            rt = 3;
            t = 3;
            b = 4;
        }
    };
    RenderGrid(*grid);
    // With the answer 1 no merge happens and no attribute record is created.
    EXPECT_EQ(grid->CellAttrCount(), 0);

    answer = VARIANT_TRUE;
    QImage img = RenderGrid(*grid);
    // The merged block's record is kept under its top-left cell, row 3, column 2.
    EXPECT_NE(grid->FindCellAttr(3, 2, false), nullptr); // the block's record
    // (180, 70) is where columns 2 and 3 meet in row 3 and (150, 80) where rows 3 and 4 meet in
    // column 2, both inside the block; (120, 90) is the block's left edge in row 4.
    EXPECT_EQ(PixelAt(img, 180, 70), clWhite);           // no outline inside the block
    EXPECT_EQ(PixelAt(img, 150, 80), clWhite);
    EXPECT_EQ(PixelAt(img, 120, 90), 0xFF0000u); // outline around it

    // Clicking one cell of the block selects all of it once painted.
    grid->DoMouseDown(Qt::LeftButton, Qt::NoModifier, 200, 90);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
    // The selection covers the whole block, columns 2..3 and rows 3..4, only after a paint has
    // read the merge through OnCellAttr.
    RenderGrid(*grid);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 3, 4}));
}

TEST_F(PaintTest, APartlyRepaintedMergedBlockKeepsTheLookItsTopLeftCellWasGiven)
{
    grid->OnCellAttr = [&](XnsGrid*, int r, int c, TColor& back, int&, StrPosX&, StrPosY&, VARIANT_BOOL& merge, int& l,
                           int& rt, int& t, int& b, VARIANT_BOOL&, int&) {
        if (c >= 2 && c <= 3 && r >= 3 && r <= 4) {
            merge = VARIANT_TRUE;
            l = 2;
            rt = 3;
            t = 3;
            b = 4;
            // Only the top-left cell sets a background; the other three answer with the block
            // bounds alone.
            if (r == 3 && c == 2)
                back = 0x00FFFF;
        }
    };
    // (200, 90) is the lower-right cell, yet it shows the top-left cell's colour because the block
    // is painted as one.
    EXPECT_EQ(PixelAt(RenderGrid(*grid), 200, 90), 0x00FFFFu);
    // Only the block's lower-right cell is repainted (a pop-up closed over it): the top-left cell
    // is not drawn in that paint, yet the block keeps its colour.
    QImage part(grid->viewport()->size(), QImage::Format_RGB32);
    // Black fill, so any pixel the render does not touch cannot read as the block's colour.
    part.fill(Qt::black);
    // The source region is the lower-right cell, 180..239 by 80..99; with the target offset equal
    // to its corner, pixels of part line up with viewport coordinates.
    grid->viewport()->render(&part, QPoint(180, 80), QRegion(QRect(180, 80, 60, 20)));
    EXPECT_EQ(PixelAt(part, 200, 90), 0x00FFFFu);
}

TEST_F(PaintTest, ImagesAreDrawnAndCanBeFreedAfterTheirFirstCell)
{
    // A solid 10 by 10 red image; PixelAt reports it as 0x0000FF, the same byte layout as the
    // TColor constants.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    // AddImage returns the id that the cells then name through OnCellAttr.
    const int id = grid->AddImage(red);
    int shownId = id;
    grid->OnCellAttr = [&](XnsGrid*, int r, int c, TColor&, int&, StrPosX&, StrPosY&, VARIANT_BOOL&, int&, int&, int&,
                           int&, VARIANT_BOOL& img, int& imgId) {
        // Two cells, column 2 rows 3 and 4, show the image, so what happens between the first and
        // second cell can be checked.
        if (c == kCol && (r == kRow || r == kRow + 1)) {
            img = VARIANT_TRUE;
            imgId = shownId;
        }
    };
    QImage img = RenderGrid(*grid);
    EXPECT_EQ(PixelAt(img, kCell.left() + 6, kCell.top() + 4), 0x0000FFu); // drawn at the text origin
    // 20 pixels in the cell is white again, so the image is drawn at its own size, not stretched
    // over the cell.
    EXPECT_EQ(PixelAt(img, kCell.left() + 20, kCell.top() + 4), clWhite);

    std::vector<int> freed;
    // Setting isFree to true lets the grid release the image after drawing it.
    grid->OnImageFree = [&](XnsGrid*, int imgId, bool& isFree) {
        freed.push_back(imgId);
        isFree = true;
    };
    img = RenderGrid(*grid);
    EXPECT_EQ(PixelAt(img, kCell.left() + 6, kCell.top() + 4), 0x0000FFu);
    // The second cell, row 4 at y 84, stays white because the image was released after the first
    // cell.
    EXPECT_EQ(PixelAt(img, kCell.left() + 6, kCell.top() + 24), clWhite); // gone before the second cell
    EXPECT_EQ(grid->ImageCount(), 0);
    // The handler was called for the second cell too, with the same id, though the image was
    // already gone.
    EXPECT_EQ(freed, (std::vector<int>{id, id}));

    shownId = 12345; // never registered: background and outline only
    img = RenderGrid(*grid);
    EXPECT_EQ(PixelAt(img, kCell.left() + 6, kCell.top() + 4), clWhite);
    // An unknown id still leaves the outline at the cell's left edge.
    EXPECT_EQ(PixelAt(img, kCell.left(), kCell.top() + 4), 0xFF0000u);
}

TEST_F(PaintTest, PlacementMovesTheTextWithinTheCell)
{
    // Two short characters leave room to see on which side of the cell they land.
    grid->SetCellText(kRow, kCol, QStringLiteral("ab"));
    struct Case
    {
        StrPosX x;
        StrPosY y;
        bool inkLeft, inkRight;
    } cases[] = {{spLeft, spTop, true, false}, {spRight, spTop, false, true}, {spCenterWrap, spMiddle, false, false}};
    for (const Case& c : cases) {
        // The lambda captures c by reference and is replaced on every pass, so each render sees
        // the current case.
        grid->OnCellAttr = [&](XnsGrid*, int r, int col, TColor&, int&, StrPosX& px, StrPosY& py, VARIANT_BOOL&, int&,
                               int&, int&, int&, VARIANT_BOOL&, int&) {
            if (col == kCol && r == kRow) {
                px = c.x;
                py = c.y;
            }
        };
        const QImage img = RenderGrid(*grid);
        // Probe boxes of 14 by 16 at each end: left x 124..137, right x 163..176, both at y
        // 62..77.
        const QRect left(kCell.left() + 4, kCell.top() + 2, 14, 16);
        const QRect right(kCell.right() - 16, kCell.top() + 2, 14, 16);
        // A nonzero count against the white background means text reached the box; centred text
        // falls between the two boxes.
        EXPECT_EQ(InkCount(img, left, clWhite) > 0, c.inkLeft) << int(c.x);
        EXPECT_EQ(InkCount(img, right, clWhite) > 0, c.inkRight) << int(c.x);
    }
}

TEST(XnsGridWrap, SplitLinesKeepsEveryUtf16Character)
{
    struct Case
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("ab\n\nc"), {QStringLiteral("ab"), QString(), QStringLiteral("c")}},
        {QStringLiteral("x\r\ny\n"), {QStringLiteral("x\r"), QStringLiteral("y")}},
        {QStringLiteral("한\n𠮷"), {QStringLiteral("한"), QStringLiteral("𠮷")}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        // Starting with "stale" checks that the list is replaced, not appended to.
        QStringList lines{QStringLiteral("stale")};
        // Splitting happens only at '\n': '\r' stays in its line, a trailing '\n' adds no empty
        // last line, two adjacent '\n' give one empty line, a surrogate pair stays whole, and an
        // empty string gives no lines.
        EXPECT_TRUE(XnsGrid::SplitLines(c.text, lines));
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
    }
}

TEST(XnsGridWrap, WrapLineBreaksByUnitsThatFitStrictly)
{
    XnsGrid grid;
    // A monospaced font at 12 pixels, so every letter here has the same advance, unit.
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(12);
    const QFontMetrics fm(f);
    const int unit = fm.horizontalAdvance(QStringLiteral("a"));
    QStringList lines;
    // Width unit + 1 holds "a" but not "ab"; the result has "a" first, two empty lines, then the
    // rest "bcd" on the last line.
    grid.WrapLine(lines, QStringLiteral("abcd"), unit + 1, fm); // room for one unit only
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QString(), QString(), QStringLiteral("bcd")}));
    const int three = fm.horizontalAdvance(QStringLiteral("abc"));
    // Width three + 1 holds exactly three letters, so "abcdefg" splits into 3, 3 and 1.
    grid.WrapLine(lines, QStringLiteral("abcdefg"), three + 1, fm);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("g")}));
    // A piece must be narrower than the width, so at exactly three only "ab" fits.
    grid.WrapLine(lines, QStringLiteral("abc"), three, fm); // exactly as wide does not fit
    EXPECT_EQ(lines, (QStringList{QStringLiteral("ab"), QStringLiteral("c")}));
    // Narrower than any unit: the first unit still gets the first line, the rest the last one.
    grid.WrapLine(lines, QStringLiteral("ab"), 1, fm);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    grid.WrapLine(lines, QStringLiteral("a"), 1, fm);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QString()}));
    // Empty input gives an empty list and replaces the previous result.
    grid.WrapLine(lines, QString(), 100, fm);
    EXPECT_TRUE(lines.isEmpty());
    // Characters outside the basic plane stay whole.
    const QString wide = QStringLiteral("𠮷𠮷𠮷");
    // Two of the wide characters fit in their own advance plus one; the third goes to the next
    // line without splitting its surrogate pair.
    grid.WrapLine(lines, wide, fm.horizontalAdvance(QStringLiteral("𠮷𠮷")) + 1, fm);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("𠮷𠮷"), QStringLiteral("𠮷")}));
}

TEST(XnsGridWrap, EmptyPiecesOfAWrappedCellTakeNoLine)
{
    auto grid = MakeTestGrid();
    // Row height 60 gives cell (1, 1) room for three text lines; row 0 is also 60 high, so row 1
    // starts at y 60.
    grid->SetDefaultRowHeight(60);
    grid->SetFontColor(clBlack);
    grid->SetCellText(1, 1, QStringLiteral("ab\n\nc"));
    // Selection and active colours set to white, so the cell's background is white even if it is
    // current, and only text counts as ink.
    grid->SetSelectCellColor(clWhite);
    grid->SetActiveCellColor(clWhite);
    grid->OnCellAttr = [&](XnsGrid*, int r, int c, TColor&, int&, StrPosX& px, StrPosY&, VARIANT_BOOL&, int&, int&,
                           int&, int&, VARIANT_BOOL&, int&) {
        if (r == 1 && c == 1)
            px = spLeftWrap;
    };
    const QImage img = RenderGrid(*grid);
    // h is one text line; the bands start 2 pixels below the row's top and stay 1 pixel inside
    // each line, clear of the neighbouring lines.
    const int h = QFontMetrics(grid->font()).height();
    const int top = 60 + 2;
    auto band = [&](int i) { return QRect(64, top + i * h + 1, 50, h - 2); };
    EXPECT_GT(InkCount(img, band(0), clWhite), 0);
    EXPECT_GT(InkCount(img, band(1), clWhite), 0);
    // "ab" fills band 0 and "c" band 1; the empty piece between them takes no line, so band 2
    // stays blank.
    EXPECT_EQ(InkCount(img, band(2), clWhite), 0);
}
