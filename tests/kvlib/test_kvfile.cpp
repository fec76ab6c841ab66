// Presence tests, status, removal, copying, creation and temporary files, on real files in
// a temporary directory.
#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>

#include "kvtestenv.h"
#include "../support/unprivileged.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kvtest::exists;
using kvtest::readFile;
using kvtest::writeFile;

namespace {

// The ASSERT leaves only this helper: a failure marks the test as failed, but the caller goes on.
void setTimes(const std::string &path, time_t atime, long ansec, time_t mtime, long mnsec)
{
    // utimensat takes the access time first and the modification time second. The flag 0 makes it
    // follow a symbolic link.
    const struct timespec times[2] = {{atime, ansec}, {mtime, mnsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Follows symbolic links, unlike exists, which looks at the link itself. A failed query is
// reported and gives a zeroed structure, so callers compare against zeros rather than garbage.
struct stat statOf(const std::string &path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

bool runsAsRoot()
{
    return geteuid() == 0;
}

// The local time zone for one test; tzset makes localtime_r see it.
class ScopedZone {
public:
    // The member initialiser puts TZ in place before the body runs, so tzset reads the new zone.
    explicit ScopedZone(const char *zone) : env_("TZ", zone) { tzset(); }
    ~ScopedZone() { tzset(); }

private:
    ScopedEnv env_;
};

} // namespace

// Gives each test its own directory holding file.txt and an empty dir, and makes it the current
// directory. Relative names given to the library and absolute names built with tmp / name
// therefore reach the same objects.
class KvFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cwd.emplace(tmp.Path());
        writeFile(tmp / "file.txt", "content");
        ASSERT_EQ(mkdir((tmp / "dir").c_str(), 0700), 0);
    }
    // Leaves the scratch directory while tmp still exists; members are destroyed only after
    // TearDown.
    void TearDown() override { cwd.reset(); }

    ScratchDir tmp;
    // Optional because the directory is entered in SetUp and left in TearDown, not when the
    // fixture is built and destroyed.
    std::optional<ScopedCwd> cwd;
};

TEST_F(KvFileTest, TestReportsPresenceByKind)
{
    // The file really has an asterisk in its name, so kvNotFound for it below comes from the
    // wildcard and not from a missing file.
    writeFile(tmp / "a*b", "");
    writeFile(tmp / "x", "");
    writeFile(tmp / "y..", "");
    // Makes ~/file.txt in the table mean the scratch file.
    ScopedEnv home("HOME", tmp.Path());
    struct Case {
        std::string path;
        int kind;
        int rc;
    };
    // The last row is 255 characters with its slash, one more than the longest path that
    // TempNameRefusesMissingAndOverlongDirectories shows to be accepted. The rows also separate a
    // malformed request (kvBadArg) from a well-formed one that finds nothing of that kind
    // (kvNotFound).
    const Case cases[] = {
        {"file.txt", kvKindFile, kvOk},
        {"file.txt", kvKindAny, kvOk},
        {"file.txt", kvKindDir, kvNotFound},
        {tmp / "file.txt", kvKindFile, kvOk},
        {"~/file.txt", kvKindFile, kvOk},
        {"dir/../file.txt", kvKindFile, kvOk},
        {"dir", kvKindDir, kvOk},
        {"dir", kvKindAny, kvOk},
        {"dir", kvKindFile, kvNotFound},
        {"dir/", kvKindAny, kvOk},
        {"dir/", kvKindFile, kvBadArg}, // a plain file needs a name
        {"missing/", kvKindFile, kvBadArg},
        {"file.txt/", kvKindAny, kvNotFound}, // a closing separator asks for a directory
        {"", kvKindAny, kvOk},                // the current directory
        {"", kvKindFile, kvBadArg},
        {"/", kvKindDir, kvOk},
        {"/", kvKindAny, kvOk},
        {"/", kvKindFile, kvBadArg},
        {"missing", kvKindAny, kvNotFound},
        {"missing/file.txt", kvKindFile, kvNotFound},
        {"a*b", kvKindAny, kvNotFound}, // wildcards never match, even a real name
        {"f?le.txt", kvKindFile, kvNotFound},
        {"*", kvKindDir, kvNotFound},
        // A trailing dot is part of the name: x. is not x, and y.. is itself.
        {"x.", kvKindFile, kvNotFound},
        {"y..", kvKindFile, kvOk},
        {"~other/file.txt", kvKindFile, kvBadArg},
        {"/" + std::string(254, 'n'), kvKindFile, kvBadArg},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvFileTest(c.path.c_str(), c.kind), c.rc) << c.path << " kind " << c.kind;
    // Tested apart from the table because a std::string cannot hold a null pointer.
    EXPECT_EQ(kvFileTest(nullptr, kvKindAny), kvBadArg);
}

// A presence test that took a modification time of 0 to mean "no such file" would fail here; 1
// covers the value next to it.
TEST_F(KvFileTest, FilesDatedAtTheEpochArePresent)
{
    for (time_t t : {0, 1}) {
        setTimes(tmp / "file.txt", t, 0, t, 0);
        setTimes(tmp / "dir", t, 0, t, 0);
        EXPECT_EQ(kvFileTest("file.txt", kvKindFile), kvOk) << t;
        EXPECT_EQ(kvFileTest("dir", kvKindDir), kvOk) << t;
        EXPECT_TRUE(kvFileExists("file.txt")) << t;
    }
}

TEST_F(KvFileTest, TestFullGivesTheAbsolutePathOfWhatIsFound)
{
    char out[kvPathBufSize] = "untouched";
    ASSERT_EQ(kvFileTestFull("dir/../file.txt", kvKindFile, out), kvOk);
    EXPECT_EQ(std::string(out), tmp / "file.txt");
    // The closing separator of the request is kept in the answer, while dir/.. above is folded
    // away.
    ASSERT_EQ(kvFileTestFull("dir/", kvKindDir, out), kvOk);
    EXPECT_EQ(std::string(out), tmp / "dir/");

    // A known text goes back into the buffer so that the failing calls can be seen to leave it
    // alone.
    std::strcpy(out, "untouched");
    EXPECT_EQ(kvFileTestFull("missing", kvKindAny, out), kvNotFound);
    // kvFileTest answers kvBadArg for this same request; the full variant does not make that
    // distinction.
    EXPECT_EQ(kvFileTestFull("dir/", kvKindFile, out), kvNotFound); // every failure is 4
    EXPECT_STREQ(out, "untouched");

    EXPECT_TRUE(kvFileExists("file.txt"));
    EXPECT_FALSE(kvFileExists("dir"));
    EXPECT_FALSE(kvFileExists("missing"));
    EXPECT_FALSE(kvFileExists(nullptr));
}

// The reported time is the file's UTC time plus the zone's offset, so the same file gives
// different numbers under different zones.
TEST_F(KvFileTest, StatGivesSizeKindAndLocalTime)
{
    writeFile(tmp / "file.txt", std::string(1234, 'x'));
    // The access time differs from the modification time, so returning the wrong one would show.
    setTimes(tmp / "file.txt", 5000, 0, 1000000, 0);
    {
        ScopedZone zone("XYZ-3"); // three hours east of UTC
        long mtime = 0, size = 0;
        int kind = 0;
        ASSERT_EQ(kvFileStat("file.txt", &mtime, &size, &kind), kvOk);
        // 1000000 + 10800 = 1010800. In a POSIX TZ string a minus sign means east of UTC, hence
        // the addition for XYZ-3 and the subtraction for XYZ+5 below.
        EXPECT_EQ(mtime, 1000000 + 3 * 3600);
        EXPECT_EQ(size, 1234);
        EXPECT_EQ(kind, kvKindFile);
    }
    {
        ScopedZone zone("XYZ+5");
        long mtime = 0;
        // Null output pointers are accepted for values the caller does not want.
        ASSERT_EQ(kvFileStat("file.txt", &mtime, nullptr, nullptr), kvOk);
        EXPECT_EQ(mtime, 1000000 - 5 * 3600);
    }
    {
        // The offset is the one in force at the file's own time, summer or winter.
        ScopedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
        // The two times fall in mid-January and in July 2024, well away from the changes at the
        // end of March and of October. The expected offsets are one hour and two hours.
        const time_t january = 1700000000 + 60 * 86400, july = january + 180 * 86400;
        long mtime = 0;
        setTimes(tmp / "file.txt", january, 0, january, 0);
        ASSERT_EQ(kvFileStat("file.txt", &mtime, nullptr, nullptr), kvOk);
        EXPECT_EQ(mtime, january + 3600);
        setTimes(tmp / "file.txt", july, 0, july, 0);
        ASSERT_EQ(kvFileStat("file.txt", &mtime, nullptr, nullptr), kvOk);
        EXPECT_EQ(mtime, july + 7200);
    }
}

TEST_F(KvFileTest, StatOfDirectoriesAndMissingObjects)
{
    ASSERT_EQ(mkdir((tmp / "dir/child").c_str(), 0700), 0);
    // Both times are set after mkdir, because making the child changes the modification time of
    // dir. The values differ so that the answer for dir/child/.. shows which directory was read.
    setTimes(tmp / "dir/child", 7000, 0, 7000, 0);
    setTimes(tmp / "dir", 9000, 0, 9000, 0);
    // With no offset the reported time equals the one set above.
    ScopedZone zone("UTC0");
    int kind = 0;
    long mtime = 0;
    ASSERT_EQ(kvFileStat("dir/", nullptr, nullptr, &kind), kvOk);
    EXPECT_EQ(kind, kvKindDir);
    ASSERT_EQ(kvFileStat("/", nullptr, nullptr, &kind), kvOk);
    EXPECT_EQ(kind, kvKindDir);
    // dir/child/.. is dir itself, not dir/child.
    ASSERT_EQ(kvFileStat("dir/child/..", &mtime, nullptr, nullptr), kvOk);
    EXPECT_EQ(mtime, 9000);

    long untouched = -7;
    // The same variable serves as both outputs, so a write to either on failure would change the
    // -7.
    EXPECT_EQ(kvFileStat("missing", &untouched, &untouched, nullptr), kvNotFound);
    EXPECT_EQ(untouched, -7);
    EXPECT_EQ(kvFileStat(("/" + std::string(300, 'n')).c_str(), nullptr, nullptr, nullptr), kvBadArg);
    EXPECT_EQ(kvFileStat(nullptr, nullptr, nullptr, nullptr), kvBadArg);
}

TEST_F(KvFileTest, RemoveDeletesFilesAndEmptyDirectories)
{
    ASSERT_EQ(mkdir((tmp / "full").c_str(), 0700), 0);
    writeFile(tmp / "full/inside", "");
    // The link's target does not exist, so its removal shows that the link itself is deleted.
    // exists uses lstat and would still see a link left behind.
    ASSERT_EQ(symlink("nowhere", (tmp / "dangling").c_str()), 0);
    struct Case {
        std::string path;
        int kind;
        int rc;
        std::string gone;
    };
    // The order matters: the second row expects kvNotFound because the first has already removed
    // file.txt. An empty last field means that there is no disappearance to check.
    const Case cases[] = {
        {"file.txt", kvKindFile, kvOk, "file.txt"},
        {"file.txt", kvKindFile, kvNotFound, ""},
        {"dir/", kvKindDir, kvOk, "dir"},
        {"full", kvKindDir, kvNotFound, ""}, // not empty
        {"full", kvKindFile, kvNotFound, ""},
        {"dangling", kvKindFile, kvOk, "dangling"},
        {std::string(255, 'n'), kvKindFile, kvBadArg, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kvFileRemove(c.path.c_str(), c.kind), c.rc) << c.path;
        if (!c.gone.empty()) {
            EXPECT_FALSE(exists(tmp / c.gone)) << c.path;
        }
    }
    EXPECT_TRUE(exists(tmp / "full/inside"));
    EXPECT_EQ(kvFileRemove(nullptr, kvKindFile), kvBadArg);
}

TEST_F(KvFileTest, RemoveRefusesReadOnlyFilesAndDeniedDirectories)
{
    // On Linux, deleting a file needs write permission on its directory, not on the file. The
    // kernel would allow this removal, so the refusal has to come from the library.
    ASSERT_EQ(chmod((tmp / "file.txt").c_str(), 0400), 0);
    writeFile(tmp / "dir/kept", "");
    // Run without privilege because root passes over permission bits. The three answers come back
    // in the order in which they were collected.
    const UnprivilegedRun run = RunWithoutPrivilege(tmp.Path(), [] {
        std::vector<int> answered{kvFileRemove("file.txt", kvKindFile)};
        // The directory can be searched but not written, so here it is the deletion itself that is
        // denied.
        chmod("dir", 0500);
        answered.push_back(kvFileRemove("dir/kept", kvKindFile));
        chmod("dir", 0000);
        answered.push_back(kvFileRemove("dir/kept", kvKindFile)); // status query denied
        // Gives the directory its permissions back, so that the check of dir/kept below and the
        // later clean-up can enter it.
        chmod("dir", 0700);
        return answered;
    });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.results, (std::vector<int>{kvRefused, kvRefused, kvRefused}));
    EXPECT_TRUE(exists(tmp / "file.txt"));
    EXPECT_TRUE(exists(tmp / "dir/kept"));
}

TEST_F(KvFileTest, CopyCarriesBytesAndTimes)
{
    // 7 shares no factor with 256, so each run of 256 bytes holds all byte values once.
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += static_cast<char>(i * 7 % 256); // CR, LF and NUL among them
    writeFile(tmp / "src.bin", bytes);
    // The times are set after the write, which would change them. All four numbers differ, so
    // swapped times or lost nanoseconds would show. Reading the source may move its access time,
    // yet the copy must carry the value it had before.
    setTimes(tmp / "src.bin", 1200000000, 123456789, 1100000000, 987654321);

    ASSERT_EQ(kvFileCopy("src.bin", "dst.bin"), kvOk);
    struct stat st = statOf(tmp / "dst.bin"); // before reading it moves the access time
    EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);
    EXPECT_EQ(st.st_atim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
    EXPECT_EQ(readFile(tmp / "dst.bin"), bytes);

    // An existing destination is replaced; an empty source gives an empty copy.
    writeFile(tmp / "empty", "");
    ASSERT_EQ(kvFileCopy("empty", "dst.bin"), kvOk);
    EXPECT_EQ(readFile(tmp / "dst.bin"), "");
}

// Where the kernel will not copy by itself the copy goes by blocks, with the same result:
// between two file systems (the scratch directory and a directory in /dev/shm, a tmpfs, when
// it is another file system), and from a /proc file, whose size shows as 0 though it has
// content. A longer destination is cut to the source's length either way.
TEST_F(KvFileTest, CopyWhereTheKernelCannotCopyGivesTheSameResult)
{
    // 98306 bytes, which is also 3 * 32768 + 2, so copying in blocks of 32767 or 32768 ends with a
    // short one. The i / 977 term shifts the pattern along the file, so that a repeated or
    // misplaced block does not look right by chance.
    std::string bytes(3 * 32767 + 5, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 977) % 256);
    writeFile(tmp / "src.bin", bytes);
    setTimes(tmp / "src.bin", 1200000000, 5, 1100000000, 7);

