#include "data/Tscellindex.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CellIndex, ExtentsDecideWhatReadsAsEmpty)
{
    TSCellIndexCL index;
    EXPECT_EQ(index.Get(0, 0), 0u);
    index.Set(5, 2, 77);
    EXPECT_EQ(index.Get(5, 2), 77u);
    EXPECT_EQ(index.Get(4, 1), 0u);
    EXPECT_EQ(index.Get(6, 0), 0u);
    EXPECT_EQ(index.Get(0, 3), 0u);
    EXPECT_EQ(index.UsedRows(), 6u);
    EXPECT_EQ(index.UsedCols(), 3u);

    TSCellIndexCL zero;
    zero.Set(0, 0, 0);
    EXPECT_EQ(zero.UsedRows(), 1u);
    EXPECT_EQ(zero.UsedCols(), 1u);
}

TEST(CellIndex, GrowsByWholeBlocksKeepingEveryHandle)
{
    TSCellIndexCL index;
    index.Set(99, 99, 1);
    EXPECT_EQ(index.BlockRows(), 1u);
    EXPECT_EQ(index.BlockCols(), 1u);
    index.Set(100, 0, 2);
    EXPECT_EQ(index.BlockRows(), 2u);
    EXPECT_EQ(index.BlockCols(), 1u);
    index.Set(0, 100, 3);
    EXPECT_EQ(index.BlockRows(), 2u);
    EXPECT_EQ(index.BlockCols(), 2u);
    index.Set(0, 250, 4);
    EXPECT_EQ(index.BlockCols(), 3u);
    EXPECT_EQ(index.Get(99, 99), 1u);
    EXPECT_EQ(index.Get(100, 0), 2u);
    EXPECT_EQ(index.Get(0, 100), 3u);
    EXPECT_EQ(index.Get(0, 250), 4u);
    EXPECT_EQ(index.Get(199, 250), 0u);
}

TEST(CellIndex, SwappedRowsTradeEveryColumn)
{
    TSCellIndexCL index;
    for (std::uint32_t c = 0; c < 150; ++c) {
        index.Set(1, c, 1000 + c);
        index.Set(3, c, 3000 + c);
    }
    index.SwapRows(1, 3);
    for (std::uint32_t c = 0; c < 150; ++c) {
        EXPECT_EQ(index.Get(1, c), 3000 + c);
        EXPECT_EQ(index.Get(3, c), 1000 + c);
    }
    index.SwapRows(1, 3);
    EXPECT_EQ(index.Get(1, 7), 1007u);
    // A row swapped beyond the extents is out of sight: the extents do not move.
    index.SwapRows(1, 250);
    EXPECT_EQ(index.Get(1, 7), 0u);
    EXPECT_EQ(index.Get(250, 7), 0u);
    index.SwapRows(1, 250);
    EXPECT_EQ(index.Get(1, 7), 1007u);
}

TEST(CellIndex, ClearStartsAgainFromNothing)
{
    TSCellIndexCL index;
    index.Set(120, 3, 9);
    index.SwapRows(0, 120);
    ASSERT_TRUE(index.Clear());
    EXPECT_EQ(index.Get(120, 3), 0u);
    EXPECT_EQ(index.Get(0, 3), 0u);
    EXPECT_EQ(index.BlockRows(), 0u);
    index.Set(120, 3, 5);
    EXPECT_EQ(index.Get(120, 3), 5u);
    EXPECT_EQ(index.Get(0, 3), 0u) << "the old permutation is gone";
}

TEST(CellIndex, MemoryFollowsTheCellsThatHoldText)
{
    // A damaged register: its name line runs to 300,000 mostly empty fields, the customer lines below
    // it hold 23. Only blocks with text are allocated: one block column over the eleven block rows.
    constexpr std::uint32_t wide = 300000;
    TSCellIndexCL index;
    for (std::uint32_t c = 0; c < wide; ++c)
        index.Set(0, c, c < 23 ? 1 + c : 0);
    for (std::uint32_t r = 1; r <= 1000; ++r) {
        for (std::uint32_t c = 0; c < 23; ++c)
            index.Set(r, c, r * 100 + c);
        index.Set(r, wide - 1, 0); // emptying a far cell allocates nothing either
    }
    EXPECT_EQ(index.BlocksHeld(), 11u);
    EXPECT_EQ(index.BlockRows(), 11u);
    EXPECT_EQ(index.BlockCols(), 3000u);
    EXPECT_EQ(index.UsedCols(), wide);
    EXPECT_EQ(index.Get(0, 22), 23u);
    EXPECT_EQ(index.Get(1000, 22), 100022u);
    EXPECT_EQ(index.Get(500, wide - 1), 0u);
    EXPECT_EQ(index.Get(0, 23), 0u);

    // Text far out takes one block there; emptying it again keeps the block and reads 0.
    index.Set(7, 250000, 9);
    EXPECT_EQ(index.BlocksHeld(), 12u);
    EXPECT_EQ(index.Get(7, 250000), 9u);
    index.Set(7, 250000, 0);
    EXPECT_EQ(index.Get(7, 250000), 0u);
    // Swapped rows take their blocks' cells along, held or not.
    index.SwapRows(7, 8);
    EXPECT_EQ(index.Get(8, 3), 703u);
    EXPECT_EQ(index.Get(7, 3), 803u);
    EXPECT_EQ(index.Get(8, 250000), 0u);
    ASSERT_NE(index.CellPtr(8, 250000), nullptr);
    EXPECT_EQ(*index.CellPtr(8, 250000), 0u);
}

TEST(CellIndex, PositionsBeyondThirtyTwoBitsAreRefused)
{
    TSCellIndexCL index;
    EXPECT_THROW(index.Set(0xFFFFFFFFu, 0, 1), std::out_of_range);
    EXPECT_THROW(index.Set(0, 0xFFFFFFFFu, 1), std::out_of_range);
    EXPECT_EQ(index.Get(0xFFFFFFFFu, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(index.CellPtr(5, 5), nullptr);
}

} // namespace
