// The hash that tells whether a file changed while it was open: the same bytes give the
// same value wherever they lie in memory, and a change of any single bit at any place, or
// of the length, gives another, through every path (whole 32-byte blocks, words, the tail).

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/contenthash.h"

namespace {

std::string Text(size_t length)
{
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (i * 7) % 26);
    return text;
}

} // namespace

TEST(ContentHash, EveryBitAndEveryLengthCounts)
{
    std::set<std::uint64_t> seen;
    for (size_t length = 0; length <= 100; ++length) {
        const std::string text = Text(length);
        const std::uint64_t hash = ContentHash(text);
        EXPECT_TRUE(seen.insert(hash).second) << "length " << length;
        for (size_t i = 0; i < length; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string changed = text;
                changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
                EXPECT_NE(ContentHash(changed), hash) << "length " << length << ", byte " << i << ", bit " << bit;
            }
        }
    }
    // A zero byte more is another file.
    EXPECT_NE(ContentHash(std::string(40, '\0')), ContentHash(std::string(41, '\0')));
}

TEST(ContentHash, TheSameBytesAnywhereInMemoryGiveTheSameValue)
{
    const std::string text = Text(77);
    const std::uint64_t hash = ContentHash(text);
    for (size_t offset = 1; offset < 9; ++offset) {
        const std::string shifted = std::string(offset, 'x') + text;
        EXPECT_EQ(ContentHash(std::string_view(shifted).substr(offset)), hash) << "offset " << offset;
    }
}
