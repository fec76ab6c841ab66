// The follow-up of one library operation by the libraries' names: the project view in a
// shown window (offscreen platform) over a document of 100 or of 100,000 libraries, its
// names' watcher running as in the program (half of the first 10,000 libraries present on
// disk with a name each, the others missing). One iteration is one DeleteLib of the last
// library, AddLib of one at the end or MoveLib of the first to the end, and everything the
// window's thread does for it until the display has settled: the watcher has a new index of
// the list, and the rows it changes are shown. The undoing operation and its follow-up run
// after it, untimed.
//
// The figure is the window's thread's own CPU time (CLOCK_THREAD_CPUTIME_ID), which the
// watcher's thread and a loaded machine disturb little; wall_ms is the wall time until the
// display settled, which includes the view's 100 ms wait for operations to settle;
// first_index_longest_turn_ms the longest the window's thread stayed away from its event
// loop while the first index of the project was read and shown (from the watcher's start,
// after the window's first paint, as the program does it).
//
// The baseline, in alternating rounds of the same run (alternating.h): the same operation
// on the same view, with everything the window's thread does for it in the 50 ms after it
// (the row's change, the tree's layout, the painting), before the follow-up begins: the
// cheapest honest way to make the change, the document's operation and its row. The ratio is what the follow-up adds on top of the operation, and its
// growth from 100 to 100,000 libraries what the follow-up costs with the list's length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "alternating.h"
#include "project/cquondeldoc.h"
#include "project/currentresolution.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "view/cquondelview.h"

namespace fs = std::filesystem;

namespace {

// The view's wait for library operations to settle before it follows them.
constexpr int kFollowSettleMs = 100;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

class Libraries {
public:
    Libraries()
    {
        std::string pattern = (fs::temp_directory_path() / "quondel-bench-followup-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        fs::create_directories(m_root / "primary");
        for (int i = 0; i < 10000; i += 2) {
            fs::create_directories(Dir(i) + "/sym");
            std::ofstream(Dir(i) + "/sym/part" + std::to_string(i) + ".sym");
        }
    }
    ~Libraries() { fs::remove_all(m_root); }
    std::string Dir(int i) const { return (m_root / ("lib" + std::to_string(i))).string(); }
    std::string Primary() const { return (m_root / "primary").string(); }

private:
    fs::path m_root;
};

Libraries &TheLibraries()
{
    static Libraries libraries;
    return libraries;
}

// A shown project view over a document of n libraries, its first index shown.
struct ShownView {
    CQtScriptedPrompt prompt;
    CTestHost host;
    std::unique_ptr<CQuondelDoc> document;
    std::unique_ptr<QMainWindow> frame;
    CQuondelView *view = nullptr;

    explicit ShownView(int n)
    {
        const Libraries &libraries = TheLibraries();
        document = std::make_unique<CQuondelDoc>(prompt, host);
        document->SetPrimaryDirectory(libraries.Primary().c_str());
        for (int i = 0; i < n; ++i)
            document->GetLibraries().Add(i % 3 == 2 ? LibWriteable : LibReadonly, libraries.Dir(i).c_str(),
                                         ("alias" + std::to_string(i)).c_str());
        document->SetModifiedFlag(false);
        frame = std::make_unique<QMainWindow>();
        view = new CQuondelView(document.get(), prompt, prompt, {}, frame.get());
        frame->setCentralWidget(view);
        frame->resize(600, 500);
        frame->show();
    }
    // The watcher has ended a build after `builds` and the display has shown its index.
    bool Settled(long builds) const
    {
        const CResolutionWatcher &watcher = view->Resolution();
        return watcher.Builds() > builds && !watcher.IsBuilding() && !view->Names().IsShowing();
    }
    // Runs the event loop, idle between its looks, until the display has settled after a
    // build that ended after `builds` (false after a minute).
    bool WaitSettled(long builds) const
    {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (Settled(builds))
                loop.quit();
        });
        QTimer::singleShot(std::chrono::minutes(1), &loop, &QEventLoop::quit);
        look.start(2);
        if (!Settled(builds))
            loop.exec();
        return Settled(builds);
    }
    // The index shown is of the document's list.
    bool Current() const { return IndexIsOf(*view->Resolution().Index(), document->ToRecord()); }
    long Builds() const { return view->Resolution().Builds(); }
};

