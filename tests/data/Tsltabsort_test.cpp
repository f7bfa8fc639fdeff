/*
 * Tests TSLtabCL's in-place sort by a named column, its search for the block of equal keys in a
 * sorted column, and its copying of those rows into another table. fill puts each row's 1-based
 * number in an id column beside its key, so expectSortedAndWhole can check that rows moved whole,
 * each id once and still next to its own key. The expected order is by unsigned bytes with a
 * prefix before any longer text, with no decoding of CP932. Large, adversarial and
 * self-contradicting inputs check that the sort ends and loses no row. FindEqualRange returns
 * 1-based first and last rows of the block.
 */
#include "data/Tsltabcl.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using sv = std::string_view;

// A table with the columns "key" and "id"; row r holds keys[r - 1] and the text of r.
void fill(TSLtabCL& t, const std::vector<std::string>& keys)
{
    t.SetColumnName(1, sv("key"));
    t.SetColumnName(2, sv("id"));
    for (size_t i = 0; i < keys.size(); ++i) {
        t.SetCell(static_cast<int>(i) + 1, 1, sv(keys[i]));
        t.SetCell(static_cast<int>(i) + 1, 2, sv(std::to_string(i + 1)));
    }
}

// Copies rows 1 to GetRowCount of column c, top to bottom, for comparison with a whole vector.
std::vector<std::string> column(TSLtabCL& t, int c)
{
    std::vector<std::string> out;
    for (int r = 1; r <= t.GetRowCount(); ++r)
        out.push_back(t.GetCell(r, c));
    return out;
}

// Sorted by unsigned bytes, and every row still holds its own key and id.
void expectSortedAndWhole(TSLtabCL& t, const std::vector<std::string>& keys)
{
    ASSERT_EQ(t.GetRowCount(), static_cast<int>(keys.size()));
    // Indexed by id from 1 to keys.size(); slot 0 is never used.
    std::vector<bool> seen(keys.size() + 1);
    std::string previous;
    for (int r = 1; r <= t.GetRowCount(); ++r) {
        const std::string key = t.GetCell(r, 1);
        const size_t id = std::stoul(t.GetCell(r, 2));
        ASSERT_GE(id, 1u);
        ASSERT_LE(id, keys.size());
        ASSERT_FALSE(seen[id]) << "row " << id << " twice";
        seen[id] = true;
        ASSERT_EQ(key, keys[id - 1]) << "row " << id << " lost its key";
        if (r > 1) {
            // std::string::compare on char compares bytes as unsigned char, so 0x82 sorts after
            // 'z' here just as the table must sort it.
            ASSERT_LE(previous.compare(key), 0) << "out of order at row " << r;
        }
        previous = key;
    }
}

TEST(StringTableSort, OrderIsUnsignedBytesWithEmptyFirst)
{
    // ⟨b⟩, empty, ⟨a⟩, ⟨B⟩; then CP932 texts written as bytes: あ 82 A0, ア 83 41, ソ 83 5C, 表 95 5C,
    // half-width ｱ B1, and a text beginning with an ASCII letter followed by a double-byte character.
    TSLtabCL t;
    // Traced order: empty first, then '1' 0x31, 'B' 0x42, 'Z' 0x5A, 'a', 'b', 'z' followed by 82
    // A0, then 82 A0, 83 41, 83 5C, 95 5C and B1. The expected ids show each key kept its row, for
    // example the empty key was row 2.
    fill(t, {"b", "", "a", "B", "\x95\x5C", "\x83\x5C", "\xB1", "\x82\xA0", "\x83\x41", "z\x82\xA0", "Z", "1"});
    ASSERT_TRUE(t.SortByColumn(sv("key")));
    EXPECT_EQ(column(t, 1), (std::vector<std::string>{"", "1", "B", "Z", "a", "b", "z\x82\xA0", "\x82\xA0", "\x83\x41",
                                                      "\x83\x5C", "\x95\x5C", "\xB1"}));
    EXPECT_EQ(column(t, 2), (std::vector<std::string>{"2", "12", "4", "11", "3", "1", "10", "8", "9", "6", "5", "7"}));

    // A prefix sorts before the longer text; a NUL inside a text is a byte like any other.
    TSLtabCL p;
    // The length 4 keeps the NUL inside the string. "ab" is a prefix and sorts first, and "ab\0z"
    // sorts before "abc" because 0 is less than 'c'.
    fill(p, {"abc", "ab", std::string("ab\0z", 4), "a"});
    ASSERT_TRUE(p.SortByColumn(sv("key")));
    EXPECT_EQ(column(p, 1), (std::vector<std::string>{"a", "ab", std::string("ab\0z", 4), "abc"}));
}

