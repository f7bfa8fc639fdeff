#pragma once
// A byte store whose contents live in a private temporary page file, with the four most recently
// used 16 KB pages held in memory, and the append-only store of length-prefixed records on top of it
// that keeps every text of a string table. A large table therefore costs little memory.
//
// Store offsets are unsigned 32-bit values (handles of the string table's cell index); every offset
// and length is checked in 64 bits before use and an access outside the store throws
// std::out_of_range. The page file is made with mkstemp (mode 0600) in the temporary folder and
// removed with its owner. Every page written back and read in is checked: a page that cannot be
// written to the file is kept in memory instead, so nothing stored is ever lost; a page that cannot be
// read back throws std::runtime_error. When no page file can be made at all, every page that leaves
// the four slots is kept in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// A growable byte buffer that TSStringHeapCL::Fetch fills: Capacity bytes allocated, of which the
// first Length hold the last record fetched. Move-only; the owner frees it.
struct typByteBufData
{
    std::unique_ptr<char[]> Data;
    std::size_t Capacity = 0;
    std::size_t Length = 0;

    std::string_view View() const { return {Data.get(), Length}; }
};

class TSPagedFileCL
{
public:
    static constexpr std::int64_t PageSize = 16384;
    static constexpr int SlotCount = 4;
    // One beyond the highest offset a 32-bit handle can name.
    static constexpr std::int64_t MaxSize = std::int64_t{1} << 32;

    // Creates the page file (mode 0600, removed from its folder at once, so it never outlives the
    // store, not even a killed program); pages 0 to 3 start resident and zero-filled.
    TSPagedFileCL();
    // Closes the page file, which goes with it; nothing is written back.
    ~TSPagedFileCL();
    TSPagedFileCL(const TSPagedFileCL&) = delete;
    TSPagedFileCL& operator=(const TSPagedFileCL&) = delete;

    // The address of the byte at `offset` inside the page buffer, with the `n` bytes from there
    // contiguous; valid until the next call on the store. The span must lie within two consecutive
    // pages (any span of at most PageSize + 1 bytes does); a longer one throws std::length_error.
    char* Access(std::int64_t offset, std::int64_t n);

    // Copy n bytes out of or into the store, page by page for spans longer than two pages. True.
    bool Read(void* destination, std::int64_t offset, std::int64_t n);
    bool Write(const void* source, std::int64_t offset, std::int64_t n);
    std::uint8_t ReadByte(std::int64_t offset);
    bool WriteByte(std::int64_t offset, std::uint8_t value);
    // One little-endian unsigned 32-bit value.
    std::uint32_t ReadInt(std::int64_t offset);
    bool WriteInt(std::int64_t offset, std::uint32_t value);

    // Positions the page file at a file offset (0 to MaxSize - 1); true when the file is there and
    // took the position, false for an offset outside the store or without a page file. Pages are read
    // and written at their own positions, so the position steers nothing the store does.
    bool Seek(std::int64_t offset);

    // The name the page file was created under (already removed from the folder); empty when none
    // could be created.
    const std::string& FileName() const { return fileName_; }
    // The page file's size in bytes; -1 when there is none.
    std::int64_t PageFileBytes() const;
    // The page held by each slot (for tests of the eviction order).
    std::int32_t SlotPage(int slot) const { return slotPage_[slot]; }

private:
    int FindSlot(std::int32_t page) const; // index into the recency order, -1 when not resident
    char* SlotPtr(int slot, std::int64_t offset);
    void Promote(int orderIndex);
    void LoadPage(int slot, std::int32_t page);
    void SwapSlots(int a, int b);
    void WritePage(std::int32_t page, const char* bytes);
    void ReadPage(std::int32_t page, char* bytes);
    static void CheckRange(std::int64_t offset, std::int64_t n);

    std::unique_ptr<char[]> pages_;
    int fd_ = -1;
    std::int32_t order_[SlotCount] = {0, 1, 2, 3};
    // A fifth entry that never matches, so the test for "the next slot holds the following page" fails
    // for the last slot.
    std::int32_t slotPage_[SlotCount + 1] = {0, 1, 2, 3, -1};
    std::string fileName_;
    // Pages that could not be written to the page file.
    std::unordered_map<std::int32_t, std::unique_ptr<char[]>> memoryPages_;
};

// Append-only records in a TSPagedFileCL. Layout, little-endian, no padding: offset 0 holds the value
// 4, offset 4 an empty record (length 0), and from offset 8 the records back to back, each a 32-bit
// length L followed by its L bytes. A record's handle is the offset of its length; 0 means none.
class TSStringHeapCL : public TSPagedFileCL
{
public:
    TSStringHeapCL();

    // Appends a record of the given bytes and returns its handle. Throws std::length_error when the
    // store would outgrow 32-bit handles.
    std::uint32_t Store(std::string_view bytes);
    // Appends a record of the text followed by one NUL byte, as the string table keeps its cells.
    std::uint32_t StoreText(std::string_view text);
    // Reads record `handle` into `buffer`: when its Capacity is too small it is replaced by one of
    // exactly the record's length; Length becomes the record's length. False, buffer untouched, for
    // handle 0 or a handle that does not name a record inside the store.
    bool Fetch(std::uint32_t handle, typByteBufData& buffer);
    // Drops every record; the next Store returns 8 again.
    void Reset();
    // Records are never reclaimed one by one; kept for callers that release handles.
    bool Free(std::uint32_t handle);
    // Advances the next offset by n bytes without writing them and returns where they begin.
    std::uint32_t Reserve(std::int64_t n);

    std::int64_t NextOffset() const { return next_; }

private:
    std::uint32_t Append(std::string_view bytes, bool addNul);

    std::int64_t next_ = 8;
};
