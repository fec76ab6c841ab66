// The working copy of an installed tutorial and the tree copy under it.
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/cscriptedprompt.h"
#include "tests/tutorial/tutorialtest.h"
#include "tutorial/tutorialchoice.h"
#include "tutorial/treecopy.h"

namespace {

// Drives the copying of an installed tutorial into a directory of the user's, both through
// MakeWorkingCopy and through the CopyDirectoryTree beneath it. The fixture writes a small source
// tree and a one-entry catalogue, loads it, and hands out the loaded tutorial. A test then
// prepares the destination, scripts the message it expects before the call, makes the copy, and
// looks at the disk, the tutorial's directory and the catalogue text. Where a copy fails or is
// cancelled, the catalogue is expected to stay byte for byte as it was. Cancelling and progress
// are steered through TreeCopyOptions, which a test passes into MakeWorkingCopy by wrapping
// CopyDirectoryTree in a lambda.
class WorkingCopy : public TutorialSuite {
protected:
    // The tree and the catalogue have to be on disk before Load reads them. The catalogue text is
    // kept in m_catalogue so that tests can compare the file with it later.
    WorkingCopy()
    {
        MakeTutorialTree("tut1");
        m_catalogue = "[Installed]\nProject1=tut\nTitle1=Tutorial\nLocation1=tut1\nProduct1=Office\n";
        WriteCatalogue(m_catalogue);
        m_list = Load();
        EXPECT_EQ(m_list.size(), 1u);
    }
    // The cast holds because the one entry loaded comes from the [Installed] section. After
    // m_list.clear() the call throws, as at(0) checks the range.
    CInstalledTutorial &Installed() { return static_cast<CInstalledTutorial &>(*m_list.at(0)); }
    // The whole catalogue text expected after a successful copy: the old bytes unchanged, then a
    // [Working] section that repeats project, title and product and has the copy's directory as
    // its location.
    std::string Registered(const std::string &location) const
    {
        return m_catalogue + "[Working]\nProject1=tut\nTitle1=Tutorial\nLocation1=" + location + "\nProduct1=Office\n";
    }