TEST(StringTableSort, NamesAndEmptyTables)
{
    TSLtabCL t;
    fill(t, {"b", "a"});
    // An unknown column name returns false and leaves the rows in their order.
    EXPECT_FALSE(t.SortByColumn(sv("nosuch")));
    EXPECT_EQ(column(t, 1), (std::vector<std::string>{"b", "a"}));

    TSLtabCL empty;
    empty.SetColumnName(1, sv("key"));
    // A named column with no rows sorts successfully, but the search finds nothing in it.
    EXPECT_TRUE(empty.SortByColumn(sv("key")));
    EXPECT_EQ(empty.GetRowCount(), 0);
    std::uint32_t first = 0, last = 0;
    EXPECT_FALSE(empty.FindEqualRange(first, last, sv("key"), sv("")));
}

TEST(StringTableSort, LargeAndAdversarialInputsSortFastAndWhole)
{
    // The big case at full size; the orders that break a plain quicksort at a size where quadratic
    // work would still take minutes.
    const int n = 200000;
    const int m = 50000;
    // A fixed seed gives the same keys on every run, so a failure can be reproduced.
    std::mt19937 rng(8);
    struct Case
    {
        const char* what;
        std::vector<std::string> keys;
    };
    std::vector<Case> cases;
    {
        // A mostly empty column: 95% equal keys.
        std::vector<std::string> k(n);
        for (int i = 0; i < n; ++i)
            if (rng() % 20 == 0) {
                k[static_cast<size_t>(i)] = "\x8c\xda";
                k[static_cast<size_t>(i)] += std::to_string(rng() % 5000);
            }
        cases.push_back({"mostly empty", std::move(k)});
    }
    auto numbered = [](int i) {
        char buf[16];
        // Zero-padding to eight digits makes byte order equal numeric order, for example
        // "00000009" before "00000010".
        std::snprintf(buf, sizeof buf, "%08d", i);
        return std::string(buf);
    };
    {
        std::vector<std::string> k;
        for (int i = 0; i < m; ++i)
            k.push_back(numbered(i));
        cases.push_back({"ascending", k});
        std::reverse(k.begin(), k.end());
        cases.push_back({"descending", std::move(k)});
    }
    {
        std::vector<std::string> k;
        for (int i = 0; i < m / 2; ++i)
            k.push_back(numbered(i));
        // Climbs from 0 to m/2 - 1, then falls from m/2 to 1, so most values occur twice, once in
        // each half.
        for (int i = m / 2; i > 0; --i)
            k.push_back(numbered(i));
        cases.push_back({"organ pipe", std::move(k)});
    }
    cases.push_back({"all equal", std::vector<std::string>(m, "same")});
    {
        std::vector<std::string> k;
        for (int i = 0; i < m; ++i)
            k.push_back(i % 2 ? "b" : "a");
        cases.push_back({"two values alternating", std::move(k)});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSLtabCL t;
        fill(t, c.keys);
        ASSERT_TRUE(t.SortByColumn(sv("key")));
        expectSortedAndWhole(t, c.keys);
    }

    // The search over the big block of empty keys.
    TSLtabCL t;
    fill(t, cases[0].keys);
    ASSERT_TRUE(t.SortByColumn(sv("key")));
    // Empty keys sort first, so after sorting they fill rows 1 to empties.
    const auto empties = static_cast<std::uint32_t>(std::count(cases[0].keys.begin(), cases[0].keys.end(), ""));
    std::uint32_t first = 0, last = 0;
    ASSERT_TRUE(t.FindEqualRange(first, last, sv("key"), sv("")));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, empties);
}

// A comparison that contradicts itself must still end and keep every row.
class ChaoticTable : public TSLtabCL
{
public:
    // Returns -1, 0 or 1 from a seeded generator whatever the rows, so no consistent order exists.
    // The test can only check that the sort ends with every row intact.
    int CompareRows(int, int, int) override { return static_cast<int>(rng() % 3) - 1; }
    std::mt19937 rng{42};
};

TEST(StringTableSort, InconsistentComparisonEndsAndKeepsEveryRow)
{
    ChaoticTable t;
    std::vector<std::string> keys;
    // i % 97 gives 97 distinct keys, each repeated about 206 times.
    for (int i = 0; i < 20000; ++i)
        keys.push_back(std::to_string(i % 97));
    fill(t, keys);
    ASSERT_TRUE(t.SortByColumn(sv("key")));
    std::set<std::string> ids;
    for (int r = 1; r <= t.GetRowCount(); ++r) {
        // Each row's key must still be the one fill gave to the row numbered by its id.
        ASSERT_EQ(t.GetCell(r, 1), keys[std::stoul(t.GetCell(r, 2)) - 1]);
        ids.insert(t.GetCell(r, 2));
    }
    // 20000 distinct ids mean no row was copied over another or dropped.
    EXPECT_EQ(ids.size(), keys.size());
}

