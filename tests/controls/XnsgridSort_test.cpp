// Sorting and row operations of XnsGrid.
#include "controls/Xnsgrid.h"
#include "support/GridTestUtil.h"

#include <QFontMetrics>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {
// Rows 1..n of column 1 hold the given texts; row 0 is the header.
void Fill(XnsGrid& grid, const std::vector<QString>& texts)
{
    // Row count n + 1: row 0 for the header and rows 1..n for data.
    grid.SetRowCount(int(texts.size()) + 1);
    grid.SetCellText(0, 1, QStringLiteral("header"));
    for (size_t i = 0; i < texts.size(); ++i)
        grid.SetCellText(int(i) + 1, 1, texts[i]);
}

// Reads rows 1..RowCount - 1 of col, skipping the header.
std::vector<QString> Column(XnsGrid& grid, int col)
{
    std::vector<QString> out;
    for (int r = 1; r < grid.RowCount(); ++r)
        out.push_back(grid.GetCellText(r, col));
    return out;
}

void CompareColumn1(XnsGrid& grid)
{
    // Three-way comparison of column 1 by QString operator<, which orders by UTF-16 code units;
    // equal texts answer 0.
    grid.OnSort = [](XnsGrid* g, int r1, int r2, int& iSort) {
        const QString a = g->GetCellText(r1, 1);
        const QString b = g->GetCellText(r2, 1);
        iSort = a < b ? -1 : (b < a ? 1 : 0);
    };
}
} // namespace

TEST(XnsGridSort, RefusedRangesChangeNothing)
{
    XnsGrid grid;
    Fill(grid,
         {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("e")});
    int asked = 0;
    grid.OnSort = [&](XnsGrid*, int, int, int& iSort) {
        ++asked;
        iSort = 1;
    };
    // A one-row range, a reversed range and a range starting at header row 0 are all refused with
    // false, and OnSort is never asked.
    EXPECT_FALSE(grid.SortRows(1, 1));
    EXPECT_FALSE(grid.SortRows(3, 2));
    EXPECT_FALSE(grid.SortRows(0, 5)); // starts in the header
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(grid.GetCellText(1, 1), QStringLiteral("c"));
}

