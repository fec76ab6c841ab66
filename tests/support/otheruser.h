#pragma once
// Another user for tests that run as the superuser, who may read and write anything: a
// child that becomes uid and gid 65534 meets the permissions an ordinary user meets. That
// user must be able to reach what it runs and works on, which a build under a private home
// (/root is 0700) or a private TMPDIR does not allow: OtherUserProgram runs a copy of the
// program (with the libraries that user cannot read) from a place the user reaches, and
// OtherUserCannotReach tells a test why it cannot go on, to skip with.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "scratch.h"

constexpr uid_t kOtherUserId = 65534;
constexpr gid_t kOtherGroupId = 65534;

// Becomes the other user in a child just forked; false when that is refused. Calls only
// what is safe between fork and exec.
inline bool BecomeOtherUser()
{
    return setgid(kOtherGroupId) == 0 && setuid(kOtherUserId) == 0;
}

// Why the other user may not use path as asked (access(2)'s mode: R_OK, X_OK, ...), or ""
// when it may; "" as well when the tests do not run as the superuser (the other user is
// then the tests' own).
inline std::string OtherUserCannotReach(const std::string &path, int mode)
{
    if (geteuid() != 0)
        return "";
    const pid_t pid = fork();
    if (pid == 0) {
        if (!BecomeOtherUser())
            _exit(255);
        _exit(access(path.c_str(), mode) == 0 ? 0 : (errno & 0xff));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return "cannot start a child to check " + path;
    const int code = WEXITSTATUS(status);
    if (code == 0)
        return "";
    if (code == 255)
        return "cannot become uid " + std::to_string(kOtherUserId);
    return "uid " + std::to_string(kOtherUserId) + " cannot reach " + path + ": " + std::strerror(code);
}

// The program to run as the other user: the program itself when that user can run it and
// read its libraries, else a copy in a fresh directory that user reaches (the test
// program's scratch root, else /tmp, /var/tmp or /dev/shm), removed with this object.
// Ready() is false (Error() says why) when no such place exists.
class OtherUserProgram {
public:
    explicit OtherUserProgram(const std::string &program)
    {
        const std::vector<std::string> libraries = LibrariesOf(program);
        std::vector<std::string> unreadable;
        for (const std::string &library : libraries)
            if (!OtherUserCannotReach(library, R_OK).empty())
                unreadable.push_back(library);
        if (OtherUserCannotReach(program, X_OK).empty() && unreadable.empty()) {
            m_path = program;
            return;
        }
        for (const std::string &base : {ScratchRoot::Path(), std::string("/tmp"), std::string("/var/tmp"),
                                        std::string("/dev/shm")}) {
            if (!base.empty() && CopyInto(base, program, unreadable))
                return;
        }
        m_error = "no place uid " + std::to_string(kOtherUserId) + " can reach holds a copy of " + program + " ("
                  + OtherUserCannotReach(program, X_OK) + ")";
    }
    ~OtherUserProgram()
    {
        if (!m_dir.empty())
            RemoveScratchTree(m_dir);
    }
    OtherUserProgram(const OtherUserProgram &) = delete;
    OtherUserProgram &operator=(const OtherUserProgram &) = delete;

    bool Ready() const { return !m_path.empty(); }
    const std::string &Path() const { return m_path; }
    const std::string &Error() const { return m_error; }
    // The directory of the copied libraries, for LD_LIBRARY_PATH; "" when none was copied.
    const std::string &LibraryDirectory() const { return m_libraryDir; }

private:
    // The shared libraries the program loads, as the dynamic loader resolves them.
    static std::vector<std::string> LibrariesOf(const std::string &program)
    {
        std::vector<std::string> found;
        const std::string command = "ldd '" + program + "' 2>/dev/null";
        if (program.find('\'') != std::string::npos)
            return found;
        FILE *pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return found;
        char line[4096];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            // "\tname => /path (0x...)" or "\t/lib64/ld-linux-x86-64.so.2 (0x...)".
            std::string text = line;
            const size_t arrow = text.find("=> ");
            const size_t start = text.find('/', arrow == std::string::npos ? 0 : arrow);
            if (start == std::string::npos)
                continue;
            const size_t end = text.find(" (", start);
            found.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        }
        pclose(pipe);
        return found;
    }

    bool CopyInto(const std::string &base, const std::string &program, const std::vector<std::string> &libraries)
    {
        std::string dir = base + "/quondel-other-user-XXXXXX";
        if (mkdtemp(dir.data()) == nullptr)
            return false;
        chmod(dir.c_str(), 0755);
        namespace fs = std::filesystem;
        const std::string copy = dir + "/" + fs::path(program).filename().string();
        std::error_code ec;
        bool copied = fs::copy_file(program, copy, ec);
        chmod(copy.c_str(), 0755);
        if (copied && !libraries.empty()) {
            const std::string libraryDir = dir + "/lib";
            copied = fs::create_directory(libraryDir, ec);
            chmod(libraryDir.c_str(), 0755);
            for (const std::string &library : libraries) {
                const std::string target = libraryDir + "/" + fs::path(library).filename().string();
                copied = copied && fs::copy_file(library, target, ec);
                chmod(target.c_str(), 0755);
            }
            m_libraryDir = libraryDir;
        }
        if (copied && OtherUserCannotReach(copy, X_OK).empty()) {
            m_dir = dir;
            m_path = copy;
            return true;
        }
        RemoveScratchTree(dir);
        m_libraryDir.clear();
        return false;
    }

    std::string m_path;
    std::string m_dir;
    std::string m_libraryDir;
    std::string m_error;
};
