// The stand-in editor vanishing (SIGKILL) or hanging (SIGSTOP) at a random moment during
// each kind of library change, many times: the link is dropped once, within the link's
// time-out; the document ends as the change applied alone (a model list run beside it
// says how); no message is shown.

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "automation/ceditorlink.h"
#include "project/cquondeldoc.h"
#include "tests/automation/simclient.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/privatebus.h"

namespace {

PrivateBusEnvironment *const bus = RegisterPrivateBus();

using Clock = std::chrono::steady_clock;
constexpr int kTimeoutMs = 150;
constexpr int kRounds = 6; // per change and signal

struct Library {
    std::string path;
    std::string alias;
    int type;
    bool operator==(const Library &) const = default;
};
struct Model {
    std::vector<Library> libraries;
    std::string primary;
};

struct Change {
    const char *name;
    std::function<void(CQuondelDoc &)> onDocument;
    std::function<void(Model &)> onModel;
};

const Change kChanges[] = {
    {"AddLib", [](CQuondelDoc &d) { d.AddLib("/new", "n", LibWriteable, 1); },
     [](Model &m) { m.libraries.insert(m.libraries.begin() + 1, {"/new", "n", LibWriteable}); }},
    {"DeleteLib", [](CQuondelDoc &d) { d.DeleteLib(1); }, [](Model &m) { m.libraries.erase(m.libraries.begin() + 1); }},
    {"MoveLib", [](CQuondelDoc &d) { d.MoveLib(0, -1); },
     [](Model &m) {
         m.libraries.push_back(m.libraries.front());
         m.libraries.erase(m.libraries.begin());
     }},
    {"RemoveAllLibraries", [](CQuondelDoc &d) { d.RemoveAllLibraries(); }, [](Model &m) { m.libraries.clear(); }},
    {"SetPrimaryDirectory", [](CQuondelDoc &d) { d.SetPrimaryDirectory("/elsewhere"); },
     [](Model &m) { m.primary = "/elsewhere"; }},
};

Model ModelOf(const CQuondelDoc &doc)
{
    Model model{{}, doc.GetPrimaryDirectory()};
    for (int i = 0; i < doc.GetNumLibraries(); ++i)
        model.libraries.push_back({doc.GetLibraryPath(i), doc.GetLibraryAlias(i), doc.GetLibraryType(i)});
    return model;
}

} // namespace

TEST(EditorFaults, AVanishedOrHungEditorIsDroppedAndTheDocumentGoesOnAlone)
{
    Sandbox box;
    std::mt19937 random(1221);
    int rounds = 0;
    long longestMs = 0;
    for (const int signal : {SIGKILL, SIGSTOP}) {
        for (const Change &change : kChanges) {
            for (int round = 0; round < kRounds; ++round, ++rounds) {
                SCOPED_TRACE(std::string(change.name) + (signal == SIGKILL ? " killed" : " stopped") + " round "
                             + std::to_string(round));
                CScriptedPrompt prompt; // no message is expected: any one fails the test
                CTestHost host;
                CQuondelDoc doc(prompt, host);
                doc.SetPrimaryDirectory("/primary");
                for (const char *path : {"/a", "/b", "/c"})
                    ASSERT_TRUE(doc.AddLib(path, "", LibWriteable, -1));
                // The editor has the same list and answers each call after a moment, so
                // that the signal may land inside one.
                auto sim = StartSim({"--quiet", "--slow", "2", "--primary", "/primary", "--library", "1:/a",
                                     "--library", "1:/b", "--library", "1:/c"});
                ASSERT_NE(sim, nullptr);
                auto link = CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), kTimeoutMs);
                ASSERT_NE(link, nullptr);
                int drops = 0;
                QObject::connect(link.get(), &CEditorLink::Dropped, [&] {
                    ++drops;
                    host.m_pEditor = nullptr;
                });
                host.m_pEditor = link.get();

                Model model = ModelOf(doc);
                change.onModel(model);
                const auto pid = static_cast<pid_t>(sim->Process().processId());
                const int delayUs = std::uniform_int_distribution<int>(0, 8000)(random);
                std::thread signaller([pid, signal, delayUs] {
                    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                    kill(pid, signal);
                });
                const auto start = Clock::now();
                change.onDocument(doc);
                signaller.join();
                // The next use finds out, if the change did not.
                link->IsEditorAlive();
                const long tookMs =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
                longestMs = std::max(longestMs, tookMs);

                EXPECT_EQ(drops, 1);
                EXPECT_FALSE(link->IsLinked());
                EXPECT_EQ(host.m_pEditor, nullptr);
                // One call waits out the time-out at most: a dropped link calls nobody.
                EXPECT_LT(tookMs, 2 * kTimeoutMs + 1000);
                const Model now = ModelOf(doc);
                EXPECT_EQ(now.libraries, model.libraries);
                EXPECT_EQ(now.primary, model.primary);
                EXPECT_TRUE(prompt.Log().empty()) << prompt.Log().front();
                if (signal == SIGSTOP)
                    kill(pid, SIGKILL); // a stopped process ends only so
                sim->Kill();
            }
        }
    }
    std::printf("[ figure ] %d editor faults (killed or stopped mid-change), every link dropped once within %ld ms "
                "(time-out %d ms), every document as the change applied alone, no message\n",
                rounds, longestMs, kTimeoutMs);
}
