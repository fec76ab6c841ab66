// The document's service and the editor link, on a private bus of their own (never the
// user's), each against a named baseline in the same run:
// - A member round trip, GetNumLibraries and AddLib with no editor linked, from this thread
//   to the service running in a second thread of this process; baseline:
//   org.freedesktop.DBus.Peer.Ping to the same connection (the bus's smallest round trip).
// - 1,000 and 10,000 AddLib calls in a row on a document linked to the stand-in editor
//   (each asks the editor whether it is alive and then offers it the library); baseline:
//   the same two calls per library sent straight to the editor, alternating. The first and
//   the last tenth of each row are timed as well, in wall-clock and in this process's CPU
//   time, to show whether a call costs more as the list grows, and on whose side. BM_AddLib10000_NoEditor: the document's own part, 10,000 AddLib with no
//   editor linked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSemaphore>
#include <QThread>

#include "automation/cdocumentautomation.h"
#include "automation/ceditorlink.h"
#include "automation/iautomationroutes.h"
#include "framework/core/cunattendedprompt.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "suite/cplotvaneeditor.h"
#include "tests/support/buschild.h"
#include "tests/support/privatebus.h"

#include "alternating.h"
#include "benchdoubles.h"

namespace {

class CNoRoutes : public IAutomationRoutes {
public:
    void PostCommand(int) override {}
    bool EditorHasOpenWindows() override { return false; }
    bool HasWindow(Window) const override { return false; }
    void RunLibrariesDialog() override {}
    bool RunWizardDialog() override { return false; }
    void RunTutorialWizard(const char *) override {}
};

// The service with its own document, connection and event loop in a thread of its own.
class ServiceThread : public QThread {
public:
    void run() override
    {
        CSilentPrompt prompt;
        CBenchHost host;
        CPromptRouter router(prompt);
        CQuondelDoc doc(router, host);
        CNoRoutes routes;
        CDocumentAutomation automation(doc, routes, router);
        {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "service");
            if (!automation.Register(bus) || !bus.registerService(CDocumentAutomation::kService))
                std::abort();
            m_uniqueName = bus.baseService();
        }
        m_ready.release();
        exec();
        QDBusConnection::disconnectFromBus("service");
    }
    void WaitReady() { m_ready.acquire(); }
    QString UniqueName() const { return m_uniqueName; }

private:
    QSemaphore m_ready;
    QString m_uniqueName;
};

ServiceThread *g_service = nullptr;

QDBusMessage Member(const char *name, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(CDocumentAutomation::kService, CDocumentAutomation::kObjectPath,
                                                       CDocumentAutomation::kInterface, name);
    call.setArguments(arguments);
    return call;
}

void Check(const QDBusMessage &reply, benchmark::State &state)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        state.SkipWithError(reply.errorMessage().toUtf8().constData());
}

void BM_RoundTrip_BaselinePeerPing(benchmark::State &state)
{
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        g_service->UniqueName(), CDocumentAutomation::kObjectPath, "org.freedesktop.DBus.Peer", "Ping");
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (auto _ : state)
        Check(bus.call(ping), state);
}

void BM_RoundTrip_GetNumLibraries(benchmark::State &state)
{
    const QDBusMessage call = Member("GetNumLibraries");
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (auto _ : state)
        Check(bus.call(call), state);
}

void BM_RoundTrip_AddLib(benchmark::State &state)
{
    const QDBusMessage call =
        Member("AddLib", {QStringLiteral("/lib/bench"), QString(), QVariant::fromValue(short(0)), -1});
    QDBusConnection bus = QDBusConnection::sessionBus();
    int added = 0;
    for (auto _ : state) {
        Check(bus.call(call), state);
        // Keep the list short, so that every call measures the same work.
        if (++added == 1000) {
            state.PauseTiming();
            Check(bus.call(Member("RemoveAllLibraries")), state);
            added = 0;
            state.ResumeTiming();
        }
    }
}

void AddLibraries(CQuondelDoc &doc, int count, benchmark::State &state)
{
    for (int i = 0; i < count; ++i)
        if (!doc.AddLib(("/lib/l" + std::to_string(i)).c_str(), "", LibReadonly, -1))
            state.SkipWithError("AddLib refused");
}

void BM_AddLib10000_NoEditor(benchmark::State &state)
{
    CSilentPrompt prompt;
    CBenchHost host;
    for (auto _ : state) {
        CQuondelDoc doc(prompt, host);
        AddLibraries(doc, 10000, state);
    }
}

// The seconds of a row of calls, and those of its first and last tenth: a cost per call
// that grows with the list shows as a last tenth slower than the first. The CPU seconds of
// this process (the document, the link and the bus connection's thread, not the editor) in
// the first and last tenth tell whose cost it is.
struct RowTimes {
    double all = -1;
    double firstTenth = 0;
    double lastTenth = 0;
    double firstTenthCpu = 0;
    double lastTenthCpu = 0;
};

double ProcessCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Times count calls of call(i), each true when it succeeded.
template <class Call>
RowTimes TimeRow(int count, Call call)
{
    RowTimes times;
    const int tenth = std::max(1, count / 10);
    const double startCpu = ProcessCpuSeconds();
    double lastStartCpu = startCpu;
    const auto start = std::chrono::steady_clock::now();
    auto lastStart = start;
    for (int i = 0; i < count; ++i) {
        if (i == tenth) {
            times.firstTenth = alternating::Since(start);
            times.firstTenthCpu = ProcessCpuSeconds() - startCpu;
        }
        if (i == count - tenth) {
            lastStart = std::chrono::steady_clock::now();
            lastStartCpu = ProcessCpuSeconds();
        }
        if (!call(i))
            return {};
    }
    times.all = alternating::Since(start);
    times.lastTenth = alternating::Since(lastStart);
    times.lastTenthCpu = ProcessCpuSeconds() - lastStartCpu;
    return times;
}