    struct stat shm {};
    std::string other;
    // Different device numbers mean different file systems.
    if (stat("/dev/shm", &shm) == 0 && shm.st_dev != statOf(tmp.Path()).st_dev) {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer.
        std::string pattern = "/dev/shm/quondel-test-XXXXXX";
        if (mkdtemp(pattern.data()))
            other = pattern;
    }
    if (!other.empty()) {
        writeFile(other + "/there.bin", std::string(bytes.size() + 1000, 'x'));
        EXPECT_EQ(kvFileCopy("src.bin", (other + "/there.bin").c_str()), kvOk);
        // The way back makes the other file system the source, and the modification time checked
        // below has then survived both crossings.
        EXPECT_EQ(kvFileCopy((other + "/there.bin").c_str(), "back.bin"), kvOk);
        EXPECT_TRUE(readFile(other + "/there.bin") == bytes); // no pages of binary on a failure
        // The checks before this are EXPECTs, so the directory outside tmp is removed even when
        // one of them fails.
        RemoveScratchTree(other);
        EXPECT_TRUE(readFile(tmp / "back.bin") == bytes);
        struct stat st = statOf(tmp / "back.bin");
        EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);
        EXPECT_EQ(st.st_mtim.tv_nsec, 7);
    } else {
        std::printf("no other file system in /dev/shm: no copy between file systems tried\n");
    }

    const std::string shown = readFile("/proc/self/cmdline");
    ASSERT_FALSE(shown.empty());
    // Confirms what the case relies on: a copy that trusted the reported size would stop at 0
    // bytes.
    ASSERT_EQ(statOf("/proc/self/cmdline").st_size, 0);
    writeFile(tmp / "cmdline", std::string(shown.size() + 100, 'x'));
    EXPECT_EQ(kvFileCopy("/proc/self/cmdline", "cmdline"), kvOk);
    EXPECT_EQ(readFile(tmp / "cmdline"), shown);
}

