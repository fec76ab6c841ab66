// Where a directory statement of libs.lst points: the first root under which the directory
// exists, then TDIR's places, else the absolute form of the last candidate tried; roots too
// long for a path are skipped, never cut down.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libedit/resolvelibrarydir.h"
#include "tests/support/scratch.h"

namespace {

class ResolveLibraryDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_scratch / "b/lib/x");
        std::filesystem::create_directories(m_scratch / "a/lib/y");
        std::filesystem::create_directories(m_scratch / "b/lib/y");
        std::filesystem::create_directories(m_scratch / "t/lib/z");
    }
    std::string A() const { return m_scratch / "a"; }
    std::string B() const { return m_scratch / "b"; }
    ScratchDir m_scratch;
    ScopedEnv m_tdir{"TDIR", std::nullopt};
};

} // namespace

TEST_F(ResolveLibraryDirTest, TakesTheFirstRootWhereTheDirectoryExists)
{
    EXPECT_EQ(ResolveLibraryDir(A() + ";" + B(), "/lib/x"), B() + "/lib/x");
    EXPECT_EQ(ResolveLibraryDir(A() + ";" + B(), "/lib/y"), A() + "/lib/y");
    EXPECT_EQ(ResolveLibraryDir(";;" + B() + ";", "/lib/x"), B() + "/lib/x") << "empty pieces are skipped";
    EXPECT_EQ(ResolveLibraryDir(B(), "/lib/x  \t"), B() + "/lib/x") << "trailing blanks are trimmed";
}

TEST_F(ResolveLibraryDirTest, FoundNowhereGivesTheLastCandidateMadeAbsolute)
{
    EXPECT_EQ(ResolveLibraryDir(A() + ";" + B(), "/lib/none"), B() + "/lib/none");
    EXPECT_EQ(ResolveLibraryDir(A() + ";" + B(), "/lib/../lib/none"), B() + "/lib/none");
    ScopedCwd cwd(m_scratch.Path());
    EXPECT_EQ(ResolveLibraryDir("", "rel/dir"), m_scratch / "rel/dir") << "no roots: the directory itself";
}

TEST_F(ResolveLibraryDirTest, TriesTdirsPlacesWhenNoRootHoldsIt)
{
    m_tdir.Set(";" + (m_scratch / "none") + ";" + (m_scratch / "t"));
    EXPECT_EQ(ResolveLibraryDir(A() + ";" + B(), "/lib/z"), m_scratch / "t/lib/z");
    EXPECT_EQ(ResolveLibraryDir(A() + ";" + B(), "/lib/x"), B() + "/lib/x") << "the vendor's roots come first";
    EXPECT_EQ(ResolveLibraryDir(A() + ";" + B(), "/lib/q"), B() + "/lib/q") << "not under TDIR either";
}

TEST_F(ResolveLibraryDirTest, SkipsCandidatesPastThePathLimitInsteadOfCuttingThem)
{
    // A root so long that root + directory passes 254 characters; cut down to 254 it would
    // name a directory that exists (the long root itself, with a prefix of the directory).
    std::string longRoot = B();
    while (longRoot.size() < 250)
        longRoot += "/d";
    std::filesystem::create_directories(longRoot);
    const std::string directory = "/lib/x";
    ASSERT_GT(longRoot.size() + directory.size(), 254u);
    EXPECT_EQ(ResolveLibraryDir(longRoot + ";" + B(), directory), B() + "/lib/x");
    EXPECT_EQ(ResolveLibraryDir(B() + ";" + longRoot, "/lib/none"), B() + "/lib/none")
        << "the last candidate tried is the one that fits";
    const std::string hugeDirectory = "/" + std::string(300, 'q');
    EXPECT_EQ(ResolveLibraryDir(B(), hugeDirectory), hugeDirectory) << "nothing fits: the text as it is, not cut";
}
