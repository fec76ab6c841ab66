// The plain memory manager, the small-block lists and the tag hash.
#include "kvmemchild.h"

#include <kvlib/kvmem.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// This executable checks the plain modes; the switches are set only inside child processes.
[[maybe_unused]] const bool switchesCleared = (kvtest::clearMemSwitches(), true);

using kvtest::ChildChecks;

class MemFresh : public ::testing::Test {
protected:
    void SetUp() override { KVTEST_THREADSAFE_CHILDREN(); }
};

TEST(StrHash, SumsCharactersShiftedBySevenTimesThePositionModuloSixteen)
{
    struct Case {
        const char *text;
        unsigned expected;
    };
    const Case cases[] = {
        {nullptr, 0},
        {"", 0},
        {"a", 97},
        {"ab", 97 + (98u << 7)},
        {"abc", 97 + (98u << 7) + (99u << 14)},
        {"\xff", 255},                                 // bytes count unsigned
        {"AAAAAAAAAAAAAAAAA", 65u * 65535u + 65u},      // 16 distinct shifts, then 0 again
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvStrHash(c.text), c.expected) << (c.text ? c.text : "(absent)");
}

TEST(MemPlain, BlocksKeepTheirContentsThroughResizing)
{
    auto *p = static_cast<char *>(kvMemAlloc(10, "test"));
    std::memcpy(p, "abcdefghi", 10);
    p = static_cast<char *>(kvMemRealloc(p, 100000, "test"));
    EXPECT_STREQ(p, "abcdefghi");
    p = static_cast<char *>(kvMemRealloc(p, 4, "test"));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    kvMemFree(p);
}

TEST(MemPlain, ZeroSizedRequestsAreServed)
{
    void *blocks[] = {kvMemAlloc(0, "test"), kvMemCalloc(0, 5, "test"), kvMemCalloc(5, 0, "test"),
                      kvMemRawAlloc(0), kvMemRawCalloc(0, 0)};
    for (void *p : blocks) {
        EXPECT_NE(p, nullptr);
        kvMemFree(p);
    }
    void *p = kvMemRealloc(nullptr, 0, "test"); // an absent pointer is an allocation
    EXPECT_NE(p, nullptr);
    p = kvMemRawRealloc(p, 0);
    EXPECT_NE(p, nullptr);
    kvMemFree(p);
}

TEST(MemPlain, ZeroedAllocationIsZero)
{
    auto *p = static_cast<unsigned char *>(kvMemCalloc(7, 9, "test"));
    for (int i = 0; i < 63; ++i)
        ASSERT_EQ(p[i], 0) << i;
    kvMemFree(p);
}

