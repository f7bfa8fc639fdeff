// Sorting and row operations of XnsGrid. The sort is a merge sort driven only by the owner's answers,
// so it ends and keeps every row even when those answers contradict each other; the new order is
// then applied with at most one swap per row, found through an inverse position index.
#include "controls/Xnsgrid.h"

#include <QFontMetrics>
#include <algorithm>

namespace {
// Sorts a (row or column numbers) so that "before(x, y)" entries come first. Stable; every element
// is kept whatever before() answers.
template <class Before> void MergeSort(std::vector<int>& a, std::vector<int>& tmp, size_t lo, size_t hi, Before& before)
{
    // Runs of up to 12 use insertion sort. An element moves only past one it is strictly before,
    // so equal elements keep their order. tmp must hold at least hi entries.
    const size_t n = hi - lo;
    if (n < 2)
        return;
    if (n <= 12) {
        for (size_t i = lo + 1; i < hi; ++i) {
            const int v = a[i];
            size_t j = i;
            while (j > lo && before(v, a[j - 1])) {
                a[j] = a[j - 1];
                --j;
            }
            a[j] = v;
        }
        return;
    }
    const size_t mid = lo + n / 2;
    MergeSort(a, tmp, lo, mid, before);
    MergeSort(a, tmp, mid, hi, before);
    if (!before(a[mid], a[mid - 1]))
        return; // already in order: sorted input costs one comparison per run
    size_t i = lo;
    size_t j = mid;
    size_t k = lo;
    // On a tie the left run's element is taken, which keeps the merge stable.
    while (i < mid && j < hi)
        tmp[k++] = before(a[j], a[i]) ? a[j++] : a[i++];
    while (i < mid)
        tmp[k++] = a[i++];
    while (j < hi)
        tmp[k++] = a[j++];
    std::copy(tmp.begin() + std::ptrdiff_t(lo), tmp.begin() + std::ptrdiff_t(hi), a.begin() + std::ptrdiff_t(lo));
}
} // namespace

// A zero answer, or no OnSort, falls back to row numbers, so two different rows never compare
// equal. Example: rows 7 and 4 left at 0 give 1, putting 4 first.
int XnsGrid::CompareRows(int x, int y)
{
    int iSort = 0;
    if (OnSort)
        OnSort(this, x, y, iSort);
    if (iSort == 0)
        iSort = x < y ? -1 : (x > y ? 1 : 0);
    return iSort;
}

int XnsGrid::CompareColumns(int x, int y)
{
    int iSort = 0;
    if (OnSortColumn)
        OnSortColumn(this, x, y, iSort);
    if (iSort == 0)
        iSort = x < y ? -1 : (x > y ? 1 : 0);
    return iSort;
}

template <class Compare, class Swap> void XnsGrid::SortRange(int AFrom, int ATo, Compare compare, Swap swap)
{
    // Only the list of numbers is sorted, so every comparison sees the untouched grid; rows or
    // columns move afterwards. order[l] is the original number that ends at AFrom + l.
    const size_t n = size_t(ATo - AFrom) + 1;
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = AFrom + int(i);
    std::vector<int> tmp(n);
    auto before = [&](int x, int y) { return compare(x, y) < 0; };
    MergeSort(order, tmp, 0, n, before);

    // pos[k]: the original number of the entry now at k; at[v]: where original v stands now.
    std::vector<int> pos(n);
    std::vector<int> at(n);
    for (size_t i = 0; i < n; ++i) {
        pos[i] = AFrom + int(i);
        at[i] = int(i);
    }
    // Slots before l are final, so the wanted entry stands at m ≥ l, and one swap brings it in;
    // both moved entries get at[] updated. Example: AFrom 0 and order {2,0,1} swap (2,0), then
    // (2,1); slot 2 already holds 1.
    for (size_t l = 0; l < n; ++l) {
        const size_t m = size_t(at[size_t(order[l] - AFrom)]);
        if (l < m) {
            swap(AFrom + int(m), AFrom + int(l));
            std::swap(pos[m], pos[l]);
            at[size_t(pos[m] - AFrom)] = int(m);
            at[size_t(pos[l] - AFrom)] = int(l);
        }
    }
}

bool XnsGrid::SortRows(int AFrom, int ATo)
{
    // Ranges starting inside the fixed rows, or holding fewer than two rows, are refused.
    if (AFrom < FixedRows() || AFrom >= ATo)
        return false;
    SortRange(
        AFrom, ATo, [this](int x, int y) { return CompareRows(x, y); }, [this](int a, int b) { SwapRows(a, b); });
    Invalidate();
    return true;
}

// Column sorting has no fixed-column limit and does not repaint.
void XnsGrid::SortColumnRange(int AFrom, int ATo)
{
    if (AFrom < 0 || AFrom >= ATo)
        return;
    SortRange(
        AFrom, ATo, [this](int x, int y) { return CompareColumns(x, y); }, [this](int a, int b) { SwapColumns(a, b); });
}

