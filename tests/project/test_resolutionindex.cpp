// Which place a symbol or schematic name resolves to: the primary directory first, then the
// list in order, letter case ignored, the two kinds apart, a Megafile as an opaque place,
// missing and unreadable libraries reported, odd and many names handled.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "project/resolutionindex.h"
#include "projecttest.h"
#include "tests/support/unprivileged.h"

namespace {

// A small tree: each file given as "dir/kind/name" under the sandbox.
void MakeFiles(const Sandbox &box, const std::vector<std::string> &files)
{
    // The files are empty because only their names and places count. Callers name paths such as
    // "a/sym/res.sym" without making a/sym first, so WriteFile has to create missing parent
    // directories.
    for (const std::string &file : files)
        WriteFile(box / file, "");
}

KpjEntry Lib(const Sandbox &box, const std::string &dir, LibraryType type = LibReadonly)
{
    // The path is joined to the sandbox root, so the entry does not depend on the primary
    // directory. A test that needs a relative entry or a filled second field builds the KpjEntry
    // itself.
    return {box / dir, "", type};
}

// "source:possible" for each place, e.g. "0 2? 3".
std::string Places(const NameResolution &resolution)
{
    // The separator is added only once text holds something, so one place gives "1" with no
    // blanks, and a name with no place gives an empty string.
    std::string text;
    for (const NamePlace &place : resolution.places)
        text += (text.empty() ? "" : " ") + std::to_string(place.source) + (place.possible ? "?" : "");
    return text;
}

// Sources are numbered by position: 0 is the primary directory and libraries[i] is i + 1. An entry
// that is missing or not searched still uses up its number, so the places after it do not shift.
struct Case {
    const char *story;
    std::vector<std::string> files;
    std::vector<std::pair<std::string, LibraryType>> libraries; // directories under the sandbox
    std::string name;
    NameKind kind;
    std::string places; // see Places
    // The source number of the first certain place, or -1 if there is none. A possible place never
    // counts as the winner.
    int winner;
    // True when a possible place comes before the winner, or when there is no winner but a
    // possible place exists. One that comes after the winner leaves this false.
    bool uncertain;
};

} // namespace

