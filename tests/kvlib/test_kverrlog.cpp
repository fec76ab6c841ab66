// The error log: where it is made, that the first logged error of a run empties it, and its
// own warnings. The log state lasts for the process, so each story runs in a child process
// that checks the files itself and exits with 0 only when they are right.
#include <kvlib/kverr.h>

#include "kvlogdirenv.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using kvtest::LogDirEnvironment;

// Ends the child: 0 when the file holds the text, else 1 with what it held.
[[noreturn]] void exitChecking(const std::string &path, const std::string &expected)
{
    std::string got = kvtest::readFile(path);
    if (got != expected) {
        std::fprintf(stderr, "LOG %s HELD [%s]\n", path.c_str(), got.c_str());
        std::exit(1);
    }
    std::exit(0);
}

void enter(const std::string &dir)
{
    if (chdir(dir.c_str()) != 0)
        std::exit(2);
}

class KvErrLogDeath : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(KvErrLogDeath, FirstLoggedErrorOfARunEmptiesTheLogAndLaterOnesAppend)
{
    EXPECT_EXIT(
        {
            kvtest::writeFile(LogDirEnvironment::log(), "stale line of an earlier run\n");
            kvErrReportText("kvtest", kvErrSevT::Status, "status is never logged");
            kvErrReportText("kvtest", kvErrSevT::Warning, "one");
            kvErrReport(kvErrCreate("ctx", "kvtest", 42, kvErrSevT::Error, "two"));
            kvErrReportText("kvtest", kvErrSevT::Disabled, "three");
            exitChecking(LogDirEnvironment::log(),
                         "kvtest: Warning: one\nkvtest: Error 42: ctx: two\nkvtest: Disabled: three\n");
        },
        testing::ExitedWithCode(0), "^kvtest-S: status is never logged\nkvtest-W: one\nkvtest-E-42: ctx: two\n$");
}

TEST_F(KvErrLogDeath, WithoutLogDirTheLogIsInTheCurrentDirectoryByItsFullName)
{
    EXPECT_EXIT(
        {
            enter(LogDirEnvironment::dir());
            unsetenv("KV_LOGDIR");
            kvErrReportText("kvtest", kvErrSevT::Error, "here");
            enter("/");
            kvErrReportText("kvtest", kvErrSevT::Error, "still there");
            exitChecking(LogDirEnvironment::dir() + "/unknown.err",
                         "kvtest: Error: here\nkvtest: Error: still there\n");
        },
        testing::ExitedWithCode(0), "^kvtest-E: here\nkvtest-E: still there\n$");
}

TEST_F(KvErrLogDeath, ALogDirOverTheNameLimitWarnsAndUsesTheCurrentDirectory)
{
    EXPECT_EXIT(
        {
            enter(LogDirEnvironment::dir());
            std::string tooLong = "/tmp/" + std::string(300, 'x');
            setenv("KV_LOGDIR", tooLong.c_str(), 1);
            kvErrReportText("kvtest", kvErrSevT::Error, "e");
            exitChecking(LogDirEnvironment::dir() + "/unknown.err", "kvtest: Error: e\n");
        },
        testing::ExitedWithCode(0),
        "^kvErrLog-W-1120: Error creating name for error log file, trying `unknown.err' instead "
        "\\(I was given KV_LOGDIR=`/tmp/x{300}' and program=`unknown'\\)\\.\nkvtest-E: e\n$");
}

TEST_F(KvErrLogDeath, ALogThatCannotBeOpenedWarnsOnceAndLoggingStops)
{
    EXPECT_EXIT(
        {
            std::string missing = LogDirEnvironment::dir() + "/missing";
            setenv("KV_LOGDIR", missing.c_str(), 1);
            kvErrReportText("kvtest", kvErrSevT::Error, "e1");
            kvErrReportText("kvtest", kvErrSevT::Error, "e2");
            // Made now, the directory stays unused for the rest of the run.
            mkdir(missing.c_str(), 0700);
            kvErrReportText("kvtest", kvErrSevT::Error, "e3");
            std::exit(kvtest::exists(missing + "/unknown.err") ? 1 : 0);
        },
        testing::ExitedWithCode(0),
        "^kvErrLog-W-1120: Can't open error log file `.*/missing/unknown.err', logging disabled\\.\n"
        "kvtest-E: e1\nkvtest-E: e2\nkvtest-E: e3\n$");
}

TEST_F(KvErrLogDeath, AnUncaughtRaiseIsLoggedBeforeTheProcessEnds)
{
    // The child inherits the parent's directory through the environment, writes the log
    // there and ends with status 3; the parent then reads it.
    const char *inherited = std::getenv("KVTEST_CHILD_LOGDIR");
    std::string dir = inherited ? inherited : LogDirEnvironment::dir() + "/child";
    if (!inherited) {
        mkdir(dir.c_str(), 0700);
        setenv("KVTEST_CHILD_LOGDIR", dir.c_str(), 1);
    }
    EXPECT_EXIT(
        {
            setenv("KV_LOGDIR", dir.c_str(), 1);
            kvErrThrowText(kvErrClassData, "kvtest", kvErrSevT::Warning, "raised");
        },
        testing::ExitedWithCode(3), "^kvtest-W: raised\nAbnormal program termination\n$");
    unsetenv("KVTEST_CHILD_LOGDIR");
    EXPECT_EQ(kvtest::readFile(dir + "/unknown.err"), "kvtest: Warning: raised\n");
}

} // namespace
