// Raising errors: class masks of the handler frames, the order of the chain, the pending
// chain, and the end of the process for an error that no frame catches.
#include <kvlib/kverr.h>

#include "kvlogdirenv.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Runs body in a frame for mask; the terse text and class of what reached the frame.
struct Caught {
    // Stays false, with an empty text and a mask of 0, when body ends without raising. When an
    // error passes this frame by, catchIn does not return at all.
    bool caught = false;
    std::string text;
    int mask = 0;
};

// Turns a raise into a value that a test can compare. The handler owns the chain it is given, so
// it copies the text and the class out and then releases the chain.
template <class Body>
Caught catchIn(int mask, Body body)
{
    Caught c;
    kvErrProtect(mask, body, [&](kvErrT *chain, int raised) {
        c.caught = true;
        // The copy has to be made before the release below, which ends the life of the chain.
        c.text = kvErrText(chain, kvErrCntxT::StatusLine);
        c.mask = raised;
        kvErrRelease(chain);
    });
    return c;
}

// Leaves e1 pending, as a frame that handles an error without consuming it does.
void leavePending(const char *message)
{
    kvErrFrame frame;
    // There is no matching pop: delivering the error takes the frame off. The frame is a local
    // variable, so the body must raise; a normal return would leave a registered frame behind that
    // no longer exists.
    kvErrFramePush(&frame, kvErrClassAll);
    try {
        // The catch below swallows the delivery without taking the chain, and that is what keeps
        // the error pending for the next raise or report.
        kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Error, message);
    } catch (const kvErrDelivery &) {
    }
}

TEST(KvErrThrow, FramesCatchOnlyTheirClasses)
{
    bool innerRan = false;
    Caught outer = catchIn(kvErrClassData, [&] {
        // The mask of this inner frame lacks the data class, so the raise goes on to the outer
        // frame. Unwinding runs through the inner catchIn, and the assignment after it is never
        // reached.
        catchIn(kvErrClassUsage, [] {
            kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Error, "bad data");
        });
        innerRan = true;
    });
    EXPECT_FALSE(innerRan) << "the usage frame is passed over and removed";
    EXPECT_TRUE(outer.caught);
    EXPECT_EQ(outer.text, "kvtest-E: bad data");
    EXPECT_EQ(outer.mask, kvErrClassData);

    Caught both = catchIn(kvErrClassUsage | kvErrClassData, [] {
        kvErrThrowText(kvErrClassUsage, "kvtest", kvErrSevT::Warning, "misuse");
    });
    EXPECT_EQ(both.text, "kvtest-W: misuse");
    // The handler receives the class that was raised, not the mask of the frame, which holds both
    // classes here.
    EXPECT_EQ(both.mask, kvErrClassUsage);
    EXPECT_EQ(kvErrPending(), nullptr) << "the handler took the chain";
}

TEST(KvErrThrow, HandlersRaiseAgainToTheNextFrameKeepingTheChainOrder)
{
    int cleanups = 0;
    Caught outer = catchIn(kvErrClassAll, [&] {
        kvErrProtect(
            kvErrClassAll,
            [] { kvErrThrowText(kvErrClassUsage, "kvtest", kvErrSevT::Error, "first"); },
            [&](kvErrT *chain, int mask) {
                ++cleanups;
                // The frame is already gone when its handler runs, so this raise reaches the outer
                // frame. Otherwise, with a mask that takes every class, the handler would call
                // itself again without end.
                kvErrThrow(mask, chain);
            });
    });
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(outer.text, "kvtest-E: first");
    EXPECT_EQ(outer.mask, kvErrClassUsage);

    outer = catchIn(kvErrClassAll, [] {
        kvErrProtect(
            kvErrClassAll, [] { kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Error, "first"); },
            [](kvErrT *chain, int) {
                kvErrT *e = kvErrCreateText("kvtest", kvErrSevT::Error, "cleanup failed");
                // The cleanup error is the first argument and becomes the head, with the original
                // behind it. The raise may also change the class: the error came in as data and
                // leaves as usage.
                kvErrThrow(kvErrClassUsage, kvErrAppend(e, chain));
            });
    });
    EXPECT_EQ(outer.text, "kvtest-E: cleanup failed\n+kvtest-E: first");
    EXPECT_EQ(outer.mask, kvErrClassUsage);
}

