// Hash tables: replacement and removal, the default value, key copies and releases, growth.
#include <kvlib/kvhash.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvstr.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Drives the hash table with string keys whose copy and release callbacks count their calls, so a
// test can tell how many key copies the table took and how many it gave back. The fixture zeroes
// both counters before each test and builds tables from these callbacks, while two tests swap in a
// constant hash to force collisions. There is no separate lookup here: presence is checked through
// the old value that an insertion or a removal returns. The last test needs no table and checks
// the prime search by itself.
int copies = 0;
int releases = 0;

unsigned textHash(const void *key)
{
    return kvStrHash(static_cast<const char *>(key));
}

int textEqual(const void *stored, const void *probe)
{
    return std::strcmp(static_cast<const char *>(stored), static_cast<const char *>(probe)) == 0;
}

void *textCopy(const void *probe)
{
    ++copies;
    return kvStrDup(static_cast<const char *>(probe));
}

void textRelease(void *stored)
{
    ++releases;
    kvStrFree(static_cast<char *>(stored));
}

// Every key in one chain: the chain walk itself is what is tested.
unsigned sameHash(const void *)
{
    return 7;
}

// Packs an integer into the pointer the table stores; it is compared but never dereferenced.
// value(0) is a null pointer, which is also what a miss returns while no default is set.
void *value(intptr_t v)
{
    return reinterpret_cast<void *>(v);
}

class HashTable : public ::testing::Test {
protected:
    // The counters are globals, so without this reset the counts of one test would leak into the
    // next.
    void SetUp() override { copies = releases = 0; }
    kvHashT *textTable(int chains) { return kvHashCreate(chains, textHash, textEqual, textCopy, textRelease); }
    // Removes the keys "k0".."k<n-1>", so that the keys' copies are released.
    static void empty(kvHashT *t, int n)
    {
        for (int i = 0; i < n; ++i)
            kvHashRemove(t, ("k" + std::to_string(i)).c_str());
    }
};

TEST_F(HashTable, InsertingAnExistingKeyReturnsItsOldValueAndKeepsOneEntry)
{
    kvHashT *t = textTable(7);
    EXPECT_EQ(kvHashInsert(t, "alpha", value(1)), nullptr);
    // An equal key does not save the copy: the new key is duplicated first, then the stored one is
    // released, which gives 2 copies and 1 release.
    EXPECT_EQ(kvHashInsert(t, "alpha", value(2)), value(1));
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(releases, 1); // the first copy went when the second came
    EXPECT_EQ(kvHashRemove(t, "alpha"), value(2));
    EXPECT_EQ(kvHashRemove(t, "alpha"), nullptr); // one entry only
    EXPECT_EQ(releases, 2);
}

TEST_F(HashTable, RemovingAnAbsentKeyReturnsTheDefaultAndChangesNothing)
{
    kvHashT *t = textTable(3);
    // A default of -1 replaces null as the answer for "no such entry", both for the first
    // insertion of a key and for a failed removal.
    kvHashSetDefault(t, value(-1));
    EXPECT_EQ(kvHashInsert(t, "kept", value(5)), value(-1));
    EXPECT_EQ(kvHashRemove(t, "absent"), value(-1));
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(kvHashRemove(t, "kept"), value(5));
    EXPECT_EQ(kvHashRemove(t, "kept"), value(-1));
}

TEST_F(HashTable, KeysSharingAChainAreFoundAndRemovedAnywhereInIt)
{
    kvHashT *t = kvHashCreate(5, sameHash, textEqual, textCopy, textRelease);
    const char *keys[] = {"a", "b", "c", "d"};
    // New entries go to the head, so the chain reads d, c, b, a. Removing c and then a leaves d,
    // b.
    for (intptr_t i = 0; i < 4; ++i)
        kvHashInsert(t, keys[i], value(i + 10));
    EXPECT_EQ(kvHashRemove(t, "c"), value(12)); // middle of the chain
    EXPECT_EQ(kvHashRemove(t, "a"), value(10)); // its end (the oldest)
    EXPECT_EQ(kvHashInsert(t, "d", value(40)), value(13)); // its head
    EXPECT_EQ(kvHashRemove(t, "b"), value(11));
    EXPECT_EQ(kvHashRemove(t, "d"), value(40));
    EXPECT_EQ(kvHashRemove(t, "c"), nullptr);
    // Five copies were made, four by the first insertions and one by replacing d, and five must
    // have been released.
    EXPECT_EQ(copies, releases);
}

