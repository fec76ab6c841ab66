// Library changes into the running program: quondel itself is started on a private bus of
// the benchmark's own (never the user's), on X (an Xvfb server of its own), with a project of
// 100 or of 100,000 libraries on its command line, so its window, view and tree are there as a
// user has them. Each call is a D-Bus round trip from this process to the program's main
// thread; the figure that matters is how the same call grows with the size of the list.
//
// - AddLib of one library at the end, at 100 and at 100,000 libraries; after each timed
//   call the library is taken out again (DeleteLib, not timed), so every call meets the
//   same list.
// - DeleteLib of the last library, at both sizes; after each timed call the library is put
//   back (AddLib, not timed).
// - MoveLib of the first library to the end (timed), at both sizes; the list keeps its size.
//   Its program_cpu_us includes the Peer.Ping after it, and the follow-up, as the others' do.
// - Baselines in the same run and to the same program: org.freedesktop.DBus.Peer.Ping (the
//   bus's smallest round trip) and GetNumLibraries (a member that changes nothing).
//
// Besides the wall-clock time of a call, each benchmark reports program_cpu_us: the CPU
// time the program itself spent per iteration (all its threads, from /proc), which a busy
// machine disturbs far less. The untimed call that restores the list is taken out of it:
// the program's CPU is read around it and subtracted, so program_cpu_us is one AddLib or
// one DeleteLib with the drawing it causes (and one Peer.Ping after it, which lets the
// drawing finish before the next call; BM_Window_BaselinePeerPing shows what that costs).
//
// A library operation is followed by the libraries' names once operations settle (the view
// waits 100 ms, then its watcher reads the new list on a thread of its own and the window
// shows what changed). After each library operation, timed or not, the benchmark waits
// for that follow-up to end (WaitIdle: the program's CPU time stands still), so that
// program_cpu_us holds the operation's follow-up, every time, and the undoing one's never;
// the wall-clock time stays that of the call's round trip.
//
// QUONDEL_BENCH_PLATFORM=offscreen runs the program on Qt's offscreen platform instead, with
// no X server (what the window sends to the window system is then not timed).
//
// QUONDEL_BENCH_PROGRAM names another build of the program to measure instead (an earlier
// one, for a before-and-after in one run).
//
// The project, its libraries (half present on disk, half missing) and the program's home
// are made in a temporary directory that is removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <chrono>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "automation/cdocumentautomation.h"
#include "project/kpjfile.h"
#include "tests/support/buschild.h"
#include "tests/support/privatebus.h"
#include "xserver.h"

namespace fs = std::filesystem;

namespace {

std::string g_work;

// The running program and the size of the project it was started with.
struct RunningProgram {
    std::unique_ptr<BusChild> child;
    int libraries = -1;
    QString uniqueName;
};
RunningProgram g_program;

std::string LibraryDir(int i)
{
    return g_work + "/libs/lib" + std::to_string(i);
}

void PrepareHome()
{
    char pattern[] = "/tmp/quondel-bench-XXXXXX";
    g_work = mkdtemp(pattern);
    for (const char *dir : {"/home/.config", "/home/.local/share", "/runtime", "/primary"})
        fs::create_directories(g_work + dir);
    fs::permissions(g_work + "/runtime", fs::perms::owner_all);
    setenv("HOME", (g_work + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_work + "/home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_work + "/home/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_work + "/runtime").c_str(), 1);
    const char *platform = std::getenv("QUONDEL_BENCH_PLATFORM");
    setenv("QT_QPA_PLATFORM", platform && *platform ? platform : "xcb", 1);
    unsetenv("TDIR");
    // The template of the search-order file, found in the primary directory.
    std::ofstream(g_work + "/primary/plotvane.ini") << "dir [p] x\n";
    for (int i = 0; i < 10000; i += 2)
        fs::create_directories(LibraryDir(i) + "/sym"); // half present, half missing
}

// A project of n libraries, written once.
std::string ProjectOf(int n)
{
    const std::string path = g_work + "/p" + std::to_string(n) + ".kpj";
    if (fs::exists(path))
        return path;
    KpjProject project;
    for (int i = 0; i < n; ++i)
        project.entries.push_back({LibraryDir(i), "alias" + std::to_string(i), i % 3 == 2 ? LibWriteable : LibReadonly});
    project.primaryDirectory = g_work + "/primary";
    std::ofstream(path, std::ios::binary) << KpjWrite(project);
    return path;
}

QDBusMessage Member(const char *name, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(CDocumentAutomation::kService, CDocumentAutomation::kObjectPath,
                                                       CDocumentAutomation::kInterface, name);
    call.setArguments(arguments);
    return call;
}

bool Succeeded(const QDBusMessage &reply, benchmark::State &state)
{
    if (reply.type() != QDBusMessage::ReplyMessage) {
        state.SkipWithError(reply.errorMessage().toUtf8().constData());
        return false;
    }
    return true;
}

// The CPU time of every thread of a process so far, in nanoseconds (0 when unknown).
double CpuNanoseconds(qint64 pid)
{
    double total = 0;
    std::error_code ec;
    for (const auto &task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu)
            total += onCpu;
    }
    return total;
}

