// Environment values and the current directory.
#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>

#include "kvtestenv.h"

#include <cstring>
#include <optional>
#include <string>


// Checks how the library reads environment values and the current directory, and what the caller's
// buffer holds afterwards. Both are process-wide state, so each change lives in a scoped object
// inside a block, and the next block starts from the restored state. An unset variable and an
// empty one give the same null result here. A buffer prefilled with "untouched" shows that a
// failing call writes nothing.
TEST(KvGetEnv, ValuesComeFromOneSharedBufferCutTo511)
{
    {
        ScopedEnv unset("KV_TEST_VALUE", std::nullopt);
        EXPECT_EQ(kvGetEnv("KV_TEST_VALUE"), nullptr);
    }
    {
        ScopedEnv empty("KV_TEST_VALUE", "");
        EXPECT_EQ(kvGetEnv("KV_TEST_VALUE"), nullptr);
    }
    ScopedEnv longValue("KV_TEST_LONG", std::string(600, 'v'));
    ScopedEnv shortValue("KV_TEST_SHORT", "short");
    const char *first = kvGetEnv("KV_TEST_LONG");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first), std::string(511, 'v'));
    const char *second = kvGetEnv("KV_TEST_SHORT");
    EXPECT_EQ(first, second); // the next call overwrites the value
    EXPECT_STREQ(second, "short");
    EXPECT_EQ(kvGetEnv(nullptr), nullptr);
}

TEST(KvGetEnvCopy, CopiesAtMostAPathLength)
{
    char out[kvPathBufSize] = "untouched";
    {
        ScopedEnv unset("KV_TEST_VALUE", std::nullopt);
        EXPECT_EQ(kvGetEnvCopy("KV_TEST_VALUE", out), kvNotFound);
        // The failed lookup must leave the caller's buffer as it was, not clear it.
        EXPECT_STREQ(out, "untouched");
    }
    ScopedEnv longValue("KV_TEST_VALUE", std::string(400, 'v'));
    ASSERT_EQ(kvGetEnvCopy("KV_TEST_VALUE", out), kvOk);
    // 400 characters are cut to kvPathMax and the call still returns kvOk, so a caller is not told
    // about the cut.
    EXPECT_EQ(std::string(out), std::string(kvPathMax, 'v'));
    EXPECT_EQ(kvGetEnvCopy("KV_TEST_VALUE", nullptr), kvBadArg);
}

TEST(KvGetCwd, GivesTheDirectoryWithAClosingSeparator)
{
    ScratchDir tmp;
    char out[kvPathBufSize] = "untouched";
    {
        ScopedCwd cwd(tmp.Path());
        ASSERT_EQ(kvGetCwd(out), kvOk);
        EXPECT_EQ(std::string(out), tmp.Path() + "/");
    }
    {
        ScopedCwd cwd("/");
        ASSERT_EQ(kvGetCwd(out), kvOk);
        // The root already ends in its separator, so none is added and the result is not "//".
        EXPECT_STREQ(out, "/");
    }
    EXPECT_EQ(kvGetCwd(nullptr), kvBadArg);
}

TEST(KvGetCwd, RemovedOrOverlongDirectoryIsUnavailable)
{
    ScratchDir tmp;
    char out[kvPathBufSize] = "untouched";
    {
        ASSERT_EQ(mkdir((tmp / "gone").c_str(), 0700), 0);
        // The directory has to be entered first and removed afterwards, so that the process stands
        // in one that no longer has a name.
        ScopedCwd cwd(tmp / "gone");
        ASSERT_EQ(rmdir((tmp / "gone").c_str()), 0);
        EXPECT_EQ(kvGetCwd(out), kvNoCwd);
        EXPECT_STREQ(out, "untouched");
        ASSERT_EQ(mkdir((tmp / "gone").c_str(), 0700), 0); // somewhere to return to
    }
    // A directory of exactly 254 characters has no room for the closing separator.
    std::string exact = tmp / std::string(kvPathMax - tmp.Path().size() - 1, 'e');
    // The separator counts too: with a scratch path of 20 characters, 254 - 20 - 1 = 233 letters
    // are added, and 20 + 1 + 233 = 254.
    ASSERT_EQ(exact.size(), static_cast<size_t>(kvPathMax));
    ASSERT_EQ(mkdir(exact.c_str(), 0700), 0);
    {
        ScopedCwd cwd(exact);
        ASSERT_EQ(kvGetCwd(out), kvOk);
        EXPECT_EQ(std::string(out), exact);
        char full[kvPathBufSize] = "untouched";
        // Even a one-letter name no longer fits, since 254 + 1 + 1 = 256 exceeds the limit.
        EXPECT_EQ(kvPathFull("x", full), kvBadArg);
    }
    std::string deeper = exact + "/more";
    ASSERT_EQ(mkdir(deeper.c_str(), 0700), 0);
    {
        ScopedCwd cwd(deeper);
        std::strcpy(out, "untouched");
        EXPECT_EQ(kvGetCwd(out), kvNoCwd);
        EXPECT_STREQ(out, "untouched");
    }
}