TEST_F(MemFresh, ReleasingAnAbsentPointerOutsideDebugModeIsIgnored)
{
    // Nothing is said (standard error stays empty) and the lists are untouched: the released
    // block is still the next one of its class, and no absent pointer was filed after it.
    EXPECT_EXIT(
        {
            ChildChecks checks;
            void *a = kvMemFlAlloc(16, "t");
            kvMemFlFree(a, 16);
            kvMemFree(nullptr);
            kvMemFlFree(nullptr, 16);
            kvMemFlFree(nullptr, 1000);
            checks.equal(kvMemFlAlloc(16, "t"), a, "released block");
            void *next = kvMemFlAlloc(16, "t");
            checks.check(next != nullptr && next != a, "a fresh block after it");
            checks.finish();
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(""));
}

TEST(MemPlain, UsageReportIsSilentOutsideDebugMode)
{
    static int lines = 0;
    void *p = kvMemAlloc(100, "test");
    kvMemReport([](const char *) { ++lines; });
    kvMemFree(p);
    EXPECT_EQ(lines, 0);
}

TEST(MemFl, ReleasedSmallBlockIsTheNextOneOfItsClass)
{
    void *a = kvMemFlAlloc(20, "test"); // class 24
    kvMemFlFree(a, 20);
    void *other = kvMemFlAlloc(32, "test"); // another class: the 24-byte list is untouched
    EXPECT_NE(other, a);
    EXPECT_EQ(kvMemFlAlloc(17, "test"), a); // 17 and 20 both round to 24
    kvMemFlFree(a, 24);
    kvMemFlFree(other, 32);
}

TEST_F(MemFresh, LargeRequestsGoToTheGeneralAllocator)
{
    // A request above 160 bytes is neither carved from the chunk the small blocks come from
    // nor filed on a small-block list when it is released.
    EXPECT_EXIT(
        {
            ChildChecks checks;
            char *const chunk = static_cast<char *>(kvMemFlAlloc(8, "t")); // starts a 32000-byte chunk
            char *small = chunk;
            for (const size_t size : {size_t(161), size_t(5000)}) {
                auto *large = static_cast<char *>(kvMemFlAlloc(size, "t"));
                checks.check(large != nullptr, "large block");
                std::memset(large, 'x', (size + 7) / 8 * 8);
                checks.check(large + size <= chunk || large >= chunk + 32000, "large block outside the chunk");
                auto *next = static_cast<char *>(kvMemFlAlloc(8, "t"));
                checks.equal(next, small + 8, "chunk not used by the large block");
                small = next;
                kvMemFlFree(large, size);
                auto *largest = static_cast<char *>(kvMemFlAlloc(160, "t"));
                checks.equal(largest, small + 8, "160 bytes carved, not the released large block");
                small = largest + 152; // the next 8 bytes follow the 160
            }
            checks.finish();
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(""));
}

// In a fresh process: the size of the chunks the small blocks are carved from, found by
// carving (8, then 160-byte blocks while they follow each other) and then looking for the
// remainder of the first chunk on the free list of its class. 8 means the lists are off.
size_t measureChunk()
{
    auto *first = static_cast<char *>(kvMemFlAlloc(8, "probe"));
    size_t used = 8;
    while (kvMemFlAlloc(160, "probe") == first + used)
        used += 160;
    for (size_t rest = 152; rest >= 8; rest -= 8)
        if (kvMemFlAlloc(rest, "probe") == first + used)
            return used + rest;
    return used;
}

TEST_F(MemFresh, ChunkSizeFollowsBlockSizeRoundedToAUsableSize)
{
    struct Case {
        const char *blockSize; // nullptr: unset
        const char *other;     // another switch set, or nullptr
        size_t chunk;          // 8: the small-block lists are off
    };
    const Case cases[] = {
        {nullptr, nullptr, 32000},
        {"", nullptr, 32000},
        {"abc", nullptr, 32000},                  // unreadable: the default
        {"99999999999999999999999", nullptr, 32000}, // out of range: the default
        {"4000", nullptr, 4000},
        {"170", nullptr, 176},                    // raised to a multiple of 8
        {"161", nullptr, 168},
        {"100", nullptr, 160},                    // raised to the largest block
        {"-5", nullptr, 160},
        {"0", nullptr, 160},
        {"4000", "KV_MEMFLDISABLE", 8},
        {"4000", "KV_PURIFY", 8},
        {"4000", "KV_MEMDBG", 8},
    };
    for (const Case &c : cases) {
        EXPECT_EXIT(
            {
                if (c.blockSize)
                    setenv("KV_BLOCKSIZE", c.blockSize, 1);
                if (c.other)
                    setenv(c.other, "1", 1);
                ChildChecks checks;
                checks.equal(measureChunk(), c.chunk, "chunk size");
                checks.finish();
            },
            ::testing::ExitedWithCode(0), ::testing::Eq(""))
            << "KV_BLOCKSIZE=" << (c.blockSize ? c.blockSize : "(unset)") << " "
            << (c.other ? c.other : "");
    }
}

TEST_F(MemFresh, SmallSizesRoundToMultiplesOfEightAndZeroCountsAsEight)
{
    EXPECT_EXIT(
        {
            ChildChecks checks;
            auto *a = static_cast<char *>(kvMemFlAlloc(0, "t"));
            auto *b = static_cast<char *>(kvMemFlAlloc(1, "t"));
            auto *c = static_cast<char *>(kvMemFlAlloc(9, "t"));
            auto *d = static_cast<char *>(kvMemFlAlloc(160, "t"));
            auto *e = static_cast<char *>(kvMemFlAlloc(8, "t"));
            checks.equal(b, a + 8, "after 0 bytes");
            checks.equal(c, b + 8, "after 1 byte");
            checks.equal(d, c + 16, "after 9 bytes");
            checks.equal(e, d + 160, "after 160 bytes");
            checks.check(reinterpret_cast<uintptr_t>(a) % 8 == 0, "alignment");
            checks.finish();
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(""));
}

TEST_F(MemFresh, ChunkRemainderServesOnlyItsOwnClass)
{
    // With 176-byte chunks, 160 bytes leave 16: a request of 24 takes a new chunk and files
    // the 16 bytes, which the next 16-byte request gets and an 8-byte request does not.
    EXPECT_EXIT(
        {
            setenv("KV_BLOCKSIZE", "176", 1);
            ChildChecks checks;
            auto *first = static_cast<char *>(kvMemFlAlloc(160, "t"));
            auto *second = static_cast<char *>(kvMemFlAlloc(24, "t"));
            checks.check(second != first + 160, "24 bytes carved past the chunk");
            auto *eight = static_cast<char *>(kvMemFlAlloc(8, "t"));
            checks.equal(eight, second + 24, "8 bytes from the new chunk");
            checks.equal(static_cast<char *>(kvMemFlAlloc(16, "t")), first + 160, "remainder");
            checks.finish();
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(""));
}

} // namespace
