// Debug mode of the memory manager: guards, the release of unknown blocks, the watch lines and
// the usage report. Each case runs in a child process that sets KV_MEMDBG before its first
// allocation. Damage is done only inside the system block (guards included), which the
// sanitizers allow.
#include "kvmemchild.h"

#include <kvlib/kverr.h>
#include <kvlib/kvmem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Provokes the debug mode in child processes and compares each child's exit code and entire
// standard error with what is expected. A child first sets the switches, then allocates, and ends
// either through finish() or finishChild(), or by the memory manager's own fatal exit with code 3.
// The initializers here run before main, in the parent and in each re-executed child: they clear
// inherited switches first and then arrange the shared log directory. Helpers build the expected
// violation and usage texts, so a change in the wording of a report has to be made there as well
// as in the literal texts of the tests.
[[maybe_unused]] const bool switchesCleared = (kvtest::clearMemSwitches(), true);

using kvtest::ChildChecks;
using ::testing::Eq;
using ::testing::ExitedWithCode;
using ::testing::MatchesRegex;

// The same 8 bytes serve as the guard on both sides and as the fill pattern. Read as two
// little-endian 4-byte numbers they are 0f5aa5f0 and 6c3b5283, which the violation report prints
// without leading zeros.
const unsigned char kGuard[8] = {0xF0, 0xA5, 0x5A, 0x0F, 0x83, 0x52, 0x3B, 0x6C};

class MemDebug : public ::testing::Test {
protected:
    void SetUp() override { KVTEST_THREADSAFE_CHILDREN(); }
};

// The errors that children report are logged in one directory for the whole run: the first
// process makes it and removes it at its end; the children, which re-execute this binary,
// find it in the environment they inherit.
[[maybe_unused]] const bool logDirSet = [] {
    // A child finds the variable set and leaves here, so it neither makes a second directory nor
    // registers the removal that would delete the parent's.
    if (std::getenv("KVTEST_MEMDBG_LOGDIR"))
        return true;
    // Static, because the exit handler uses it after this function has returned. It is constructed
    // before the handler is registered, so it is also destroyed after the handler has run. mkdtemp
    // replaces the six X in place.
    static std::string dir = testing::TempDir() + "kvmemdbgXXXXXX";
    if (!mkdtemp(dir.data()))
        return false;
    setenv("KVTEST_MEMDBG_LOGDIR", dir.c_str(), 1);
    setenv("KV_LOGDIR", dir.c_str(), 1);
    std::atexit([] {
        // FTW_DEPTH visits the contents before their directory, which remove() could not delete
        // while it is not empty. FTW_PHYS keeps the walk from following symbolic links out of the
        // directory. At most 8 descriptors are held open.
        nftw(dir.c_str(), [](const char *path, const struct stat *, int, struct FTW *) { return std::remove(path); },
             8, FTW_DEPTH | FTW_PHYS);
    });
    return true;
}();

// Debug mode in this child.
void startDebug(const char *watch = nullptr)
{
    setenv("KV_MEMDBG", "1", 1);
    // Without a tag KV_MEMWATCH is left alone, so that no watch lines mix with the output a test
    // compares.
    if (watch)
        setenv("KV_MEMWATCH", watch, 1);
}

bool holdsGuard(const unsigned char *p)
{
    // Compared as bytes because a guard may start at any address: the one behind a 1-byte block
    // begins at offset 1.
    return std::memcmp(p, kGuard, 8) == 0;
}

