// Finding missing libraries again under search roots: which directories are proposed, in
// which order, and that the search stays bounded on loops, depth, counts and unreadable
// directories.

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "project/libraryfinder.h"
#include "projecttest.h"

namespace {

// Cuts the root off each path so the expected lists can be written without the sandbox's own
// location: with root /t/root, /t/root/b/std becomes /b/std. A path outside the root comes back
// whole, so a wrong proposal shows up in full when a comparison fails.
std::vector<std::string> Paths(const std::vector<LibraryCandidate> &candidates, const std::string &root)
{
    std::vector<std::string> paths;
    for (const LibraryCandidate &c : candidates)
        paths.push_back(c.path.substr(0, root.size()) == root ? c.path.substr(root.size()) : c.path);
    return paths;
}

class LibraryFinderTest : public ::testing::Test {
protected:
    Sandbox box;
    // Its initializer uses box, so it has to stay declared after it: members are initialized in
    // the order of their declaration.
    std::string root = box / "root";

    void Dir(const std::string &relative) const { fs::create_directories(root + "/" + relative); }
    // Nothing else makes mega/io or notmega/io, so the tests depend on WriteFile creating the
    // parent directories.
    void File(const std::string &relative) const { WriteFile(root + "/" + relative, "x"); }

    void SetUp() override
    {
        Dir("a/lib/std/sym");
        Dir("b/std/sym");
        // Holds sch but no sym, so it may be proposed for a Writeable library and must not be for
        // a Readonly one.
        Dir("c/other/lib/std/sch");
        Dir("STD/sym");
        File("mega/io/sym.lib");
        // Has the wanted last component io but neither sym.lib nor sch.lib: a name alone makes no
        // Megafile candidate.
        File("notmega/io/readme");
        Dir("a/lib/std/sym/std/sym"); // inside a library's names: not searched
        Dir("line\nbreak/std/sym");   // no library's path may hold a control character
        // A link back to the root: the tree is read once all the same.
        fs::create_directory_symlink(root, root + "/loop");
    }
};

} // namespace

TEST_F(LibraryFinderTest, EachMissingLibraryGetsItsKindBestMatchFirst)
{
    const std::vector<MissingLibrary> missing = {
        {"/old/lib/std", LibReadonly},   // sym needed
        {"/old/lib/std", LibWriteable},  // sym or sch
        {"/old/x/io", LibMegafile},      // sym.lib or sch.lib
        {"/old/primary", LibPrimary},    // never missing
        {"/old/nowhere", LibReadonly},
        {"/old/lib/STD/", LibReadonly},  // letter case and a trailing '/' do not count
    };
    // The root is given with a trailing '/', which must not turn up doubled in the proposed paths.
    const LibraryFinderResult result = FindLibraries(missing, {root + "/"});
    ASSERT_EQ(result.candidates.size(), missing.size());
    // One list for each entry of missing, at the same index. More matching components at the
    // path's end come first; among equals these lists have the shorter path first, so /STD stands
    // before /b/std.
    const std::vector<std::vector<std::string>> expected = {
        {"/a/lib/std", "/STD", "/b/std"},
        {"/a/lib/std", "/c/other/lib/std", "/STD", "/b/std"},
        {"/mega/io"},
        {},
        {},
        {"/a/lib/std", "/STD", "/b/std"},
    };
    for (size_t i = 0; i < missing.size(); ++i)
        EXPECT_EQ(Paths(result.candidates[i], root), expected[i]) << missing[i].path << " type " << missing[i].type;
    // /a/lib/std agrees with /old/lib/std in std and lib, then a differs from old, which gives 2.
    // /STD agrees in its one component only.
    EXPECT_EQ(result.candidates[0][0].matchingComponents, 2);
    EXPECT_EQ(result.candidates[0][1].matchingComponents, 1);
    EXPECT_TRUE(result.unreadable.empty());
    EXPECT_FALSE(result.stoppedAtLimit);
}

