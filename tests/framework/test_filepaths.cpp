// The shared path steps: the two meanings of an absolute path kept apart, the directory
// test and the join.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/stat.h>

#include "framework/core/filepaths.h"
#include "tests/support/scratch.h"

// GoogleTest builds a new fixture for each test, so no test sees files left in the directory by
// another.
class FilePathsTest : public ::testing::Test {
protected:
    ScratchDir dir;
};

TEST_F(FilePathsTest, AFullPathFollowsTheSuitesRuleOfTypedNames)
{
    ScopedCwd cwd(dir.Path());
    // This directory is not created here: the full path is worked out from the text, whether or
    // not anything exists there.
    ScopedEnv home("HOME", dir / "home");
    const std::string w = dir.Path();
    struct Case {
        std::string path;
        std::optional<std::string> full;
    };
    // Outer blanks are dropped, backslashes become separators and ".." is resolved in the text, so
    // "a/../b" works without an "a". Refused are another user's home, an embedded zero byte and a
    // name of 300 bytes, above the usual Linux limit of 255.
    const Case cases[] = {
        {"~/p", w + "/home/p"},
        {"~", w + "/home"},
        {" name ", w + "/name"},
        {"a\\b", w + "/a/b"},
        {"a/../b", w + "/b"},
        {"", w},                // the current directory itself, no closing separator added
        {"sub/", w + "/sub/"},  // a closing separator given stays
        {"/x/./y", "/x/y"},
        {"~bob/x", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"/" + std::string(300, 'n'), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FullPath(c.path), c.full) << c.path;
}

TEST_F(FilePathsTest, AnAbsoluteFileNameKeepsItsBytes)
{
    ScopedCwd cwd(dir.Path());
    // HOME is set so that "~/p" staying as it is shows the variable being ignored, not missing.
    ScopedEnv home("HOME", dir / "home");
    const std::string w = dir.Path();
    struct Case {
        std::string path;
        std::string base;
        std::string absolute;
    };
    // An empty base means the current directory, and an absolute path ignores its base. An empty
    // path stays empty instead of becoming the directory.
    const Case cases[] = {
        {"~/p", "", w + "/~/p"},       // no home directory: a file may be named "~"
        {" name ", "", w + "/ name "}, // blanks are part of a file name
        {"a/../b.kpj", "", w + "/b.kpj"},
        {"/x/./y", "", "/x/y"},
        {"x.kpj", "/base/dir", "/base/dir/x.kpj"},
        {"../x", "/base/dir", "/base/x"},
        {"/abs", "/base", "/abs"},
        {"", "", ""},
        {std::string(300, 'n'), "/b", "/b/" + std::string(300, 'n')}, // no length limit
    };
    for (const Case &c : cases)
        EXPECT_EQ(AbsoluteFileName(c.path, c.base), c.absolute) << c.path << " in " << c.base;
}

TEST_F(FilePathsTest, WithoutACurrentDirectoryARelativeFileNameStaysRelative)
{
    const std::string gone = dir / "gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    ScopedCwd cwd(gone);
    // Removed only after it was entered: the process then stands in a directory that has no path,
    // and asking for the current one fails.
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    EXPECT_EQ(AbsoluteFileName("x"), "x");
    // An absolute path needs no current directory, so it is still tidied.
    EXPECT_EQ(AbsoluteFileName("/a/../x"), "/x");
    EXPECT_EQ(FullPath("x"), std::nullopt);
}

TEST_F(FilePathsTest, OnlyADirectoryIsADirectory)
{
    ASSERT_EQ(mkdir((dir / "d").c_str(), 0700), 0);
    std::ofstream(dir / "f") << "x";
    EXPECT_TRUE(IsDirectory(dir / "d"));
    EXPECT_TRUE(IsDirectory(dir / "d/"));
    EXPECT_FALSE(IsDirectory(dir / "f"));
    EXPECT_FALSE(IsDirectory(dir / "missing"));
    // A C call would stop at the zero byte and find the directory "d", so the whole string has to
    // be looked at to get false.
    EXPECT_FALSE(IsDirectory(std::string((dir / "d") + '\0' + "x")));
    EXPECT_FALSE(IsDirectory("/" + std::string(300, 'd')));
}

// A separator is added unless the directory already ends in one. An empty directory gets one too,
// so the result starts at the root.
TEST(FilePaths, JoinPathPutsOneSeparatorBetween)
{
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/", "b"), "/b");
    EXPECT_EQ(JoinPath("", "b"), "/b");
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
}