TEST_F(MemDebug, BlockSitsBetweenGuardsAndIsFilledWithThePattern)
{
    // The rear guard follows the requested size directly, without rounding. In the 20-byte block
    // the fill runs through the pattern twice and then through its first 4 bytes, and the guard
    // starts afresh at offset 20. For 0 bytes the two guards touch. The empty standard error shows
    // that intact blocks are released without a word.
    EXPECT_EXIT(
        {
            startDebug();
            ChildChecks checks;
            auto *one = static_cast<unsigned char *>(kvMemAlloc(1, "t"));
            checks.check(holdsGuard(one - 8), "guard before 1 byte");
            checks.check(holdsGuard(one + 1), "guard right after the 1 byte");
            checks.equal(one[0], kGuard[0], "untouched byte");
            auto *zero = static_cast<unsigned char *>(kvMemAlloc(0, "t"));
            checks.check(holdsGuard(zero - 8) && holdsGuard(zero), "guards of 0 bytes");
            auto *twenty = static_cast<unsigned char *>(kvMemAlloc(20, "t"));
            for (int i = 0; i < 20; ++i)
                checks.equal(twenty[i], kGuard[i % 8], "pattern of untouched bytes");
            checks.check(holdsGuard(twenty + 20), "guard after 20 bytes");
            auto *zeroed = static_cast<unsigned char *>(kvMemCalloc(3, 5, "t"));
            for (int i = 0; i < 15; ++i)
                checks.equal(zeroed[i], 0, "zeroed byte");
            checks.check(holdsGuard(zeroed - 8) && holdsGuard(zeroed + 15), "guards of calloc");
            std::memcpy(twenty, "0123456789abcdefghij", 20);
            auto *grown = static_cast<unsigned char *>(kvMemRealloc(twenty, 30, "t"));
            checks.check(std::memcmp(grown, "0123456789abcdefghij", 20) == 0, "kept contents");
            checks.check(holdsGuard(grown - 8) && holdsGuard(grown + 30), "guards after realloc");
            for (void *p : {static_cast<void *>(one), static_cast<void *>(zero),
                            static_cast<void *>(zeroed), static_cast<void *>(grown)})
                kvMemFree(p);
            checks.finish();
        },
        ExitedWithCode(0), Eq(""));
}

std::string violationText(const char *tag, const char *size, const char *first, const char *last,
                          const std::string &dump)
{
    // The tag and size are those of the allocation, and the numbers are the guards as found. The
    // closing line comes from the fatal exit and belongs to the text because the comparison covers
    // all of standard error.
    return std::string("\nError:  memory violation for type ") + tag + ", size=" + size + ":\n" +
           "    First 2 longs: " + first + " should be f5aa5f0 6c3b5283\n" +
           "     Last 2 longs: " + last + " should be f5aa5f0 6c3b5283\n" +
           "    Ascii dump of first 75 bytes:\n    " + dump + "\n" + "Abnormal program termination\n";
}

TEST_F(MemDebug, DamagedGuardEndsTheProcessWithTheViolationReport)
{
    std::string dump80;
    // Mirrors what the case "dump" writes: the newline at 3 and the byte E9 at 4 come out as dots,
    // the space at 5 stays. The 80-byte block is cut after 75 characters.
    for (int i = 0; i < 75; ++i)
        dump80 += i == 3 ? '.' : i == 4 ? '.' : i == 5 ? ' ' : static_cast<char>('a' + i % 26);
    struct Case {
        const char *name;
        // A plain function pointer is enough, since the lambdas capture nothing. They run only in
        // the child, after debug mode has been set.
        void (*damage)();
        std::string expected;
    };
    const Case cases[] = {
        {"second byte of a 1-byte block",
         [] {
             auto *p = static_cast<char *>(kvMemAlloc(1, "oneByte"));
             p[0] = 'A';
             // Overwrites the first byte of the rear guard: F0 becomes 78, the code of 'x', so the
             // first number reads f5aa578.
             p[1] = 'x';
             kvMemFree(p);
         },
         violationText("oneByte", "1", "f5aa5f0 6c3b5283", "f5aa578 6c3b5283", "A")},
        {"byte before the block",
         [] {
             auto *p = static_cast<char *>(kvMemAlloc(3, "before"));
             // The tab appears unchanged in the expected dump, unlike the newline in the case
             // "dump".
             std::memcpy(p, "a\tb", 3);
             // Clears the last byte of the front guard, the highest one of its second number:
             // 6c3b5283 becomes 3b5283.
             p[-1] = 0;
             kvMemFree(p);
         },
         violationText("before", "3", "f5aa5f0 3b5283", "f5aa5f0 6c3b5283", "a\tb")},
        {"first 75 bytes dumped, others as dots",
         [] {
             auto *p = static_cast<char *>(kvMemAlloc(80, "dump"));
             for (int i = 0; i < 80; ++i)
                 p[i] = static_cast<char>('a' + i % 26);
             p[3] = '\n';
             p[4] = static_cast<char>(0xE9);
             p[5] = ' ';
             // Offset 87 is the last of the rear guard's 8 bytes, which occupy 80 to 87.
             p[87] = 0;
             kvMemFree(p);
         },
         violationText("dump", "80", "f5aa5f0 6c3b5283", "f5aa5f0 3b5283", dump80)},
        {"resize checks the guards",
         [] {
             auto *p = static_cast<char *>(kvMemAlloc(8, "resized"));
             std::memcpy(p, "12345678", 8);
             // F0 becomes 00, so the first number reads f5aa500. The resize must check before it
             // moves anything, hence the report names the old size 8 and not 100.
             p[8] = 0;
             p = static_cast<char *>(kvMemRealloc(p, 100, "resized"));
         },
         violationText("resized", "8", "f5aa5f0 6c3b5283", "f5aa500 6c3b5283", "12345678")},
        {"absent tag",
         [] {
             // A null tag is reported as "(unknown)", and the two zeroed bytes are dumped as dots.
             auto *p = static_cast<char *>(kvMemCalloc(1, 2, nullptr));
             p[2] = 1;
             kvMemFree(p);
         },
         violationText("(unknown)", "2", "f5aa5f0 6c3b5283", "f5aa501 6c3b5283", "..")},
    };
    for (const Case &c : cases) {
        // If the damage goes unnoticed, the child prints its own message instead, and the text no
        // longer matches.
        EXPECT_EXIT(
            {
                startDebug();
                c.damage();
                kvtest::finishChild("damage not detected\n");
            },
            ExitedWithCode(3), Eq(c.expected))
            << c.name;
    }
}

