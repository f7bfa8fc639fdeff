/*
 * Keeps a byte store addressed by 32-bit offsets in a temporary page file, with four 16 KB page
 * slots held in one buffer, and builds an append-only record heap on top of it. Every access goes
 * through Access, which finds or loads the one or two pages covering a span. order_ lists the
 * slots from most to least recently used, and the slot at its tail is evicted. LoadPage writes the
 * victim back through WritePage and refills it through ReadPage, which checks memoryPages_ before
 * the file. Read, Write and the byte and integer helpers forward spans to Access, and
 * TSStringHeapCL writes its length-prefixed records through them, advancing next_.
 */
#include "data/Tspagedfile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string errnoText(const char* what, int err)
{
    return std::string(what) + ": " + std::strerror(err);
}

} // namespace

// The trailing () zero-fills the buffer, so pages 0 to 3 start as all-zero pages without any file
// read.
TSPagedFileCL::TSPagedFileCL() : pages_(new char[SlotCount * PageSize]())
{
    // A name nobody can predict or share: two tables alive at once never meet in one file.
    std::string path = QFile::encodeName(QDir::tempPath()).toStdString() + "/ledgora-XXXXXX";
    const int fd = ::mkstemp(path.data()); // mkstemp creates the file with mode 0600
    // On failure fd_ stays -1 and fileName_ stays empty; WritePage then keeps every evicted page
    // in memoryPages_.
    if (fd >= 0) {
        fd_ = fd;
        fileName_ = path;
        // The pages hold customer text. Without a name the file goes with the last descriptor, also
        // when the program is killed, so nothing is left behind in the temporary folder.
        ::unlink(path.c_str());
    }
}