    CScriptedPrompt m_prompt;
    std::string m_catalogue;
    // As a member of the derived fixture the list is destroyed before the body of ~TutorialSuite
    // runs, which expects that no working tutorial is alive any more.
    TutorialList m_list;
};

TEST_F(WorkingCopy, TheDefaultDestinationIsTheLocationInTheHomeDirectory)
{
    // The catalogue's location "tut1" is put below the sandbox's home directory, so the proposal
    // ends in home/tut1.
    EXPECT_EQ(DefaultWorkingDestination(Installed()), m_box / "home/tut1");
}

TEST_F(WorkingCopy, ACopyBelowAnExistingDirectoryIsMadeRecordedAndCurrent)
{
    fs::create_directories(m_box / "home/work");
    const std::string destination = m_box / "home/work/tut1";
    // The slash at the end must not survive: the tutorial's directory and the recorded location
    // are compared below with the destination without it.
    ASSERT_TRUE(Installed().MakeWorkingCopy(m_prompt, destination + "/"));
    EXPECT_EQ(ReadFile(destination + "/sch/page1.sch"), "schematic");
    EXPECT_TRUE(fs::is_regular_file(destination + "/tut.kpj"));
    EXPECT_EQ(Installed().m_strDirectory, destination);
    EXPECT_EQ(fs::current_path().string(), destination);
    EXPECT_EQ(ReadFile(Catalogue()), Registered(destination));
    // Listed again, the copy comes first.
    m_list.clear();
    // Reading the catalogue again shows that the section just written can be parsed, and that the
    // copy is listed before the tutorial it was made from.
    const TutorialList again = Load();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_FALSE(again[0]->IsInstalled());
    EXPECT_EQ(again[0]->m_strDirectory, destination);
}

TEST_F(WorkingCopy, ADestinationInsideTheSourceIsRefusedAlsoThroughALink)
{
    const std::string source = Tutor() + "/tut1";
    fs::create_directory_symlink(source, m_box / "alias");
    // Five spellings of the source or a place in it: the directory itself, with a slash, a
    // subdirectory, one reached through the link, and one with ".." in it. Comparing the plain
    // strings would miss the last two.
    for (const std::string &destination : {source, source + "/", source + "/sub", m_box / "alias/sub",
                                           m_box / "suite/Tutor/../Tutor/tut1/x"}) {
        // The message names the source as the catalogue gives it, whichever spelling the
        // destination had.
        m_prompt.ExpectMessage("Cannot copy " + source + ": The destination folder is a subfolder of the source "
                               "folder.",
                               PromptIcon::Error);
        EXPECT_FALSE(Installed().MakeWorkingCopy(m_prompt, destination)) << destination;
    }
    // The refusal comes before anything is created, so even the first directory of the destination
    // is missing.
    EXPECT_FALSE(fs::exists(source + "/sub"));
    EXPECT_EQ(ReadFile(Catalogue()), m_catalogue);
    // A sibling whose name begins with the source's is no subfolder.
    EXPECT_TRUE(Installed().MakeWorkingCopy(m_prompt, Tutor() + "/tut10"));
    EXPECT_TRUE(fs::is_regular_file(Tutor() + "/tut10/tut.kpj"));
}

// Copying merges into directories that are there: sch/page1.sch exists on both sides and takes the
// source's bytes, while notes.txt has no counterpart in the source and stays.
TEST_F(WorkingCopy, AnExistingDestinationIsCopiedIntoAndFilesOfTheSameNameReplaced)
{
    const std::string destination = m_box / "home/tut1";
    WriteFile(destination + "/sch/page1.sch", "old page");
    WriteFile(destination + "/notes.txt", "mine");
    ASSERT_TRUE(Installed().MakeWorkingCopy(m_prompt, destination));
    EXPECT_EQ(ReadFile(destination + "/sch/page1.sch"), "schematic");
    EXPECT_EQ(ReadFile(destination + "/notes.txt"), "mine");
}

TEST_F(WorkingCopy, AMissingParentFailsWithTheSystemsTextTitledExpandingPath)
{
    // Only the last part of a destination may be missing. Here home/missing is absent as well, and
    // the copy does not create parents.
    const std::string destination = m_box / "home/missing/tut1";
    m_prompt.ExpectMessage(UserMessage(CInstalledTutorial::kCopyFailedAt, {"No such file or directory", destination}),
                           PromptIcon::Information);
    EXPECT_FALSE(Installed().MakeWorkingCopy(m_prompt, destination));
    EXPECT_EQ(m_prompt.lastTitle, "Expanding Path");
    // After a failure the tutorial still points at its installed directory, not at the destination
    // that was never made.
    EXPECT_EQ(Installed().m_strDirectory, Tutor() + "/tut1");
    EXPECT_EQ(ReadFile(Catalogue()), m_catalogue) << "nothing recorded";
}

TEST_F(WorkingCopy, ALocationOutsideTheTutorDirectoryIsRefused)
{
    fs::create_directories(m_box / "outside");
    // The ".." form reaches a directory that exists, so the tutorial is offered.
    EXPECT_TRUE(CInstalledTutorial("p", "Escape", "../../outside", Source()).IsAvailable());
    // All three locations lead to the sandbox's outside directory. The last one starts in tut1 and
    // climbs three levels, so a check of the first part alone would let it pass.
    for (const std::string &location : {std::string("../../outside"), m_box / "outside", std::string("tut1/../../../outside")}) {
        // The tutorial is built directly, without a catalogue entry. The message quotes the
        // location as written, not the directory it resolves to.
        CInstalledTutorial tutorial("p", "Escape", location, Source());
        m_prompt.ExpectMessage("Cannot copy the tutorial Escape: its location " + location +
                                   " in the tutorial catalogue is not a directory below the Tutor directory.",
                               PromptIcon::Error);
        EXPECT_FALSE(tutorial.MakeWorkingCopy(m_prompt, m_box / "home/escape"));
    }
    EXPECT_FALSE(fs::exists(m_box / "home/escape"));
}

TEST_F(WorkingCopy, ALinkLoopIsCopiedAsALink)
{
    const std::string source = Tutor() + "/tut1";
    // The link sch/up leads back to tut1, so a copy that followed it would find sch/up again and
    // never end. The other two links cover a relative target and an absolute one that does not
    // exist.
    fs::create_directory_symlink("..", source + "/sch/up");
    fs::create_symlink("page1.sch", source + "/sch/page.lnk");
    fs::create_symlink("/nonexistent/target", source + "/dangling");
    const std::string destination = m_box / "home/tut1";
    ASSERT_TRUE(Installed().MakeWorkingCopy(m_prompt, destination));
    EXPECT_TRUE(fs::is_symlink(destination + "/sch/up"));
    EXPECT_EQ(fs::read_symlink(destination + "/sch/up"), "..");
    EXPECT_EQ(fs::read_symlink(destination + "/sch/page.lnk"), "page1.sch");
    EXPECT_EQ(fs::read_symlink(destination + "/dangling"), "/nonexistent/target");
    // Nothing was copied through the loop.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(destination), fs::recursive_directory_iterator()), 6);
}

TEST_F(WorkingCopy, AFailureDeepInTheTreeEndsTheCopy)
{
    const std::string source = Tutor() + "/tut1";
    WriteFile(source + "/a/b/c/secret.sch", "no");
    ASSERT_EQ(chmod((source + "/a/b/c/secret.sch").c_str(), 0), 0);
    const std::string destination = m_box / "home/tut1";
    // The superuser reads any file: the copy runs as another user (65534) in a child, which
    // answers the error number through its exit status.
    const bool root = ::geteuid() == 0;
    if (root) {
        // The other user must be able to pass through the sandbox's root and to create the
        // destination in home.
        ASSERT_EQ(chmod(m_box.Root().c_str(), 0755), 0);
        ASSERT_EQ(chown((m_box / "home").c_str(), 65534, 65534), 0);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        // The child tells its result by exit status: 98 for a copy that succeeded, 97 for a
        // failure without the expected path or reason, 99 when the user could not be changed,
        // otherwise the system's error number. It leaves through _exit so that the parent's
        // fixture is not torn down a second time.
        const TreeCopyResult result = CopyDirectoryTree(source, destination);
        const bool named = result.failedPath == source + "/a/b/c/secret.sch";
        ::_exit(result.end == TreeCopyEnd::Copied ? 98 : named && result.failure ? result.failure->systemError : 97);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EACCES);
    EXPECT_FALSE(fs::exists(destination + "/a/b/c/secret.sch")) << "no empty or partial copy of it";

    // The same failure through the working copy is told, and the page stays.
    if (!root) {
        m_prompt.ExpectMessage(std::string("Permission denied\n") + source + "/a/b/c/secret.sch",
                               PromptIcon::Information);
        EXPECT_FALSE(Installed().MakeWorkingCopy(m_prompt, m_box / "home/other"));
        EXPECT_EQ(ReadFile(Catalogue()), m_catalogue);
    }
}

TEST_F(WorkingCopy, ACancelledCopyRemovesWhatItMadeAndSaysSo)
{
    const std::string source = Tutor() + "/tut1";
    // With tut.kpj and page1.sch the source has 22 files, so cancelling at the tenth falls in the
    // middle of the copy, whatever order the files come in.
    for (int i = 0; i < 20; ++i)
        WriteFile(source + "/many/f" + std::to_string(i), std::string(1000, 'x'));
    const std::string destination = m_box / "home/tut1";
    WriteFile(destination + "/notes.txt", "mine");
    fs::create_directories(destination + "/many");
    WriteFile(destination + "/many/f3", "old");

    std::atomic<bool> cancel{false};
    int files = 0;
    TreeCopyOptions options;
    options.cancel = &cancel;
    options.fileStarted = [&](const std::string &) {
        if (++files == 10)
            cancel = true;
    };
    const auto copier = [&](const std::string &from, const std::string &to) {
        return CopyDirectoryTree(from, to, options);
    };
    m_prompt.ExpectMessage("The copy was cancelled. What it had made in " + destination + " has been removed.",
                           PromptIcon::Information);
    EXPECT_FALSE(Installed().MakeWorkingCopy(m_prompt, destination, copier));
    EXPECT_TRUE(cancel);
    // What was there before stays; nothing the copy made is left.
    std::vector<std::string> left;
    for (const auto &entry : fs::recursive_directory_iterator(destination))
        left.push_back(fs::relative(entry.path(), destination).string());
    std::sort(left.begin(), left.end());
    // The list holds what stood there before. The contents of many/f3 are not compared, since the
    // copy may have reached it before the cancel.
    EXPECT_EQ(left, (std::vector<std::string>{"many", "many/f3", "notes.txt"}));
    EXPECT_EQ(ReadFile(Catalogue()), m_catalogue);

    // A destination the copy made itself goes whole.
    cancel = false;
    // The callback compares with exactly 10, so a count left over from the first copy would never
    // trigger the cancel again.
    files = 0;
    const TreeCopyResult result = CopyDirectoryTree(source, m_box / "home/fresh", options);
    EXPECT_EQ(result.end, TreeCopyEnd::Cancelled);
    EXPECT_FALSE(result.cleanupFailure) << result.cleanupFailure->English();
    EXPECT_FALSE(fs::exists(m_box / "home/fresh"));
}

// A cancelled copy that cannot remove all it made says what it left and why, by identity,
// and the user is told so with that reason.
TEST_F(WorkingCopy, ACancelledCopyThatCannotRemoveAllItMadeSaysWhatWasLeft)
{
    const std::string source = Tutor() + "/tut1";
    fs::create_directories(source + "/made");
    WriteFile(source + "/made/a.sch", "a");
    WriteFile(source + "/made/b.sch", "b");
    const std::string destination = m_box / "home/fresh";
    std::atomic<bool> cancel{false};
    TreeCopyOptions options;
    options.cancel = &cancel;
    // Another program puts a file into a directory the copy made; then the user cancels.
    options.fileStarted = [&](const std::string &file) {
        // The intruding file is written once, at the first file below made. From then on that
        // directory cannot be removed, because it is not empty.
        if (file.rfind(source + "/made/", 0) == 0 && !cancel) {
            WriteFile(destination + "/made/theirs.txt", "not ours");
            cancel = true;
        }
    };
    const TreeCopyResult result = CopyDirectoryTree(source, destination, options);
    ASSERT_EQ(result.end, TreeCopyEnd::Cancelled);
    ASSERT_TRUE(result.cleanupFailure);
    EXPECT_TRUE(result.cleanupFailure->Is(kTreeCopyNotRemoved));
    EXPECT_EQ(result.cleanupFailure->systemError, ENOTEMPTY);
    EXPECT_EQ(result.cleanupFailure->English(), destination + "/made: " + std::strerror(ENOTEMPTY));
    EXPECT_TRUE(fs::exists(destination + "/made/theirs.txt"));

    // What the first copy left must go, or made would already exist and count as the user's own,
    // and the second copy would have nothing it failed to remove.
    fs::remove_all(destination);
    cancel = false;
    const auto copier = [&](const std::string &from, const std::string &to) {
        return CopyDirectoryTree(from, to, options);
    };
    m_prompt.ExpectMessage("The copy was cancelled, but not all it had made in " + destination
                               + " could be removed: " + destination + "/made: " + std::strerror(ENOTEMPTY) + ".",
                           PromptIcon::Exclamation);
    EXPECT_FALSE(Installed().MakeWorkingCopy(m_prompt, destination, copier));
}

// A sparse file keeps its holes (a hole at the end too), and its bytes and length.
TEST_F(WorkingCopy, SparseFilesKeepTheirHoles)
{
    const std::string source = Tutor() + "/tut1";
    struct Case {
        const char *name;
        std::vector<std::pair<off_t, std::string>> data; // what is written where
        off_t length;
    };
    const off_t mib = 1 << 20;
    // The cases are a hole between data and at the end, a hole at the start, a file that is all
    // hole, and one without holes whose length is no round number.
    const Case cases[] = {
        {"middle.dat", {{0, "head"}, {8 * mib, "middle"}}, 16 * mib},
        {"leading.dat", {{12 * mib, "tail"}}, 12 * mib + 4},
        {"nothing.dat", {}, 16 * mib},
        {"dense.dat", {{0, std::string(3 * mib + 5, 'd')}}, 3 * mib + 5},
    };
    for (const Case &c : cases) {
        const int fd = ::open((source + "/" + c.name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        for (const auto &[at, bytes] : c.data)
            ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
        ASSERT_EQ(::ftruncate(fd, c.length), 0);
        ::close(fd);
    }
    // A file system without holes gives the 16 MiB of nothing.dat their full 32768 blocks of 512
    // bytes. The comparison of blocks would then say nothing, so the test is skipped.
    struct stat probe;
    ASSERT_EQ(::stat((source + "/nothing.dat").c_str(), &probe), 0);
    if (probe.st_blocks * 512 >= 16 * mib)
        GTEST_SKIP() << "the file system under " << source << " keeps no holes";
    std::uint64_t reported = 0;
    TreeCopyOptions options;
    // The callback gets a running total, so the last value is the sum: 47 MiB for the four files,
    // plus 4 + 5 odd bytes, plus 9 for "schematic".
    options.bytesCopied = [&](std::uint64_t done) { reported = done; };
    const TreeCopyResult result = CopyDirectoryTree(source, m_box / "home/copy", options);
    ASSERT_EQ(result.end, TreeCopyEnd::Copied) << result.failedPath << ": " << result.failure->English();
    EXPECT_EQ(reported, MeasureTree(source).bytes); // holes count as done
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string from = source + "/" + c.name;
        const std::string to = m_box / (std::string("home/copy/") + c.name);
        EXPECT_EQ(ReadFile(to), ReadFile(from));
        struct stat original, copy;
        ASSERT_EQ(::stat(from.c_str(), &original), 0);
        ASSERT_EQ(::stat(to.c_str(), &copy), 0);
        EXPECT_EQ(copy.st_size, c.length);
        // The copy takes no more room than the original (give or take a block's rounding).
        EXPECT_LE(copy.st_blocks, original.st_blocks + 8);
    }
}

TEST_F(WorkingCopy, TheTreeIsMeasuredWithoutFollowingLinks)
{
    const std::string source = Tutor() + "/tut1";
    // The link leads to the Tutor directory, which contains tut1 again, so following it would not
    // end. The total stays at the nine bytes of page1.sch: tut.kpj is empty and the link adds
    // nothing.
    fs::create_directory_symlink("..", source + "/up");
    const TreeSize size = MeasureTree(source);
    EXPECT_EQ(size.files, 3u);
    EXPECT_EQ(size.bytes, std::string("schematic").size());
}

} // namespace