// One operation and the one that undoes it, on a list of n libraries.
struct Operation {
    std::function<bool(CQuondelDoc &, int n)> run;
    std::function<bool(CQuondelDoc &, int n)> undo;
};

Operation OperationOf(int kind)
{
    const Libraries &libraries = TheLibraries();
    switch (kind) {
    case 0: // DeleteLib of the last, put back as it was
        return {[](CQuondelDoc &doc, int n) { return doc.DeleteLib(n - 1); },
                [&libraries](CQuondelDoc &doc, int n) {
                    return doc.AddLib(libraries.Dir(n - 1).c_str(), ("alias" + std::to_string(n - 1)).c_str(),
                                      (n - 1) % 3 == 2 ? LibWriteable : LibReadonly, n - 1);
                }};
    case 1: // AddLib at the end, taken out again
        return {[&libraries](CQuondelDoc &doc, int n) { return doc.AddLib(libraries.Dir(0).c_str(), "added", LibReadonly, n); },
                [](CQuondelDoc &doc, int n) { return doc.DeleteLib(n); }};
    default: // MoveLib of the first to the end, and back
        return {[](CQuondelDoc &doc, int n) { return doc.MoveLib(0, n - 1); },
                [](CQuondelDoc &doc, int n) { return doc.MoveLib(n - 1, 0); }};
    }
}

void BM_NamesFollowUp(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const Operation operation = OperationOf(static_cast<int>(state.range(1)));
    ShownView shown(n);
    // The longest the window's thread was away from its event loop while the first index
    // was read and shown (a timer's turns, 5 ms apart when nothing holds the loop), from
    // when the watcher starts, after the window's first paint.
    double longestTurn = 0;
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!shown.view->Resolution().IsBuilding() && !shown.view->Resolution().Index() &&
               std::chrono::steady_clock::now() < deadline)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QTimer beat;
        auto last = std::chrono::steady_clock::now();
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const auto now = std::chrono::steady_clock::now();
            longestTurn = std::max(longestTurn, std::chrono::duration<double>(now - last).count());
            last = now;
        });
        beat.start(5);
        if (!shown.WaitSettled(0) || !shown.Current()) {
            state.SkipWithError("the first index was not shown");
            return;
        }
    }
    std::vector<double> walls;
    int looked = 0;
    // The operation, timed until the display has settled (follow-up) or until the window has
    // drawn the change and only the follow-up's wait is left (baseline); then the follow-up
    // and the undoing, untimed.
    const auto once = [&](bool followUp) {
        long builds = shown.Builds();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ThreadSeconds();
        if (!operation.run(*shown.document, n))
            return -1.0;
        double seconds = 0;
        if (followUp) {
            if (!shown.WaitSettled(builds))
                return -1.0;
            seconds = ThreadSeconds() - cpu;
            if (!shown.Current())
                return -1.0;
            walls.push_back(alternating::Since(start));
            looked = shown.view->Names().RowsLookedAt();
        } else {
            // Half the view's wait for operations to settle: the row's change, the tree's
            // layout and painting are done, the follow-up has not begun.
            QEventLoop loop;
            QTimer::singleShot(kFollowSettleMs / 2, &loop, &QEventLoop::quit);
            loop.exec();
            seconds = ThreadSeconds() - cpu;
            if (shown.Builds() != builds)
                return -1.0;
            if (!shown.WaitSettled(builds))
                return -1.0;
        }
        builds = shown.Builds();
        if (!operation.undo(*shown.document, n) || !shown.WaitSettled(builds) || !shown.Current())
            return -1.0;
        return seconds;
    };
    alternating::Measure(state, [&] { return once(true); }, [&] { return once(false); }, "operation");
    state.counters["wall_ms"] = alternating::Median(walls) * 1e3;
    state.counters["first_index_longest_turn_ms"] = longestTurn * 1e3;
    // The rows the follow-up of the last timed operation showed anew.
    state.counters["rows_looked_at"] = looked;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TheLibraries();
    for (const int n : {100, 100000})
        for (const int kind : {0, 1, 2})
            benchmark::RegisterBenchmark(kind == 0 ? "BM_NamesFollowUp_DeleteLib" : kind == 1 ? "BM_NamesFollowUp_AddLib" : "BM_NamesFollowUp_MoveLib",
                                         BM_NamesFollowUp)
                ->Args({n, kind})->ArgNames({"libraries", "operation"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
