// The fatal end, the out-of-memory rule with its purges, the exit registry and the order table.
// A failing allocation is a request no allocator can serve (half the address space).
#include "kvmemchild.h"

#include <kvlib/kverr.h>
#include <kvlib/kvexit.h>
#include <kvlib/kvmem.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Both branches define the same macro because GCC announces the address sanitizer with
// __SANITIZE_ADDRESS__ while Clang answers through __has_feature. The second test is nested, since
// a preprocessor without __has_feature could not parse the call in the same condition.
#define KVTEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVTEST_ASAN 1
#endif
#endif

#ifdef KVTEST_ASAN
// From the sanitizer's runtime (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

#ifdef KVTEST_ASAN
// The sanitizer's allocator would end the process at a huge request; the library must see
// the failure as the system allocator reports it.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace {

// The call runs while namespace variables are initialised, ahead of the test bodies. The comma
// operator discards its result and gives the constant a value to hold.
[[maybe_unused]] const bool switchesCleared = (kvtest::clearMemSwitches(), true);

using kvtest::ChildChecks;
using ::testing::Eq;
using ::testing::ExitedWithCode;

// With a 64-bit size_t this is 2^63 - 1. Doubled it still fits, at 2^64 - 2, but multiplied by 4
// it wraps, so the calloc cases below cover both a product that is merely too large and one that
// overflows.
constexpr size_t kHuge = SIZE_MAX / 2;

// Standard error of a child that ran out of memory. The sanitizer's allocator adds a warning
// line of its own for each refused request; those are not the library's text.
MATCHER_P(OutOfMemoryText, expected, "standard error is " + ::testing::PrintToString(std::string(expected)))
{
    std::string text;
    for (size_t at = 0; at < arg.size();) {
        size_t end = arg.find('\n', at);
        // A last line without a newline ends at the end of the text. Adding 1 to npos instead
        // would wrap to 0 and send the loop back to the start for ever.
        end = end == std::string::npos ? arg.size() : end + 1;
        std::string line = arg.substr(at, end - at);
        if (line.find("WARNING: AddressSanitizer failed to allocate") == std::string::npos)
            text += line;
        at = end;
    }
    return text == expected;
}

// These tests end a process or change process-wide registrations, so each body works inside
// EXPECT_EXIT children and the purges, handlers and box routines set there do not reach the test
// process.
class ExitFresh : public ::testing::Test {
protected:
    void SetUp() override { KVTEST_THREADSAFE_CHILDREN(); }
};

// The two purge routines free nothing and only print a word, so the child's standard error records
// how often and in which order they were called.
void purgeFirst()
{
    std::fputs("first\n", stderr);
}

void purgeSecond()
{
    std::fputs("second\n", stderr);
}

TEST_F(ExitFresh, ThreeFailedAttemptsPurgeTwiceThenEndWithOutOfMemory)
{
    // The request is a plain function pointer, which the lambdas below can convert to because they
    // capture nothing.
    struct Case {
        const char *name;
        bool debug;
        void (*request)();
    };
    // Adding four or more bytes to SIZE_MAX - 3 wraps round to a small number, so the debug
    // kvMemAlloc row also covers a size that cannot take any bookkeeping on top. In the realloc
    // rows the first 8 bytes are obtained normally and the failure comes from the growth.
    const Case cases[] = {
        {"kvMemAlloc", false, [] { kvMemAlloc(kHuge, "huge"); }},
        {"kvMemCalloc overflowing", false, [] { kvMemCalloc(kHuge, 4, "huge"); }},
        {"kvMemRealloc", false, [] { kvMemRealloc(kvMemAlloc(8, "t"), kHuge, "huge"); }},
        {"kvMemRawAlloc", false, [] { kvMemRawAlloc(kHuge); }},
        {"kvMemRawCalloc", false, [] { kvMemRawCalloc(2, kHuge); }},
        {"kvMemFlAlloc", false, [] { kvMemFlAlloc(kHuge, "huge"); }},
        {"debug kvMemAlloc", true, [] { kvMemAlloc(SIZE_MAX - 3, "huge"); }},
        {"debug kvMemCalloc", true, [] { kvMemCalloc(kHuge, kHuge, "huge"); }},
        {"debug kvMemRealloc", true, [] { kvMemRealloc(kvMemAlloc(8, "t"), kHuge, "huge"); }},
    };
    for (const Case &c : cases) {
        // The expected text holds two purge rounds, one after each of the first two failed
        // attempts, and the end after the third. A request that returned would reach finishChild
        // and fail the match.
        EXPECT_EXIT(
            {
                if (c.debug) {
                    setenv("KV_MEMDBG", "1", 1);
                    std::freopen("/dev/null", "w", stdout); // the usage report: tested below
                }
                kvMemAddPurge(purgeFirst);
                kvMemAddPurge(purgeSecond); // newest first
                c.request();
                kvtest::finishChild("request served\n");
            },
            ExitedWithCode(3),
            OutOfMemoryText("second\nfirst\nsecond\nfirst\nOut of memory.\nAbnormal program termination\n"))
            << c.name;
    }
}