TEST_F(MemDebug, ReleaseOfAnUnknownBlockIsAnInternalError)
{
    // The asterisks are escaped because the text is used as a regular expression, which has to
    // match the whole output. A pattern is needed since the addresses of real blocks differ from
    // run to run.
    const std::string banner = "\n\\*\\*\\* Fatal error encountered \\*\\*\\*\n"
                               "kvMem: Internal Error: Attempt to free unallocated space - ";
    const std::string end = "\nAbnormal program termination\n";
    struct Case {
        const char *name;
        void (*release)();
        std::string address;
    };
    // Only the exact address handed out counts as known: null, a pointer 8 bytes into a block and
    // made-up addresses are all refused. The made-up ones also require that a pointer is looked up
    // before the memory around it is read, since 0x1000 and 0xABCDE8 need not be mapped.
    const Case cases[] = {
        {"absent pointer", [] { kvMemFree(nullptr); }, "0"},
        {"never allocated", [] { kvMemFree(reinterpret_cast<void *>(0x1000)); }, "1000"},
        {"inside a block",
         [] { kvMemFree(static_cast<char *>(kvMemAlloc(64, "t")) + 8); }, "[0-9A-F]+"},
        {"released twice",
         [] {
             void *p = kvMemAlloc(64, "t");
             kvMemFree(p);
             kvMemFree(p);
         },
         "[0-9A-F]+"},
        {"resized after release",
         [] {
             // A resize of a released block ends with the same message as a release, because the
             // old block has to be found first.
             void *p = kvMemAlloc(64, "t");
             kvMemFree(p);
             kvMemRealloc(p, 10, "t");
         },
         "[0-9A-F]+"},
        {"small block released as a plain one", [] { kvMemFree(reinterpret_cast<void *>(0xABCDE8)); },
         "ABCDE8"},
    };
    for (const Case &c : cases) {
        EXPECT_EXIT(
            {
                startDebug();
                c.release();
                kvtest::finishChild("release accepted\n");
            },
            ExitedWithCode(3), MatchesRegex(banner + c.address + end))
            << c.name;
    }
}

TEST_F(MemDebug, WatchedTagIsTracedWithSequenceNumbers)
{
    // Numbers are given to watched blocks only, and a resize takes a new one: a is 1, c is 2, and
    // a becomes 3 when it grows to 20 bytes. A block outside the tag shows as [0], so d goes from
    // [4] to [0] and its release is silent, while e goes from [0] to [5].
    EXPECT_EXIT(
        {
            startDebug("watched");
            void *a = kvMemAlloc(10, "watched");
            void *b = kvMemAlloc(5, "other");
            void *c = kvMemCalloc(2, 3, "watched");
            a = kvMemRealloc(a, 20, "watched");
            kvMemFree(b);
            kvMemFree(c);
            kvMemFree(a);
            void *d = kvMemAlloc(4, "watched");
            d = kvMemRealloc(d, 8, "other"); // leaves the watched tag
            kvMemFree(d);
            void *e = kvMemAlloc(3, "other");
            e = kvMemRealloc(e, 6, "watched"); // joins it
            kvMemFree(e);
            void *f = kvMemAlloc(1, "watchedToo"); // exact match only
            kvMemFree(f);
            kvtest::finishChild("");
        },
        ExitedWithCode(0),
        Eq("kvMemWATCH: malloc, 10 [1] bytes\n"
           "kvMemWATCH: calloc, 6 [2] bytes\n"
           "kvMemWATCH: realloc, 10 [1] to 20 [3] bytes\n"
           "kvMemWATCH: free, 6 [2] bytes\n"
           "kvMemWATCH: free, 20 [3] bytes\n"
           "kvMemWATCH: malloc, 4 [4] bytes\n"
           "kvMemWATCH: realloc, 4 [4] to 8 [0] bytes\n"
           "kvMemWATCH: realloc, 3 [0] to 6 [5] bytes\n"
           "kvMemWATCH: free, 6 [5] bytes\n"));
}