QDBusMessage EditorCall(const QString &path, const QString &interface, const QString &member,
                        const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(CPlotvaneEditor::kService), path, interface,
                                                       member);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    return call;
}

bool Replied(const QDBusMessage &call)
{
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

// count AddLib calls on a document linked to the stand-in editor, each of which asks the
// editor whether it is alive (its Visible property) and then offers it the library at the
// end of its list; against the same two calls per library sent straight to the editor over
// the same connection, with no document and no link: the least that keeps the editor in
// step. Alternating rounds, each side starting from an editor with an empty list (cleared
// untimed, with its log of calls).
void BM_AddLibEditorLinked_AgainstBareEditorCalls(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    BusChild sim(QStringLiteral(PLOTVANE_SIM_PATH), {QStringLiteral("--quiet")});
    if (!sim.Start(QStringLiteral("Plotvane.Application"))) {
        state.SkipWithError("plotvane-sim did not start");
        return;
    }
    CSilentPrompt prompt;
    CBenchHost host;
    std::unique_ptr<CEditorLink> link = CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), 25000);
    if (!link) {
        state.SkipWithError("no link to plotvane-sim");
        return;
    }
    QObject::connect(link.get(), &CEditorLink::Dropped, [&host] { host.link = nullptr; });
    host.link = link.get();

    const QString application = QString::fromLatin1(CPlotvaneEditor::kObjectPath);
    const QString interface = QString::fromLatin1(CPlotvaneEditor::kInterface);
    const QDBusMessage clearCalls =
        QDBusMessage::createMethodCall(QString::fromLatin1(CPlotvaneEditor::kService), QStringLiteral("/Plotvane/Debug"),
                                       QStringLiteral("Plotvane.Debug"), QStringLiteral("ClearCalls"));
    const QDBusMessage newProject = EditorCall(application, interface, QStringLiteral("NewProject"), {});
    const QDBusMessage visible = EditorCall(application, QStringLiteral("org.freedesktop.DBus.Properties"),
                                            QStringLiteral("Get"), {interface, QStringLiteral("Visible")});
    std::vector<RowTimes> routineRows, baselineRows;
    alternating::Measure(
        state,
        [&] {
            auto doc = std::make_unique<CQuondelDoc>(prompt, host);
            doc->RemoveAllLibraries(); // the editor starts a new project too
            if (!Replied(clearCalls))
                return -1.0;
            const RowTimes row = TimeRow(count, [&](int i) {
                return doc->AddLib(("/lib/l" + std::to_string(i)).c_str(), "", LibReadonly, -1) && host.link != nullptr;
            });
            routineRows.push_back(row);
            return row.all;
        },
        [&] {
            if (!Replied(newProject) || !Replied(clearCalls))
                return -1.0;
            const RowTimes row = TimeRow(count, [&](int i) {
                const QString path = QString::fromUtf8("/lib/l" + std::to_string(i));
                return Replied(visible) &&
                       Replied(EditorCall(application, interface, QStringLiteral("AddLibrary"),
                                          {path, QString(), EditorTypeForAdd(LibReadonly), i + 1}));
            });
            baselineRows.push_back(row);
            return row.all;
        },
        "bare_editor_calls");
    // Microseconds per call in the first and the last tenth of the row (medians of the rounds).
    auto perCall = [count](const std::vector<RowTimes> &rows, double RowTimes::*part) {
        std::vector<double> values;
        for (const RowTimes &row : rows)
            values.push_back(row.*part);
        return alternating::Median(values) * 1e6 / std::max(1, count / 10);
    };
    state.counters["routine_first_tenth_us"] = perCall(routineRows, &RowTimes::firstTenth);
    state.counters["routine_last_tenth_us"] = perCall(routineRows, &RowTimes::lastTenth);
    state.counters["bare_first_tenth_us"] = perCall(baselineRows, &RowTimes::firstTenth);
    state.counters["bare_last_tenth_us"] = perCall(baselineRows, &RowTimes::lastTenth);
    state.counters["routine_cpu_first_tenth_us"] = perCall(routineRows, &RowTimes::firstTenthCpu);
    state.counters["routine_cpu_last_tenth_us"] = perCall(routineRows, &RowTimes::lastTenthCpu);
    state.counters["bare_cpu_first_tenth_us"] = perCall(baselineRows, &RowTimes::firstTenthCpu);
    state.counters["bare_cpu_last_tenth_us"] = perCall(baselineRows, &RowTimes::lastTenthCpu);
    state.counters["libraries"] = count;
}

} // namespace

BENCHMARK(BM_RoundTrip_BaselinePeerPing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTrip_GetNumLibraries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTrip_AddLib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddLib10000_NoEditor)->Unit(benchmark::kMillisecond);
// Few rounds: one at 10,000 libraries takes seconds, and each is the sum of 20,000 calls.
BENCHMARK(BM_AddLibEditorLinked_AgainstBareEditorCalls)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    PrivateBus bus;
    if (!bus.Start()) {
        std::fprintf(stderr, "bench_automation: %s\n", bus.Error().c_str());
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    QCoreApplication app(argc, argv);
    ServiceThread service;
    g_service = &service;
    service.start();
    service.WaitReady();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    service.quit();
    service.wait();
    return 0;
}