TEST_F(ExitFresh, FailureWhilePurgingEndsAtOnce)
{
    // The purge routine itself asks for memory that cannot be had. "purging" is expected once, so
    // a failure inside a purge must not start another round, which would call the same routine
    // again without end.
    EXPECT_EXIT(
        {
            kvMemAddPurge([] {
                std::fputs("purging\n", stderr);
                kvMemRawAlloc(kHuge);
            });
            kvMemAlloc(kHuge, "huge");
            kvtest::finishChild("request served\n");
        },
        ExitedWithCode(3), OutOfMemoryText("purging\nOut of memory.\nAbnormal program termination\n"));
}

TEST_F(ExitFresh, OutOfMemoryInDebugModeReportsUsageOnStandardOutput)
{
    // Flushing before dup2 sends text already buffered to the old standard output; otherwise it
    // would come out on standard error and spoil the exact match. The 100 bytes tagged "kept" are
    // the whole usage, hence 100% and a bar of 100 stars, and the refused request adds nothing to
    // either total.
    EXPECT_EXIT(
        {
            setenv("KV_MEMDBG", "1", 1);
            std::fflush(stdout);
            dup2(2, 1); // the report's output, in order with standard error
            void *kept = kvMemAlloc(100, "kept");
            (void)kept;
            kvMemAlloc(kHuge, "huge");
            kvtest::finishChild("request served\n");
        },
        ExitedWithCode(3),
        OutOfMemoryText("Maximum memory usage=100, current memory usage=100\n"
           "                kept:    100 (100%) " +
           std::string(100, '*') + "\nOut of memory.\nAbnormal program termination\n"));
}

TEST_F(ExitFresh, AbnormalExitWithAConsoleWritesAndLeavesThroughTheNormalExit)
{
    // The atexit routine's line after the message shows that the process left through exit, which
    // runs such routines, and that the message was written first.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit routines ran\n", stderr); });
            kvAbnormalExit(7);
        },
        ExitedWithCode(7), Eq("Abnormal program termination\nexit routines ran\n"));
    EXPECT_EXIT(kvFatalExit(), ExitedWithCode(3), Eq("Abnormal program termination\n"));
}

// Stands in for a message box; the "box: " prefix tells text that came through the routine from
// text written directly to standard error.
void boxToStderr(const char *text)
{
    std::fprintf(stderr, "box: %s\n", text);
}

TEST_F(ExitFresh, AbnormalExitWithoutAConsoleShowsTheBoxAndEndsAtOnce)
{
    // The same atexit routine is registered here, yet its line is absent from the expected text:
    // once a box routine is set, the end must skip the exit routines.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit routines ran\n", stderr); });
            kvSetMessageBoxRoutine(boxToStderr);
            kvFatalExit();
        },
        ExitedWithCode(3), Eq("box: Abnormal program termination\n"));
    // Running out of memory still says so on standard error.
    EXPECT_EXIT(
        {
            kvSetMessageBoxRoutine(boxToStderr);
            kvMemAlloc(kHuge, "huge");
        },
        ExitedWithCode(3), OutOfMemoryText("Out of memory.\nbox: Abnormal program termination\n"));
}

// The usage report's bytes for one tag, or -1 when the tag has no line.
std::vector<std::string> reportLines;

// The lines are gathered in a namespace-scope vector, so the callback needs no capture. For a line
// such as "kept:    100 (100%)" the name is the text before the colon without its leading blanks,
// and stol skips the blanks after it and stops behind 100. The first line with the tag wins.
long reportedTotal(const char *tag)
{
    reportLines.clear();
    kvMemReport([](const char *line) { reportLines.push_back(line); });
    for (const std::string &line : reportLines) {
        size_t colon = line.find(':');
        // Lines without a colon carry no tag, and the watch notices have a colon but no byte count
        // for stol to read.
        if (colon == std::string::npos || line.compare(0, 11, "kvMemWATCH:") == 0)
            continue;
        std::string name = line.substr(0, colon);
        name.erase(0, name.find_first_not_of(' '));
        if (name == tag)
            return std::stol(line.substr(colon + 1));
    }
    return -1;
}

// Two empty routines that serve as distinct addresses; being empty, they do no harm if an exit
// does run them.
void releaseA(void *) {}
void releaseB(void *) {}

