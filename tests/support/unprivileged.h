#pragma once
// A child process that meets the permissions an ordinary user meets. The superuser may
// read and write anything, so that a test of refused access would show nothing when the
// tests run as the superuser: then the child becomes uid and gid 65534, who are given the
// test's tree first. Without the superuser the child runs as the tests' own user.

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "otheruser.h"

// What the child answered, one number for each step; or why it could not run (skipped:
// the other user cannot reach the tree, e.g. under a private TMPDIR; failed: no child).
struct UnprivilegedRun {
    std::vector<int> results;
    std::string skipped;
    bool failed = false;
};

// Runs body in the child with the current directory as it is; the tree under owned is
// given to the other user first.
inline UnprivilegedRun RunWithoutPrivilege(const std::string &owned, const std::function<std::vector<int>()> &body)
{
    constexpr int kCannotReach = 77;
    const bool root = geteuid() == 0;
    if (root) {
        std::error_code error;
        lchown(owned.c_str(), kOtherUserId, kOtherGroupId);
        for (const auto &entry : std::filesystem::recursive_directory_iterator(owned, error))
            lchown(entry.path().c_str(), kOtherUserId, kOtherGroupId);
    }
    UnprivilegedRun run;
    int answers[2];
    if (pipe(answers) != 0) {
        run.failed = true;
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(answers[0]);
        if (root && !BecomeOtherUser())
            _exit(1);
        if (access(owned.c_str(), X_OK) != 0)
            _exit(kCannotReach);
        const std::vector<int> results = body();
        const ssize_t size = static_cast<ssize_t>(results.size() * sizeof(int));
        _exit(write(answers[1], results.data(), size) == size ? 0 : 1);
    }
    close(answers[1]);
    int value = 0;
    while (pid > 0 && read(answers[0], &value, sizeof value) == sizeof value)
        run.results.push_back(value);
    close(answers[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        run.failed = true;
    } else if (WEXITSTATUS(status) == kCannotReach) {
        run.skipped = "uid " + std::to_string(kOtherUserId) + " cannot reach " + owned + " (a private TMPDIR or home above it)";
    } else if (WEXITSTATUS(status) != 0) {
        run.failed = true;
    }
    return run;
}
