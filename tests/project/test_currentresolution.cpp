// When the watcher's index may stand in for a fresh build: only for the project it was built
// for, once no change waits to be read, and not while it polls. Every wait is on a condition.

#include <chrono>
#include <functional>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "project/cresolutionwatcher.h"
#include "project/currentresolution.h"
#include "eventloopwait.h"
#include "projecttest.h"

namespace {

// Compares what CurrentResolutionOf answers for a watcher and a project: the watcher's own index
// or null. The fixture lays out two libraries holding a symbol of the same name and a project that
// lists both. A test hands the project to the watcher with SetProject, runs the event loop through
// WaitUntil until Settled holds, and then asks.
class CurrentResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(m_box / "a/sym/x.sym", "");
        WriteFile(m_box / "b/sym/x.sym", "");
        fs::create_directories(m_box / "primary");
        m_project = {{{m_box / "a", "std", LibReadonly}, {m_box / "b", "", LibWriteable}}, m_box / "primary"};
    }
    bool Settled() { return m_watcher.Index() && !m_watcher.IsBuilding(); }

    // Declared before m_watcher, so the application exists before the watcher is built.
    QCoreApplication &m_app = EventLoopApp();
    Sandbox m_box;
    KpjProject m_project;
    CResolutionWatcher m_watcher;
};

} // namespace

TEST_F(CurrentResolution, OnlyTheProjectTheIndexWasBuiltForIsAnswered)
{
    EXPECT_EQ(CurrentResolutionOf(m_watcher, m_project), nullptr); // nothing built yet
    m_watcher.SetProject(m_project);
    EXPECT_EQ(CurrentResolutionOf(m_watcher, m_project), nullptr); // being built
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(CurrentResolutionOf(m_watcher, m_project), m_watcher.Index());

    struct Case {
        const char *what;
        std::function<void(KpjProject &)> change;
    };
    const Case cases[] = {
        {"another order", [](KpjProject &p) { std::swap(p.entries[0], p.entries[1]); }},
        {"another alias", [](KpjProject &p) { p.entries[0].alias = "other"; }},
        {"another type", [](KpjProject &p) { p.entries[1].type = LibReadonly; }},
        {"another path", [](KpjProject &p) { p.entries[1].path += "/x"; }},
        {"one library fewer", [](KpjProject &p) { p.entries.pop_back(); }},
        {"another primary directory", [](KpjProject &p) { p.primaryDirectory += "/x"; }},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case, so it differs from the built project in one respect only;
        // swapping the two entries shows that order counts too.
        KpjProject other = m_project;
        c.change(other);
        EXPECT_EQ(CurrentResolutionOf(m_watcher, other), nullptr) << c.what;
    }
}

TEST_F(CurrentResolution, AWatcherThatPollsIsNotTakenAsCurrent)
{
    // A limit of 0 drives the watcher to polling. Waiting until it has settled and asserting
    // IsPolling rule out an unfinished build as the reason for the null.
    m_watcher.SetWatchLimit(0);
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    ASSERT_TRUE(m_watcher.IsPolling());
    EXPECT_EQ(CurrentResolutionOf(m_watcher, m_project), nullptr);
}