TEST_F(MemDebug, ErrorObjectIsTracedFromCreationToRelease)
{
    // The block must be released under the number it was given, after the message has been
    // printed. The size is left open because it depends on the layout of the error object.
    EXPECT_EXIT(
        {
            startDebug("errorObject");
            kvErrReportText("test", kvErrSevT::Warning, "watched error");
            kvtest::finishChild("");
        },
        ExitedWithCode(0),
        MatchesRegex("kvMemWATCH: malloc, [0-9]+ \\[1\\] bytes\n"
                     "test-W: watched error\n"
                     "kvMemWATCH: free, [0-9]+ \\[1\\] bytes\n"));
}

// A message box that itself allocates a block of the watched tag.
void allocatingBox(const char *text)
{
    kvMemFree(kvMemAlloc(8, "watched"));
    std::fprintf(stderr, "box: %s", text);
}

// The outer block takes number 1 before its line is printed. The box then allocates and frees
// block 2, whose lines come out directly, and only afterwards prints the line it was given. The
// release of block 1 repeats this with block 3, so each nested pair stands before the outer line.
TEST_F(MemDebug, WatchLineAskedForWhilePrintingOneGoesStraightToStandardError)
{
    // Printing a watch line may allocate a watched block again (the formatter's buffers, or
    // here the box routine): the nested lines are written at once instead of recursing.
    EXPECT_EXIT(
        {
            startDebug("watched");
            kvSetMessageBoxRoutine(allocatingBox);
            kvMemFree(kvMemAlloc(8, "watched"));
            kvtest::finishChild("");
        },
        ExitedWithCode(0),
        Eq("kvMemWATCH: malloc, 8 [2] bytes\n"
           "kvMemWATCH: free, 8 [2] bytes\n"
           "box: kvMemWATCH: malloc, 8 [1] bytes\n"
           "kvMemWATCH: malloc, 8 [3] bytes\n"
           "kvMemWATCH: free, 8 [3] bytes\n"
           "box: kvMemWATCH: free, 8 [1] bytes\n"));
}

// The report's lines of tags come in the order of their chains (kvStrHash modulo 101).
std::string reportLines(const std::string &head, std::vector<std::pair<std::string, std::string>> tags,
                        const std::string &tail = "")
{
    // The sort is stable, so tags that fall into the same chain keep the order in which the test
    // lists them.
    std::stable_sort(tags.begin(), tags.end(), [](const auto &a, const auto &b) {
        return kvStrHash(a.first.c_str()) % 101 < kvStrHash(b.first.c_str()) % 101;
    });
    std::string text = head + "\n";
    for (const auto &tag : tags)
        text += tag.second + "\n";
    return text + tail;
}

void printLine(const char *line)
{
    std::fprintf(stderr, "%s\n", line);
}