TEST(ResolutionIndex, ResolvesEachCaseOfTheSearchOrder)
{
    // To trace the Megafile in between: a is 1, m is 2 and b is 3. m holds sym.lib, so a symbol
    // may be inside it and it yields "2?"; b holds res.sym itself and yields "3". The winner is 3,
    // but uncertain, as 2 is searched earlier. With sch.lib in m instead, a symbol lookup drops m
    // altogether.
    const std::vector<Case> cases = {
        {"the primary directory comes first",
         {"primary/sym/res.sym", "a/sym/res.sym"}, {{"a", LibReadonly}}, "res.sym", NameKind::Symbol, "0 1", 0, false},
        {"the first library wins",
         {"a/sym/res.sym", "b/sym/res.sym", "c/sym/cap.sym"},
         {{"a", LibReadonly}, {"b", LibWriteable}, {"c", LibReadonly}}, "res.sym", NameKind::Symbol, "1 2", 1, false},
        {"letter case is ignored",
         {"a/sym/RES.SYM", "b/sym/res.sym"}, {{"a", LibReadonly}, {"b", LibReadonly}}, "Res.Sym", NameKind::Symbol, "1 2",
         1, false},
        {"symbols and schematics are apart",
         {"a/sch/top", "b/sym/top"}, {{"a", LibReadonly}, {"b", LibReadonly}}, "top", NameKind::Symbol, "2", 2, false},
        {"a schematic is found among schematics",
         {"a/sch/top", "a/sym/x", "b/sym/top"}, {{"a", LibReadonly}, {"b", LibReadonly}}, "top", NameKind::Schematic,
         "1", 1, false},
        {"a Megafile in between may hide the name",
         {"a/sym/x", "m/sym.lib", "b/sym/res.sym"},
         {{"a", LibReadonly}, {"m", LibMegafile}, {"b", LibReadonly}}, "res.sym", NameKind::Symbol, "2? 3", 3, true},
        {"a Megafile without the kind's file cannot hide it",
         {"a/sym/x", "m/sch.lib", "b/sym/res.sym"},
         {{"a", LibReadonly}, {"m", LibMegafile}, {"b", LibReadonly}}, "res.sym", NameKind::Symbol, "3", 3, false},
        {"a Megafile after the winner does not matter",
         {"a/sym/res.sym", "m/sym.lib"}, {{"a", LibReadonly}, {"m", LibMegafile}}, "res.sym", NameKind::Symbol, "1", 1,
         false},
        {"a name found nowhere may still be in a Megafile",
         {"a/sym/x", "m/sym.lib"}, {{"a", LibReadonly}, {"m", LibMegafile}}, "res.sym", NameKind::Symbol, "2?", -1, true},
        {"a missing library is passed over",
         {"b/sym/res.sym"}, {{"gone", LibReadonly}, {"b", LibReadonly}}, "res.sym", NameKind::Symbol, "2", 2, false},
        {"a directory in sym/ is no name",
         {"a/sym/res.sym/inner", "b/sym/res.sym"}, {{"a", LibReadonly}, {"b", LibReadonly}}, "res.sym",
         NameKind::Symbol, "2", 2, false},
        {"a name found nowhere",
         {"a/sym/x"}, {{"a", LibReadonly}}, "res.sym", NameKind::Symbol, "", -1, false},
        {"an entry of another type code is not searched",
         {"a/sym/res.sym", "b/sym/res.sym"}, {{"a", static_cast<LibraryType>(9)}, {"b", LibReadonly}}, "res.sym",
         NameKind::Symbol, "2", 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.story);
        // A new sandbox for each case keeps the files of one from being found by the next, since
        // the cases reuse names such as a and b.
        Sandbox box;
        fs::create_directories(box / "primary");
        MakeFiles(box, c.files);
        KpjProject project;
        project.primaryDirectory = box / "primary";
        for (const auto &[dir, type] : c.libraries)
            project.entries.push_back(Lib(box, dir, type));
        // The index is built only after the files and entries are in place, because building it is
        // what reads the directories.
        const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
        // A failure here leaves the whole test, not just this case, as the lines below dereference
        // the optional.
        ASSERT_TRUE(index);
        const NameResolution resolution = index->Resolve(c.name, c.kind);
        EXPECT_EQ(Places(resolution), c.places);
        EXPECT_EQ(resolution.winner, c.winner);
        EXPECT_EQ(resolution.uncertain, c.uncertain);
        // Winner is a separate query and has to agree with the full resolution for the same name
        // and kind.
        EXPECT_EQ(index->Winner(c.name, c.kind), c.winner);
    }
}

TEST(ResolutionIndex, ListsShadowedCopiesWithTheirWinner)
{
    Sandbox box;
    MakeFiles(box, {"primary/sch/top", "a/sym/res.sym", "a/sym/cap.sym", "b/sym/RES.sym", "b/sch/top",
                    "b/sym/only.sym", "c/sym/cap.sym"});
    KpjProject project{{Lib(box, "a"), Lib(box, "b"), Lib(box, "c")}, box / "primary"};
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    ASSERT_TRUE(index);
    std::vector<std::string> copies;
    // Each line reads "kind name source<winner". The name is fetched from the copy's own source,
    // so it shows the spelling there: RES.sym from b, though the winner in a is res.sym.
    for (const ShadowedCopy &copy : index->ShadowedCopies())
        copies.push_back(std::string(NameKindWord(copy.kind)) + " " + std::string(index->Name(copy.source, copy.kind,
                                                                                               copy.nameIndex))
                         + " " + std::to_string(copy.source) + "<" + std::to_string(copy.winner));
    // Sorting makes the comparison independent of the order in which copies are listed. Capitals
    // sort before small letters, hence RES before cap.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"sch top 2<0", "sym RES.sym 2<1", "sym cap.sym 3<1"}));
    EXPECT_EQ(index->ShadowedCount(1), 0);
    EXPECT_EQ(index->ShadowedCount(2), 2);
    EXPECT_EQ(index->ShadowedCount(3), 1);
    // Names are counted per place, not once per distinct name: 1 in primary, 2 in a, 3 in b and 1
    // in c make 7, although only four different names exist.
    EXPECT_EQ(index->NameCount(), 7);
}

