/*
 * Maps logical (row, column) positions to 32-bit handles in 100 x 100 blocks allocated on first
 * non-zero write. Grow sizes the block grid and extends rowPerm_ with identity entries; Set and
 * Get translate the logical row through rowPerm_ and then find the block and the offset inside it.
 * SwapRows only exchanges two rowPerm_ entries, so later reads of either row follow the swap.
 * usedRows_ and usedCols_ bound Get, while the block grid bounds CellPtr.
 */
#include "data/Tscellindex.h"

#include <algorithm>
#include <stdexcept>

namespace {

// 10,000 handles per block, the element count of each allocated array.
constexpr std::uint64_t kBlockCells = std::uint64_t{TSCellIndexCL::RowsPerBlock} * TSCellIndexCL::ColsPerBlock;

} // namespace

bool TSCellIndexCL::Clear()
{
    blocks_.clear();
    // shrink_to_fit returns the capacity too, not just the elements.
    blocks_.shrink_to_fit();
    rowPerm_.clear();
    rowPerm_.shrink_to_fit();
    usedRows_ = usedCols_ = 0;
    blockRows_ = blockCols_ = 0;
    blocksHeld_ = 0;
    return true;
}

bool TSCellIndexCL::Grow(std::uint32_t row, std::uint32_t column)
{
    // Block counts needed to reach the position: row 250 needs 250 / 100 + 1 = 3 block rows,
    // column 99 needs 1 block column.
    const std::uint64_t needRows = std::uint64_t{row} / RowsPerBlock + 1;
    const std::uint64_t needCols = std::uint64_t{column} / ColsPerBlock + 1;
    // The grid only grows; a position already covered changes nothing.
    if (blockRows_ >= needRows && blockCols_ >= needCols)
        return true;
    const std::uint64_t rows = std::max<std::uint64_t>(blockRows_, needRows);
    const std::uint64_t cols = std::max<std::uint64_t>(blockCols_, needCols);
    // A permutation entry is a 32-bit physical position: a grid whose rows or columns it cannot number
    // is outside the index's range.
    constexpr std::uint64_t limit = std::uint64_t{1} << 32;
    // 64-bit arithmetic keeps the test exact: row 4294967295 needs 42949673 block rows, 4294967300
    // positions, above 2^32, so it throws, while 4294967199 still fits. Because of this, row + 1
    // in Set cannot overflow.
    if (rows * RowsPerBlock > limit || cols * ColsPerBlock > limit)
        throw std::out_of_range("cell index position out of range");

    rowPerm_.reserve(rows * RowsPerBlock);
    // New permutation entries are identity, so a row that has never been swapped is its own
    // physical row.
    for (std::uint64_t i = rowPerm_.size(); i < rows * RowsPerBlock; ++i)
        rowPerm_.push_back(static_cast<std::uint32_t>(i));
    // Adds empty block lists only; no block memory is allocated here.
    blocks_.resize(rows);
    blockRows_ = static_cast<std::uint32_t>(rows);
    blockCols_ = static_cast<std::uint32_t>(cols);
    return true;
}

std::uint64_t TSCellIndexCL::BlockIndex(std::uint32_t physicalRow, std::uint32_t physicalColumn) const
{
    // Row-major over the grid: with 3 block columns, physical (250, 99) is block 2 * 3 + 0 = 6.
    return std::uint64_t{physicalRow / RowsPerBlock} * blockCols_ + physicalColumn / ColsPerBlock;
}

std::size_t TSCellIndexCL::Offset(std::uint32_t physicalRow, std::uint32_t physicalColumn)
{
    // Position inside a block, row-major: (250, 99) lies at 50 * 100 + 99 = 5099.
    return std::size_t{physicalRow % RowsPerBlock} * ColsPerBlock + physicalColumn % ColsPerBlock;
}

const std::uint32_t* TSCellIndexCL::HeldBlock(std::uint32_t physicalRow, std::uint32_t physicalColumn) const
{
    const std::vector<Block>& line = blocks_[physicalRow / RowsPerBlock];
    const std::size_t k = physicalColumn / ColsPerBlock;
    // A block list is only as long as its last written block, so a column past its end reads as
    // unallocated.
    return k < line.size() ? line[k].get() : nullptr;
}

std::uint32_t* TSCellIndexCL::WritableCell(std::uint32_t physicalRow, std::uint32_t physicalColumn)
{
    std::vector<Block>& line = blocks_[physicalRow / RowsPerBlock];
    const std::size_t k = physicalColumn / ColsPerBlock;
    // Extends this block row's list only as far as the block being written.
    if (k >= line.size())
        line.resize(k + 1);
    if (!line[k]) {
        // The trailing () value-initialises the array, so every other cell of a new block reads as
        // 0.
        line[k] = Block(new std::uint32_t[kBlockCells]()); // zero-filled
        ++blocksHeld_;
    }
    return line[k].get() + Offset(physicalRow, physicalColumn);
}

std::uint32_t* TSCellIndexCL::CellPtr(std::uint32_t row, std::uint32_t column)
{
    // Bounds come from the permutation and the grid, not from the used extents, so a cell beyond
    // UsedRows still gets an address as long as Grow covered it.
    if (std::uint64_t{row} >= rowPerm_.size() || std::uint64_t{column} >= std::uint64_t{blockCols_} * ColsPerBlock)
        return nullptr;
    return WritableCell(rowPerm_[row], column);
}

bool TSCellIndexCL::Set(std::uint32_t row, std::uint32_t column, std::uint32_t handle)
{
    // Grow first, so rowPerm_ holds at least (row / 100 + 1) * 100 entries before it is indexed.
    Grow(row, column);
    const std::uint32_t physicalRow = rowPerm_[row];
    // An empty cell in a block never written is already 0: no block for it.
    if (handle != 0 || HeldBlock(physicalRow, column))
        *WritableCell(physicalRow, column) = handle;
    // The extents widen even for a handle of 0, so Get then covers that position.
    usedRows_ = std::max(usedRows_, row + 1);
    usedCols_ = std::max(usedCols_, column + 1);
    return true;
}

std::uint32_t TSCellIndexCL::Get(std::uint32_t row, std::uint32_t column) const
{
    // Widened to 64 bits so row + 1 cannot wrap; any row at or past usedRows_ is 0 without
    // touching rowPerm_.
    if (std::uint64_t{row} + 1 > usedRows_ || std::uint64_t{column} + 1 > usedCols_)
        return 0;
    const std::uint32_t physicalRow = rowPerm_[row];
    const std::uint32_t* block = HeldBlock(physicalRow, column);
    return block ? block[Offset(physicalRow, column)] : 0;
}

bool TSCellIndexCL::SwapRows(std::uint32_t a, std::uint32_t b)
{
    // Grows both rows so both permutation entries exist; column 0 adds no block columns.
    Grow(a, 0);
    Grow(b, 0);
    std::swap(rowPerm_[a], rowPerm_[b]);
    return true;
}
