#pragma once
// quondelctl as a child process of a test: its environment (the test's own, with HOME,
// XDG_CONFIG_HOME and TDIR under a scratch root that holds home/, config/ and tdir/) and its
// start without waiting, so that a test may run many at once, kill or wait for them.

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "tests/support/otheruser.h"

extern char **environ;

inline std::vector<std::string> CtlEnvironment(const std::string &root)
{
    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "HOME" && name != "TDIR" && name.rfind("XDG_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("HOME=" + root + "/home");
    env.push_back("XDG_CONFIG_HOME=" + root + "/config");
    env.push_back("TDIR=" + root + "/tdir");
    return env;
}

// Says in the child, on its standard error, why it cannot run program (with errno's
// description), and ends it with 127. Only what is safe between fork and exec.
inline void FailCtlStart(int fd, const char *what, const char *program)
{
    const char *reason = strerrordesc_np(errno);
    for (const char *part : {"cannot ", what, " ", program, ": ", reason != nullptr ? reason : "unknown error", "\n"})
        if (write(fd, part, std::strlen(part)) < 0)
            break;
    _exit(127);
}

// Starts program (quondelctl unless told) with args in the directory work; its standard
// output and error go to the files named (or are thrown away when a name is empty; one
// name for both is fine). As uid and gid 65534 when asOther and the tests run as the
// superuser (that user must reach program: see OtherUserProgram). When the child cannot
// run it, its standard error says why and its exit status is 127.
inline pid_t StartCtl(const std::vector<std::string> &args, std::vector<std::string> env, const std::string &work,
                      const std::string &outPath, const std::string &errPath, bool asOther = false,
                      const std::string &program = QUONDELCTL_PATH)
{
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const auto output = [](const std::string &path) {
            return path.empty() ? open("/dev/null", O_WRONLY) : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        };
        const int out = output(outPath);
        if (out < 0)
            FailCtlStart(STDERR_FILENO, "open", outPath.c_str());
        const int err = errPath == outPath ? out : output(errPath);
        if (err < 0)
            FailCtlStart(STDERR_FILENO, "open", errPath.c_str());
        if (dup2(out, 1) < 0 || dup2(err, 2) < 0)
            FailCtlStart(STDERR_FILENO, "redirect the output of", argv[0]);
        if (chdir(work.c_str()) != 0)
            FailCtlStart(STDERR_FILENO, "enter", work.c_str());
        if (asOther && geteuid() == 0 && !BecomeOtherUser())
            FailCtlStart(STDERR_FILENO, "become uid 65534 to run", argv[0]);
        execve(argv[0], argv.data(), envp.data());
        FailCtlStart(STDERR_FILENO, "run", argv[0]);
    }
    return pid;
}