TEST(ResolutionIndex, ReadsADirectoryOnceForEveryEntryThatNamesIt)
{
    Sandbox box;
    MakeFiles(box, {"a/sym/res.sym"});
    // The sandbox root serves as primary directory so that the relative entry "a" leads to the
    // same directory as the two absolute ones. The entries share one reading but remain separate
    // sources.
    KpjProject project{{Lib(box, "a"), {box / "a", "again", LibWriteable}, {"a", "relative", LibReadonly}}, box.Root()};
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->DirectoryReads().size(), 2u); // the primary directory and a
    EXPECT_EQ(Places(index->Resolve("res.sym", NameKind::Symbol)), "1 2 3");
}

TEST(ResolutionIndex, KeepsNamesWithOddBytesAsTheyAre)
{
    Sandbox box;
    const std::string odd = std::string("r\xe9s\n\x01.sym");
    MakeFiles(box, {"a/sym/" + odd, "b/sym/" + odd, "a/sym/A.x", "a/sym/a.X"});
    KpjProject project{{Lib(box, "a"), Lib(box, "b")}, box / "primary"};
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    ASSERT_TRUE(index);
    EXPECT_EQ(Places(index->Resolve(odd, NameKind::Symbol)), "1 2");
    // Bytes beyond ASCII compare exactly.
    EXPECT_EQ(index->Winner(std::string("R\xc9S\n\x01.sym"), NameKind::Symbol), -1);
    // Two names of one directory that differ in case are one place.
    EXPECT_EQ(Places(index->Resolve("a.x", NameKind::Symbol)), "1");
    EXPECT_EQ(index->ShadowedCount(1), 0);
}

TEST(ResolutionIndex, ReportsALinkThatLoopsAndGoesOn)
{
    Sandbox box;
    MakeFiles(box, {"a/sym/res.sym"});
    // A relative target is looked up from the link's own directory, so this link leads to itself
    // and following it fails with ELOOP.
    ASSERT_EQ(symlink("loop", (box / "a/sym/loop").c_str()), 0);
    ASSERT_EQ(symlink(("res.sym"), (box / "a/sym/alias.sym").c_str()), 0);
    ASSERT_EQ(symlink((box / "looplib").c_str(), (box / "looplib").c_str()), 0);
    KpjProject project{{Lib(box, "a"), Lib(box, "looplib")}, box / "primary"};
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    ASSERT_TRUE(index);
    const LibraryNames &a = *index->Source(1).names;
    // The fault list is indexed next, so its length is asserted first.
    ASSERT_EQ(a.faultCount, 1);
    EXPECT_EQ(a.faults[0].path, box / "a/sym/loop");
    EXPECT_EQ(a.faults[0].error, ELOOP);
    EXPECT_EQ(index->Winner("alias.sym", NameKind::Symbol), 1); // a link to a file is a name
    const LibraryNames &loop = *index->Source(2).names;
    EXPECT_EQ(loop.state, LibraryReadState::Unreadable);
    ASSERT_EQ(loop.faultCount, 1);
    EXPECT_EQ(loop.faults[0].error, ELOOP);
    // A source with a single bad link is listed beside one that cannot be read at all. The primary
    // directory was never created here, yet 0 is absent: missing is not a fault.
    EXPECT_EQ(index->FaultySources(), (std::vector<int>{1, 2}));
}

TEST(ResolutionIndex, ReportsAnUnreadableLibraryAndResolvesPastIt)
{
    Sandbox box;
    MakeFiles(box, {"tree/a/sym/res.sym", "tree/b/sym/res.sym"});
    fs::create_directories(box / "tree/primary");
    // The sandbox root must let other users pass through; otherwise the unprivileged run would
    // fail there and not at a/sym.
    ASSERT_EQ(chmod(box.Root().c_str(), 0755), 0);
    chmod((box / "tree/a/sym").c_str(), 0);
    const std::string tree = box / "tree";
    const UnprivilegedRun run = RunWithoutPrivilege(tree, [&] {
        KpjProject project{{{tree + "/a", "", LibReadonly}, {tree + "/b", "", LibReadonly}}, tree + "/primary"};
        const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
        // One number can never equal the four expected below, so a build without an index fails
        // the comparison.
        if (!index)
            return std::vector<int>{-9};
        const LibraryNames &a = *index->Source(1).names;
        return std::vector<int>{static_cast<int>(a.state), static_cast<int>(a.faultCount),
                                a.faults.empty() ? 0 : a.faults[0].error, index->Winner("res.sym", NameKind::Symbol)};
    });
    // Permissions are restored before the skip and the assertion, both of which may leave the
    // test, so that the sandbox can be cleared away.
    chmod((box / "tree/a/sym").c_str(), 0755);
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    ASSERT_FALSE(run.failed);
    EXPECT_EQ(run.results, (std::vector<int>{static_cast<int>(LibraryReadState::Unreadable), 1, EACCES, 2}));
}

