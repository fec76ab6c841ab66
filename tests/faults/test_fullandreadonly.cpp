// Saves where nothing can be written: a file system with no space left (a small tmpfs in a
// mount namespace of the test's own) and directories the user may not write (as uid 65534
// when the tests run as the superuser). Every save reports its failure (exit status 1 and
// the reason) and leaves the old project file, plotvane.ini, its backup and the office
// record as they were, with no temporary file beside them.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/faults/ctlchild.h"

namespace {

// The files a save may touch, by name, and their bytes.
using Snapshot = std::map<std::string, std::string>;

class Places {
public:
    explicit Places(CtlSandbox &box, const std::string &root) : m_box(box), m_root(root)
    {
        box.SetEnv("XDG_CONFIG_HOME", Config());
    }
    std::string Project() const { return m_root + "/p.kpj"; }
    std::string Primary() const { return m_root + "/primary"; }
    std::string Config() const { return m_root + "/config"; }
    std::string Office() const { return Config() + "/Korvalent/office.ini"; }

    // A project with libraries, activated once: every file exists.
    void Make() const
    {
        std::filesystem::create_directories(Primary());
        std::filesystem::create_directories(Config() + "/Korvalent");
        ASSERT_EQ(m_box.Run({"new", Project(), "--primary", Primary()}), 0);
        for (const char *lib : {"/lib/a", "/lib/b", "/lib/c"})
            ASSERT_EQ(m_box.Run({"add", Project(), lib}), 0);
        ASSERT_EQ(m_box.Run({"activate", Project()}), 0);
        ASSERT_EQ(m_box.Run({"activate", Project()}), 0); // and plotvane.bak
    }

    Snapshot Take() const
    {
        Snapshot files;
        for (const std::string &path : {Project(), Primary() + "/plotvane.ini", Primary() + "/plotvane.bak", Office()})
            files[path] = ReadFileBytes(path);
        return files;
    }

    size_t Temporaries() const
    {
        return TemporaryFiles(m_root).size() + TemporaryFiles(Primary()).size()
               + TemporaryFiles(Config() + "/Korvalent").size();
    }

private:
    CtlSandbox &m_box;
    std::string m_root;
};

struct Save {
    const char *what;
    std::vector<std::string> args;
    const char *reason; // in the error message
};

// Runs every save; each must fail, say so and change nothing. What the tool says goes to a
// file in outDir.
void ExpectEverySaveFails(CtlSandbox &box, const Places &places, const std::string &outDir, const char *reason)
{
    const Snapshot before = places.Take();
    const std::vector<Save> saves = {{"the project file", {"add", places.Project(), "/lib/new"}, reason},
                                     {"a new primary directory", {"primary", places.Project(), "/p/other"}, reason},
                                     {"plotvane.ini and the office record", {"activate", places.Project()}, reason}};
    for (const Save &save : saves) {
        SCOPED_TRACE(save.what);
        const std::string out = outDir + "/said";
        EXPECT_EQ(box.Run(save.args, false, out), 1) << ReadFileBytes(out);
        const std::string said = ReadFileBytes(out);
        EXPECT_NE(said.find("error: "), std::string::npos) << said;
        EXPECT_NE(said.find(save.reason), std::string::npos) << said;
        std::filesystem::remove(out);
        EXPECT_EQ(places.Take(), before);
        EXPECT_EQ(places.Temporaries(), 0u);
    }
}

// A private mount namespace (as the superuser, or through a user namespace); false when
// neither can be made here.
bool EnterMountNamespace()
{
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

constexpr int kSkipped = 77;

// Runs work in a child process, which may change what the test process must not (its mount
// namespace, its user); its failures fail the test, and kSkipped from it skips the test.
void InChild(const std::function<void()> &work, const char *skipped)
{
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    const int code = waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == kSkipped)
        GTEST_SKIP() << skipped;
    EXPECT_EQ(code, 0) << "see the child's failures above";
}

} // namespace

TEST(FullDisk, EverySaveFailsAndKeepsTheOldFiles)
{
    CtlSandbox box;
    const std::string root = box.Root() + "/full";
    std::filesystem::create_directories(root);
    InChild([&] {
        // The tmpfs lives only in this child's namespace, and so do the tools it starts.
        if (!EnterMountNamespace() || mount("none", root.c_str(), "tmpfs", 0, "size=256k,nr_inodes=64") != 0)
            _exit(kSkipped);
        Places places(box, root);
        places.Make();
        // Fill the file system to the last byte.
        {
            const int fd = open((root + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            const std::string block(4096, 'x');
            while (write(fd, block.data(), block.size()) > 0) {
            }
            while (write(fd, block.data(), 1) > 0) {
            }
            close(fd);
        }
        ExpectEverySaveFails(box, places, box.Root(), "No space left on device");
    }, "no mount namespace with a tmpfs can be made here (unshare -rm)");
}

TEST(ReadOnlyPlaces, EverySaveFailsAndKeepsTheOldFiles)
{
    CtlSandbox box;
    const std::string root = box.Root() + "/places";
    Places places(box, root);
    places.Make();
    // What the tool says goes where the other user may write.
    const std::string out = box.Root() + "/out";
    std::filesystem::create_directory(out);
    chmod(out.c_str(), 0777);
    // The superuser may write anywhere: the saves run as another user, who may read the
    // files but write none of the directories, and who must reach the tool and the files.
    const OtherUserProgram other(QUONDELCTL_PATH);
    if (geteuid() == 0) {
        for (const std::string &dir : {box.Root(), root, places.Primary(), places.Config(),
                                       places.Config() + "/Korvalent"})
            chmod(dir.c_str(), 0755);
        if (!other.Ready())
            GTEST_SKIP() << other.Error();
        for (const std::string &file : {places.Project(), places.Office(), places.Primary() + "/plotvane.ini"})
            if (const std::string why = OtherUserCannotReach(file, R_OK); !why.empty())
                GTEST_SKIP() << why;
        if (const std::string why = OtherUserCannotReach(out, W_OK | X_OK); !why.empty())
            GTEST_SKIP() << why;
        box.UseProgramOf(other);
    }
    InChild([&] {
        if (geteuid() == 0) {
            if (!BecomeOtherUser())
                _exit(kSkipped);
        } else {
            for (const std::string &dir : {root, places.Primary(), places.Config() + "/Korvalent"})
                chmod(dir.c_str(), 0555);
        }
        ExpectEverySaveFails(box, places, out, "Permission denied");
    }, "cannot run as another user");
}
