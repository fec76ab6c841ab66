// Path composition, splitting, normalisation and absolute forms.
#include <kvlib/kvpath.h>

#include "kvtestenv.h"

#include <cstring>
#include <optional>
#include <string>


namespace {

// Keeps a missing part, passed as a null pointer, apart from an empty one. The pointer belongs to
// the optional's string and is valid only as long as that lives unchanged.
const char *orNull(const std::optional<std::string> &s)
{
    return s ? s->c_str() : nullptr;
}

std::string repeat(char c, size_t n)
{
    return std::string(n, c);
}

} // namespace

TEST(KvPathMake, ComposesTrimmedPartsWithinTheLimit)
{
    using S = std::optional<std::string>;
    struct Case {
        S drive, dir, base, ext;
        int rc;
        std::string out;
    };
    // The limit is 254 characters: 200 + 1 + 49 + 4 just fits, and one more base character is
    // refused. With an empty base the extension and its dot are counted but not written, so 200 +
    // 1 + 1 + 52 = 254 passes and 53 fails.
    const Case cases[] = {
        {S(), S("work"), S("lib"), S("cfg"), kvOk, "work/lib.cfg"},
        {S(""), S("/lib/std/"), S("sym"), S("lib"), kvOk, "/lib/std/sym.lib"},
        // A drive is only text here; it is written as given, with one colon.
        {S("D"), S("x"), S("a"), S("txt"), kvOk, "D:x/a.txt"},
        {S("D:"), S("x"), S("a"), S("txt"), kvOk, "D:x/a.txt"},
        {S(), S(), S("lib"), S(""), kvOk, "lib"},
        {S(), S("d"), S(""), S("txt"), kvOk, "d/"},
        {S(" "), S(" \tdir/ \n"), S(" lib "), S(" cfg\r"), kvOk, "dir/lib.cfg"},
        {S(), S(), S(), S(), kvOk, ""},
        // 200 + '/' + 49 + ".txt" is exactly the limit.
        {S(), S(repeat('d', 200)), S(repeat('b', 49)), S("txt"), kvOk,
         repeat('d', 200) + "/" + repeat('b', 49) + ".txt"},
        {S(), S(repeat('d', 200)), S(repeat('b', 50)), S("txt"), kvBadArg, "untouched"},
        // An extension without a base name is not written but still counts.
        {S(), S(repeat('d', 200)), S(""), S(repeat('e', 53)), kvBadArg, "untouched"},
        {S(), S(repeat('d', 200)), S(""), S(repeat('e', 52)), kvOk, repeat('d', 200) + "/"},
        {S(), S(repeat('d', 300)), S(), S(), kvBadArg, "untouched"},
    };
    for (const Case &c : cases) {
        // The preset text shows whether a refused call wrote anything: on kvBadArg it must still
        // be there.
        char out[kvPathBufSize] = "untouched";
        EXPECT_EQ(kvPathMake(out, orNull(c.drive), orNull(c.dir), orNull(c.base), orNull(c.ext)), c.rc)
            << c.out;
        EXPECT_EQ(std::string(out), c.out);
    }
    EXPECT_EQ(kvPathMake(nullptr, nullptr, "d", "b", "e"), kvBadArg);
}

TEST(KvPathSplit, SplitsDirectoryBaseAndExtensionWithoutDrives)
{
    struct Case {
        std::string path, dir, base, ext;
    };
    // The last dot separates the extension, unless it begins the name or belongs to "." or "..".
    // So ".a.b" gives ".a" and "b", while ".profile" has no extension. The directory keeps its
    // closing separator. A final dot, as in "x.", is in neither part, so composing the parts again
    // would lose it.
    const Case cases[] = {
        {"/a/b.c.txt", "/a/", "b.c", "txt"},
        {".profile", "", ".profile", ""},
        {".a.b", "", ".a", "b"},
        {"a/..", "a/", "..", ""},
        {".", "", ".", ""},
        {"x.", "", "x", ""},
        {"dir/", "dir/", "", ""},
        {"/", "/", "", ""},
        {"", "", "", ""},
        // '\' and ':' are ordinary characters: no second separator, no drive.
        {"a\\b.c", "", "a\\b", "c"},
        {"D:/a/b.c", "D:/a/", "b", "c"},
        {"x:y", "", "x:y", ""},
        {repeat('n', 250) + ".ext", "", repeat('n', 250), "ext"},
    };
    for (const Case &c : cases) {
        // The drive starts as "?" so that an empty result proves it was written. The other buffers
        // start uninitialised, so a failed split has to end the test before they are read.
        char drive[kvPathBufSize] = "?", dir[kvPathBufSize], base[kvPathBufSize], ext[kvPathBufSize];
        ASSERT_EQ(kvPathSplit(c.path.c_str(), drive, dir, base, ext), kvOk) << c.path;
        EXPECT_STREQ(drive, "") << c.path;
        EXPECT_EQ(std::string(dir), c.dir) << c.path;
        EXPECT_EQ(std::string(base), c.base) << c.path;
        EXPECT_EQ(std::string(ext), c.ext) << c.path;
    }
}