TEST(XnsGridSort, WithoutAnAnswerRowsKeepTheirOrderAndNothingSwaps)
{
    // Both without OnSort and with one that always answers 0, the sort reports success but swaps
    // nothing.
    for (bool handler : {false, true}) {
        XnsGrid grid;
        Fill(grid, {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")});
        if (handler)
            grid.OnSort = [](XnsGrid*, int, int, int& iSort) { iSort = 0; };
        int swaps = 0;
        grid.OnSwapRow = [&](XnsGrid*, int, int) { ++swaps; };
        EXPECT_TRUE(grid.SortRows(1, 3));
        EXPECT_EQ(swaps, 0);
        EXPECT_EQ(Column(grid, 1),
                  (std::vector<QString>{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    }
}

TEST(XnsGridSort, RowsCarryTheirObjectsColumnZeroTextsAndAttributes)
{
    XnsGrid grid;
    Fill(grid, {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")});
    int objects[3] = {10, 20, 30};
    for (int r = 1; r <= 3; ++r) {
        // The same pointer per row goes into columns 0 and 1, so both columns' objects can be
        // checked to move with the row.
        grid.SetObjects(0, r, &objects[r - 1]);
        grid.SetObjects(1, r, &objects[r - 1]);
        grid.SetCells(0, r, QString::number(r));
        // Column 2 gets an attribute record whose FontNumber names the original row.
        grid.FindCellAttr(r, 2, true)->FontNumber = r;
    }
    // Order wanted: C, A, B (the texts compared through a table).
    const QString order = QStringLiteral("CAB");
    grid.OnSort = [&](XnsGrid* g, int r1, int r2, int& iSort) {
        // The answer is the difference of positions in "CAB" (C = 0, A = 1, B = 2), so a negative
        // value puts r1 first.
        iSort = int(order.indexOf(g->GetCellText(r1, 1))) - int(order.indexOf(g->GetCellText(r2, 1)));
    };
    std::vector<std::pair<int, int>> swaps;
    grid.OnSwapRow = [&](XnsGrid*, int a, int b) { swaps.emplace_back(a, b); };
    // Position 1 needs old row 2, so rows 2 and 1 swap; position 2 then needs old row 3, still at
    // 3, so 3 and 2 swap; position 3 already holds old row 1.
    EXPECT_TRUE(grid.SortRows(1, 3));
    EXPECT_EQ(Column(grid, 1), (std::vector<QString>{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
    // Rows 1, 2, 3 held B, C, A; the sorted list is 2, 3, 1.
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}}));
    // wasRow[i] is the original row that ends at row i + 1 after sorting.
    const int wasRow[3] = {2, 3, 1};
    for (int r = 1; r <= 3; ++r) {
        const int old = wasRow[r - 1];
        EXPECT_EQ(grid.Objects(0, r), &objects[old - 1]) << r;
        EXPECT_EQ(grid.Objects(1, r), &objects[old - 1]) << r;
        EXPECT_EQ(grid.Cells(0, r), QString::number(old)) << r;
        ASSERT_NE(grid.FindCellAttr(r, 2, false), nullptr);
        EXPECT_EQ(grid.FindCellAttr(r, 2, false)->FontNumber, old) << r;
    }
}

TEST(XnsGridSort, SortingABCIntoCABSwapsRowThreeWithOneThenWithTwo)
{
    XnsGrid grid;
    Fill(grid, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const QString order = QStringLiteral("CAB");
    grid.OnSort = [&](XnsGrid* g, int r1, int r2, int& iSort) {
        iSort = int(order.indexOf(g->GetCellText(r1, 1))) - int(order.indexOf(g->GetCellText(r2, 1)));
    };
    std::vector<std::pair<int, int>> swaps;
    grid.OnSwapRow = [&](XnsGrid*, int a, int b) { swaps.emplace_back(a, b); };
    grid.SortRows(1, 3);
    // The target is old rows 3, 1, 2: position 1 finds row 3 and swaps (3, 1), giving C, B, A;
    // position 2 needs old row 1, now at 3, so (3, 2) gives C, A, B.
    EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}}));
    EXPECT_EQ(Column(grid, 1), (std::vector<QString>{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(XnsGridSort, MatchesAStableSortAndTheSwapSequenceOfALinearSearch)
{
    // A fixed seed, so every run sorts the same texts.
    std::mt19937 rng(42);
    for (int n : {2, 13, 300, 2000}) {
        std::vector<QString> texts;
        for (int i = 0; i < n; ++i)
            texts.push_back(QString::number(rng() % 50)); // many equal keys
        XnsGrid grid;
        Fill(grid, texts);
        for (int r = 1; r <= n; ++r)
            grid.SetCellText(r, 2, QString::number(r)); // identity of each row
        CompareColumn1(grid);
        std::vector<std::pair<int, int>> swaps;
        grid.OnSwapRow = [&](XnsGrid*, int a, int b) { swaps.emplace_back(a, b); };
        ASSERT_TRUE(grid.SortRows(1, n));

        std::vector<int> ref(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            ref[size_t(i)] = i;
        // Indices sorted stably by text; equal keys keep their original order, which the grid's
        // result must match.
        std::stable_sort(ref.begin(), ref.end(), [&](int a, int b) { return texts[size_t(a)] < texts[size_t(b)]; });
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(grid.GetCellText(i + 1, 2), QString::number(ref[size_t(i)] + 1)) << n << " row " << i + 1;

        // The swap sequence of the plain algorithm: search pos for each position's entry.
        std::vector<int> pos(static_cast<size_t>(n));
        // pos[i] is the original entry at position i during the simulation.
        for (int i = 0; i < n; ++i)
            pos[size_t(i)] = i;
        std::vector<std::pair<int, int>> expected;
        // For each position l the search runs forward from l to the entry that belongs there and
        // swaps it in; the pair is recorded 1-based with the found row first.
        for (int l = 0; l < n; ++l) {
            int m = l;
            while (pos[size_t(m)] != ref[size_t(l)])
                ++m;
            if (l < m) {
                expected.emplace_back(m + 1, l + 1);
                std::swap(pos[size_t(m)], pos[size_t(l)]);
            }
        }
        EXPECT_EQ(swaps, expected) << n;
        // The last position always already holds its entry, so there are at most n - 1 swaps.
        EXPECT_LT(int(swaps.size()), n);
    }
}

TEST(XnsGridSort, AnInconsistentComparisonEndsAndKeepsEveryRow)
{
    std::mt19937 rng(7);
    for (int n : {5, 50, 5000}) {
        XnsGrid grid;
        std::vector<QString> texts;
        for (int i = 0; i < n; ++i)
            texts.push_back(QString::number(i));
        Fill(grid, texts);
        // Answers -1, 0 or 1 at random regardless of the rows; the sort must still return and keep
        // each text exactly once.
        grid.OnSort = [&](XnsGrid*, int, int, int& iSort) { iSort = int(rng() % 3) - 1; };
        ASSERT_TRUE(grid.SortRows(1, n));
        std::vector<QString> after = Column(grid, 1);
        // Both sides are sorted, so only the set of texts with repeats is compared, not their
        // order.
        std::sort(after.begin(), after.end());
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(after, texts) << n;
    }
}

TEST(XnsGridSort, SortingLeavesTagsOnTheirRowNumbers)
{
    XnsGrid grid;
    Fill(grid, {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")});
    grid.TagRow(1);
    CompareColumn1(grid);
    grid.SortRows(1, 3);
    // Tags stay on row numbers, not contents: row 1 stays tagged though its text changed from "c"
    // to "a".
    EXPECT_EQ(grid.Tagged(), (std::set<int>{1}));
    EXPECT_EQ(grid.GetCellText(1, 1), QStringLiteral("a"));
}

TEST(XnsGridRows, SwapWithAnUnwrittenRowMovesTheTexts)
{
    XnsGrid grid;
    grid.SetCellText(1, 3, QStringLiteral("x"));
    int fired = 0;
    // OnSwapRow receives the rows in the order passed to SwapRows.
    grid.OnSwapRow = [&](XnsGrid*, int a, int b) {
        ++fired;
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 9);
    };
    // Row 9 was never written; the swap still moves row 1's text there and leaves row 1 empty.
    EXPECT_TRUE(grid.SwapRows(1, 9));
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(grid.GetCellText(1, 3).isEmpty());
    EXPECT_EQ(grid.GetCellText(9, 3), QStringLiteral("x"));
}

TEST(XnsGridRows, SwapColumnsRemapsTextsAndAttributes)
{
    XnsGrid grid;
    grid.SetCellText(2, 1, QStringLiteral("one"));
    grid.SetCellText(2, 3, QStringLiteral("three"));
    grid.FindCellAttr(2, 3, true)->FontNumber = 3;
    // Column 1 gets a column attribute whose InputMode is the second argument, 2.
    grid.SetColAttr(1, 2, false);
    EXPECT_TRUE(grid.SwapColumns(1, 3));
    EXPECT_EQ(grid.GetCellText(2, 1), QStringLiteral("three"));
    EXPECT_EQ(grid.GetCellText(2, 3), QStringLiteral("one"));
    // A write through column 1 after the swap reads back at column 1.
    grid.SetCellText(7, 1, QStringLiteral("later")); // rows stored later follow the map too
    EXPECT_EQ(grid.GetCellText(7, 1), QStringLiteral("later"));
    ASSERT_NE(grid.FindCellAttr(2, 1, false), nullptr);
    EXPECT_EQ(grid.FindCellAttr(2, 1, false)->FontNumber, 3);
    // Cell and column attributes move with their columns: the cell record from column 3 now sits
    // at column 1, the column record from 1 at 3, and nothing is left at the other end.
    EXPECT_EQ(grid.FindCellAttr(2, 3, false), nullptr);
    ASSERT_NE(grid.FindColAttr(3, false), nullptr);
    EXPECT_EQ(grid.FindColAttr(3, false)->InputMode, 2);
    EXPECT_EQ(grid.FindColAttr(1, false), nullptr);
}

TEST(XnsGridRows, SortColumnRangeOrdersColumnsThroughOnSortColumn)
{
    XnsGrid grid;
    const QString names[4] = {QStringLiteral("h"), QStringLiteral("z"), QStringLiteral("m"), QStringLiteral("a")};
    for (int c = 0; c < 4; ++c)
        grid.SetCellText(0, c, names[c]);
    grid.OnSortColumn = [](XnsGrid* g, long c1, long c2, int& iSort) {
        // The sign of QString::compare orders the columns by their header text.
        iSort = QString::compare(g->GetCellText(0, int(c1)), g->GetCellText(0, int(c2)));
    };
    // Only columns 1..3 take part, so "z", "m", "a" become "a", "m", "z" while column 0 keeps "h".
    grid.SortColumnRange(1, 3);
    EXPECT_EQ(grid.GetCellText(0, 0), QStringLiteral("h"));
    EXPECT_EQ(grid.GetCellText(0, 1), QStringLiteral("a"));
    EXPECT_EQ(grid.GetCellText(0, 2), QStringLiteral("m"));
    EXPECT_EQ(grid.GetCellText(0, 3), QStringLiteral("z"));
}

TEST(XnsGridRows, InsertRowsShiftsTextsAndAttributes)
{
    XnsGrid grid;
    for (int r = 0; r < 5; ++r)
        grid.SetCellText(r, 1, QString::number(r));
    grid.FindCellAttr(2, 1, true)->FontNumber = 2;
    grid.FindCellAttr(1, 1, true)->FontNumber = 1;
    // Inserting at row 5, one past the last written row, or at -1 is refused.
    EXPECT_FALSE(grid.InsertRows(5, 1));
    EXPECT_FALSE(grid.InsertRows(-1, 1));
    // Inserting one row at 2 moves old rows 2..4 down one with their attributes; row 2 becomes
    // empty with no attribute record, and row 1 keeps its own.
    EXPECT_TRUE(grid.InsertRows(2, 1));
    EXPECT_TRUE(grid.GetCellText(2, 1).isEmpty());
    EXPECT_EQ(grid.GetCellText(3, 1), QStringLiteral("2"));
    EXPECT_EQ(grid.GetCellText(5, 1), QStringLiteral("4"));
    EXPECT_EQ(grid.FindCellAttr(3, 1, false)->FontNumber, 2);
    EXPECT_EQ(grid.FindCellAttr(1, 1, false)->FontNumber, 1);
    EXPECT_EQ(grid.FindCellAttr(2, 1, false), nullptr);
    // The row count stays 5 while old row 4's text now lives at row 5.
    EXPECT_EQ(grid.RowCount(), 5);
}

TEST(XnsGridRows, AutoFitTakesTheWidestTextPlusSix)
{
    auto grid = MakeTestGrid();
    grid->SetCellText(1, 2, QStringLiteral("short"));
    grid->SetCellText(3, 2, QStringLiteral("a much longer text"));
    // Row 40 lies beyond the grid's row count, so its longer text does not count.
    grid->SetCellText(40, 2, QStringLiteral("beyond the row count, not measured at all"));
    // The width is the widest text advance among the measured rows of column 2 plus 6.
    EXPECT_TRUE(grid->AutoFitColWidth(2));
    EXPECT_EQ(grid->ColWidths(2),
              QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("a much longer text")) + 6);
}
