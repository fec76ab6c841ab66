#pragma once
// quondelctl in a child process for the fault tests: a scratch home, config and TDIR of its
// own (the suite's template plotvane.ini in TDIR), started without waiting, so that a test
// may kill it, stop it or run many at once.

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/framework/scratch.h"
#include "tests/tools/ctlprocess.h"

class CtlSandbox {
public:
    CtlSandbox()
    {
        for (const char *sub : {"home", "config", "tdir", "work", "work/primary"})
            std::filesystem::create_directories(m_dir / sub);
        WriteFileBytes(m_dir / "tdir/plotvane.ini", "; suite template\nwindow=1\ndir [p] template\n");
        m_env = CtlEnvironment(m_dir.Path());
    }

    // Replaces a variable of the children's environment.
    void SetEnv(const std::string &name, const std::string &value)
    {
        std::erase_if(m_env, [&](const std::string &entry) { return entry.rfind(name + "=", 0) == 0; });
        m_env.push_back(name + "=" + value);
    }

    std::string Work(const std::string &name = "") const { return name.empty() ? m_dir / "work" : m_dir / ("work/" + name); }
    std::string Config(const std::string &name) const { return m_dir / ("config/" + name); }
    const std::string &Root() const { return m_dir.Path(); }

    // Runs the other user's copy of quondelctl from now on, for a test process that has
    // become that user.
    void UseProgramOf(const OtherUserProgram &other)
    {
        m_program = other.Path();
        if (!other.LibraryDirectory().empty())
            SetEnv("LD_LIBRARY_PATH", other.LibraryDirectory());
    }

    // Starts quondelctl with args in the work directory, its output thrown away (or to
    // outPath); as uid and gid 65534 when asOther and the tests run as the superuser.
    pid_t Start(const std::vector<std::string> &args, bool asOther = false, const std::string &outPath = "") const
    {
        return StartCtl(args, m_env, Work(), outPath, outPath, asOther, m_program);
    }

    // The exit status, or -1 when the child did not end by itself (a kill).
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    int Run(const std::vector<std::string> &args, bool asOther = false, const std::string &outPath = "") const
    {
        return Wait(Start(args, asOther, outPath));
    }

private:
    ScratchDir m_dir;
    std::vector<std::string> m_env;
    std::string m_program = QUONDELCTL_PATH;
};

// The names of the temporary files a save leaves when it is killed, under dir (one level).
inline std::vector<std::string> TemporaryFiles(const std::string &dir)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto &item : std::filesystem::directory_iterator(dir, ec))
        if (item.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(item.path().string());
    return found;
}