TEST_F(ExitFresh, RegistryKeepsOneEntryPerRoutineAndArgument)
{
    // The registry's size is read from the usage report, where one pair takes two pointers, or 16
    // bytes with 8-byte pointers. The report should go 16, 48 and then 32: the repeated pair adds
    // nothing, and removal must match routine and argument together, so releaseB with a null
    // argument removes nothing although each half is registered in another pair.
    EXPECT_EXIT(
        {
            setenv("KV_MEMDBG", "1", 1);
            ChildChecks checks;
            const long pair = 2 * sizeof(void *);
            int x = 0;
            kvExitHandler(releaseA, &x);
            kvExitHandler(releaseA, &x); // the same pair
            checks.equal(reportedTotal("kvExitHandler"), pair, "one pair");
            kvExitHandler(releaseA, nullptr);
            kvExitHandler(releaseB, &x);
            checks.equal(reportedTotal("kvExitHandler"), 3 * pair, "three pairs");
            kvExitHandlerRemove(releaseA, &x);
            kvExitHandlerRemove(releaseA, &x); // already gone
            kvExitHandlerRemove(releaseB, nullptr); // never there
            checks.equal(reportedTotal("kvExitHandler"), 2 * pair, "after removal");
            checks.equal(reportedTotal("Hash Slots"), long(401 * sizeof(void *)), "401 chains");
            checks.finish();
        },
        ExitedWithCode(0), Eq(""));
}

TEST_F(ExitFresh, RegistryGrowsPastTwiceAsManyEntriesAsChains)
{
    // 802 entries are exactly twice the 401 chains and must still fit; the 803rd passes that limit
    // and the table is expected to have 1607 chains. Each array element supplies a different
    // address, so no pair counts as a repeat, and all 803 must survive the growth.
    EXPECT_EXIT(
        {
            setenv("KV_MEMDBG", "1", 1);
            ChildChecks checks;
            static char arguments[803];
            for (int i = 0; i < 802; ++i)
                kvExitHandler(releaseA, &arguments[i]);
            checks.equal(reportedTotal("Hash Slots"), long(401 * sizeof(void *)), "before");
            kvExitHandler(releaseA, &arguments[802]);
            checks.equal(reportedTotal("Hash Slots"), long(1607 * sizeof(void *)), "after");
            checks.equal(reportedTotal("kvExitHandler"), long(803 * 2 * sizeof(void *)), "pairs");
            checks.finish();
        },
        ExitedWithCode(0), Eq(""));
}

// Bytes the process holds from the system allocator (or the sanitizer's).
size_t allocatedBytes()
{
#ifdef KVTEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    // mallinfo2 counts in size_t, where the int fields of mallinfo could wrap in a large process.
    return mallinfo2().uordblks;
#endif
}

// Without the debug switches nothing is allocated for the registry: the allocator's use does
// not change however many pairs are registered.
TEST_F(ExitFresh, RegistryIsKeptOnlyUnderDebugSwitches)
{
    struct Case {
        const char *switchName; // nullptr: none
        bool kept;
    };
    const Case cases[] = {{nullptr, false}, {"KV_MEMDBG", true}, {"KV_PURIFY", true}};
    for (const Case &c : cases) {
        // The order of steps keeps the measurement exact. setenv may allocate, so it comes before
        // the first reading, the arguments are static and use no heap, and ChildChecks is created
        // after the second reading. With a switch set, the chain table alone accounts for the
        // lower bound of 401 pointers; without one the growth must be exactly 0.
        EXPECT_EXIT(
            {
                if (c.switchName)
                    setenv(c.switchName, "1", 1);
                static char arguments[100];
                size_t before = allocatedBytes();
                for (char &a : arguments)
                    kvExitHandler(releaseA, &a);
                size_t grown = allocatedBytes() - before;
                ChildChecks checks;
                checks.equal(grown >= 401 * sizeof(void *), c.kept, "registry allocated");
                if (!c.kept)
                    checks.equal(grown, size_t(0), "bytes allocated");
                checks.finish();
            },
            ExitedWithCode(0), Eq(""))
            << (c.switchName ? c.switchName : "no switch");
    }
}

TEST(OrderTable, SettingAnOrderReturnsTheOneBefore)
{
    // This runs in the test process itself, so the orders set here stay for later tests. An order
    // of 0 reads the same as no order at all: releaseA goes through 90, 85, 0 and 3, and the calls
    // return 0, 90, 85 and 0.
    EXPECT_EQ(kvOnExitSetOrder(releaseA, 90), 0);
    EXPECT_EQ(kvOnExitSetOrder(releaseA, 85), 90);
    EXPECT_EQ(kvOnExitSetOrder(releaseB, -4), 0);
    EXPECT_EQ(kvOnExitSetOrder(releaseA, 0), 85);
    EXPECT_EQ(kvOnExitSetOrder(releaseB, 1), -4);
    EXPECT_EQ(kvOnExitSetOrder(releaseA, 3), 0);
}

TEST_F(ExitFresh, OrderTableIsKeptWithoutDebugSwitches)
{
    // The first call must return 0, so the child has to start with an empty order table and not
    // with entries that another test left in the parent.
    EXPECT_EXIT(
        {
            ChildChecks checks;
            checks.equal(kvOnExitSetOrder(releaseA, 90), 0, "first order");
            checks.equal(kvOnExitSetOrder(releaseA, 85), 90, "second order");
            checks.finish();
        },
        ExitedWithCode(0), Eq(""));
}

} // namespace