bool XnsGrid::SwapRows(int ARow1, int ARow2)
{
    if (ARow1 < 0 || ARow2 < 0)
        return false;
    ForgetBlockLooks();
    EnsureRow(ARow1);
    EnsureRow(ARow2);
    std::swap(Rows[size_t(ARow1)], Rows[size_t(ARow2)]);
    SwapCellObjects(0, ARow1, ARow2);
    SwapCellObjects(1, ARow1, ARow2);
    SwapCellTexts(0, ARow1, ARow2);

    // attrByRow_ lists each row's CellAttrs indexes and attrByCell_ each cell's. Both rows' lists
    // are taken out, their records' Row fields exchanged, and every affected column's per-cell
    // lists swapped.
    if (!attrByRow_.empty() && ARow1 != ARow2) {
        auto take = [this](int row) {
            std::vector<std::uint32_t> v;
            auto it = attrByRow_.find(row);
            if (it != attrByRow_.end()) {
                v = std::move(it->second);
                attrByRow_.erase(it);
            }
            return v;
        };
        std::vector<std::uint32_t> a = take(ARow1);
        std::vector<std::uint32_t> b = take(ARow2);
        if (!a.empty() || !b.empty()) {
            std::vector<int> cols;
            for (std::uint32_t i : a) {
                CellAttrs[i].Row = ARow2;
                cols.push_back(CellAttrs[i].Col);
            }
            for (std::uint32_t i : b) {
                CellAttrs[i].Row = ARow1;
                cols.push_back(CellAttrs[i].Col);
            }
            std::sort(cols.begin(), cols.end());
            // Duplicates are dropped: a column with records in both rows would otherwise be
            // swapped twice, undoing it.
            cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
            for (int c : cols) {
                auto i1 = attrByCell_.find(AttrKey(ARow1, c));
                auto i2 = attrByCell_.find(AttrKey(ARow2, c));
                std::vector<std::uint32_t> v1 =
                    i1 != attrByCell_.end() ? std::move(i1->second) : std::vector<std::uint32_t>{};
                std::vector<std::uint32_t> v2 =
                    i2 != attrByCell_.end() ? std::move(i2->second) : std::vector<std::uint32_t>{};
                attrByCell_.erase(AttrKey(ARow1, c));
                attrByCell_.erase(AttrKey(ARow2, c));
                if (!v1.empty())
                    attrByCell_[AttrKey(ARow2, c)] = std::move(v1);
                if (!v2.empty())
                    attrByCell_[AttrKey(ARow1, c)] = std::move(v2);
            }
            if (!a.empty())
                attrByRow_[ARow2] = std::move(a);
            if (!b.empty())
                attrByRow_[ARow1] = std::move(b);
        }
    }
    // OnSwapRow fires even when both numbers are equal.
    if (OnSwapRow)
        OnSwapRow(this, ARow1, ARow2);
    return true;
}

bool XnsGrid::SwapColumns(int ACol1, int ACol2)
{
    if (ACol1 < 0 || ACol2 < 0)
        return false;
    ForgetBlockLooks();
    EnsureColumn(ACol1);
    EnsureColumn(ACol2);
    // Only ColumnMap entries trade places; cell records and column attributes follow through their
    // Col field. The attribute index is rebuilt only when a cell record moved, and no event or
    // repaint follows.
    std::swap(ColumnMap[size_t(ACol1)], ColumnMap[size_t(ACol2)]);
    bool changed = false;
    for (typCellAttrData& a : CellAttrs) {
        if (a.Col == ACol1) {
            a.Col = ACol2;
            changed = true;
        } else if (a.Col == ACol2) {
            a.Col = ACol1;
            changed = true;
        }
    }
    if (changed)
        RebuildAttrIndex();
    for (typColAttrData& a : ColAttrs) {
        if (a.Col == ACol1)
            a.Col = ACol2;
        else if (a.Col == ACol2)
            a.Col = ACol1;
    }
    return true;
}

bool XnsGrid::CopyRow(int ASrcRow, int ADstRow)
{
    if (ASrcRow < 0 || ADstRow < 0)
        return false;
    ForgetBlockLooks();
    EnsureRow(ASrcRow);
    EnsureRow(ADstRow);
    // A row copied onto itself changes nothing, but both rows are still created.
    if (ASrcRow == ADstRow)
        return true;
    Rows[size_t(ADstRow)] = Rows[size_t(ASrcRow)];
    const auto it = attrByRow_.find(ASrcRow);
    // Each source record is appended as a new record for the destination row, next to any records
    // that row already has.
    if (it != attrByRow_.end()) {
        const std::vector<std::uint32_t> source = it->second; // list order
        for (std::uint32_t i : source) {
            typCellAttrData copy = CellAttrs[i];
            copy.Row = ADstRow;
            CellAttrs.push_back(copy);
            AttrIndexAdd(std::uint32_t(CellAttrs.size() - 1));
        }
    }
    return true;
}

bool XnsGrid::InsertRows(int AAt, int ACount)
{
    // AAt must be an existing row, so rows cannot be added after the last one; ACount 0 inserts
    // nothing. Example: AAt 3, ACount 2 moves a record on row 3 to 5, while one on row 2 stays.
    if (AAt < 0 || size_t(AAt) >= Rows.size() || ACount < 0)
        return false;
    ForgetBlockLooks();
    Rows.insert(Rows.begin() + AAt, size_t(ACount), std::vector<QString>{});
    bool changed = false;
    for (typCellAttrData& a : CellAttrs) {
        if (a.Row >= AAt) {
            a.Row += ACount;
            changed = true;
        }
    }
    if (changed)
        RebuildAttrIndex();
    return true;
}

bool XnsGrid::AutoFitColWidth(int ACol)
{
    // Every row, fixed ones too, is measured, and metrics are rebuilt only when the font number
    // changes from the previous row. Cells without a stored record use font 0. The width is the
    // widest text plus 6, so an empty column gets 6.
    int widest = 0;
    int lastFont = -1;
    std::optional<QFontMetrics> metrics;
    for (int r = 0; r < RowCount(); ++r) {
        const typCellAttrData* a = FindCellAttr(r, ACol, false);
        const int number = a ? a->FontNumber : 0;
        if (!metrics || number != lastFont) {
            metrics.emplace(FontByNumber(number).Font);
            lastFont = number;
        }
        widest = std::max(widest, metrics->horizontalAdvance(GetCell(ACol, r)));
    }
    SetColWidths(ACol, widest + 6);
    return true;
}
