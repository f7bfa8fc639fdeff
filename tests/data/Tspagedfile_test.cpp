/*
 * Tests TSStringHeapCL, which stores byte strings as length-prefixed records and hands out their
 * offsets as handles, and TSPagedFileCL, which holds SlotCount pages of PageSize bytes in memory
 * and sends the others to a page file. The heap tests check the record layout, buffer reuse in
 * Fetch, refusal of handles that name no record, and records of many sizes across page boundaries.
 * The paged-file tests check least-recently-used eviction, contiguous access over two pages,
 * 64-bit range checks, Seek, a page file with no name, and refused file writes. pattern supplies
 * repeatable bytes that differ per seed.
 */
#include "data/Tspagedfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kPage = TSPagedFileCL::PageSize;

// The i >> 9 term changes the pattern every 512 bytes so it does not repeat every 256 bytes, and
// bytes read from the wrong place show up.
std::string pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 17 + (i >> 9)) & 0xFF);
    return s;
}

std::set<std::int32_t> residentPages(const TSPagedFileCL& store)
{
    std::set<std::int32_t> pages;
    // Collects the page number held in each slot, so the set shows which pages are resident.
    for (int s = 0; s < TSPagedFileCL::SlotCount; ++s)
        pages.insert(store.SlotPage(s));
    return pages;
}

TEST(StringHeap, HandlesFollowTheRecordLayout)
{
    TSStringHeapCL heap;
    // The first eight bytes hold fixed values, so the first record starts at 8. A record is a
    // four-byte length followed by its bytes: "hello" takes 8 to 16, the empty record starts at 17
    // and takes four bytes, and StoreText counts the trailing NUL in its length.
    EXPECT_EQ(heap.ReadInt(0), 4u);
    EXPECT_EQ(heap.ReadInt(4), 0u);
    const std::uint32_t first = heap.Store("hello");
    EXPECT_EQ(first, 8u);
    EXPECT_EQ(heap.ReadInt(8), 5u);
    const std::uint32_t second = heap.Store("");
    EXPECT_EQ(second, 12u + 5u);
    EXPECT_EQ(heap.StoreText("ab"), second + 4u);
    EXPECT_EQ(heap.ReadInt(second + 4), 3u); // the text and its NUL

    typByteBufData buf;
    ASSERT_TRUE(heap.Fetch(second, buf));
    EXPECT_EQ(buf.Length, 0u);
    ASSERT_TRUE(heap.Fetch(first, buf));
    EXPECT_EQ(buf.View(), "hello");

    // Reset starts storing at offset 8 again.
    heap.Reset();
    EXPECT_EQ(heap.Store("x"), 8u);
}

TEST(StringHeap, FetchKeepsALargeEnoughBufferAndReplacesASmallOne)
{
    TSStringHeapCL heap;
    const auto small = heap.Store("abc");
    const auto large = heap.Store(std::string(100, 'z'));
    typByteBufData buf;
    ASSERT_TRUE(heap.Fetch(large, buf));
    // Capacity matches the 100-byte record, and the same pointer after the smaller fetch shows the
    // buffer was reused, not reallocated.
    EXPECT_EQ(buf.Capacity, 100u);
    const char* data = buf.Data.get();
    ASSERT_TRUE(heap.Fetch(small, buf));
    EXPECT_EQ(buf.Data.get(), data);
    EXPECT_EQ(buf.Capacity, 100u);
    EXPECT_EQ(buf.View(), "abc");
}