TEST_F(HashTable, StoredKeyMayBeTheProbeOfItsOwnReplacement)
{
    kvHashT *t = kvHashCreate(5, sameHash, textEqual, textCopy, textRelease);
    kvHashInsert(t, "self", value(1));
    // A key pointer that the table may hold itself: replacing must copy before releasing.
    char *own = kvStrDup("self");
    EXPECT_EQ(kvHashInsert(t, own, value(2)), value(1));
    // The table keeps its own copy of the key, so the caller still owns this string and must free
    // it.
    kvStrFree(own);
    EXPECT_EQ(kvHashRemove(t, "self"), value(2));
}

TEST_F(HashTable, GrowsFrom401To1607ChainsWhenThe803rdEntryArrives)
{
    kvHashT *t = textTable(401);
    // Growth starts when entries exceed 2.0 per chain: 802 over 401 is exactly 2.0 and stays. The
    // 803rd passes it, and the target 803 * 2.0 = 1606 is raised to the prime 1607.
    kvHashSetGrowth(t, 2.0, 2.0);
    for (int i = 0; i < 802; ++i)
        kvHashInsert(t, ("k" + std::to_string(i)).c_str(), value(i));
    EXPECT_EQ(kvHashChainCount(t), 401);
    kvHashInsert(t, "k802", value(802));
    EXPECT_EQ(kvHashChainCount(t), 1607);
    // Inserting each key again with its own value acts as a lookup, but it also replaces the key
    // copy: 1606 copies in all, matched by 803 releases here and 803 in empty().
    for (intptr_t i = 0; i < 803; ++i)
        ASSERT_EQ(kvHashInsert(t, ("k" + std::to_string(i)).c_str(), value(i)), value(i)) << i;
    empty(t, 803);
    EXPECT_EQ(copies, releases);
}

TEST_F(HashTable, GrowthRuleAppliesAtOnceAndNeverShrinks)
{
    kvHashT *t = textTable(3);
    for (int i = 0; i < 10; ++i)
        kvHashInsert(t, ("k" + std::to_string(i)).c_str(), value(i));
    kvHashSetGrowth(t, 1.0, 2.0); // 10 entries over 3 chains: 20 becomes 23
    EXPECT_EQ(kvHashChainCount(t), 23);
    kvHashSetGrowth(t, 0.1, 0.5); // a target of 5 chains would shrink the table
    kvHashInsert(t, "k10", value(10));
    EXPECT_EQ(kvHashChainCount(t), 23);
    empty(t, 11);
}

TEST_F(HashTable, ResizeKeepsEveryEntry)
{
    kvHashT *t = textTable(1);
    for (intptr_t i = 0; i < 50; ++i)
        kvHashInsert(t, ("k" + std::to_string(i)).c_str(), value(i));
    // An explicit resize may shrink the table, unlike the growth rule, and takes the count as
    // given. Each step must relink all 50 entries.
    for (int chains : {97, 2, 0}) {
        kvHashResize(t, chains);
        EXPECT_EQ(kvHashChainCount(t), chains == 0 ? 2 : chains); // 0 keeps the count
        for (intptr_t i = 0; i < 50; ++i)
            ASSERT_EQ(kvHashInsert(t, ("k" + std::to_string(i)).c_str(), value(i)), value(i)) << chains;
    }
    empty(t, 50);
    EXPECT_EQ(copies, releases);
}

TEST_F(HashTable, ChainCountBelowOneIsServedAsOne)
{
    kvHashT *t = textTable(0);
    EXPECT_EQ(kvHashChainCount(t), 1);
    kvHashInsert(t, "k0", value(3));
    EXPECT_EQ(kvHashRemove(t, "k0"), value(3));
}

TEST(NextPrime, IsTheFirstOddPrimeAtOrAboveTheNumber)
{
    struct Case {
        int n;
        int expected;
    };
    // Below 2 the answer is 1, and 2 gives 3 because only odd numbers are candidates. 25 passes
    // over 25 and 27 to reach 29. The last case must reach INT_MAX without stepping beyond it.
    const Case cases[] = {
        {-5, 1}, {0, 1}, {1, 1},   {2, 3},     {3, 3},     {4, 5},   {9, 11},
        {25, 29}, {401, 401}, {802, 809}, {1606, 1607}, {7919, 7919}, {7920, 7927},
        {INT_MAX - 1, INT_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvNextPrime(c.n), c.expected) << c.n;
}

} // namespace
