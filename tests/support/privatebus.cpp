/*
 * Starts a dbus-daemon for the test process and takes it down again. Start() makes a directory,
 * writes the configuration, forks the daemon and reads its address from a pipe; m_pid and m_dir
 * record what Stop() has to undo. The gtest environment publishes the address in the process
 * environment before it creates the Qt application, so that QtDBus and child processes find this
 * bus.
 */
#include "tests/support/privatebus.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

namespace {

namespace fs = std::filesystem;

constexpr int kAddressWaitMs = 10000;

// A socket path must fit sun_path (108 bytes); a long TMPDIR falls back to /tmp.
std::string MakeBusDirectory()
{
    std::string base = fs::temp_directory_path().string();
    // A base of 60 characters plus 19 for the directory name and 7 for "/socket" makes 86, which
    // fits.
    if (base.size() > 60)
        base = "/tmp";
    // mkdtemp() replaces the X's in place, so it needs a writable string, which then holds the
    // real name.
    std::string pattern = base + "/quondel-bus-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

bool WriteConfig(const std::string &dir)
{
    std::ofstream out(dir + "/bus.conf");
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" << dir << "/socket</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>" << dir << "/services</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    // Flushed here so that a failed write shows in the result; the destructor would close the file
    // without a word.
    return static_cast<bool>(out.flush());
}

// The daemon's program, looked up along PATH before forking (the child may only exec).
std::string FindDaemon()
{
    const char *path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // An empty element means the current directory. The <= lets a trailing colon count: for "/a:"
    // the second pass starts at 3, the size, and looks in ".".
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/dbus-daemon";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Reads the first line the daemon prints (its address), waiting at most kAddressWaitMs.
std::string ReadAddress(int fd)
{
    std::string line;
    char c;
    pollfd pfd{fd, POLLIN, 0};
    while (poll(&pfd, 1, kAddressWaitMs) > 0) {
        // Reads single bytes up to the newline, because the running daemon keeps its end open and
        // there would be no end of file to wait for. If the child exits without printing, read()
        // returns 0 and the line stays empty.
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    return line;
}

} // namespace

bool PrivateBus::Start()
{
    if (IsRunning())
        return true;
    m_dir = MakeBusDirectory();
    std::error_code ec;
    // The order matters: with an empty m_dir the later steps would work in the root directory.
    // After a failure m_dir stays set, so Stop() can remove what was made.
    if (m_dir.empty() || !fs::create_directory(m_dir + "/services", ec) || !WriteConfig(m_dir)) {
        m_error = "cannot prepare the bus directory";
        return false;
    }
    const std::string daemon = FindDaemon();
    if (daemon.empty()) {
        m_error = "dbus-daemon is not on PATH (is the dbus package installed?)";
        return false;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string configArg = "--config-file=" + m_dir + "/bus.conf";
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The daemon must not outlive a test process that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl() took effect, no signal would come; a changed parent id
        // reveals that case.
        if (getppid() != parent)
            _exit(127);
        // The daemon prints its address to standard output, which now leads into the pipe.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(daemon.c_str(), "dbus-daemon", configArg.c_str(), "--print-address", "--nofork",
              static_cast<char *>(nullptr));
        _exit(127);
    }
    // The parent must close its copy of the write end, or a child that exits early would not cause
    // an end of file and the read would wait out its time limit.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        m_error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    // Set before the address is read, so that Stop() can end the daemon if none arrives.
    m_pid = pid;
    m_address = ReadAddress(pipeFds[0]);
    close(pipeFds[0]);
    if (m_address.empty()) {
        m_error = "dbus-daemon printed no address (is the dbus package installed?)";
        Stop();
        return false;
    }
    return true;
}

void PrivateBus::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        // Waits until the daemon has ended, again if a signal interrupts, so that no zombie is
        // left and its directory is no longer in use when it is removed.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    if (!m_dir.empty()) {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which matters because the
        // destructor calls Stop().
        fs::remove_all(m_dir, ec);
        m_dir.clear();
    }
    m_address.clear();
}

void PrivateBusEnvironment::SetUp()
{
    ASSERT_TRUE(m_bus.Start()) << m_bus.Error();
    // Set before the first use of QDBusConnection::sessionBus(), which connects once and keeps
    // that connection.
    setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().c_str(), 1);
    // No test may reach the user's buses by accident.
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    unsetenv("DBUS_STARTER_ADDRESS");
    if (QCoreApplication::instance() == nullptr) {
        // QtDBus needs an application object; it lives until the process ends, because
        // Qt's bus connections are torn down after main() returns.
        static int argc = 1;
        // Static like argc, because QCoreApplication refers to these after its constructor
        // returns.
        static char name[] = "quondel-test";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

void PrivateBusEnvironment::TearDown()
{
    m_bus.Stop();
}

PrivateBusEnvironment *RegisterPrivateBus()
{
    auto *environment = new PrivateBusEnvironment;
    ::testing::AddGlobalTestEnvironment(environment); // gtest owns it
    return environment;
}
