/*
 * Polls /proc every 20 ms until no other process has the directory, or a path below it, as a
 * command-line argument, or until the time runs out. Each poll starts afresh and keeps nothing
 * from the one before.
 */
#include "tests/support/programsindir.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool NamesDirectory(const std::string &commandLine, const std::string &dir)
{
    // The arguments are separated by NUL bytes.
    size_t start = 0;
    while (start < commandLine.size()) {
        size_t end = commandLine.find('\0', start);
        // An argument without a closing NUL runs to the end of the text.
        if (end == std::string::npos)
            end = commandLine.size();
        const std::string_view argument(commandLine.data() + start, end - start);
        // The slash test keeps siblings apart: for "/tmp/a", the argument "/tmp/a/x" matches and
        // "/tmp/ab" does not.
        if (argument == dir || (argument.size() > dir.size() && argument.substr(0, dir.size()) == dir
                                && argument[dir.size()] == '/'))
            return true;
        start = end + 1;
    }
    return false;
}

// A process's command line, "" when it has ended meanwhile: read with read(2), since a
// stream reading a file whose process is gone throws ("No such process").
std::string CommandLineOf(const std::filesystem::path &file)
{
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

bool AnyProgramInDirectory(const std::string &dir)
{
    const std::string self = std::to_string(getpid());
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        // Process entries start with a digit. This process is left out, since its own command line
        // may name dir and would hold the wait until the deadline.
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])) || pid == self)
            continue;
        if (NamesDirectory(CommandLineOf(entry.path() / "cmdline"), dir))
            return true;
    }
    return false;
}

} // namespace

bool WaitForProgramsInDirectory(const std::string &dir, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (!AnyProgramInDirectory(dir))
            return true;
        // Checked after the scan, so a waitMs of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