TEST(StringHeap, FetchRefusesHandlesThatNameNoRecord)
{
    TSStringHeapCL heap;
    const auto h = heap.Store("abc");
    typByteBufData buf;
    ASSERT_TRUE(heap.Fetch(h, buf));
    // 0 and 1 fall inside the fixed header, h + 1 falls inside a record, and the last two lie past
    // the stored data. Each is refused without touching the buffer.
    for (std::uint32_t bad : {0u, 1u, h + 1, 1000000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(heap.Fetch(bad, buf)) << bad;
        EXPECT_EQ(buf.View(), "abc") << "the buffer is left as it was";
    }
}

TEST(StringHeap, RecordsOfEverySizeAndPlaceReadBackUnchanged)
{
    // Lengths that put the length field or the bytes across a page boundary, and records of many pages
    // that are read and written page by page; enough of them to evict every page several times.
    TSStringHeapCL heap;
    std::vector<std::pair<std::uint32_t, std::string>> stored;
    unsigned seed = 0;
    // Lengths that put a record's length field or its bytes across a page boundary, plus records
    // spanning several pages.
    const size_t lengths[] = {0, 1, 3, 16371, 16372, 16380, 16384, 16385, 16386, 40000, 100000, 7};
    for (int round = 0; round < 6; ++round)
        for (size_t n : lengths) {
            std::string bytes = pattern(n, ++seed);
            stored.emplace_back(heap.Store(bytes), std::move(bytes));
        }
    // More than 40 pages in use means every page was evicted several times over.
    ASSERT_GT(heap.NextOffset(), 40 * kPage);
    typByteBufData buf;
    // Reads in reverse order, so the earliest records come back last, long after their pages left
    // memory.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        ASSERT_TRUE(heap.Fetch(it->first, buf));
        ASSERT_EQ(buf.View(), it->second) << "handle " << it->first;
    }
}

TEST(PagedFile, LeastRecentlyUsedPageLeavesFirstAndComesBackIntact)
{
    TSPagedFileCL store;
    // Pages 0 to 3 start resident. Write a mark into pages A=4, B=5, C=6, D=7 (each evicts one).
    for (std::int32_t p = 4; p < 8; ++p)
        store.WriteInt(p * kPage + 10, 1000u + static_cast<unsigned>(p));
    EXPECT_EQ(residentPages(store), (std::set<std::int32_t>{4, 5, 6, 7}));
    // A fifth page evicts A.
    store.WriteByte(8 * kPage, 1);
    EXPECT_EQ(residentPages(store), (std::set<std::int32_t>{5, 6, 7, 8}));
    // Touching B again saves it; C goes next.
    store.ReadByte(5 * kPage);
    store.ReadByte(9 * kPage);
    EXPECT_EQ(residentPages(store), (std::set<std::int32_t>{5, 7, 8, 9}));
    // Pages 4 and 6 were evicted and must come back from the file with their marks intact.
    for (std::int32_t p = 4; p < 8; ++p)
        EXPECT_EQ(store.ReadInt(p * kPage + 10), 1000u + static_cast<unsigned>(p)) << "page " << p;
}

TEST(PagedFile, TwoPageAccessIsContiguousWhereverThePagesWere)
{
    TSPagedFileCL store;
    // Each of these integers starts near the end of one page and ends on the next, so its four
    // bytes are split across two pages.
    store.WriteInt(3 * kPage - 2, 0x11223344u); // pages 2 and 3, resident in slots 2 and 3
    store.WriteInt(9 * kPage - 1, 0xA1B2C3D4u); // pages 8 and 9, neither resident
    store.WriteInt(1 * kPage - 3, 0x01020304u); // pages 0 and 1
    store.WriteInt(9 * kPage - 1 + kPage, 0x55667788u);
    EXPECT_EQ(store.ReadInt(3 * kPage - 2), 0x11223344u);
    EXPECT_EQ(store.ReadInt(9 * kPage - 1), 0xA1B2C3D4u);
    EXPECT_EQ(store.ReadInt(1 * kPage - 3), 0x01020304u);
    EXPECT_EQ(store.ReadInt(10 * kPage - 1), 0x55667788u);
    // kPage + 1 bytes from 100 before page 5 cover the end of page 4 and the start of page 5.
    char* p = store.Access(5 * kPage - 100, kPage + 1);
    ASSERT_NE(p, nullptr);
}