TEST(KvPathSplit, RejectsOverlongPathsAndLeavesOutputs)
{
    // 255 characters is one more than the longest path accepted.
    std::string path = repeat('p', 255);
    char dir[kvPathBufSize] = "d", base[kvPathBufSize] = "b";
    // Outputs that are not wanted may be null, and the ones given must keep their old contents
    // when the path is refused.
    EXPECT_EQ(kvPathSplit(path.c_str(), nullptr, dir, base, nullptr), kvBadArg);
    EXPECT_STREQ(dir, "d");
    EXPECT_STREQ(base, "b");
    EXPECT_EQ(kvPathSplit(nullptr, nullptr, dir, nullptr, nullptr), kvBadArg);
}

TEST(KvPathSplit, OutputMayBeTheInputBuffer)
{
    char buf[kvPathBufSize] = "/x/y/name.ext";
    char ext[kvPathBufSize];
    // buf is both the path and the base output, so the call may not rely on its input staying
    // whole once it begins to write.
    ASSERT_EQ(kvPathSplit(buf, nullptr, nullptr, buf, ext), kvOk);
    EXPECT_STREQ(buf, "name");
    EXPECT_STREQ(ext, "ext");
}

TEST(KvPathAddDir, AppendsComponentWithClosingSeparator)
{
    struct Case {
        std::string dir, component;
        int rc;
        std::string out;
    };
    // A separator is put in only where one is missing, both before and after the component. An
    // empty component changes nothing, so "a" does not even get a closing separator. At the limit
    // 250 + 1 + 3 = 254 is accepted, and the result is 255 characters long with its closing
    // separator.
    const Case cases[] = {
        {"a", "x", kvOk, "a/x/"},
        {"a/", "x", kvOk, "a/x/"},
        {"", "x", kvOk, "x/"},
        {"a", "", kvOk, "a"},
        {"a", "x/", kvOk, "a/x/"},
        {"/", "usr", kvOk, "/usr/"},
        {"dir:", "x", kvOk, "dir:/x/"}, // a colon ends no drive
        // 250 + '/' + 3 is the limit; the closing separator may go beyond it.
        {repeat('d', 250), "abc", kvOk, repeat('d', 250) + "/abc/"},
        {repeat('d', 250), "abcd", kvBadArg, repeat('d', 250)},
        {repeat('d', 254), "/", kvBadArg, repeat('d', 254)},
    };
    for (const Case &c : cases) {
        char dir[kvPathBufSize];
        // kvPathAddDir changes its argument, so each case starts from a fresh copy. After a
        // refusal the copy must still equal the input.
        std::strcpy(dir, c.dir.c_str());
        EXPECT_EQ(kvPathAddDir(dir, c.component.c_str()), c.rc) << c.out;
        EXPECT_EQ(std::string(dir), c.out);
    }
}

TEST(KvPathAddDir, RefusesMissingArgumentsAndUnterminatedBuffers)
{
    char dir[kvPathBufSize];
    // The search for the end of the text has to stop at the buffer size. The last byte is checked
    // afterwards to show that no terminator was put there.
    std::memset(dir, 'a', sizeof dir); // no terminator anywhere
    EXPECT_EQ(kvPathAddDir(dir, "x"), kvBadArg);
    EXPECT_EQ(dir[kvPathBufSize - 1], 'a');
    EXPECT_EQ(kvPathAddDir(nullptr, "x"), kvBadArg);
    char empty[kvPathBufSize] = "";
    // A null component is an error, unlike an empty one, which is accepted and adds nothing.
    EXPECT_EQ(kvPathAddDir(empty, nullptr), kvBadArg);
}

