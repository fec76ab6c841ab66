// The watched index keeps up with a real temporary tree: a file added or removed, a library
// that appears and goes, a storm of creations read a few times rather than once a file, and
// the fallback to reading everything again when no watch can be had. Every wait is on a
// condition (the event loop runs meanwhile); the deadline only ends a test that failed.

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "project/cresolutionwatcher.h"
#include "eventloopwait.h"
#include "projecttest.h"

namespace {

void Touch(const std::string &path)
{
    const int fd = creat(path.c_str(), 0644);
    ASSERT_GE(fd, 0) << path;
    close(fd);
}

class ResolutionWatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(m_box / "a/sym/x.sym", "");
        WriteFile(m_box / "c/sym/y.sym", "");
        fs::create_directories(m_box / "primary");
        m_project = {{{m_box / "a", "", LibReadonly}, {m_box / "b", "", LibReadonly}, {m_box / "c", "", LibReadonly}},
                     m_box / "primary"};
    }

    int Winner(const char *name)
    {
        const auto index = m_watcher.Index();
        return index ? index->Winner(name, NameKind::Symbol) : -2;
    }
    bool Settled() { return m_watcher.Index() && !m_watcher.IsBuilding(); }

    QCoreApplication &m_app = EventLoopApp(); // before the watcher, whose notifiers need the loop
    Sandbox m_box;
    KpjProject m_project;
    CResolutionWatcher m_watcher;
};

} // namespace

TEST_F(ResolutionWatcher, AFileAddedOrRemovedReachesTheIndex)
{
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(Winner("x.sym"), 1);
    EXPECT_FALSE(m_watcher.IsPolling());

    Touch(m_box / "c/sym/new.sym");
    ASSERT_TRUE(WaitUntil([&] { return Winner("new.sym") == 3; }));
    fs::remove(m_box / "c/sym/new.sym");
    ASSERT_TRUE(WaitUntil([&] { return Winner("new.sym") == -1; }));
}

TEST_F(ResolutionWatcher, ALibraryThatAppearsAndGoesIsFollowed)
{
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_EQ(m_watcher.Index()->Source(2).names->state, LibraryReadState::Missing);

    fs::create_directories(m_box / "b");
    ASSERT_TRUE(WaitUntil([&] { return m_watcher.Index()->Source(2).names->state == LibraryReadState::Listed; }));
    fs::create_directories(m_box / "b/sym");
    Touch(m_box / "b/sym/y.sym");
    ASSERT_TRUE(WaitUntil([&] { return Winner("y.sym") == 2; }));
    fs::remove_all(m_box / "b");
    ASSERT_TRUE(WaitUntil([&] { return Winner("y.sym") == 3; }));
    EXPECT_EQ(m_watcher.Index()->Source(2).names->state, LibraryReadState::Missing);
}

TEST_F(ResolutionWatcher, AStormOfCreationsIsReadAFewTimesNotOnceAFile)
{
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    const long readBefore = m_watcher.DirectoriesRead();
    const long buildsBefore = m_watcher.Builds();
    constexpr int kFiles = 10000;
    for (int i = 0; i < kFiles; ++i)
        Touch(m_box / ("a/sym/n" + std::to_string(i)));
    ASSERT_TRUE(WaitUntil([&] { return Settled() && m_watcher.Index()->NameCount() == kFiles + 2; }));
    const long builds = m_watcher.Builds() - buildsBefore;
    // Events are gathered for kSettleMs before a build, and a build waits for the one
    // before it: a build per file would take 10000 settling periods (over eight minutes)
    // longer than the wait allows.
    EXPECT_GE(builds, 1);
    EXPECT_LT(builds, kFiles / 10);
    // Only the library that changed was read again; c and the primary directory were not.
    EXPECT_EQ(m_watcher.DirectoriesRead() - readBefore, builds);
}

TEST_F(ResolutionWatcher, WithoutWatchesItReadsEverythingAgainNowAndThen)
{
    m_watcher.SetWatchLimit(0);
    m_watcher.SetPollInterval(100);
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_TRUE(m_watcher.IsPolling());
    Touch(m_box / "c/sym/late.sym");
    ASSERT_TRUE(WaitUntil([&] { return Winner("late.sym") == 3; }));
}

TEST_F(ResolutionWatcher, ANewProjectReadsOnlyTheDirectoriesItAdds)
{
    // Without the missing library, whose watch on the sandbox would see d appear.
    m_project.entries.erase(m_project.entries.begin() + 1);
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    const long read = m_watcher.DirectoriesRead();
    WriteFile(m_box / "d/sym/x.sym", "");
    m_project.entries.insert(m_project.entries.begin(), {m_box / "d", "", LibReadonly});
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled() && Winner("x.sym") == 1; }));
    EXPECT_EQ(m_watcher.DirectoriesRead(), read + 1);
}

TEST_F(ResolutionWatcher, EditsOfTheListAreFollowedInOrderAndAWholeListSupersedesThem)
{
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_TRUE(m_watcher.Follows(m_project));
    // Edits given while a build runs, and one outside the list, which is left out.
    m_watcher.EditProject({LibraryEdit::Deleting(0)});
    m_watcher.EditProject({LibraryEdit::Adding(m_box / "a", "again", LibReadonly, -1), LibraryEdit::Deleting(7)});
    KpjProject edited = m_project;
    edited.entries.erase(edited.entries.begin());
    edited.entries.push_back({m_box / "a", "again", LibReadonly});
    EXPECT_FALSE(m_watcher.Follows(edited));
    ASSERT_TRUE(WaitUntil([&] { return Settled() && m_watcher.Follows(edited); }));
    EXPECT_EQ(Winner("x.sym"), 3); // a is last now
    EXPECT_EQ(Winner("y.sym"), 2);

    // A move: the first library to the end, then back to the front.
    m_watcher.EditProject({LibraryEdit::Moving(0, -1)});
    KpjProject moved = edited;
    std::rotate(moved.entries.begin(), moved.entries.begin() + 1, moved.entries.end());
    ASSERT_TRUE(WaitUntil([&] { return Settled() && m_watcher.Follows(moved); }));
    m_watcher.EditProject({LibraryEdit::Moving(static_cast<int>(moved.entries.size()) - 1, 0)});
    ASSERT_TRUE(WaitUntil([&] { return Settled() && m_watcher.Follows(edited); }));

    // A whole list given before the edits were applied is the one followed.
    m_watcher.EditProject({LibraryEdit::Deleting(0)});
    m_watcher.SetProject(m_project);
    ASSERT_TRUE(WaitUntil([&] { return Settled(); }));
    EXPECT_TRUE(m_watcher.Follows(m_project));
    EXPECT_EQ(Winner("x.sym"), 1);
}