// Measures the program's CPU time over a benchmark loop.
class ProgramCpu {
public:
    explicit ProgramCpu(benchmark::State &state)
        : m_state(state), m_pid(g_program.child->Process().processId()), m_start(CpuNanoseconds(m_pid))
    {
    }
    ~ProgramCpu()
    {
        m_state.counters["program_cpu_us"] = benchmark::Counter(
            (CpuNanoseconds(m_pid) - m_start - m_excluded) / 1000.0, benchmark::Counter::kAvgIterations);
    }

    // Runs an untimed call whose CPU in the program is not counted. The caller ends it with
    // a round trip (Settle), so that the drawing it caused is over too.
    template <typename Call> auto Excluding(Call call)
    {
        const double before = CpuNanoseconds(m_pid);
        auto result = call();
        m_excluded += CpuNanoseconds(m_pid) - before;
        return result;
    }

private:
    benchmark::State &m_state;
    qint64 m_pid;
    double m_start;
    double m_excluded = 0;
};

int Count()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(Member("GetNumLibraries"));
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
}

// One Peer.Ping round trip: the program has been back in its event loop, so the repaint a
// change scheduled after its reply is done.
bool Settle()
{
    const QDBusMessage ping = QDBusMessage::createMethodCall(g_program.uniqueName, CDocumentAutomation::kObjectPath,
                                                             "org.freedesktop.DBus.Peer", "Ping");
    return QDBusConnection::sessionBus().call(ping).type() == QDBusMessage::ReplyMessage;
}

// Waits until the program is idle after a library operation: past the view's wait for
// operations to settle, its CPU time has stood still (less than 0.2 ms) for 20 ms. False
// when it is still busy after a minute.
bool WaitIdle()
{
    constexpr auto kFollowSettle = std::chrono::milliseconds(100);
    constexpr auto kStill = std::chrono::milliseconds(20);
    constexpr double kStillNs = 200e3;
    const qint64 pid = g_program.child->Process().processId();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::this_thread::sleep_for(kFollowSettle);
    double last = CpuNanoseconds(pid);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kStill);
        const double now = CpuNanoseconds(pid);
        if (now - last < kStillNs)
            return Settle();
        last = now;
    }
    return false;
}

// quondel running with a project of n libraries; false (and the benchmark skipped) when it
// cannot be started.
bool ProgramWith(int n, benchmark::State &state)
{
    if (g_program.child && g_program.libraries == n && g_program.child->IsRunning() && Count() == n)
        return true;
    g_program.child.reset(); // ends the previous one
    const char *other = std::getenv("QUONDEL_BENCH_PROGRAM");
    g_program.child = std::make_unique<BusChild>(other && *other ? QString::fromLocal8Bit(other)
                                                                  : QStringLiteral(QUONDEL_BINARY),
                                                 QStringList{QString::fromStdString(ProjectOf(n))});
    if (!g_program.child->Start(QLatin1String(CDocumentAutomation::kService), 60000) || Count() != n) {
        state.SkipWithError("quondel did not start with its project");
        g_program.child.reset();
        return false;
    }
    g_program.libraries = n;
    g_program.uniqueName =
        QDBusConnection::sessionBus().interface()->serviceOwner(QLatin1String(CDocumentAutomation::kService));
    return true;
}

void BM_Window_BaselinePeerPing(benchmark::State &state)
{
    if (!ProgramWith(static_cast<int>(state.range(0)), state))
        return;
    const QDBusMessage ping = QDBusMessage::createMethodCall(g_program.uniqueName, CDocumentAutomation::kObjectPath,
                                                             "org.freedesktop.DBus.Peer", "Ping");
    QDBusConnection bus = QDBusConnection::sessionBus();
    ProgramCpu cpu(state);
    for (auto _ : state)
        if (!Succeeded(bus.call(ping), state))
            return;
}