TEST(KvErrThrow, APendingChainGoesBehindTheNextRaiseAndTheNextReport)
{
    leavePending("older");
    ASSERT_NE(kvErrPending(), nullptr);
    // The raise picks up the pending error and links it behind the new one, so the handler gets
    // both in a single chain.
    Caught c = catchIn(kvErrClassAll, [] {
        kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Error, "newer");
    });
    EXPECT_EQ(c.text, "kvtest-E: newer\n+kvtest-E: older");

    leavePending("older");
    testing::internal::CaptureStderr();
    kvErrReportText("kvtest", kvErrSevT::Warning, "report");
    // A report consumes the pending chain just as a raise does: both errors are shown, and nothing
    // is pending afterwards.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kvtest-W: report\n+kvtest-E: older\n");
    EXPECT_EQ(kvErrPending(), nullptr);

    // Raising the pending chain itself again does not link it behind itself.
    leavePending("same");
    // The raised chain and the pending one are the same object here. Linking it behind itself
    // would make a loop, so the text must hold the error once.
    c = catchIn(kvErrClassAll, [] { kvErrThrow(kvErrClassData, kvErrPending()); });
    EXPECT_EQ(c.text, "kvtest-E: same");
}

TEST(KvErrThrowDeath, AnUncaughtRaiseIsReportedAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without a frame even a mere warning ends the process with status 3; the severity only
    // decides how the text looks, as the banner for Fatal below shows.
    EXPECT_EXIT(kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Warning, "careful"),
                testing::ExitedWithCode(3), "^kvtest-W: careful\nAbnormal program termination\n$");
    EXPECT_EXIT(kvErrThrowText(kvErrClassUsage, "kvtest", kvErrSevT::Fatal, "gone"),
                testing::ExitedWithCode(3),
                "^\n\\*\\*\\* Fatal error encountered \\*\\*\\*\nkvtest: Fatal: gone\n"
                "Abnormal program termination\n$");
    // The pending error must not get lost when the process ends, so it is printed behind the newer
    // one.
    EXPECT_EXIT(
        {
            leavePending("older");
            kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Error, "newer");
        },
        testing::ExitedWithCode(3), "^kvtest-E: newer\n\\+kvtest-E: older\nAbnormal program termination\n$");
}

TEST(KvErrThrowDeath, FramesLeftNormallyOrByOtherExceptionsCatchNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both ways out of a frame without a raise are taken before the final raise: a normal return
    // and a foreign exception. If either left its frame registered, that raise would be delivered
    // to a dead frame instead of being reported.
    EXPECT_EXIT(
        {
            catchIn(kvErrClassAll, [] {});
            try {
                // The exception is none of the library's own, so it must pass through without the
                // handler being called, yet still take the frame off on its way.
                catchIn(kvErrClassAll, [] { throw std::runtime_error("other"); });
            } catch (const std::runtime_error &) {
            }
            kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Error, "nobody catches");
        },
        testing::ExitedWithCode(3), "^kvtest-E: nobody catches\nAbnormal program termination\n$");
    // A library handler that cleans up and raises again with no frame left.
    EXPECT_EXIT(kvErrProtect(
                    kvErrClassAll,
                    [] { kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Error, "inner"); },
                    [](kvErrT *chain, int mask) { kvErrThrow(mask, chain); }),
                testing::ExitedWithCode(3), "^kvtest-E: inner\nAbnormal program termination\n$");
}

} // namespace
