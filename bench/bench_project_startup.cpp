// Start-up of quondel, the program itself, with a project of 1,000, 10,000 and 100,000
// libraries named on its command line, on X (an Xvfb server of the benchmark's own), from
// the moment it is started to its first painted window; against furnished-window-probe, a
// Qt Widgets program with the same furniture built from Qt alone (the window icon, the same
// menus, tool bar pictures taken from the icon theme where the program takes them from it,
// directory bar, status bar, first size and as many library rows with their pictures: see
// the probe's own comment), in alternating rounds. A plain start of 1,000 libraries (the project is the active one and
// the program opens it) is timed the same way.
//
// "First painted" is the program's own report: with QUONDEL_FIRST_PAINT_FD in its
// environment a window writes one line to that descriptor after its first paint has been
// handed to the X server and a round trip to the server has come back, so the server holds
// the window's picture (framework/widgets/firstpaintreport.h). Both sides report through
// the same code. Polling the server from outside (xwininfo for a mapped window) would see
// the window mapped before anything has been drawn in it, and the time to notice would be
// the polling interval.
//
// Time: from posix_spawn to the report read from the pipe. Memory: the peak resident set
// (ru_maxrss) of the process, which is ended (SIGKILL) as soon as it has reported, so the
// peak is that of starting and painting. Counters: routine_ms, furnished_window_ms and
// ratio (medians), and the same for memory: routine_rss_mib, furnished_window_rss_mib and
// rss_ratio.
//
// The program finds a private session bus of the benchmark's own (starting is also
// connecting to the bus and taking the document's name there); after each end the
// benchmark waits for the name to be free again, so that the next start is a first one and
// not a hand-over. Home, settings and the project are made in a temporary directory.

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "automation/cdocumentautomation.h"
#include "alternating.h"
#include "benchprojects.h"
#include "tests/support/privatebus.h"
#include "xserver.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int kReportTimeoutMs = 120000;

BenchProjects *g_projects = nullptr;
std::string g_benchDir;

struct Start {
    double seconds = -1; // negative: no report
    long rssKib = 0;
};

// Runs program with args until its window reports its first paint, then ends it.
Start TimeToFirstPaint(const std::string &program, const std::vector<std::string> &args)
{
    Start start;
    int report[2];
    if (pipe(report) != 0)
        return start;
    setenv("QUONDEL_FIRST_PAINT_FD", std::to_string(report[1]).c_str(), 1);
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, report[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto begin = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    unsetenv("QUONDEL_FIRST_PAINT_FD");
    if (spawned != 0) {
        close(report[0]);
        return start;
    }
    pollfd ready{report[0], POLLIN, 0};
    char line[16] = {};
    int polled = 0;
    do
        polled = poll(&ready, 1, kReportTimeoutMs);
    while (polled < 0 && errno == EINTR);
    const ssize_t got = polled > 0 ? read(report[0], line, sizeof line - 1) : -1;
    const double seconds = alternating::Since(begin);
    close(report[0]);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (got > 0 && std::string(line) == "painted\n") {
        start.seconds = seconds;
        start.rssKib = usage.ru_maxrss;
    }
    return start;
}

// Waits until no program holds the document's name on the bus (a killed one lets it go as
// soon as the bus daemon sees its connection closed).
bool NameFree()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    for (int i = 0; i < 500; ++i) {
        if (!bus->isServiceRegistered(QLatin1String(CDocumentAutomation::kService)).value())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void Measure(benchmark::State &state, const std::vector<std::string> &quondelArgs)
{
    const int libraries = static_cast<int>(state.range(0));
    const std::string root = g_projects->Root().string();
    const std::vector<std::string> baselineArgs{std::to_string(libraries), QUONDEL_PICTURES, root + "/prim",
                                                root + "/libs"};
    std::vector<double> mine, theirs, mineRss, theirsRss;
    bool quondelFirst = false;
    for (auto _ : state) {
        quondelFirst = !quondelFirst;
        Start program, baseline;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == quondelFirst) {
                program = TimeToFirstPaint(QUONDEL_BINARY, quondelArgs);
                if (!NameFree()) {
                    state.SkipWithError("the program's bus name stayed taken");
                    return;
                }
            } else {
                baseline = TimeToFirstPaint(g_benchDir + "/furnished-window-probe", baselineArgs);
            }
        }
        if (program.seconds < 0 || baseline.seconds < 0) {
            state.SkipWithError(program.seconds < 0 ? "quondel reported no first paint"
                                                    : "the baseline reported no first paint");
            return;
        }
        state.SetIterationTime(program.seconds);
        mine.push_back(program.seconds);
        theirs.push_back(baseline.seconds);
        mineRss.push_back(program.rssKib / 1024.0);
        theirsRss.push_back(baseline.rssKib / 1024.0);
    }
    const double time = alternating::Median(mine), baseTime = alternating::Median(theirs);
    const double rss = alternating::Median(mineRss), baseRss = alternating::Median(theirsRss);
    state.counters["routine_ms"] = time * 1e3;
    state.counters["furnished_window_ms"] = baseTime * 1e3;
    state.counters["ratio"] = baseTime > 0 ? time / baseTime : 0;
    state.counters["routine_rss_mib"] = rss;
    state.counters["furnished_window_rss_mib"] = baseRss;
    state.counters["rss_ratio"] = baseRss > 0 ? rss / baseRss : 0;
}

void BM_QuondelStartup_AgainstFurnishedWindow(benchmark::State &state)
{
    Measure(state, {g_projects->File(static_cast<int>(state.range(0))).string()});
}

// After a start with the project named, it is the active one: a plain start opens it.
void BM_QuondelPlainStartup_AgainstFurnishedWindow(benchmark::State &state)
{
    const std::string project = g_projects->File(static_cast<int>(state.range(0))).string();
    if (TimeToFirstPaint(QUONDEL_BINARY, {project}).seconds < 0 || !NameFree()) {
        state.SkipWithError("quondel did not start with the project");
        return;
    }
    Measure(state, {});
}

} // namespace

BENCHMARK(BM_QuondelStartup_AgainstFurnishedWindow)->Arg(1000)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QuondelStartup_AgainstFurnishedWindow)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QuondelPlainStartup_AgainstFurnishedWindow)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    PrivateBus bus;
    if (!bus.Start()) {
        std::fprintf(stderr, "bench_project_startup: %s\n", bus.Error().c_str());
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    XServer display;
    if (!display.Start()) {
        std::fprintf(stderr, "bench_project_startup: cannot start Xvfb\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("TDIR");
    g_benchDir = fs::canonical("/proc/self/exe").parent_path().string();
    BenchProjects projects("quondel-startup", {"home/.config", "home/.local/share", "runtime"});
    g_projects = &projects;
    const std::string root = projects.Root().string();
    fs::permissions(root + "/runtime", fs::perms::owner_all);
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/home/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    // The template of the search-order file, found in the primary directory.
    std::ofstream(root + "/prim/plotvane.ini") << "dir [p] x\n";
    QCoreApplication application(argc, argv); // for the bus
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
