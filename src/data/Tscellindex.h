#pragma once
// The string table's map from a (row, column) position to the 32-bit handle of the cell's text, 0 for
// an empty cell. Handles live in 100 x 100 blocks; rows are reached through a permutation, so
// exchanging two rows swaps two numbers and moves no cell.
//
// The block grid covers a rectangle of positions, but a block is only allocated when a cell in it gets
// a handle other than 0: memory follows the cells that hold text, so a damaged file with one very wide,
// mostly empty line costs the width of that line, not a rectangle of its width times every row.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TSCellIndexCL
{
public:
    static constexpr std::uint32_t RowsPerBlock = 100;
    static constexpr std::uint32_t ColsPerBlock = 100;

    TSCellIndexCL() = default;
    TSCellIndexCL(const TSCellIndexCL&) = delete;
    TSCellIndexCL& operator=(const TSCellIndexCL&) = delete;

    // Frees every block and the row permutation: back to the empty index. True.
    bool Clear();
    // Makes the block grid cover physical positions up to row and column (whole blocks, a rectangle;
    // blocks themselves are allocated when written). Throws std::out_of_range when a row or column
    // would lie beyond 2^32 positions. True.
    bool Grow(std::uint32_t row, std::uint32_t column);
    // Stores the handle at the logical position and widens the used extents to cover it. True.
    bool Set(std::uint32_t row, std::uint32_t column, std::uint32_t handle);
    // The handle at the logical position; 0 outside the used extents.
    std::uint32_t Get(std::uint32_t row, std::uint32_t column) const;
    // Exchanges two logical rows through the row permutation; the used extents stay. True.
    bool SwapRows(std::uint32_t a, std::uint32_t b);

    std::uint32_t UsedRows() const { return usedRows_; }
    std::uint32_t UsedCols() const { return usedCols_; }
    std::uint32_t BlockRows() const { return blockRows_; }
    std::uint32_t BlockCols() const { return blockCols_; }
    // Number of blocks allocated (those holding, or having held, a handle other than 0).
    std::size_t BlocksHeld() const { return blocksHeld_; }
    // Index of the block that holds a physical position, counted row-major over the block grid.
    std::uint64_t BlockIndex(std::uint32_t physicalRow, std::uint32_t physicalColumn) const;
    // Address of the handle of a logical position, through the row permutation, without testing the
    // used extents (the block is allocated when it is not yet); null when the position lies outside
    // the block grid.
    std::uint32_t* CellPtr(std::uint32_t row, std::uint32_t column);

private:
    using Block = std::unique_ptr<std::uint32_t[]>;
    // The block of a physical position, or null when it has not been allocated.
    const std::uint32_t* HeldBlock(std::uint32_t physicalRow, std::uint32_t physicalColumn) const;
    std::uint32_t* WritableCell(std::uint32_t physicalRow, std::uint32_t physicalColumn);
    static std::size_t Offset(std::uint32_t physicalRow, std::uint32_t physicalColumn);

    std::uint32_t usedRows_ = 0;
    std::uint32_t usedCols_ = 0;
    // One list per block row, as long as its last allocated block; null entries are blocks never
    // written. Columns are never reordered: a physical column is its logical column.
    std::vector<std::vector<Block>> blocks_;
    std::uint32_t blockRows_ = 0;
    std::uint32_t blockCols_ = 0;
    std::size_t blocksHeld_ = 0;
    std::vector<std::uint32_t> rowPerm_; // logical row -> physical row
};