TEST_F(KvFileTest, CopyRefusesWhatCannotBeOpened)
{
    struct Case {
        std::string src, dst;
    };
    // The last two rows name one file, the second time by another spelling, so comparing the path
    // strings would not be enough to notice it.
    const Case cases[] = {
        {"missing", "never"},
        {"file.txt", "missing/dst"},
        {"file.txt", "dir"},
        {"dir", "never"},         // a directory is not a file to copy
        {"file.txt", "file.txt"}, // would empty the source
        {"file.txt", "./dir/../file.txt"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvFileCopy(c.src.c_str(), c.dst.c_str()), kvNotFound) << c.src << " -> " << c.dst;
    // Two rows had a bad source and this destination; neither may leave an empty file behind.
    EXPECT_FALSE(exists(tmp / "never"));
    EXPECT_EQ(readFile(tmp / "file.txt"), "content");
    EXPECT_EQ(kvFileCopy(nullptr, "x"), kvBadArg);
    EXPECT_EQ(kvFileCopy("file.txt", nullptr), kvBadArg);
}

TEST_F(KvFileTest, CopyOntoUnwritableDestinationGivesNotFound)
{
    writeFile(tmp / "locked", "old");
    ASSERT_EQ(chmod((tmp / "locked").c_str(), 0400), 0);
    const UnprivilegedRun run =
        RunWithoutPrivilege(tmp.Path(), [] { return std::vector<int>{kvFileCopy("file.txt", "locked")}; });
    if (!run.skipped.empty())
        GTEST_SKIP() << run.skipped;
    EXPECT_FALSE(run.failed);
    // An existing destination that cannot be opened for writing gives kvNotFound, not the
    // kvRefused that removal gives.
    EXPECT_EQ(run.results, std::vector<int>{kvNotFound});
    EXPECT_EQ(readFile(tmp / "locked"), "old");
}

TEST_F(KvFileTest, FailedWriteDuringCopyGivesWriteFailed)
{
    if (!exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    writeFile(tmp / "big", std::string(100000, 'b'));
    // /dev/full opens normally and fails each write with "no space left", which reaches the write
    // error without filling a disk.
    EXPECT_EQ(kvFileCopy("big", "/dev/full"), kvWriteFailed);
    struct stat st = statOf("/dev/full");
    EXPECT_TRUE(S_ISCHR(st.st_mode)); // a device is never deleted as a partial copy
}

TEST_F(KvFileTest, FailedCopyDeletesThePartialDestination)
{
    writeFile(tmp / "big", std::string(200000, 'b'));
    // A file-size limit makes the writes fail part-way; it is set in a child process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default, passing the limit kills the process with this signal. Ignored, it lets write
        // fail with an error that the copy can report.
        signal(SIGXFSZ, SIG_IGN);
        // 50000 of the 200000 bytes fit, so a partial file exists when the write fails.
        struct rlimit limit = {50000, 50000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The result travels as the exit status, which keeps only its low 8 bits. _exit skips the
        // exit handlers and buffered output inherited from the parent.
        _exit(kvFileCopy("big", "partial"));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kvWriteFailed);
    EXPECT_FALSE(exists(tmp / "partial"));
}

TEST_F(KvFileTest, CreateMakesFilesAndDirectories)
{
    writeFile(tmp / "full.txt", "some content");
    struct Case {
        std::string path;
        int kind;
        int rc;
    };
    // The code depends on the kind asked for: the same missing parent gives kvRefused for a
    // directory and kvCannotCreate for a file. An empty path has its own code here, though
    // kvFileTest reads it as the current directory.
    const Case cases[] = {
        {"new.txt", kvKindFile, kvOk},
        {"full.txt", kvKindFile, kvOk}, // truncated
        {"newdir", kvKindDir, kvOk},
        {"newdir2/", kvKindDir, kvOk},
        {"dir", kvKindDir, kvOk}, // already there
        {"missing/sub", kvKindDir, kvRefused},
        {"file.txt", kvKindDir, kvRefused}, // a file stands in the way
        {"missing/new.txt", kvKindFile, kvCannotCreate},
        {"dir", kvKindFile, kvCannotCreate},
        {"", kvKindDir, kvEmptyPath},
        {std::string(255, 'n'), kvKindFile, kvBadArg},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvFileCreate(c.path.c_str(), c.kind), c.rc) << c.path;
    EXPECT_EQ(readFile(tmp / "full.txt"), "");
    EXPECT_TRUE(exists(tmp / "new.txt"));
    EXPECT_TRUE(S_ISDIR(statOf(tmp / "newdir2").st_mode));
    // Linux file systems commonly allow a name of 255 bytes, so this shows that the library
    // refused before creating anything.
    EXPECT_FALSE(exists(tmp / std::string(255, 'n')));
    EXPECT_EQ(kvFileCreate(nullptr, kvKindFile), kvBadArg);
}

TEST_F(KvFileTest, TempNameCreatesANewEmptyPrivateFile)
{
    // The buffer works both ways: it holds the directory on entry and the full path of the new
    // file on return.
    char first[kvPathBufSize] = ".";
    ASSERT_EQ(kvFileTempName(first), kvOk);
    const std::string prefix = tmp / "kv";
    ASSERT_EQ(std::string(first).substr(0, prefix.size()), prefix);
    EXPECT_EQ(std::strlen(first), prefix.size() + 6);
    struct stat st = statOf(first);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    char second[kvPathBufSize];
    // A directory with a closing separator is accepted too, and a second call in the same
    // directory must give another name.
    std::strcpy(second, (tmp.Path() + "/").c_str());
    ASSERT_EQ(kvFileTempName(second), kvOk);
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(exists(second));

    ScopedEnv home("HOME", tmp / "dir");
    char inHome[kvPathBufSize] = "~";
    ASSERT_EQ(kvFileTempName(inHome), kvOk);
    EXPECT_EQ(std::string(inHome).substr(0, (tmp / "dir/kv").size()), tmp / "dir/kv");
}

TEST_F(KvFileTest, TempNameRefusesMissingAndOverlongDirectories)
{
    char buf[kvPathBufSize] = "missing";
    EXPECT_EQ(kvFileTempName(buf), kvNotFound);
    // A failed call leaves the directory name in the buffer.
    EXPECT_STREQ(buf, "missing");
    std::strcpy(buf, "file.txt");
    EXPECT_EQ(kvFileTempName(buf), kvNotFound);
    std::strcpy(buf, "~nobody");
    EXPECT_EQ(kvFileTempName(buf), kvBadArg);
    EXPECT_EQ(kvFileTempName(nullptr), kvBadArg);

    // A directory of 245 characters still takes "/kvXXXXXX"; one of 246 does not.
    for (size_t length : {245u, 246u}) {
        // Pads the name so that the scratch path, one separator and the d characters add up to the
        // wanted length: with a scratch path of 20 characters, 245 takes 224 of them.
        std::string dir = tmp / std::string(length - tmp.Path().size() - 1, 'd');
        ASSERT_EQ(dir.size(), length);
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        std::strcpy(buf, dir.c_str());
        // The suffix adds 9 characters: 245 + 9 = 254 is accepted, 246 + 9 = 255 is not.
        EXPECT_EQ(kvFileTempName(buf), length == 245 ? kvOk : kvBadArg) << length;
        EXPECT_LE(std::strlen(buf), static_cast<size_t>(kvPathMax));
    }
}
