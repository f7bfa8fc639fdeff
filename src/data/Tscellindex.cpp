#include "data/Tscellindex.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::uint64_t kBlockCells = std::uint64_t{TSCellIndexCL::RowsPerBlock} * TSCellIndexCL::ColsPerBlock;

std::unique_ptr<std::uint32_t[]> newBlock()
{
    return std::unique_ptr<std::uint32_t[]>(new std::uint32_t[kBlockCells]()); // zero-filled
}

} // namespace

bool TSCellIndexCL::Clear()
{
    blocks_.clear();
    blocks_.shrink_to_fit();
    rowPerm_.clear();
    rowPerm_.shrink_to_fit();
    colPerm_.clear();
    colPerm_.shrink_to_fit();
    usedRows_ = usedCols_ = 0;
    blockRows_ = blockCols_ = 0;
    return true;
}

bool TSCellIndexCL::Grow(std::uint32_t row, std::uint32_t column)
{
    const std::uint64_t needRows = std::uint64_t{row} / RowsPerBlock + 1;
    const std::uint64_t needCols = std::uint64_t{column} / ColsPerBlock + 1;
    if (blockRows_ >= needRows && blockCols_ >= needCols)
        return true;
    const std::uint64_t rows = std::max<std::uint64_t>(blockRows_, needRows);
    const std::uint64_t cols = std::max<std::uint64_t>(blockCols_, needCols);
    // A permutation entry is a 32-bit physical position: a grid whose rows or columns it cannot number
    // is outside the index's range.
    constexpr std::uint64_t limit = std::uint64_t{1} << 32;
    if (rows * RowsPerBlock > limit || cols * ColsPerBlock > limit)
        throw std::out_of_range("cell index position out of range");

    std::vector<std::unique_ptr<std::uint32_t[]>> table(rows * cols);
    for (std::uint64_t j = 0; j < rows; ++j)
        for (std::uint64_t k = 0; k < cols; ++k) {
            auto& entry = table[j * cols + k];
            if (j < blockRows_ && k < blockCols_)
                entry = std::move(blocks_[j * blockCols_ + k]);
            else
                entry = newBlock();
        }
    for (std::uint64_t i = rowPerm_.size(); i < rows * RowsPerBlock; ++i)
        rowPerm_.push_back(static_cast<std::uint32_t>(i));
    for (std::uint64_t i = colPerm_.size(); i < cols * ColsPerBlock; ++i)
        colPerm_.push_back(static_cast<std::uint32_t>(i));
    blocks_ = std::move(table);
    blockRows_ = static_cast<std::uint32_t>(rows);
    blockCols_ = static_cast<std::uint32_t>(cols);
    return true;
}

std::uint64_t TSCellIndexCL::BlockIndex(std::uint32_t physicalRow, std::uint32_t physicalColumn) const
{
    return std::uint64_t{physicalRow / RowsPerBlock} * blockCols_ + physicalColumn / ColsPerBlock;
}

std::uint32_t* TSCellIndexCL::PhysicalCell(std::uint32_t physicalRow, std::uint32_t physicalColumn) const
{
    return blocks_[BlockIndex(physicalRow, physicalColumn)].get() + (physicalRow % RowsPerBlock) * ColsPerBlock +
           physicalColumn % ColsPerBlock;
}

std::uint32_t* TSCellIndexCL::CellPtr(std::uint32_t row, std::uint32_t column)
{
    if (row >= rowPerm_.size() || column >= colPerm_.size())
        return nullptr;
    return PhysicalCell(rowPerm_[row], colPerm_[column]);
}

bool TSCellIndexCL::Set(std::uint32_t row, std::uint32_t column, std::uint32_t handle)
{
    Grow(row, column);
    *PhysicalCell(rowPerm_[row], colPerm_[column]) = handle;
    usedRows_ = std::max(usedRows_, row + 1);
    usedCols_ = std::max(usedCols_, column + 1);
    return true;
}

std::uint32_t TSCellIndexCL::Get(std::uint32_t row, std::uint32_t column) const
{
    if (std::uint64_t{row} + 1 > usedRows_ || std::uint64_t{column} + 1 > usedCols_)
        return 0;
    return *PhysicalCell(rowPerm_[row], colPerm_[column]);
}

bool TSCellIndexCL::SwapRows(std::uint32_t a, std::uint32_t b)
{
    Grow(a, 0);
    Grow(b, 0);
    std::swap(rowPerm_[a], rowPerm_[b]);
    return true;
}