TEST(KvPathNormalize, CollapsesSeparatorRunsAndTurnsBackslashes)
{
    struct Case {
        std::string path;
        int rc;
        std::string out;
    };
    // Both kinds of slash count as separators, so a mixed run becomes a single '/', also at the
    // start of the path. The limit applies to the result: 401 characters of input are fine when
    // they shrink to "/x", but 255 characters that cannot shrink are refused.
    const Case cases[] = {
        {"a//b", kvOk, "a/b"},
        {"\\\\server\\share", kvOk, "/server/share"},
        {"a\\/\\b/", kvOk, "a/b/"},
        {"//", kvOk, "/"},
        {"", kvOk, ""},
        {repeat('/', 400) + "x", kvOk, "/x"}, // long input, short result
        {repeat('n', 254), kvOk, repeat('n', 254)},
        {repeat('n', 255), kvBadArg, "untouched"},
    };
    for (const Case &c : cases) {
        char out[kvPathBufSize] = "untouched";
        EXPECT_EQ(kvPathNormalize(c.path.c_str(), out), c.rc) << c.path;
        EXPECT_EQ(std::string(out), c.out);
    }
    char buf[kvPathBufSize] = "x\\\\y";
    // Input and output may be the same buffer. Each separator run becomes one character, so the
    // result is not longer than the input.
    ASSERT_EQ(kvPathNormalize(buf, buf), kvOk);
    EXPECT_STREQ(buf, "x/y");
    EXPECT_EQ(kvPathNormalize(nullptr, buf), kvBadArg);
    EXPECT_EQ(kvPathNormalize("x", nullptr), kvBadArg);
}

// The directory "w" is made below tmp and is the current directory of each test, so that ".." has
// a known parent to lead to. cwd is optional because it can only be built once "w" exists.
class KvPathFullTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This is in SetUp because a fatal assertion returns from its function, which gtest does
        // not allow in a constructor.
        ASSERT_EQ(mkdir((tmp / "w").c_str(), 0700), 0);
        cwd.emplace(tmp / "w");
    }
    // Ends the ScopedCwd while tmp, the directory above it, still exists.
    void TearDown() override { cwd.reset(); }

    ScratchDir tmp;
    std::optional<ScopedCwd> cwd;
};

TEST_F(KvPathFullTest, ResolvesAgainstTheCurrentDirectoryAndHome)
{
    const std::string w = tmp / "w";
    // HOME ends with a separator here, so "~/p/" also checks that joining the two does not double
    // it.
    ScopedEnv home("HOME", tmp / "home/");
    struct Case {
        std::string path;
        int rc;
        std::string out;
    };
    // ".." at the root stays at the root, however often it is repeated. An empty path gives the
    // current directory with a closing separator, "." gives it without one. The last rows subtract
    // from 253 and 254, so w must be shorter than that: w, '/' and 253 - w.size() characters make
    // exactly 254.
    const Case cases[] = {
        {"a/../../b", kvOk, tmp / "b"},
        {"//x//y", kvOk, "/x/y"},
        {"~\\p", kvOk, tmp / "home/p"},
        {"~/p/", kvOk, tmp / "home/p/"},
        {"~", kvOk, tmp / "home/"},
        {"", kvOk, w + "/"},
        {".", kvOk, w},
        {"a/.", kvOk, w + "/a"},
        {"sub/", kvOk, w + "/sub/"},
        {"x.", kvOk, w + "/x."},
        {"x..", kvOk, w + "/x.."},
        {"/a/./b/../c", kvOk, "/a/c"},
        {"/..", kvOk, "/"},
        {"../../../../../../../../../../../../../../x", kvOk, "/x"},
        {"/a/b/../../..", kvOk, "/"},
        {"D:\\w", kvOk, w + "/D:/w"}, // no drives: an ordinary relative name
        {" name ", kvOk, w + "/name"},
        // Trimming may turn the last name into a dot component; it is resolved too.
        {"x/.. /.", kvOk, w + "/x"},
        {"x/a/ ..", kvOk, w + "/x"},
        {"~user/x", kvBadArg, "untouched"},
        {"/" + repeat('n', 253), kvOk, "/" + repeat('n', 253)},
        {"/" + repeat('n', 254), kvBadArg, "untouched"},
        {repeat('n', 254 - w.size()), kvBadArg, "untouched"}, // too long once made absolute
        {repeat('n', 253 - w.size()), kvOk, w + "/" + repeat('n', 253 - w.size())},
    };
    for (const Case &c : cases) {
        char out[kvPathBufSize] = "untouched";
        EXPECT_EQ(kvPathFull(c.path.c_str(), out), c.rc) << c.path;
        EXPECT_EQ(std::string(out), c.out) << c.path;
    }
}

