/*
 * Checks a bounded list of paths, newest first, and its round trip through an ini file. The
 * fixture points XDG_CONFIG_HOME into a scratch directory, so the store is made there. A typical
 * test fills one list and writes it, looks at the file's raw text, and then reads it into a fresh
 * list, so that the entries can have come only from the store. Some tests write the file by hand
 * instead, to see how reading and rewriting treat contents the list would not produce.
 */
#include "framework/core/crecentfilelist.h"

#include <gtest/gtest.h>

#include "framework/core/settingsstore.h"
#include "tests/framework/scratch.h"

namespace {

using Files = std::vector<std::string>;

class RecentFilesTest : public ::testing::Test {
protected:
    // Must stand before config, whose initialiser builds its path from it.
    ScratchDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
};

} // namespace

TEST_F(RecentFilesTest, AddingKeepsTheMostRecentFirstAndMovesDuplicatesToTheFront)
{
    CRecentFileList list(4);
    struct Step {
        std::string add;
        Files expected;
    };
    // The steps share one list, so each expectation builds on the one before. With a capacity of
    // 4, adding d as the fifth distinct path pushes out b, while adding a again only moves it and
    // drops nothing. An empty path is ignored.
    const Step steps[] = {
        {"/p/a.kpj", {"/p/a.kpj"}},
        {"/p/b.kpj", {"/p/b.kpj", "/p/a.kpj"}},
        {"/p/a.kpj", {"/p/a.kpj", "/p/b.kpj"}},
        // Another spelling is another file here.
        {"/p/A.kpj", {"/p/A.kpj", "/p/a.kpj", "/p/b.kpj"}},
        {"", {"/p/A.kpj", "/p/a.kpj", "/p/b.kpj"}},
        {"/p/c.kpj", {"/p/c.kpj", "/p/A.kpj", "/p/a.kpj", "/p/b.kpj"}},
        // Over capacity: the oldest goes.
        {"/p/d.kpj", {"/p/d.kpj", "/p/c.kpj", "/p/A.kpj", "/p/a.kpj"}},
        {"/p/a.kpj", {"/p/a.kpj", "/p/d.kpj", "/p/c.kpj", "/p/A.kpj"}},
    };
    for (const Step &step : steps) {
        list.Add(step.add);
        EXPECT_EQ(list.Files(), step.expected) << "after adding \"" << step.add << "\"";
    }
    // Indexes count from 0, so this takes out d from a, d, c, A. The indexes 7 and -1 lie outside
    // the list and change nothing.
    list.Remove(1);
    list.Remove(7);
    list.Remove(-1);
    EXPECT_EQ(list.Files(), (Files{"/p/a.kpj", "/p/c.kpj", "/p/A.kpj"}));
}

TEST_F(RecentFilesTest, ListPersistsInTheSettingsStoreUnderItsGroupAndKeys)
{
    CRecentFileList list;
    EXPECT_EQ(list.Capacity(), 20);
    // With the path added below, 26 go into 20 places: the last one and p24 down to p6 stay, p0 to
    // p5 fall out.
    for (int i = 0; i < 25; ++i)
        list.Add("/projects/p" + std::to_string(i) + ".kpj");
    list.Add("/projects/with space/ünïcode.kpj");
    EXPECT_TRUE(list.WriteSettings());

    const std::string store = dir / "config/Korvalent/Korvalent Project Manager.ini";
    EXPECT_EQ(SettingsStorePath().toStdString(), store);
    const std::string ini = ReadFileBytes(store);
    // Keys count from 1. The equals sign belongs to the search, as "File1" alone would also be
    // found in File10.
    EXPECT_NE(ini.find("File1="), std::string::npos) << ini;
    EXPECT_NE(ini.find("File20="), std::string::npos) << ini;
    EXPECT_EQ(ini.find("File21="), std::string::npos) << ini;

    CRecentFileList again;
    again.ReadSettings();
    EXPECT_EQ(again.Files(), list.Files());
    ASSERT_EQ(again.Files().size(), 20u);
    EXPECT_EQ(again.Files().front(), "/projects/with space/ünïcode.kpj");
    EXPECT_EQ(again.Files().back(), "/projects/p6.kpj");

    // A shorter list written later leaves no stale keys behind.
    CRecentFileList shorter;
    // The store still holds 20 entries here; if File2 and later keys survived the write, the next
    // read would bring them back.
    shorter.Add("/only.kpj");
    shorter.WriteSettings();
    CRecentFileList read;
    read.ReadSettings();
    EXPECT_EQ(read.Files(), Files{"/only.kpj"});
}

