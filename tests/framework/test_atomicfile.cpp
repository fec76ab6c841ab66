/*
 * Runs WriteFileAtomically on real files in a scratch directory and looks at what is left: the
 * target's bytes, its mode and owner, and the number of directory entries, which betrays a
 * forgotten temporary file. Failures are provoked with a missing directory, a file size limit, an
 * overlong name, a read-only file or a writer that gives up, and each must keep the old bytes.
 * Other tests fix how symbolic links are treated and which leftover temporary files a save clears
 * away. Process-wide state such as the umask and the size limit is put back within the test that
 * changes it. Tests that need the superuser, or a user without privileges, skip where that cannot
 * be had.
 */
#include "framework/core/atomicfile.h"

#include <csignal>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/framework/scratch.h"
#include "tests/support/unprivileged.h"

namespace {

// The mask keeps the permission, set-id and sticky bits and drops the file type. stat follows
// links, so for a link this is the mode of the file it names. When stat fails, the zeroed struct
// gives 0 after the failure is recorded.
mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Only the target may remain: a failed or finished save leaves no temporary file behind.
size_t EntriesIn(const std::string &dir)
{
    // The iterator leaves out "." and ".." and does not descend, so a directory holding just the
    // target counts 1.
    size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

// The umask belongs to the whole process. umask returns the previous mask as it sets the new one,
// and the destructor puts it back even when an ASSERT leaves the test early.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_old(umask(mask)) {}
    ~UmaskScope() { umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST(AtomicFile, ReplacesContentsAndKeepsThePermissionsOfTheOldFile)
{
    ScratchDir dir;
    const std::string path = dir / "project.kpj";
    // Four different modes, so that no single fixed mode given to the new file could satisfy them
    // all.
    for (mode_t mode : {0600, 0640, 0604, 0755}) {
        // The old text is longer than "new": writing over it in place without truncating would
        // leave its tail behind.
        WriteFileBytes(path, "old contents that are longer than the new ones");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
        EXPECT_EQ(ReadFileBytes(path), "new");
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(EntriesIn(dir.Path()), 1u);
    }
}

TEST(AtomicFile, NewFileGetsTheUsualPermissionsUnderTheUmask)
{
    ScratchDir dir;
    struct Case {
        mode_t mask;
        mode_t expected;
    };
    // The expected mode is 0666 without the bits of the mask: for 027, 0666 & ~027 = 0640.
    const Case cases[] = {{022, 0644}, {027, 0640}, {077, 0600}};
    for (const Case &c : cases) {
        // The name carries the mask in decimal (022 gives new-18), so each round creates a file
        // that did not exist and no old mode can be carried over.
        const std::string path = dir / ("new-" + std::to_string(c.mask));
        UmaskScope scope(c.mask);
        std::string error;
        // The length is given because the constructor from a plain C string would stop at the zero
        // byte and test only "a".
        ASSERT_TRUE(WriteFileAtomically(path, std::string("a\0b", 3), error)) << error;
        EXPECT_EQ(ReadFileBytes(path), std::string("a\0b", 3));
        EXPECT_EQ(ModeOf(path), c.expected) << std::oct << c.mask;
    }
}

TEST(AtomicFile, ReplacesTheFileBehindASymbolicLinkAndKeepsTheLink)
{
    ScratchDir dir;
    const std::string real = dir / "real.kpj";
    const std::string link = dir / "link.kpj";
    WriteFileBytes(real, "old");
    std::filesystem::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", error)) << error;
    // Renaming over the link's own path would have turned it into a regular file and left real.kpj
    // with the old bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new");
}

TEST(AtomicFile, MissingDirectoryFailsWithAReason)
{
    ScratchDir dir;
    const std::string path = dir / "no-such-dir/project.kpj";
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "bytes", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // The reason must name the directory that is missing, and the save must not create it.
    EXPECT_NE(error.find(dir / "no-such-dir"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such-dir"));
}

TEST(AtomicFile, DirectoryAtThePathIsNotReplaced)
{
    ScratchDir dir;
    const std::string path = dir / "sub";
    std::filesystem::create_directory(path);
    // A file inside shows that the refusal left the directory's contents alone too.
    WriteFileBytes(path + "/inside", "kept");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "bytes", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(path + "/inside"), "kept");
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileIntact)
{
    ScratchDir dir;
    const std::string path = dir / "project.kpj";
    WriteFileBytes(path, "the old project");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    // A file size limit makes the write itself fail (as a full disk would), whoever runs
    // the test.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so that it can be raised again without privileges. At 4096
    // bytes it is well below the 100000 to be written, so the failure comes after part of the data
    // has been accepted.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = WriteFileAtomically(path, std::string(100000, 'x'), error);
    // Limit and handler are restored before the checks, whose own output might otherwise run into
    // the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(path), "the old project");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, TemporaryNameTooLongLeavesTheOldFileIntact)
{
    ScratchDir dir;
    // A name of 250 bytes fits the usual limit of 255, but with ".tmp-" and six more characters it
    // would need 261. The target can thus exist while its temporary file cannot be created.
    const std::string path = dir / std::string(250, 'p');
    WriteFileBytes(path, "old");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, ReadOnlyFileIsNotReplaced)
{
    ScratchDir dir;
    const std::string path = dir / "locked.kpj";
    WriteFileBytes(path, "old");
    // A rename needs write permission on the directory, not on the file it replaces. The file's
    // own mode must therefore be respected by the save itself, or the file would be replaced in
    // spite of 0444.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Whether it was written, and whether the reason is the system's "Permission denied".
    const UnprivilegedRun run = RunWithoutPrivilege(dir.Path(), [&path] {
        std::string error;
        const bool written = WriteFileAtomically(path, "new", error);
        // Expected as {0, 1}: not written, and the right reason found.
        return std::vector<int>{written, error.find("Permission denied") != std::string::npos};
    });
    // The skip is looked at first, since the results mean nothing when the function could not be
    // run without privileges.
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.results, (std::vector<int>{false, true}));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, OwnerAndGroupAreKeptWhereTheyMayBeSet)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another owner";
    ScratchDir dir;
    const std::string path = dir / "theirs.kpj";
    WriteFileBytes(path, "old");
    // A file newly created by the superuser would normally belong to user 0, so finding 65534
    // afterwards shows that the owner was carried over.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, NotFollowingReplacesTheLinkItselfAndTakesTheGivenPermissions)
{
    ScratchDir dir;
    const std::string victim = dir / "victim";
    const std::string link = dir / "plotvane.bak";
    WriteFileBytes(victim, "precious");
    ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
    std::filesystem::create_symlink(victim, link);
    AtomicWriteOptions options;
    options.followSymlink = false;
    // The 0600 asked for differs from the victim's 0644, so the result shows which of the two was
    // used. Owner and group are the caller's own, which may be set without privileges.
    options.permissions = FilePermissions{0600, geteuid(), getegid()};
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, "copy", options, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(link), "copy");
    EXPECT_EQ(ModeOf(link), 0600u);
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_EQ(ModeOf(victim), 0644u);
    // The victim and the regular file that took the link's place.
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

namespace {

// Sets a file's modification time to this many seconds ago.
void Age(const std::string &path, int seconds)
{
    struct timespec times[2];
    // The first entry is the access time and the second the modification time; both get the same
    // value.
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    // Without the flag, ageing a link would change the times of the file it names and leave the
    // link itself fresh.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace

TEST(AtomicFile, SaveRemovesTheOldTemporaryFilesOfItsTargetOnly)
{
    ScratchDir dir;
    const std::string path = dir / "project.kpj";
    WriteFileBytes(path, "old");
    struct Case {
        std::string name;
        int age;      // seconds
        bool removed; // by the next save of project.kpj
    };
    // Removed are regular files named after the target, then ".tmp-" and six letters or digits,
    // whatever their age. Each of the other rows breaks one part of that rule.
    const Case cases[] = {
        {"project.kpj.tmp-aB3xYz", 120, true},
        {"project.kpj.tmp-000000", 3600, true},
        {"project.kpj.tmp-fresh1", 5, true},             // no save is writing it: we hold the lock
        {"project.kpj.tmp-abcdefg", 120, false},         // not our name: seven letters
        {"project.kpj.tmp-ab_def", 120, false},          // not our letters
        {"other.kpj.tmp-aB3xYz", 120, false},            // another file's
        {"project.kpj.tmp-dirdir", 120, false},          // a directory
        {"project.kpj.tmp-linkto", 120, false},          // a link
        {"xproject.kpj.tmp-aB3xYz", 120, false},
    };
    WriteFileBytes(dir / "elsewhere", "kept");
    for (const Case &c : cases) {
        const std::string planted = dir / c.name;
        if (c.name.find("dirdir") != std::string::npos)
            std::filesystem::create_directory(planted);
        else if (c.name.find("linkto") != std::string::npos)
            std::filesystem::create_symlink(dir / "elsewhere", planted);
        else
            WriteFileBytes(planted, "torn");
        // Aged last, because creating or writing the entry sets its times to now.
        Age(planted, c.age);
    }
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
    EXPECT_EQ(ReadFileBytes(path), "new");
    for (const Case &c : cases) {
        std::error_code ec;
        // symlink_status looks at the link itself, so "project.kpj.tmp-linkto" counts as present
        // by its own entry, not by the file it names.
        EXPECT_EQ(!std::filesystem::exists(std::filesystem::symlink_status(dir / c.name, ec)), c.removed)
            << c.name;
    }
    EXPECT_EQ(ReadFileBytes(dir / "elsewhere"), "kept");
    // The count alone, for a caller that wants it: nothing is left to remove now.
    EXPECT_EQ(RemoveStaleTemporaries(path), 0);
}

// A link is followed only where the kernel's protection of links in shared directories
// would follow it: planted by another user in a sticky world-writable directory (/tmp, a
// shared project directory), it must not make us replace the file it names.
TEST(AtomicFile, LinkIsFollowedOnlyWhereTheKernelWouldFollowIt)
{
    ScratchDir dir;
    const uid_t other = 65534;
    {
        // Making another user's link needs the superuser.
        const std::string probe = dir / "probe";
        // The target need not exist: lchown changes the link and never looks behind it.
        std::filesystem::create_symlink("nowhere", probe);
        if (lchown(probe.c_str(), other, other) != 0)
            GTEST_SKIP() << "cannot give a link to another user here (needs the superuser)";
        std::filesystem::remove(probe);
    }
    struct Case {
        const char *what;
        mode_t dirMode;
        uid_t dirOwner;
        uid_t linkOwner;
        bool followed;
    };
    const uid_t me = geteuid();
    // The link is refused only when everything comes together: the directory is sticky, everyone
    // may write to it, and the link belongs neither to us nor to the directory's owner. Each later
    // row changes one of these; 01775, for example, lacks the write bit for others.
    const Case cases[] = {
        {"another user's link in a sticky world-writable directory", 01777, me, other, false},
        {"the directory's owner's link", 01777, other, other, true},
        {"our own link", 01777, other, me, true},
        {"a directory that is not sticky", 0777, me, other, true},
        {"a sticky directory only its group may write", 01775, me, other, true},
    };
    const std::string victim = dir / "victim";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shared = dir / "shared";
        std::filesystem::create_directory(shared);
        // Written anew in each round, because a followed link has replaced its contents with
        // "project".
        WriteFileBytes(victim, "secret");
        const std::string link = shared + "/proj.kpj";
        std::filesystem::create_symlink(victim, link);
        // lchown gives away the link; chown would follow it and change the victim's owner.
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(chown(shared.c_str(), c.dirOwner, c.dirOwner), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.dirMode), 0);
        std::string error;
        EXPECT_EQ(WriteFileAtomically(link, "project", error), c.followed) << error;
        EXPECT_EQ(ReadFileBytes(victim), c.followed ? "project" : "secret");
        EXPECT_TRUE(std::filesystem::is_symlink(link)); // the link stays either way
        if (!c.followed)
            EXPECT_EQ(error, link + " is a symbolic link of another user in the shared directory " + shared
                                 + " (sticky and writable by everyone), which is not followed");
        // A link of ours that names the planted one is followed up to it, and no further.
        if (!c.followed) {
            // The chain is mine.kpj, shared/proj.kpj, victim. The first link is ours and outside
            // the shared directory, so the refusal has to come from checking the second one as
            // well.
            const std::string mine = dir / "mine.kpj";
            std::filesystem::create_symlink(link, mine);
            EXPECT_FALSE(WriteFileAtomically(mine, "project", error));
            EXPECT_EQ(ReadFileBytes(victim), "secret");
            std::filesystem::remove(mine);
        }
        // The link alone: neither outcome leaves a temporary file beside it.
        EXPECT_EQ(EntriesIn(shared), 1u);
        std::filesystem::remove_all(shared);
    }
}

// A writer that streams its contents to the descriptor: what it wrote replaces the file;
// when it fails the file is kept, no temporary file is left, and its reason (or, without
// one, the system's) is the error.
TEST(AtomicFile, StreamedContentsReplaceTheFileOnlyWhenTheWriterSucceeds)
{
    ScratchDir dir;
    const std::string path = dir / "archive.tar.gz";
    WriteFileBytes(path, "old");
    struct Case {
        bool succeeds;
        const char *reason;
        std::string contents;
        std::string error; // what the error starts with
    };
    const Case cases[] = {
        {true, "", "streamed", ""},
        {false, "cannot finish the archive: no space", "old", "cannot finish the archive: no space"},
        {false, "", "old", "cannot write "},
    };
    for (const Case &c : cases) {
        std::string error;
        const auto write = [&](int fd, std::optional<Reason> &reason) {
            static constexpr MessageId kWriterReason{"Test", "%s"};
            const std::string_view part = "streamed";
            // The bytes are written before the failing cases give up, so those cases show that
            // data already streamed is thrown away.
            if (::write(fd, part.data(), part.size()) != static_cast<ssize_t>(part.size()))
                return false;
            if (!c.succeeds) {
                if (*c.reason != '\0')
                    reason = Reason{kWriterReason, {c.reason}};
                // Set after the reason is built, because building it may change errno. In the case
                // without a reason, this is where the system's error comes from.
                errno = ENOSPC;
            }
            return c.succeeds;
        };
        EXPECT_EQ(WriteFileAtomically(path, write, AtomicWriteOptions{}, error), c.succeeds) << c.reason;
        EXPECT_EQ(ReadFileBytes(path), c.contents) << c.reason;
        // rfind from position 0 tests for a prefix. The empty prefix of the first case matches any
        // text, so that case says nothing about the error.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << c.reason;
        // A successful round leaves "streamed" behind; the next one expects to start from "old".
        WriteFileBytes(path, "old");
    }
}