TEST_F(KvPathFullTest, HomeMustBeSetAndUsable)
{
    char out[kvPathBufSize] = "untouched";
    {
        // HOME is removed here and set but empty in the next block; both count as having no home
        // directory.
        ScopedEnv home("HOME", std::nullopt);
        EXPECT_EQ(kvPathFull("~/x", out), kvNotFound);
    }
    {
        ScopedEnv home("HOME", "");
        EXPECT_EQ(kvPathFull("~", out), kvNotFound);
    }
    {
        // At 301 characters HOME alone is over the limit, which is reported as a missing home and
        // not as a bad argument.
        ScopedEnv home("HOME", "/" + repeat('h', 300));
        EXPECT_EQ(kvPathFull("~/x", out), kvNotFound);
    }
    {
        // HOME has 251 characters and is usable by itself. Only with "/xyzw" does the path reach
        // 256, so now the argument is refused.
        ScopedEnv home("HOME", "/" + repeat('h', 250));
        EXPECT_EQ(kvPathFull("~/xyzw", out), kvBadArg);
    }
    {
        // The value of HOME is normalised like the rest of the path.
        ScopedEnv home("HOME", "//h//me");
        ASSERT_EQ(kvPathFull("~/x", out), kvOk);
        EXPECT_STREQ(out, "/h/me/x");
    }
    EXPECT_EQ(kvPathFull(nullptr, out), kvBadArg);
    EXPECT_EQ(kvPathFull("x", nullptr), kvBadArg);
}

TEST_F(KvPathFullTest, UnavailableCurrentDirectoryGivesNotFound)
{
    // Removes the directory the process is standing in, after which its path can no longer be
    // determined. This works only while "w" is empty.
    ASSERT_EQ(rmdir((tmp / "w").c_str()), 0);
    char out[kvPathBufSize] = "untouched";
    EXPECT_EQ(kvPathFull("x", out), kvNotFound);
    EXPECT_EQ(kvPathFull("/abs/x", out), kvOk); // absolute paths need no current directory
    EXPECT_STREQ(out, "/abs/x");
    // Puts "w" back, so that TearDown finds the directory tree as SetUp left it.
    ASSERT_EQ(mkdir((tmp / "w").c_str(), 0700), 0);
}

TEST_F(KvPathFullTest, InPlaceKeepsTheInputsClosingSeparator)
{
    const std::string w = tmp / "w";
    struct Case {
        std::string path;
        int rc;
        std::string out;
    };
    // An empty path differs from kvPathFull: in place it gives w without a closing separator,
    // because the input had none. The root keeps its '/', and a refused path stays in the buffer
    // as it was.
    const Case cases[] = {
        {"", kvOk, w},
        {"sub", kvOk, w + "/sub"},
        {"sub/", kvOk, w + "/sub/"},
        {"sub\\", kvOk, w + "/sub/"},
        {"/", kvOk, "/"},
        {"/..", kvOk, "/"},
        {"~bob", kvBadArg, "~bob"},
    };
    for (const Case &c : cases) {
        char buf[kvPathBufSize];
        std::strcpy(buf, c.path.c_str());
        EXPECT_EQ(kvPathFullInPlace(buf), c.rc) << c.path;
        EXPECT_EQ(std::string(buf), c.out) << c.path;
    }
    EXPECT_EQ(kvPathFullInPlace(nullptr), kvBadArg);
}

TEST_F(KvPathFullTest, ResultsAreAbsoluteAndFullyResolved)
{
    ScopedEnv home("HOME", tmp / "home/");
    // The dot is listed twice to make "." and ".." components more frequent, and '~' and the blank
    // bring in home paths and trimming.
    const char alphabet[] = "/\\..~ab x";
    // The fixed start value makes every run try the same 20000 paths, so a failure can be
    // repeated.
    unsigned state = 1;
    auto next = [&state] {
        // Unsigned arithmetic wraps by definition. The low bits of such a generator repeat after
        // short periods, so the shift drops them.
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string path;
        // Gives 0 to 29 characters. The index leaves out the string's terminator, which sizeof
        // counts.
        for (unsigned n = next() % 30; n > 0; --n)
            path += alphabet[next() % (sizeof alphabet - 1)];
        char out[kvPathBufSize];
        // Refused paths, such as those with a user name after '~', are skipped; the rules below
        // hold for accepted results only.
        if (kvPathFull(path.c_str(), out) != kvOk)
            continue;
        std::string full = out;
        ASSERT_EQ(full[0], '/') << path;
        ASSERT_EQ(full.find("//"), std::string::npos) << path << " -> " << out;
        // With a closing separator added, a final "." or ".." is found by the same two searches as
        // one in the middle: "/x/.." becomes "/x/../".
        if (full.back() != '/')
            full += '/';
        ASSERT_EQ(full.find("/./"), std::string::npos) << path << " -> " << out;
        ASSERT_EQ(full.find("/../"), std::string::npos) << path << " -> " << out;
    }
}
