// The document's service and the editor link, on a private bus of their own (never the
// user's), each against a named baseline in the same run:
// - A member round trip, GetNumLibraries and AddLib with no editor linked, from this thread
//   to the service running in a second thread of this process; baseline:
//   org.freedesktop.DBus.Peer.Ping to the same connection (the bus's smallest round trip).
// - 10,000 AddLib calls in a row on a document linked to the stand-in editor (each asks
//   the editor whether it is alive and then offers the library); baseline: the same calls
//   on a document with no editor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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
#include "tests/support/buschild.h"
#include "tests/support/privatebus.h"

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

constexpr int kAddCalls = 10000;

void AddLibraries(CQuondelDoc &doc, benchmark::State &state)
{
    for (int i = 0; i < kAddCalls; ++i)
        if (!doc.AddLib(("/lib/l" + std::to_string(i)).c_str(), "", LibReadonly, -1))
            state.SkipWithError("AddLib refused");
}

void BM_AddLib10000_BaselineNoEditor(benchmark::State &state)
{
    CSilentPrompt prompt;
    CBenchHost host;
    for (auto _ : state) {
        CQuondelDoc doc(prompt, host);
        AddLibraries(doc, state);
    }
}

void BM_AddLib10000_EditorLinked(benchmark::State &state)
{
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
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CQuondelDoc>(prompt, host);
        doc->RemoveAllLibraries(); // the editor starts a new project too
        state.ResumeTiming();
        AddLibraries(*doc, state);
        if (host.link == nullptr)
            state.SkipWithError("the editor link dropped");
    }
}

} // namespace

BENCHMARK(BM_RoundTrip_BaselinePeerPing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTrip_GetNumLibraries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTrip_AddLib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddLib10000_BaselineNoEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLib10000_EditorLinked)->Unit(benchmark::kMillisecond)->Iterations(3);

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
