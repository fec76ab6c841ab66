// An X server of a benchmark's own (Xvfb on a display number it chooses), so that what a
// window sends to the window system is timed as a user's X server would take it. Start
// points DISPLAY at it; it ends with the object.
#pragma once

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

class XServer {
public:
    XServer() = default;
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;
    bool Start()
    {
        int display[2];
        if (pipe(display) != 0)
            return false;
        const std::string fd = std::to_string(display[1]);
        std::vector<const char *> argv{"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, display[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(display[1]);
        if (spawned != 0) {
            close(display[0]);
            m_pid = -1;
            return false;
        }
        std::string number;
        char c = 0;
        pollfd ready{display[0], POLLIN, 0};
        while (poll(&ready, 1, 10000) > 0 && read(display[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(display[0]);
        if (number.empty())
            return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

