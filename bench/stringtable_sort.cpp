// Sorting and searching the string table: fill, sort by a column and find a block of equal rows for
// 1,000 / 10,000 / 100,000 / 200,000 rows, with random keys and with a mostly empty key column.
#include "data/Tsltabcl.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void run(int n, bool mostlyEmpty)
{
    std::mt19937 rng(1);
    TSLtabCL t;
    t.SetColumnName(1, std::string_view("key"));
    t.SetColumnName(2, std::string_view("id"));
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 1; r <= n; ++r) {
        std::string key;
        if (!mostlyEmpty || rng() % 20 == 0) {
            key = "\x8c\xda";
            key += std::to_string(rng() % 1000000);
        }
        t.SetCell(r, 1, std::string_view(key));
        t.SetCell(r, 2, std::string_view(std::to_string(r)));
    }
    const double fill = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    t.SortByColumn(std::string_view("key"));
    const double sort = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    std::uint32_t first = 0, last = 0;
    const bool found = t.FindEqualRange(first, last, std::string_view("key"), std::string_view(""));
    const double find = msSince(t0);
    std::printf("%7d rows %-12s fill %9.1f ms  sort %9.1f ms  find \"\" %6.3f ms (%s %u..%u)\n", n,
                mostlyEmpty ? "mostly-empty" : "random", fill, sort, find, found ? "found" : "none", first, last);
}

} // namespace

int main()
{
    for (int n : {1000, 10000, 100000, 200000}) {
        run(n, false);
        run(n, true);
    }
    return 0;
}