void BM_Window_BaselineGetNumLibraries(benchmark::State &state)
{
    if (!ProgramWith(static_cast<int>(state.range(0)), state))
        return;
    const QDBusMessage call = Member("GetNumLibraries");
    QDBusConnection bus = QDBusConnection::sessionBus();
    ProgramCpu cpu(state);
    for (auto _ : state)
        if (!Succeeded(bus.call(call), state))
            return;
}

// One timed call of a library operation, then the untimed one that undoes it; both must
// answer true.
void TimeWithUndo(benchmark::State &state, const QDBusMessage &operation, const QDBusMessage &undo, int n)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ProgramCpu cpu(state);
    for (auto _ : state) {
        const QDBusMessage reply = bus.call(operation);
        state.PauseTiming();
        bool ok = Succeeded(reply, state) && reply.arguments().value(0).toBool() && Settle() && WaitIdle();
        ok = ok && cpu.Excluding([&] {
            const QDBusMessage undone = bus.call(undo);
            return Succeeded(undone, state) && undone.arguments().value(0).toBool() && Settle() && WaitIdle();
        });
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the operation or its undoing failed");
            return;
        }
    }
    if (Count() != n)
        state.SkipWithError("the list did not keep its size");
}

QDBusMessage AddAtEnd()
{
    return Member("AddLib",
                  {QString::fromStdString(LibraryDir(0)), QStringLiteral("added"), QVariant::fromValue(short(0)), -1});
}

void BM_Window_AddLib(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    if (ProgramWith(n, state))
        TimeWithUndo(state, AddAtEnd(), Member("DeleteLib", {n}), n);
}

void BM_Window_DeleteLib(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    if (!ProgramWith(n, state))
        return;
    // The last library, put back as it was (the same path, alias and type).
    const int last = n - 1;
    const QDBusMessage put = Member("AddLib", {QString::fromStdString(LibraryDir(last)),
                                               QStringLiteral("alias") + QString::number(last),
                                               QVariant::fromValue(short(last % 3 == 2 ? LibWriteable : LibReadonly)), -1});
    TimeWithUndo(state, Member("DeleteLib", {last}), put, n);
}

void BM_Window_MoveLib(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    if (!ProgramWith(n, state))
        return;
    const QDBusMessage move = Member("MoveLib", {0, n - 1});
    QDBusConnection bus = QDBusConnection::sessionBus();
    ProgramCpu cpu(state);
    for (auto _ : state) {
        const QDBusMessage reply = bus.call(move);
        state.PauseTiming();
        const bool ok = Succeeded(reply, state) && reply.arguments().value(0).toBool() && Settle() && WaitIdle();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("MoveLib failed");
            return;
        }
    }
}

} // namespace


int main(int argc, char **argv)
{
    PrivateBus bus;
    if (!bus.Start()) {
        std::fprintf(stderr, "bench_automation_window: %s\n", bus.Error().c_str());
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    XServer display;
    const char *platform = std::getenv("QUONDEL_BENCH_PLATFORM");
    if ((!platform || !*platform || std::string(platform) == "xcb") && !display.Start()) {
        std::fprintf(stderr, "bench_automation_window: cannot start Xvfb\n");
        return 1;
    }
    unsetenv("WAYLAND_DISPLAY");
    PrepareHome();
    {
        QCoreApplication app(argc, argv);
        // Each round of a library operation waits for its follow-up (and its undoing's):
        // a fixed number of rounds keeps the run short.
        constexpr int kOperationRounds = 20;
        // By size, so that each program is started once.
        for (const int n : {100, 100000}) {
            benchmark::RegisterBenchmark("BM_Window_BaselinePeerPing", BM_Window_BaselinePeerPing)->Arg(n)->Unit(benchmark::kMicrosecond)->UseRealTime();
            benchmark::RegisterBenchmark("BM_Window_BaselineGetNumLibraries", BM_Window_BaselineGetNumLibraries)
                ->Arg(n)->Unit(benchmark::kMicrosecond)->UseRealTime();
            benchmark::RegisterBenchmark("BM_Window_AddLib", BM_Window_AddLib)->Arg(n)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(kOperationRounds);
            benchmark::RegisterBenchmark("BM_Window_DeleteLib", BM_Window_DeleteLib)->Arg(n)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(kOperationRounds);
            benchmark::RegisterBenchmark("BM_Window_MoveLib", BM_Window_MoveLib)->Arg(n)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(kOperationRounds);
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_program.child.reset();
    }
    fs::remove_all(g_work);
    return 0;
}