TEST(StringTableSearch, FindsTheWholeBlockOfEqualRows)
{
    struct Case
    {
        // FindEqualRange is given columns in sorted order, as the sort would leave them.
        std::vector<std::string> keys; // already sorted
        std::string value;
        bool found;
        std::uint32_t first, last;
    };
    // Matching needs the whole key: "\x82" is a first byte of a key but equals none. The empty
    // key, sorted first, is found like any other value.
    const Case cases[] = {
        {{"a", "b", "b", "b", "c"}, "b", true, 2, 4},
        {{"a", "b", "b", "b", "c"}, "d", false, 0, 0},
        {{"a", "b", "b", "b", "c"}, "", false, 0, 0},
        {{"a", "b", "b", "b", "c"}, "a", true, 1, 1},
        {{"a", "b", "b", "b", "c"}, "c", true, 5, 5},
        {{"x"}, "x", true, 1, 1},
        {{"", "", "\x82\xA0", "\x82\xA0", "\x95\x5C"}, "\x82\xA0", true, 3, 4},
        {{"", "", "\x82\xA0", "\x82\xA0", "\x95\x5C"}, "", true, 1, 2},
        {{"", "", "\x82\xA0", "\x82\xA0", "\x95\x5C"}, "\x82", false, 0, 0},
        {{"b", "b", "b"}, "b", true, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TSLtabCL t;
        fill(t, c.keys);
        // Starts at 99, and the outputs are checked only when a match is found.
        std::uint32_t first = 99, last = 99;
        EXPECT_EQ(t.FindEqualRange(first, last, sv("key"), sv(c.value)), c.found);
        if (c.found) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
    TSLtabCL t;
    fill(t, {"a"});
    std::uint32_t first = 0, last = 0;
    EXPECT_FALSE(t.FindEqualRange(first, last, sv("nosuch"), sv("a")));
}

TEST(StringTableSearch, ExtractCopiesTheMatchingRows)
{
    TSLtabCL source;
    source.SetColumnName(1, sv("pref"));
    source.SetColumnName(2, sv("city"));
    const char* rows[][2] = {{"\x88\xa4\x92\x6d", "a"},
                             {"\x93\x8c\x8b\x9e", "b"},
                             {"\x93\x8c\x8b\x9e", ""},
                             {"\x93\x8c\x8b\x9e", "d"},
                             {"\x95\x9f\x89\xaa", "e"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c)
            source.SetCell(r + 1, c + 1, sv(rows[r][c]));
    // The source is sorted by pref before extracting.
    ASSERT_TRUE(source.SortByColumn(sv("pref")));

    TSLtabCL dest;
    dest.SetColumnName(1, sv("old1"));
    dest.SetColumnName(2, sv("old2"));
    dest.SetColumnName(3, sv("extra"));
    // The destination starts with different names, a third column and seven stale rows, so the
    // test can see what extracting replaces and what it keeps.
    for (int r = 1; r <= 7; ++r)
        dest.SetCell(r, 3, sv("stale"));

    ASSERT_TRUE(source.ExtractMatchingRows(dest, sv("pref"), sv("\x93\x8c\x8b\x9e")));
    // The destination ends with exactly the three matches. Its first two names come from the
    // source, its third keeps its name, and its third cells are empty.
    EXPECT_EQ(dest.GetRowCount(), 3);
    EXPECT_EQ(dest.GetColumnName(1), "pref");
    EXPECT_EQ(dest.GetColumnName(2), "city");
    EXPECT_EQ(dest.GetColumnName(3), "extra");
    // A multiset because the tests fix no order among rows with equal keys.
    std::multiset<std::string> cities;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(dest.GetCell(r, 1), "\x93\x8c\x8b\x9e");
        cities.insert(dest.GetCell(r, 2));
        EXPECT_EQ(dest.GetCell(r, 3), "");
    }
    EXPECT_EQ(cities, (std::multiset<std::string>{"", "b", "d"}));

    // Nothing matching, or extracting into itself: refused, nothing touched.
    EXPECT_FALSE(source.ExtractMatchingRows(dest, sv("pref"), sv("none")));
    EXPECT_EQ(dest.GetRowCount(), 3);
    EXPECT_FALSE(source.ExtractMatchingRows(source, sv("pref"), sv("\x93\x8c\x8b\x9e")));
    EXPECT_EQ(source.GetRowCount(), 5);
    EXPECT_FALSE(source.ExtractMatchingRows(dest, sv("nosuch"), sv("a")));
}

} // namespace