TEST(ResolutionIndex, StopsWhenAskedAndCountsItsProgress)
{
    Sandbox box;
    MakeFiles(box, {"a/sym/x", "b/sym/y"});
    KpjProject project{{Lib(box, "a"), Lib(box, "b")}, box / "primary"};
    std::vector<std::pair<int, int>> steps;
    ResolutionBuildControl control;
    // The first call comes with 0 done, and the total of 3 is the primary directory plus two
    // entries. The answer turns false at 2, after which no further call may follow.
    control.proceed = [&](int done, int total) {
        steps.emplace_back(done, total);
        return done < 2;
    };
    EXPECT_FALSE(BuildResolutionIndex(project, control));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
}

TEST(ResolutionIndex, HoldsADirectoryOfAHundredThousandFiles)
{
    Sandbox box;
    fs::create_directories(box / "big/sym");
    for (int i = 0; i < 100000; ++i) {
        const std::string path = box / ("big/sym/n" + std::to_string(i));
        const int fd = creat(path.c_str(), 0644);
        ASSERT_GE(fd, 0);
        // Closing at once keeps the loop from running into the limit on open descriptors.
        close(fd);
    }
    KpjProject project{{Lib(box, "big")}, box / "primary"};
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->NameCount(), 100000);
    // The last name created, asked for with a capital, shows that case is ignored at this size
    // too.
    EXPECT_EQ(index->Winner("N99999", NameKind::Symbol), 1);
    EXPECT_LT(index->OverheadBytes(), 100u * 100000u);
}

TEST(ResolutionIndex, ReadsManyLibrariesSideBySideInSearchOrder)
{
    Sandbox box;
    KpjProject project{{}, box / "primary"};
    constexpr int kLibraries = 40; // enough to be read by several threads
    for (int l = 0; l < kLibraries; ++l) {
        const std::string dir = "lib" + std::to_string(l);
        MakeFiles(box, {dir + "/sym/common.sym", dir + "/sym/own" + std::to_string(l) + ".sym"});
        project.entries.push_back(Lib(box, dir));
    }
    project.entries.push_back(Lib(box, "lib7")); // taken from the first reading
    std::vector<int> steps;
    ResolutionBuildControl control;
    // The total must be 42: the primary directory, 40 libraries and the repeated entry. Any other
    // total stops the build, and the assertion on the index fails. Steps is appended to without a
    // lock, so the calls must not overlap even when several threads read.
    control.proceed = [&steps](int done, int total) {
        steps.push_back(done);
        return total == kLibraries + 2;
    };
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project, control);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->Winner("common.sym", NameKind::Symbol), 1);
    EXPECT_EQ(index->HolderCount("common.sym", NameKind::Symbol), kLibraries + 1);
    // The repeated lib7 is source 41, but own7.sym still resolves to 8, the earlier entry.
    for (int l = 0; l < kLibraries; ++l)
        EXPECT_EQ(index->Winner("own" + std::to_string(l) + ".sym", NameKind::Symbol), l + 1);
    // The repeated entry adds no reading, though it does count as a step of progress. The primary
    // directory counts as a reading even though it does not exist here.
    EXPECT_EQ(index->DirectoryReads().size(), static_cast<std::size_t>(kLibraries) + 1);
    // Libraries may finish in any order, but the reported count must never go back.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back(), kLibraries + 2);

    // Stopped at the first question: no index.
    control.proceed = [](int, int) { return false; };
    EXPECT_FALSE(BuildResolutionIndex(project, control));
}