TEST_F(RecentFilesTest, AListTheStoreAlreadyHoldsIsNotWrittenAgain)
{
    const std::string store = dir / "config/Korvalent/Korvalent Project Manager.ini";
    CRecentFileList list;
    list.Add("/p/b.kpj");
    list.Add("/p/a.kpj");
    list.WriteSettings();
    // A comment survives only as long as nobody rewrites the file.
    WriteFileBytes(store, ReadFileBytes(store) + "; untouched\n");

    list.Add("/p/a.kpj"); // already the first: the same list
    list.WriteSettings();
    // The marker is still there, so WriteSettings found the stored list equal to its own and left
    // the file alone.
    EXPECT_NE(ReadFileBytes(store).find("; untouched"), std::string::npos);

    // A store that differs in any key is rewritten to the list.
    struct Case {
        const char *what;
        const char *stored;
    };
    // The list is a, b throughout. Each text holds both paths yet differs from File1=a, File2=b by
    // an extra key, by order or by numbering.
    const Case cases[] = {
        {"a stale key past the list", "File1=/p/a.kpj\nFile2=/p/b.kpj\nFile3=/p/old.kpj\n"},
        {"another order", "File1=/p/b.kpj\nFile2=/p/a.kpj\n"},
        {"a gap", "File1=/p/a.kpj\nFile3=/p/b.kpj\n"},
    };
    for (const Case &c : cases) {
        WriteFileBytes(store, std::string("[Recent%20File%20List]\n") + c.stored + "; untouched\n");
        list.WriteSettings();
        const std::string ini = ReadFileBytes(store);
        EXPECT_EQ(ini.find("; untouched"), std::string::npos) << c.what;
        // Two entries need only File1 and File2; in the gap case b moves from File3 to File2.
        EXPECT_EQ(ini.find("File3"), std::string::npos) << c.what;
        CRecentFileList read;
        read.ReadSettings();
        EXPECT_EQ(read.Files(), (Files{"/p/a.kpj", "/p/b.kpj"})) << c.what;
    }
}

TEST_F(RecentFilesTest, HandEditedStoreWithGapsAndRepeatsReadsCleanly)
{
    // Nothing has called WriteSettings yet, so the directory has to be made by hand.
    std::filesystem::create_directories(dir / "config/Korvalent");
    WriteFileBytes(dir / "config/Korvalent/Korvalent Project Manager.ini",
                   "[Recent%20File%20List]\nFile1=/a.kpj\nFile2=\nFile3=/b.kpj\nFile4=/a.kpj\n"
                   "File9=/c.kpj\nnot a line\n");
    CRecentFileList list(5);
    list.ReadSettings();
    // The empty File2 is skipped without ending the read, and File4 repeats File1 and is dropped.
    // File9, numbered above the capacity of 5, does not appear, and the malformed line is passed
    // over.
    EXPECT_EQ(list.Files(), (Files{"/a.kpj", "/b.kpj"}));
}

TEST_F(RecentFilesTest, StoreFallsBackToHomeWithoutAnAbsoluteXdgConfigHome)
{
    // The XDG rules accept only absolute paths, so this value counts as unset and HOME/.config is
    // used. It overrides the fixture's setting for this test.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
    ScopedEnv home("HOME", dir / "home");
    EXPECT_EQ(ConfigHomeDirectory(), dir / "home/.config");
    CRecentFileList list;
    list.Add("/x.kpj");
    list.WriteSettings();
    EXPECT_TRUE(std::filesystem::exists(dir / "home/.config/Korvalent/Korvalent Project Manager.ini"));
}

TEST_F(RecentFilesTest, WriteSettingsSaysWhenTheStoreCannotBeWritten)
{
    CRecentFileList list;
    list.Add("/projects/a.kpj");
    // The store's directory cannot be made: a plain file stands where it belongs.
    WriteFileBytes(dir / "config", "not a directory");
    EXPECT_FALSE(list.WriteSettings());
    {
        // With both variables empty there is no base directory to build the store's path from,
        // which must also be reported as a failure.
        ScopedEnv noConfig{"XDG_CONFIG_HOME", ""};
        ScopedEnv noHome{"HOME", ""};
        EXPECT_FALSE(list.WriteSettings());
    }
}
