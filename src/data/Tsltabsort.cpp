// Sorting the string table by one column and searching a sorted column.
#include "data/Tsltabcl.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

int sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Byte order as unsigned values over the whole text (char_traits<char> compares as unsigned char);
// a NUL inside a text compares like any other byte instead of ending it.
int compareBytes(std::string_view a, std::string_view b)
{
    return sign(a.compare(b));
}

// Sorts an array of data-row numbers with the table's row comparison. Introsort: a three-way
// partition around a median-of-three pivot (runs of equal keys cost one pass, not a quadratic walk),
// recursion only into the smaller part (stack depth O(log n)), heapsort once the partitions stop
// shrinking (adversarial orders stay O(n log n)), insertion sort for short ranges. Every loop is
// bounded by its indices, so even a comparison that contradicts itself ends with every row kept.
template <class Less> class RowSorter
{
public:
    RowSorter(std::vector<std::uint32_t>& rows, Less less) : a_(rows), less_(less) {}

    void Sort()
    {
        if (a_.size() < 2)
            return;
        int depth = 0;
        for (size_t n = a_.size(); n > 1; n >>= 1)
            depth += 2;
        sortRange(0, a_.size(), depth);
    }

private:
    void sortRange(size_t lo, size_t hi, int depth)
    {
        while (hi - lo > 16) {
            if (depth-- == 0) {
                heapSort(lo, hi);
                return;
            }
            const size_t mid = lo + (hi - lo) / 2;
            medianToFront(lo, mid, hi - 1);
            const std::uint32_t pivot = a_[lo];
            // Dijkstra's partition: [lo, lt) below, [lt, i) equal, (gt, hi) above.
            size_t lt = lo, i = lo + 1, gt = hi - 1;
            while (i <= gt) {
                const int c = less_(a_[i], pivot);
                if (c < 0)
                    std::swap(a_[lt++], a_[i++]);
                else if (c > 0) {
                    std::swap(a_[i], a_[gt]);
                    if (gt == 0)
                        break;
                    --gt;
                } else
                    ++i;
            }
            const size_t eqEnd = gt + 1;
            if (lt - lo < hi - eqEnd) {
                sortRange(lo, lt, depth);
                lo = eqEnd;
            } else {
                sortRange(eqEnd, hi, depth);
                hi = lt;
            }
        }
        insertionSort(lo, hi);
    }

    void medianToFront(size_t x, size_t y, size_t z)
    {
        // Leaves the median of the three at x.
        const std::uint32_t ax = a_[x], ay = a_[y], az = a_[z];
        const bool xy = less_(ax, ay) < 0, yz = less_(ay, az) < 0, xz = less_(ax, az) < 0;
        size_t m;
        if (xy)
            m = yz ? y : (xz ? z : x);
        else
            m = xz ? x : (yz ? z : y);
        std::swap(a_[x], a_[m]);
    }

    void insertionSort(size_t lo, size_t hi)
    {
        for (size_t i = lo + 1; i < hi; ++i)
            for (size_t j = i; j > lo && less_(a_[j - 1], a_[j]) > 0; --j)
                std::swap(a_[j - 1], a_[j]);
    }

    void siftDown(size_t base, size_t start, size_t n)
    {
        size_t root = start;
        for (;;) {
            size_t child = 2 * root + 1;
            if (child >= n)
                return;
            if (child + 1 < n && less_(a_[base + child], a_[base + child + 1]) < 0)
                ++child;
            if (less_(a_[base + root], a_[base + child]) >= 0)
                return;
            std::swap(a_[base + root], a_[base + child]);
            root = child;
        }
    }

    void heapSort(size_t lo, size_t hi)
    {
        const size_t n = hi - lo;
        for (size_t s = n / 2; s-- > 0;)
            siftDown(lo, s, n);
        for (size_t end = n; end-- > 1;) {
            std::swap(a_[lo], a_[lo + end]);
            siftDown(lo, 0, end);
        }
    }

    std::vector<std::uint32_t>& a_;
    Less less_;
};

// Empties the sort-key cache however the sort ends.
struct SortKeyCacheGuard
{
    std::vector<typByteBufData>& cache;
    ~SortKeyCacheGuard()
    {
        cache.clear();
        cache.shrink_to_fit();
    }
};

} // namespace