TSPagedFileCL::~TSPagedFileCL()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool TSPagedFileCL::Seek(std::int64_t offset)
{
    if (fd_ < 0 || offset < 0 || offset >= MaxSize)
        return false;
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::int64_t TSPagedFileCL::PageFileBytes() const
{
    struct stat st {};
    // fstat works through the descriptor even though the file's name was already unlinked.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}

void TSPagedFileCL::CheckRange(std::int64_t offset, std::int64_t n)
{
    // n is compared with MaxSize - offset rather than adding offset + n, which keeps the sum from
    // overflowing; offset was checked to be at most MaxSize first.
    if (offset < 0 || n < 0 || offset > MaxSize || n > MaxSize - offset)
        throw std::out_of_range("string store position out of range");
}

int TSPagedFileCL::FindSlot(std::int32_t page) const
{
    // Returns a position in order_, not a slot number; callers map it through order_ to get the
    // slot.
    for (int i = 0; i < SlotCount; ++i)
        if (slotPage_[order_[i]] == page)
            return i;
    return -1;
}

char* TSPagedFileCL::SlotPtr(int slot, std::int64_t offset)
{
    // For a span that crosses a page edge, the bytes run past this slot into the next one, which
    // Access has made hold the following page.
    return pages_.get() + slot * PageSize + offset % PageSize;
}

// Move-to-front: entries before orderIndex shift back one place, so order_[SlotCount - 1] always
// names the least recently used slot.
void TSPagedFileCL::Promote(int orderIndex)
{
    const std::int32_t slot = order_[orderIndex];
    for (int i = orderIndex; i > 0; --i)
        order_[i] = order_[i - 1];
    order_[0] = slot;
}

void TSPagedFileCL::SwapSlots(int a, int b)
{
    std::swap_ranges(pages_.get() + a * PageSize, pages_.get() + (a + 1) * PageSize, pages_.get() + b * PageSize);
    // order_ is left unchanged, so recency stays with the slot numbers; Access promotes both slots
    // afterwards.
    std::swap(slotPage_[a], slotPage_[b]);
}

void TSPagedFileCL::LoadPage(int slot, std::int32_t page)
{
    if (slotPage_[slot] == page)
        return;
    char* bytes = pages_.get() + slot * PageSize;
    // The old page is written back before its bytes are overwritten. Slots holding -1 are skipped
    // by WritePage.
    WritePage(slotPage_[slot], bytes);
    // Until the read has succeeded the slot holds no page, so a failed read never passes its
    // half-filled bytes off as the old page.
    slotPage_[slot] = -1;
    ReadPage(page, bytes);
    slotPage_[slot] = page;
}

void TSPagedFileCL::WritePage(std::int32_t page, const char* bytes)
{
    if (page < 0)
        return;
    if (fd_ >= 0) {
        std::int64_t done = 0;
        while (done < PageSize) {
            const ssize_t n = ::pwrite(fd_, bytes + done, static_cast<size_t>(PageSize - done),
                                       static_cast<off_t>(page) * PageSize + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        if (done == PageSize) {
            // A copy left from an earlier failed write would shadow the file, because ReadPage
            // looks in memoryPages_ first.
            memoryPages_.erase(page);
            return;
        }
    }
    // The file is full or unwritable: keep the page in memory rather than lose it.
    auto& kept = memoryPages_[page];
    if (!kept)
        kept.reset(new char[PageSize]);
    std::memcpy(kept.get(), bytes, PageSize);
}

void TSPagedFileCL::ReadPage(std::int32_t page, char* bytes)
{
    if (const auto it = memoryPages_.find(page); it != memoryPages_.end()) {
        std::memcpy(bytes, it->second.get(), PageSize);
        return;
    }
    std::int64_t done = 0;
    if (fd_ >= 0) {
        while (done < PageSize) {
            const ssize_t n = ::pread(fd_, bytes + done, static_cast<size_t>(PageSize - done),
                                      static_cast<off_t>(page) * PageSize + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw std::runtime_error(errnoText("cannot read the string table's page file", errno));
            if (n == 0)
                break; // beyond the end: a page never written back
            done += n;
        }
    }
    // Pages never written back, or all pages when there is no file, read as zeros from the first
    // missing byte onward.
    std::memset(bytes + done, 0, static_cast<size_t>(PageSize - done));
}

char* TSPagedFileCL::Access(std::int64_t offset, std::int64_t n)
{
    CheckRange(offset, n);
    CheckRange(offset, std::max<std::int64_t>(n, 1)); // even an empty access names a byte
    const auto first = static_cast<std::int32_t>(offset / PageSize);
    // Example: offset 16380, n 8 gives first 0 and last (16380 + 7) / 16384 = 1, so the span needs
    // pages 0 and 1 in adjacent slots.
    const auto last = static_cast<std::int32_t>((offset + std::max<std::int64_t>(n, 1) - 1) / PageSize);
    if (last > first + 1)
        throw std::length_error("string store access spans more than two pages");

    for (int i = 0; i < SlotCount; ++i) {
        const int slot = order_[i];
        // For the last slot, slotPage_[slot + 1] is the -1 sentinel, so a two-page span never
        // matches slot 3.
        if (slotPage_[slot] == first && (last == first || slotPage_[slot + 1] == last)) {
            Promote(i);
            return SlotPtr(slot, offset);
        }
    }
    if (first == last) {
        // Evicts the least recently used slot and makes it the most recent.
        const int victim = order_[SlotCount - 1];
        LoadPage(victim, first);
        Promote(SlotCount - 1);
        return SlotPtr(victim, offset);
    }
    // Two pages: serve them from slots 0 and 1, which are adjacent in the page buffer.
    const auto bringInto = [this](int slot, std::int32_t page) {
        // A page already resident in another slot is swapped into place instead of being read
        // again. If first was in slot 1 and last in slot 0, the first call swaps them and the
        // second finds nothing to do.
        const int found = FindSlot(page);
        if (found < 0)
            LoadPage(slot, page);
        else if (order_[found] != slot)
            SwapSlots(order_[found], slot);
    };
    bringInto(0, first);
    bringInto(1, last);
    const auto orderIndexOf = [this](int slot) {
        for (int i = 0; i < SlotCount; ++i)
            if (order_[i] == slot)
                return i;
        return 0;
    };
    // Promoting slot 1 and then slot 0 leaves slot 0 at the front and slot 1 second.
    Promote(orderIndexOf(1));
    Promote(orderIndexOf(0));
    return SlotPtr(0, offset);
}

bool TSPagedFileCL::Read(void* destination, std::int64_t offset, std::int64_t n)
{
    CheckRange(offset, n);
    auto* out = static_cast<char*>(destination);
    while (n > 0) {
        // Whatever fits in this page and the next in one access; longer records page by page.
        std::int64_t chunk = n;
        // Example: offset 16380, n 40000 spans pages 0 to 3. The chunks are 4, then 16384, then a
        // final 23612 bytes covering pages 2 and 3.
        if ((offset + n - 1) / PageSize > offset / PageSize + 1)
            chunk = PageSize - offset % PageSize;
        std::memcpy(out, Access(offset, chunk), static_cast<size_t>(chunk));
        out += chunk;
        offset += chunk;
        n -= chunk;
    }
    return true;
}

bool TSPagedFileCL::Write(const void* source, std::int64_t offset, std::int64_t n)
{
    CheckRange(offset, n);
    const auto* in = static_cast<const char*>(source);
    while (n > 0) {
        std::int64_t chunk = n;
        if ((offset + n - 1) / PageSize > offset / PageSize + 1)
            chunk = PageSize - offset % PageSize;
        std::memcpy(Access(offset, chunk), in, static_cast<size_t>(chunk));
        in += chunk;
        offset += chunk;
        n -= chunk;
    }
    return true;
}

std::uint8_t TSPagedFileCL::ReadByte(std::int64_t offset)
{
    return static_cast<std::uint8_t>(*Access(offset, 1));
}

bool TSPagedFileCL::WriteByte(std::int64_t offset, std::uint8_t value)
{
    *Access(offset, 1) = static_cast<char>(value);
    return true;
}

std::uint32_t TSPagedFileCL::ReadInt(std::int64_t offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Access(offset, 4));
    // Bytes are assembled one by one, so the result is little-endian whatever the host's byte
    // order and alignment.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

bool TSPagedFileCL::WriteInt(std::int64_t offset, std::uint32_t value)
{
    auto* p = reinterpret_cast<unsigned char*>(Access(offset, 4));
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
    p[2] = static_cast<unsigned char>(value >> 16);
    p[3] = static_cast<unsigned char>(value >> 24);
    return true;
}

TSStringHeapCL::TSStringHeapCL()
{
    Reset();
}

void TSStringHeapCL::Reset()
{
    // Offset 0 holds 4 and offset 4 an empty record, so handle 4 fetches an empty text. New
    // records begin at offset 8.
    next_ = 4;
    WriteInt(0, 4);
    next_ = 8;
    WriteInt(4, 0);
}

std::uint32_t TSStringHeapCL::Append(std::string_view bytes, bool addNul)
{
    const std::int64_t length = static_cast<std::int64_t>(bytes.size()) + (addNul ? 1 : 0);
    const std::int64_t handle = next_;
    // Keeps handle + 4 + length within MaxSize, so every byte of the record stays addressable and
    // the returned handle fits in 32 bits.
    if (length > MaxSize - 4 - handle)
        throw std::length_error("the string table's text store is full");
    // A span of at most PageSize + 1 bytes never touches more than two pages, so Access can serve
    // it. Example: length 16381 gives 16385 bytes.
    if (4 + length <= PageSize + 1) {
        // The usual short record: length and bytes through one access.
        auto* p = reinterpret_cast<unsigned char*>(Access(handle, 4 + length));
        const auto value = static_cast<std::uint32_t>(length);
        p[0] = static_cast<unsigned char>(value);
        p[1] = static_cast<unsigned char>(value >> 8);
        p[2] = static_cast<unsigned char>(value >> 16);
        p[3] = static_cast<unsigned char>(value >> 24);
        if (!bytes.empty())
            std::memcpy(p + 4, bytes.data(), bytes.size());
        if (addNul)
            p[4 + bytes.size()] = 0;
    } else {
        WriteInt(handle, static_cast<std::uint32_t>(length));
        Write(bytes.data(), handle + 4, static_cast<std::int64_t>(bytes.size()));
        if (addNul)
            WriteByte(handle + 4 + static_cast<std::int64_t>(bytes.size()), 0);
    }
    next_ = handle + 4 + length;
    return static_cast<std::uint32_t>(handle);
}

std::uint32_t TSStringHeapCL::Store(std::string_view bytes)
{
    return Append(bytes, false);
}

std::uint32_t TSStringHeapCL::StoreText(std::string_view text)
{
    return Append(text, true);
}

bool TSStringHeapCL::Fetch(std::uint32_t handle, typByteBufData& buffer)
{
    const std::int64_t h = handle;
    // The length field itself must lie below next_.
    if (h < 4 || h > next_ - 4)
        return false;
    const std::int64_t length = ReadInt(h);
    // Rejects a length read from inside another record's bytes that would run past the end of the
    // store.
    if (length > next_ - 4 - h)
        return false; // not a record this store wrote
    const auto size = static_cast<std::size_t>(length);
    // The buffer is reused when it is large enough, so repeated fetches reallocate only for a
    // longer record.
    if (buffer.Capacity < size) {
        buffer.Data.reset(new char[size]);
        buffer.Capacity = size;
    }
    buffer.Length = size;
    Read(buffer.Data.get(), h + 4, length);
    return true;
}

bool TSStringHeapCL::Free(std::uint32_t)
{
    return true;
}

std::uint32_t TSStringHeapCL::Reserve(std::int64_t n)
{
    // Keeps next_ at most MaxSize - 1, so the returned handle and later ones still fit in 32 bits.
    if (n < 0 || n > MaxSize - 1 - next_)
        throw std::out_of_range("string store reservation out of range");
    const std::int64_t handle = next_;
    next_ += n;
    return static_cast<std::uint32_t>(handle);
}