TEST_F(LibraryFinderTest, LimitsBoundTheSearchAndSayWhenTheyStoppedIt)
{
    const std::vector<MissingLibrary> missing = {{"/old/lib/std", LibReadonly}};
    LibraryFinderLimits fewest;
    // The single place has to go to the best match, although /STD and /b/std are shorter paths.
    fewest.maxCandidates = 1;
    EXPECT_EQ(Paths(FindLibraries(missing, {root}, fewest).candidates[0], root), std::vector<std::string>{"/a/lib/std"});

    LibraryFinderLimits few;
    few.maxDirectories = 3;
    const LibraryFinderResult stopped = FindLibraries(missing, {root}, few);
    EXPECT_TRUE(stopped.stoppedAtLimit);
    // The count is exact: the limit ends the search before a fourth directory is read.
    EXPECT_EQ(stopped.directoriesRead, 3u);

    int asked = 0;
    LibraryFinderLimits cancelled;
    // The first call returns true (1 < 2) and the second false (2 < 2). That asked stays at 2
    // shows that a refusal is final and the question is not put again.
    cancelled.proceed = [&asked] { return ++asked < 2; };
    EXPECT_TRUE(FindLibraries(missing, {root}, cancelled).stoppedAtLimit);
    EXPECT_EQ(asked, 2);

    // This std lies ten levels below the root and its sym eleven, so a maxDepth of 4 leaves it out
    // and 11 takes it in. The sym of /a/lib/std is at level four and is found both times.
    Dir("1/2/3/4/5/6/7/8/9/std/sym");
    LibraryFinderLimits shallow;
    shallow.maxDepth = 4;
    EXPECT_EQ(Paths(FindLibraries(missing, {root}, shallow).candidates[0], root),
              (std::vector<std::string>{"/a/lib/std", "/STD", "/b/std"}));
    LibraryFinderLimits deep;
    deep.maxDepth = 11;
    EXPECT_EQ(Paths(FindLibraries(missing, {root}, deep).candidates[0], root),
              (std::vector<std::string>{"/a/lib/std", "/STD", "/b/std", "/1/2/3/4/5/6/7/8/9/std"}));
}

TEST_F(LibraryFinderTest, UnreadableDirectoriesAreReportedAndTheSearchGoesOn)
{
    Dir("locked/std/sym");
    chmod((root + "/locked").c_str(), 0);
    const std::vector<MissingLibrary> missing = {{"/old/std", LibReadonly}};
    // The missing root comes first, to show that it is reported and the next root is still
    // searched.
    const LibraryFinderResult result = FindLibraries(missing, {box / "gone", root});
    // The mode is restored before the first ASSERT that could leave the test, so the directory
    // never stays closed behind it.
    chmod((root + "/locked").c_str(), 0700);
    // The superuser reads the locked directory all the same.
    std::vector<std::string> expected = {"/STD", "/b/std", "/a/lib/std"};
    // It goes last because all four match one component and /locked/std is one character longer
    // than /a/lib/std.
    if (geteuid() == 0)
        expected.push_back("/locked/std");
    EXPECT_EQ(Paths(result.candidates[0], root), expected);
    ASSERT_FALSE(result.unreadable.empty());
    EXPECT_EQ(result.unreadable[0].path, box / "gone");
    EXPECT_EQ(result.unreadable[0].errorNumber, ENOENT);
    EXPECT_EQ(UnreadableDirectoryMessage(result.unreadable[0]).English(),
              "The directory " + box / "gone" + " could not be read: No such file or directory.");
    if (geteuid() != 0) {
        ASSERT_EQ(result.unreadable.size(), 2u);
        EXPECT_EQ(result.unreadable[1].path, root + "/locked");
        EXPECT_EQ(result.unreadable[1].errorNumber, EACCES);
    }
}

TEST_F(LibraryFinderTest, ManyUnreadableDirectoriesAreCountedNotListed)
{
    LibraryFinderLimits limits;
    // Four roots are missing: two are listed and the other two only counted, so both numbers
    // together still give the total.
    limits.maxUnreadable = 2;
    const LibraryFinderResult result =
        FindLibraries({{"/old/std", LibReadonly}}, {box / "x", box / "y", box / "z", box / "w"}, limits);
    EXPECT_EQ(result.unreadable.size(), 2u);
    EXPECT_EQ(result.moreUnreadable, 2u);
}

TEST(LibrarySearchRoots, AListIsSplitTrimmedAndEachRootKeptOnce)
{
    // Blanks are trimmed at the ends of a root but kept inside it, as in "/c d". Empty parts
    // vanish, and a repeated root keeps its first position.
    const struct {
        std::string list;
        std::vector<std::string> roots;
    } cases[] = {
        {"", {}},
        {";;", {}},
        {"/a", {"/a"}},
        {" /a ;/b;;/a; /c d ", {"/a", "/b", "/c d"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitSearchRoots(c.list), c.roots) << c.list;
}

TEST(LibrarySearchRoots, TheSettingIsReadFromTheStore)
{
    Sandbox box;
    EXPECT_TRUE(LibrarySearchRootsSetting().empty());
    // The value mixes both separators: a quoted part that holds a ';' and a comma outside the
    // quotes. All three roots have to come out in the order written.
    WriteFile(box / "config/Korvalent/Korvalent Project Manager.ini",
              "[Libraries]\nSearchRoots=\"/mnt/share;/opt/lib\", /srv/libs\n");
    EXPECT_EQ(LibrarySearchRootsSetting(), (std::vector<std::string>{"/mnt/share", "/opt/lib", "/srv/libs"}));
}