TEST(PagedFile, PositionsAreCheckedIn64Bits)
{
    TSPagedFileCL store;
    char byte = 0;
    // A negative start, an end past MaxSize, or a start at MaxSize even with zero length throws
    // out_of_range, while a span over three pages throws length_error. The last byte below MaxSize
    // can still be written and read.
    EXPECT_THROW(store.Access(-1, 1), std::out_of_range);
    EXPECT_THROW(store.Access(TSPagedFileCL::MaxSize - 1, 2), std::out_of_range);
    EXPECT_THROW(store.Access(TSPagedFileCL::MaxSize, 0), std::out_of_range);
    EXPECT_THROW(store.Read(&byte, 10, -1), std::out_of_range);
    EXPECT_THROW(store.Access(0, 2 * kPage + 1), std::length_error) << "three pages at once";
    EXPECT_TRUE(store.WriteByte(TSPagedFileCL::MaxSize - 1, 7));
    EXPECT_EQ(store.ReadByte(TSPagedFileCL::MaxSize - 1), 7);
}

TEST(PagedFile, SeekTakesFileOffsetsInsideTheStoreAndDisturbsNoPage)
{
    TSStringHeapCL heap;
    std::vector<std::pair<std::uint32_t, std::string>> stored;
    for (unsigned i = 0; i < 20; ++i) {
        std::string bytes = pattern(6000 + i * 13, i);
        stored.emplace_back(heap.Store(bytes), std::move(bytes));
        // Seeking between stores must not disturb pages that are about to be written back.
        EXPECT_TRUE(heap.Seek(std::int64_t{i} * 777)); // between page write-backs
    }
    const struct {
        std::int64_t offset;
        bool taken;
    } cases[] = {{0, true},  {kPage * 3 + 5, true}, {kPage * 1000, true}, {TSPagedFileCL::MaxSize - 1, true},
                 {-1, false}, {TSPagedFileCL::MaxSize, false}};
    for (const auto& c : cases)
        EXPECT_EQ(heap.Seek(c.offset), c.taken) << c.offset;
    typByteBufData buf;
    for (const auto& [handle, bytes] : stored) {
        ASSERT_TRUE(heap.Fetch(handle, buf));
        ASSERT_EQ(buf.View(), bytes);
    }
}

TEST(PagedFile, ThePageFileHasNoNameInTheTemporaryFolderWhileTheStoreIsAlive)
{
    // The pages hold customer text; a program killed while a table is alive must leave none of it
    // behind. Enough records to send pages to the file, read back through it.
    TSStringHeapCL heap;
    ASSERT_FALSE(heap.FileName().empty());
    std::vector<std::pair<std::uint32_t, std::string>> stored;
    for (unsigned i = 0; i < 40; ++i) {
        std::string bytes = pattern(5000 + i * 31, i);
        stored.emplace_back(heap.Store(bytes), std::move(bytes));
    }
    EXPECT_GT(heap.PageFileBytes(), 0) << "pages went to the file";
    // access fails for the file's name while the store is alive, yet its pages are still read back
    // through the file below.
    EXPECT_NE(::access(heap.FileName().c_str(), F_OK), 0) << "no name in the temporary folder";
    typByteBufData buf;
    for (const auto& [handle, bytes] : stored) {
        ASSERT_TRUE(heap.Fetch(handle, buf));
        ASSERT_EQ(buf.View(), bytes);
    }
    TSStringHeapCL second;
    EXPECT_NE(second.FileName(), heap.FileName()) << "two stores never share a file";
}

// A page file that cannot take more bytes (the file-size limit stands in for a full disk) loses
// nothing: the pages it refuses stay in memory.
TEST(PagedFile, RefusedPageWritesKeepThePagesInMemory)
{
    struct rlimit old
    {
    };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process. The old limit and handler are restored afterwards.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::pair<std::uint32_t, std::string>> stored;
    TSStringHeapCL heap;
    {
        struct rlimit small = old;
        // Caps every file the process writes at three pages.
        small.rlim_cur = 3 * kPage;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        for (unsigned i = 0; i < 60; ++i) {
            std::string bytes = pattern(5000 + i * 97, i);
            stored.emplace_back(heap.Store(bytes), std::move(bytes));
        }
        typByteBufData buf;
        for (const auto& [handle, bytes] : stored) {
            ASSERT_TRUE(heap.Fetch(handle, buf));
            ASSERT_EQ(buf.View(), bytes);
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // The page file holds no more than three pages, so writes really were refused while every
    // record still read back correctly.
    EXPECT_LE(heap.PageFileBytes(), 3 * kPage) << "the limit really refused writes";
}

} // namespace
