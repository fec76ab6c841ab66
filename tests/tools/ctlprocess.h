#pragma once
// quondelctl as a child process of a test: its environment (the test's own, with HOME,
// XDG_CONFIG_HOME and TDIR under a scratch root that holds home/, config/ and tdir/) and its
// start without waiting, so that a test may run many at once, kill or wait for them.

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

// Starts quondelctl with args in the directory work; its standard output and error go to
// the files named (or are thrown away when a name is empty; one name for both is fine). As
// uid and gid 65534 when asOther and the tests run as the superuser.
inline pid_t StartCtl(const std::vector<std::string> &args, std::vector<std::string> env, const std::string &work,
                      const std::string &outPath, const std::string &errPath, bool asOther = false)
{
    std::vector<std::string> argStrings{QUONDELCTL_PATH};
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
        const int err = errPath == outPath ? out : output(errPath);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(work.c_str()) != 0)
            _exit(127);
        if (asOther && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}
