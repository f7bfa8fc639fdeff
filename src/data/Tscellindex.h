#pragma once
// The string table's map from a (row, column) position to the 32-bit handle of the cell's text, 0 for
// an empty cell. Handles live in 100 x 100 blocks allocated as the table grows; rows (and columns) are
// reached through a permutation, so exchanging two rows swaps two numbers and moves no cell.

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

    // Frees every block and both permutations: back to the empty index. True.
    bool Clear();
    // Makes the block grid cover physical positions up to row and column (whole blocks, always a full
    // rectangle). Throws std::out_of_range when a permutation would need more than 2^32 entries. True.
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
    // Index of the block that holds a physical position.
    std::uint64_t BlockIndex(std::uint32_t physicalRow, std::uint32_t physicalColumn) const;
    // Address of the handle of a logical position, through both permutations, without testing the used
    // extents; null when the position lies outside the block grid.
    std::uint32_t* CellPtr(std::uint32_t row, std::uint32_t column);

private:
    std::uint32_t* PhysicalCell(std::uint32_t physicalRow, std::uint32_t physicalColumn) const;

    std::uint32_t usedRows_ = 0;
    std::uint32_t usedCols_ = 0;
    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_; // blockRows_ x blockCols_, row-major
    std::uint32_t blockRows_ = 0;
    std::uint32_t blockCols_ = 0;
    std::vector<std::uint32_t> colPerm_; // logical column -> physical column
    std::vector<std::uint32_t> rowPerm_; // logical row -> physical row
};
