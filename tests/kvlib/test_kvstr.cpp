// The string allocator, the growing buffer and the joins.
//
// The allocator decides its mode once per process, so the tests that need a fresh allocator
// (a known first block, or the disabled mode) run their checks in a child process.
#include <kvlib/kvstr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// This executable checks the normal layout; the switches are set only inside child processes.
[[maybe_unused]] const bool switchesCleared = [] {
    // Runs during static initialisation, ahead of main and so ahead of the tests. A child that
    // starts the program anew runs it too, and sets a switch only afterwards.
    unsetenv("KV_STRDISABLE");
    unsetenv("KV_PURIFY");
    return true;
}();

// Reads the byte in front of the text, so s must be a string that has such a header. The cast
// keeps large values from turning negative where char is signed.
int header(const char *s)
{
    return static_cast<unsigned char>(s[-1]);
}

// Runs checks in a child process of its own, where the allocator has not started yet.
// checks returns "" when all hold, otherwise what failed.
template <typename Checks> void expectInFreshProcess(Checks checks)
{
    // The "threadsafe" style starts the program again for the child instead of continuing a copy
    // of this process, whose allocator may already be in use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in the child only. Success needs both exit code 0 and the marker on stderr; a
    // failure prints its reason, which gtest shows. _Exit ends the child without running static
    // destructors or exit handlers.
    EXPECT_EXIT(
        {
            std::string failure = checks();
            if (!failure.empty()) {
                std::fprintf(stderr, "%s\n", failure.c_str());
                std::_Exit(1);
            }
            std::fputs("fresh-process-ok\n", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "fresh-process-ok");
}

TEST(KvStrAlloc, HeaderByteGivesTheBlockSize)
{
    // The size n includes the terminator, and the block adds one header byte: 10 gives 11. For 2
    // the sum 3 is raised to 4. The largest small block is 63 bytes, for n = 62; from 63 on the
    // header is 0.
    struct Case {
        int n;
        int header;
    };
    const Case cases[] = {
        {0, 1},  {1, 1},  {2, 4},   {3, 4},   {4, 5},   {10, 11},
        {61, 62}, {62, 63}, {63, 0}, {64, 0}, {5000, 0},
    };
    for (const Case &c : cases) {
        char *s = kvStrAlloc(c.n);
        ASSERT_NE(s, nullptr) << c.n;
        EXPECT_EQ(header(s), c.header) << "kvStrAlloc(" << c.n << ")";
        // Sizes 0 and 1 return the shared empty string, which must not be written to.
        if (c.n > 1) {
            std::memset(s, 'x', static_cast<size_t>(c.n - 1));
            s[c.n - 1] = 0;
        }
        kvStrFree(s);
    }
}

TEST(KvStrAlloc, EmptyRequestsShareOneEmptyString)
{
    char *empty = kvStrAlloc(1);
    EXPECT_EQ(kvStrAlloc(0), empty);
    EXPECT_EQ(kvStrAlloc(-7), empty); // a negative size is served as 0
    EXPECT_EQ(kvStrDup(""), empty);
    EXPECT_STREQ(empty, "");
    // Freeing the shared string any number of times must leave it usable, as its header and the
    // next request show.
    kvStrFree(empty);
    kvStrFree(empty);
    EXPECT_EQ(header(empty), 1);
    EXPECT_EQ(kvStrAlloc(1), empty);
    kvStrFree(nullptr); // ignored
}

TEST(KvStrAlloc, FreedBlockIsReusedForItsOwnSizeOnly)
{
    // 10 takes an 11-byte block and 11 a 12-byte one, so the freed block must be passed over for
    // eleven and still be there for the next request of 10.
    char *ten = kvStrAlloc(10);
    kvStrFree(ten);
    char *eleven = kvStrAlloc(11);
    EXPECT_NE(eleven, ten);
    char *again = kvStrAlloc(10);
    EXPECT_EQ(again, ten);

    // Sizes 2 and 3 both take a 4-byte block.
    char *three = kvStrAlloc(3);
    kvStrFree(three);
    char *two = kvStrAlloc(2);
    // Follows from the rounding: the block freed by a size of 3 is found again for a size of 2.
    EXPECT_EQ(two, three);

    kvStrFree(eleven);
    kvStrFree(again);
    kvStrFree(two);
}

TEST(KvStrAlloc, FreedStringsComeBackLastFreedFirst)
{
    std::vector<char *> strings;
    for (int i = 0; i < 5; ++i)
        strings.push_back(kvStrAlloc(20));
    for (char *s : strings)
        kvStrFree(s);
    // The free list works as a stack: strings freed as 0 to 4 come back as 4 to 0. These are the
    // same five pointers, so the loop below frees each of them once.
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(kvStrAlloc(20), strings[static_cast<size_t>(i)]) << i;
    for (char *s : strings)
        kvStrFree(s);
}

TEST(KvStrAlloc, LargeStringIsABlockOfItsOwn)
{
    char *large = kvStrAlloc(300);
    // A header of 0 marks a string that is not in one of the sized blocks.
    EXPECT_EQ(header(large), 0);
    std::memset(large, 'y', 299);
    large[299] = 0;
    EXPECT_EQ(std::strlen(large), 299u);
    kvStrFree(large);
}

TEST(KvStrAlloc, SmallStringsAreCarvedInOrderFromAFreshBlock)
{
    // Needs an unused allocator, since a block freed by another test would be handed out first.
    // Each string of size 10 takes 11 bytes with its header, so c starts 11 after b even though
    // its own block has only 4. Nothing is freed because the child ends here.
    expectInFreshProcess([]() -> std::string {
        char *a = kvStrAlloc(10);
        char *b = kvStrAlloc(10);
        char *c = kvStrAlloc(2);
        if (b != a + 11 || c != b + 11)
            return "strings of one block are not packed";
        return "";
    });
}

TEST(KvStrAlloc, RestOfAFullBlockServesOnlyItsOwnSize)
{
    // 64 blocks of 63 bytes use 4032 of the 4080 bytes; the 48 left over go to the list of
    // 48-byte blocks when the next 63-byte block needs a new StrBlock.
    expectInFreshProcess([]() -> std::string {
        // A size of 62 gives blocks of 63 bytes, so string i must lie 63 * i after the first.
        std::vector<char *> full;
        for (int i = 0; i < 64; ++i)
            full.push_back(kvStrAlloc(62));
        for (int i = 1; i < 64; ++i)
            if (full[static_cast<size_t>(i)] != full[0] + 63 * i)
                return "block not carved in order at " + std::to_string(i);
        // The 65th string does not fit in the 48 bytes left and has to come from a new block.
        char *next = kvStrAlloc(62);
        if (next == full[0] + 63 * 64)
            return "a 63-byte block was carved past the data area";
        // 47 bytes and the header make exactly 48, so this request must get the remainder, which
        // begins where the 65th string would have been.
        char *rest = kvStrAlloc(47);
        if (rest != full[0] + 63 * 64)
            return "the rest of the block was not reused for its own size";
        // If the remainder had been put in the list of 63-byte blocks, this request would get it
        // and run past the end. It has to follow next in the new block instead.
        if (kvStrAlloc(62) != next + 63)
            return "the rest of the block was filed under a larger size";
        return "";
    });
}

// A switch counts as set only when its value is not empty, so the same variable appears once with
// each outcome.
struct ModeCase {
    const char *variable;
    const char *value;
    bool disabled;
};

// A case shows as the setting it makes, not as raw bytes.
void PrintTo(const ModeCase &c, std::ostream *out)
{
    *out << c.variable << (*c.value ? std::string("=") + c.value : std::string(" empty"));
}

class KvStrMode : public testing::TestWithParam<ModeCase> {};

TEST_P(KvStrMode, SwitchDecidesTheModeAtFirstUse)
{
    const ModeCase c = GetParam();
    expectInFreshProcess([c]() -> std::string {
        // Has to come before the first kvStrAlloc, because that call fixes the mode for the rest
        // of the process.
        setenv(c.variable, c.value, 1);
        char *a = kvStrAlloc(1);
        char *b = kvStrAlloc(1);
        // Two signs tell the modes apart: in normal mode empty strings are one pointer and
        // neighbours lie 11 bytes apart. When disabled, neither may hold.
        bool shared = a == b;
        char *x = kvStrAlloc(10);
        char *y = kvStrAlloc(10);
        bool packed = y == x + 11;
        if (c.disabled && (shared || packed))
            return "strings still come from the string blocks";
        if (!c.disabled && !(shared && packed))
            return "strings do not come from the string blocks";
        // Setting the switch later changes nothing: the mode is decided once.
        setenv(c.variable, c.disabled ? "" : "1", 1);
        // Two empty strings are equal exactly when the allocator is not disabled, so a comparison
        // that equals c.disabled means the mode has changed.
        if ((kvStrAlloc(0) == kvStrAlloc(0)) == c.disabled)
            return "the mode changed after the first use";
        // Everything built on the allocator works the same in both modes.
        char *joined = kvStrJoin("ab", "cd");
        kvStrBufT *buf = kvStrBufNew(0);
        // 100 characters go past the largest small block, so the buffer's text has to move while
        // it grows.
        for (int i = 0; i < 100; ++i)
            kvStrBufAppendChar(buf, 'z');
        std::string text = kvStrJoinStatic(joined, kvStrBufText(buf));
        if (text != "abcd" + std::string(100, 'z'))
            return "joins give " + text;
        // In normal mode a and b are the same shared string, which may be freed twice.
        for (char *s : {a, b, x, y, joined})
            kvStrFree(s);
        kvStrBufFree(buf);
        return "";
    });
}

INSTANTIATE_TEST_SUITE_P(Switches, KvStrMode,
                         testing::Values(ModeCase{"KV_STRDISABLE", "1", true},
                                         ModeCase{"KV_PURIFY", "yes", true},
                                         ModeCase{"KV_STRDISABLE", "", false},
                                         ModeCase{"KV_PURIFY", "", false}),
                         [](const testing::TestParamInfo<ModeCase> &info) {
                             // Builds names such as KV_PURIFY_empty. gtest wants them unique and
                             // made of letters, digits and underscores.
                             return std::string(info.param.variable) +
                                    (*info.param.value ? "_set" : "_empty");
                         });

#if defined(__SANITIZE_ADDRESS__)
// Only a memory checker can see that a disabled-mode string is exactly as large as asked.
TEST(KvStrModeChecked, DisabledStringHasExactlyTheRequestedSize)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Index 10 is the first byte after a string of size 10. The volatile access keeps the compiler
    // from dropping the store. If nothing is reported, the child exits with 0, which EXPECT_DEATH
    // counts as a failure.
    EXPECT_DEATH(
        {
            setenv("KV_STRDISABLE", "1", 1);
            unsetenv("KV_MEMDBG"); // debug blocks would pad the string with guard words
            char *s = kvStrAlloc(10);
            static_cast<volatile char *>(s)[10] = 0;
            std::_Exit(0);
        },
        "heap-buffer-overflow");
}
#endif

TEST(KvStrDup, CopiesJoinsAndTrimmedCopies)
{
    char *dup = kvStrDup("hello");
    EXPECT_STREQ(dup, "hello");
    EXPECT_EQ(kvStrDup(nullptr), nullptr);

    char *joined = kvStrJoin("dir/", "file.kpj");
    EXPECT_STREQ(joined, "dir/file.kpj");
    // 12 + 80 = 92 characters are more than a small block holds, so the join has to produce a
    // large string with header 0.
    char *long_joined = kvStrJoin(joined, std::string(80, 'q').c_str());
    EXPECT_EQ(header(long_joined), 0);
    EXPECT_EQ(std::strlen(long_joined), 92u);
    // A null part is joined as if it were empty, whereas the copying functions answer null with
    // null.
    char *half = kvStrJoin(nullptr, "b");
    EXPECT_STREQ(half, "b");

    struct Case {
        const char *input;
        const char *expected;
    };
    // Only blanks and tabs at the ends go; those between words stay.
    const Case cases[] = {{"  x y \t", "x y"}, {"   ", ""}, {"", ""}, {"plain", "plain"}};
    for (const Case &c : cases) {
        char *trimmed = kvStrTrimDup(c.input);
        EXPECT_STREQ(trimmed, c.expected) << '"' << c.input << '"';
        kvStrFree(trimmed);
    }
    EXPECT_EQ(kvStrTrimDup(nullptr), nullptr);

    for (char *s : {dup, joined, long_joined, half})
        kvStrFree(s);
}

TEST(KvStrJoinStatic, AcceptsItsOwnPreviousResult)
{
    const char *first = kvStrJoinStatic("ab", "cd");
    EXPECT_STREQ(first, "abcd");
    // The argument is the result of the previous call, so the function must not write over it
    // before it has been read. Each result is checked before the next call, since the text may be
    // replaced then.
    const char *appended = kvStrJoinStatic(first, "x");
    EXPECT_STREQ(appended, "abcdx");
    const char *prepended = kvStrJoinStatic("<", appended);
    EXPECT_STREQ(prepended, "<abcdx");
    EXPECT_STREQ(kvStrJoinStatic(nullptr, "b"), "b");
    EXPECT_STREQ(kvStrJoinStatic("a", nullptr), "a");
    EXPECT_STREQ(kvStrJoinStatic(nullptr, nullptr), "");

    // Doubling the previous result past the buffers' first capacity of 256.
    std::string expected = "0123456789";
    const char *result = kvStrJoinStatic(expected.c_str(), nullptr);
    // Seven doublings take 10 characters to 1280. The fifth one, from 160 to 320, is the first
    // past 256, and both arguments are the text that has to be moved.
    for (int i = 0; i < 7; ++i) {
        result = kvStrJoinStatic(result, result);
        expected += expected;
        ASSERT_EQ(std::string(result), expected) << i;
    }
}

TEST(KvStrBuf, StartsEmptyAndGrowsToTwiceTheNeededLength)
{
    kvStrBufT *b = kvStrBufNew(4);
    EXPECT_EQ(b->capacity, 4);
    EXPECT_EQ(b->length, 0);
    EXPECT_STREQ(kvStrBufText(b), "");

    kvStrBufAppend(b, "abc");
    EXPECT_EQ(b->capacity, 4);
    // "abcde" needs 5, more than the capacity of 4, so the buffer grows to 2 * 5 = 10.
    kvStrBufAppend(b, "de");
    EXPECT_EQ(b->capacity, 10);
    EXPECT_EQ(b->length, 5);
    EXPECT_STREQ(kvStrBufText(b), "abcde");

    kvStrBufAppend(b, "");
    kvStrBufAppend(b, nullptr);
    EXPECT_EQ(b->length, 5);
    // Adds six characters. The buffer is exactly full at "j", since the terminator is not counted
    // in the capacity, and "k" makes 11 and so grows it to 22.
    for (char c = 'f'; c <= 'k'; ++c)
        kvStrBufAppendChar(b, c);
    EXPECT_EQ(b->length, 11);
    EXPECT_EQ(b->capacity, 22);
    EXPECT_STREQ(kvStrBufText(b), "abcdefghijk");

    // Clearing empties the text but keeps the capacity for the next use.
    kvStrBufClear(b);
    EXPECT_EQ(b->length, 0);
    EXPECT_EQ(b->capacity, 22);
    EXPECT_STREQ(kvStrBufText(b), "");
    kvStrBufFree(b);
    kvStrBufFree(nullptr);
}

TEST(KvStrBuf, AppendCharGrowsFromNothing)
{
    kvStrBufT *b = kvStrBufNew(0);
    EXPECT_EQ(header(b->text), 1); // capacity 0 holds the shared empty string
    // The first character must go to a new text, because the shared empty string may not be
    // changed. The needed length is 1, so the capacity becomes 2 and the next character fits
    // without growing.
    kvStrBufAppendChar(b, 'a');
    EXPECT_EQ(b->capacity, 2);
    EXPECT_STREQ(kvStrBufText(b), "a");
    kvStrBufAppendChar(b, '\xe9');
    EXPECT_STREQ(kvStrBufText(b), "a\xe9");
    kvStrBufFree(b);

    // A negative capacity is taken as 0.
    kvStrBufT *negative = kvStrBufNew(-3);
    EXPECT_EQ(negative->capacity, 0);
    kvStrBufFree(negative);
}

TEST(KvStrBuf, AppendsItsOwnText)
{
    struct Case {
        int capacity;
        std::string start;
    };
    // Without room (the text moves while it is appended), with room, and as a large string.
    const Case cases[] = {{3, "abc"}, {20, "abc"}, {70, std::string(70, 'm')}};
    for (const Case &c : cases) {
        kvStrBufT *b = kvStrBufNew(c.capacity);
        kvStrBufAppend(b, c.start.c_str());
        // With capacity 3 the text is full and moves to a larger place while it is also the
        // source. With 20 it stays, but the first copied character lands on the terminator of the
        // source, so the source length has to be known beforehand.
        kvStrBufAppend(b, kvStrBufText(b));
        EXPECT_EQ(std::string(kvStrBufText(b)), c.start + c.start) << c.capacity;
        // Here the source begins inside the text. It is one shorter than the doubled text, so the
        // length becomes 4 * size - 1, which is 11 for "abc".
        kvStrBufAppend(b, kvStrBufText(b) + 1);
        EXPECT_EQ(b->length, static_cast<int>(4 * c.start.size() - 1));
        kvStrBufFree(b);
    }
}

} // namespace
