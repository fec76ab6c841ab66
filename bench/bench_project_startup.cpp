// Start-up of the program with a project of 1,000 libraries until its main window has
// been shown, against a bare Qt Widgets program that shows an empty main window (the
// baseline) and against the same window furnished with menus, toolbar, status bar and a
// 1,000-row tree, all started as processes on the offscreen platform in the same run.
// Wall-clock time per start; the peak resident memory of the last start of each is
// reported as the counter peak_rss_kib.
//
// The probes live next to this executable (bare-window-probe, quondel-startup-probe);
// the project, its libraries and the settings are made in a temporary directory, and
// the program finds a private session bus of the benchmark's own (starting is also
// connecting to the bus and taking the document's name there).
//
// Two starts are timed: with the project on the command line (which makes it the active
// project, so plotvane.ini and the office record are written), and a plain start, which
// opens the active project and writes nothing.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "project/kpjfile.h"
#include "tests/support/privatebus.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int kLibraries = 1000;

std::string g_probeDir, g_work, g_project;

// Runs a program to its end; its peak resident memory in KiB, or -1 when it failed.
long RunProbe(const std::string &program, const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void Prepare()
{
    if (!g_project.empty())
        return;
    g_probeDir = fs::canonical("/proc/self/exe").parent_path().string();
    char pattern[] = "/tmp/quondel-bench-XXXXXX";
    g_work = mkdtemp(pattern);
    fs::create_directories(g_work + "/home/.config");
    fs::create_directories(g_work + "/home/.local/share");
    fs::create_directories(g_work + "/runtime");
    fs::permissions(g_work + "/runtime", fs::perms::owner_all);
    setenv("HOME", (g_work + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_work + "/home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_work + "/home/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_work + "/runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("TDIR");

    const std::string primary = g_work + "/primary";
    fs::create_directories(primary);
    std::ofstream(primary + "/plotvane.ini") << "dir [p] x\n";
    KpjProject project;
    for (int i = 0; i < kLibraries; ++i) {
        const std::string dir = g_work + "/libs/lib" + std::to_string(i);
        if (i % 2 == 0)
            fs::create_directories(dir + "/sym"); // half present, half missing
        project.entries.push_back(KpjEntry{dir, "alias" + std::to_string(i), i % 3 == 2 ? LibWriteable : LibReadonly});
    }
    project.primaryDirectory = primary;
    g_project = g_work + "/big.kpj";
    std::ofstream(g_project, std::ios::binary) << KpjWrite(project);
}

void Run(benchmark::State &state, const std::string &probe, const std::vector<std::string> &args)
{
    Prepare();
    long peak = 0;
    for (auto _ : state) {
        peak = RunProbe(g_probeDir + "/" + probe, args);
        if (peak < 0) {
            state.SkipWithError(("cannot run " + probe).c_str());
            return;
        }
    }
    state.counters["peak_rss_kib"] = static_cast<double>(peak);
}

void BM_BareWindow_Baseline(benchmark::State &state)
{
    Run(state, "bare-window-probe", {});
}

// A second baseline: the same window with a menu bar, a toolbar, a status bar and a tree of
// 1,000 rows, built from Qt alone (what loading fonts and laying out text costs anyway).
void BM_FurnishedWindow_Baseline(benchmark::State &state)
{
    Run(state, "bare-window-probe", {"furnished"});
}

void BM_QuondelStartup_1000Libraries(benchmark::State &state)
{
    Prepare();
    Run(state, "quondel-startup-probe", {g_project});
}

// After the start above the project is the active one: a plain start opens it.
void BM_QuondelPlainStartup_1000Libraries(benchmark::State &state)
{
    Prepare();
    Run(state, "quondel-startup-probe", {});
}

} // namespace

BENCHMARK(BM_BareWindow_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FurnishedWindow_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_QuondelStartup_1000Libraries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_QuondelPlainStartup_1000Libraries)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char **argv)
{
    PrivateBus bus;
    if (!bus.Start()) {
        std::fprintf(stderr, "bench_project_startup: %s\n", bus.Error().c_str());
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_work.empty())
        fs::remove_all(g_work);
    return 0;
}