int TSLtabCL::CompareRows(int column, int a, int b)
{
    if (a < 1 || b < 1 || static_cast<size_t>(std::max(a, b)) >= sortKeyCache_.size()) {
        // Outside a sort there is no cache to read.
        return compareBytes(ReadCellAt(static_cast<std::uint32_t>(a) + 1, static_cast<std::uint32_t>(column - 1)),
                            ReadCellAt(static_cast<std::uint32_t>(b) + 1, static_cast<std::uint32_t>(column - 1)));
    }
    for (int r : {a, b}) {
        typByteBufData& entry = sortKeyCache_[static_cast<size_t>(r)];
        if (entry.Length == 0) {
            const std::string text =
                ReadCellAt(static_cast<std::uint32_t>(r) + 1, static_cast<std::uint32_t>(column - 1));
            const size_t need = text.size() + 1;
            if (entry.Capacity < need) {
                entry.Data = std::make_unique<char[]>(need);
                entry.Capacity = need;
            }
            std::memcpy(entry.Data.get(), text.data(), text.size());
            entry.Data[text.size()] = '\0';
            entry.Length = need;
        }
    }
    const typByteBufData& ea = sortKeyCache_[static_cast<size_t>(a)];
    const typByteBufData& eb = sortKeyCache_[static_cast<size_t>(b)];
    return compareBytes(std::string_view(ea.Data.get(), ea.Length - 1), std::string_view(eb.Data.get(), eb.Length - 1));
}

int TSLtabCL::CompareCell(int column, int row, std::string_view value)
{
    return compareBytes(value, ReadCellAt(static_cast<std::uint32_t>(row) + 1, static_cast<std::uint32_t>(column - 1)));
}

bool TSLtabCL::SortByColumn(std::string_view name)
{
    const int column = FindColumn(name);
    if (column == 0)
        return false;
    const int n = GetRowCount();
    SortKeyCacheGuard guard{sortKeyCache_};
    sortKeyCache_.clear();
    sortKeyCache_.resize(static_cast<size_t>(n) + 1);

    // The order is found on an array of row numbers while the rows stand still (so the comparison
    // always sees row r's own key at entry r); then each row is put in place by one exchange at most.
    std::vector<std::uint32_t> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = static_cast<std::uint32_t>(i + 1);
    auto cmp = [this, column](std::uint32_t a, std::uint32_t b) {
        return CompareRows(column, static_cast<int>(a), static_cast<int>(b));
    };
    RowSorter<decltype(cmp)>(order, cmp).Sort();

    // at[p]: the original row now at position p; where[r]: the position of original row r.
    std::vector<std::uint32_t> at(static_cast<size_t>(n) + 1), where(static_cast<size_t>(n) + 1);
    for (int p = 1; p <= n; ++p)
        at[static_cast<size_t>(p)] = where[static_cast<size_t>(p)] = static_cast<std::uint32_t>(p);
    for (int p = 1; p <= n; ++p) {
        const std::uint32_t row = order[static_cast<size_t>(p - 1)];
        const std::uint32_t from = where[row];
        if (from == static_cast<std::uint32_t>(p))
            continue;
        SwapDataRows(p, static_cast<int>(from));
        const std::uint32_t displaced = at[static_cast<size_t>(p)];
        at[from] = displaced;
        where[displaced] = from;
        at[static_cast<size_t>(p)] = row;
        where[row] = static_cast<std::uint32_t>(p);
    }
    return true;
}

bool TSLtabCL::FindEqualRange(std::uint32_t& first, std::uint32_t& last, std::string_view name, std::string_view value)
{
    const int column = FindColumn(name);
    if (column == 0)
        return false;
    const std::uint32_t n = static_cast<std::uint32_t>(GetRowCount());
    if (n == 0 || columnCount_ == 0)
        return false;
    // Two binary searches for the ends of the block: the cost does not grow with the block's size.
    std::uint32_t lo = 1, hi = n + 1; // first row whose cell is not below the value
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (CompareCell(column, static_cast<int>(mid), value) > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > n || CompareCell(column, static_cast<int>(lo), value) != 0)
        return false;
    const std::uint32_t begin = lo;
    hi = n + 1; // first row whose cell is above the value
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (CompareCell(column, static_cast<int>(mid), value) >= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    first = begin;
    last = lo - 1;
    return true;
}

bool TSLtabCL::ExtractMatchingRows(TSLtabCL& destination, std::string_view name, std::string_view value)
{
    if (&destination == this) // it would empty the rows it is about to copy
        return false;
    std::uint32_t first = 0, last = 0;
    if (!FindEqualRange(first, last, name, value))
        return false;
    const int columns = columnCount_;
    if (GetRowCount() == 0 || columns == 0)
        return false;
    destination.DeleteAllRows();
    for (int c = 1; c <= columns; ++c)
        destination.SetColumnName(c, std::string_view(GetColumnName(c)));
    int target = 1;
    for (std::uint32_t r = first; r <= last; ++r, ++target)
        for (int c = 1; c <= columns; ++c)
            destination.SetCell(target, c, std::string_view(GetCell(static_cast<int>(r), c)));
    return true;
}