// Percentages refer to the memory now in use, not to the maximum: 40 of 50 bytes is 80%, yet the
// bar has 40 stars as the total is below 100. Tags are right-aligned to 20 characters. The sizes
// are those requested, without the guards.
TEST_F(MemDebug, UsageReportShowsPercentAndBarPerTag)
{
    // Up to 100 bytes in use the bar counts bytes, above it percent.
    EXPECT_EXIT(
        {
            startDebug();
            void *gone = kvMemAlloc(70, "gone"); // raises the maximum, then leaves
            kvMemFree(gone);
            void *forty = kvMemAlloc(40, "forty");
            void *ten = kvMemAlloc(10, "ten");
            kvMemReport(printLine);
            kvMemFree(forty);
            kvMemFree(ten);
            kvtest::finishChild("");
        },
        ExitedWithCode(0),
        Eq(reportLines("Maximum memory usage=70, current memory usage=50",
                       {{"forty", "               forty:     40 (80%) " + std::string(40, '*')},
                        {"ten", "                 ten:     10 (20%) " + std::string(10, '*')}})));
    // With 1000 bytes in use the bars follow the percentages, 30 and 70 stars. The extra byte
    // shares its tag with the 700 and is gone before the report, so it shows only in the maximum
    // of 1001. A tag longer than 20 characters is printed in full.
    EXPECT_EXIT(
        {
            startDebug();
            void *big = kvMemAlloc(300, "big");
            void *rest = kvMemCalloc(7, 100, "rest of the memory in use");
            void *third = kvMemAlloc(1, "rest of the memory in use");
            kvMemFree(third);
            kvMemReport(printLine);
            kvMemFree(big);
            kvMemFree(rest);
            kvtest::finishChild("");
        },
        ExitedWithCode(0),
        Eq(reportLines("Maximum memory usage=1001, current memory usage=1000",
                       {{"big", "                 big:    300 (30%) " + std::string(30, '*')},
                        {"rest of the memory in use",
                         "rest of the memory in use:    700 (70%) " + std::string(70, '*')}})));
}

TEST_F(MemDebug, UsageReportIsSilentWhenNothingWasEverUsed)
{
    // Not even the heading with the maximum is printed while that maximum is still 0.
    EXPECT_EXIT(
        {
            startDebug();
            kvMemReport(printLine);
            kvtest::finishChild("");
        },
        ExitedWithCode(0), Eq(""));
}

// The report has to run while the block numbered 1 is still held: the closing list then names [1]
// but not the released [2], nor the block under the other tag. Totals and percentages are left
// open because of the formatter's buffers.
TEST_F(MemDebug, UsageReportEndsWithTheUnfreedBlocksOfTheWatchedTag)
{
    // The watch lines themselves are printed through the formatter, whose buffers show in the
    // report too: only the report's end is the watch's.
    EXPECT_EXIT(
        {
            startDebug("watched");
            void *kept = kvMemAlloc(10, "watched");
            void *freed = kvMemAlloc(20, "watched");
            kvMemFree(freed);
            void *other = kvMemAlloc(30, "other");
            kvMemReport(printLine);
            kvMemFree(kept);
            kvMemFree(other);
            kvtest::finishChild("");
        },
        ExitedWithCode(0),
        MatchesRegex("kvMemWATCH: malloc, 10 \\[1\\] bytes\n"
                     "kvMemWATCH: malloc, 20 \\[2\\] bytes\n"
                     "kvMemWATCH: free, 20 \\[2\\] bytes\n"
                     "Maximum memory usage=[0-9]+, current memory usage=[0-9]+\n"
                     "(.*\n)?             watched:     10 \\([ 0-9]{2}%\\) \\**\n"
                     ".*kvMemWATCH: unfreed\n\\[1\\]\n"
                     "kvMemWATCH: free, 10 \\[1\\] bytes\n"));
}

TEST_F(MemDebug, PurifyCancelsDebugMode)
{
    // The switch is set after KV_MEMDBG but still before the first allocation. Releasing null is
    // the telling step, as debug mode would end the child with code 3 there.
    EXPECT_EXIT(
        {
            startDebug();
            setenv("KV_PURIFY", "1", 1);
            void *p = kvMemAlloc(10, "t");
            kvMemReport(printLine);
            kvMemFree(p);
            kvMemFree(nullptr); // no debug mode: ignored
            kvtest::finishChild("");
        },
        ExitedWithCode(0), Eq(""));
}

TEST_F(MemDebug, SmallBlocksAreOrdinaryBlocksUnderTheirTagInDebugMode)
{
    // Sizes are rounded as for the small-block lists before they are counted: 13 becomes 16 and 0
    // becomes 8, together 24 bytes. Each release passes the size originally requested, not the
    // rounded one.
    EXPECT_EXIT(
        {
            startDebug();
            void *a = kvMemFlAlloc(13, "record");
            void *b = kvMemFlAlloc(0, "record");
            kvMemReport(printLine);
            kvMemFlFree(a, 13);
            kvMemFlFree(b, 0);
            kvtest::finishChild("");
        },
        ExitedWithCode(0),
        Eq(reportLines("Maximum memory usage=24, current memory usage=24",
                       {{"record", "              record:     24 (100%) " + std::string(24, '*')}})));
}

} // namespace
