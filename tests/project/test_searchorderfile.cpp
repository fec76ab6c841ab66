// plotvane.ini: the template's lines, the project's search-order lines, the backup, and
// that a failure never leaves a broken file behind.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "framework/testing/cscriptedprompt.h"
#include "project/cquondeldoc.h"
#include "projecttest.h"

namespace {

class SearchOrderFile : public ::testing::Test {
protected:
    SearchOrderFile() : m_primary(m_box / "proj")
    {
        fs::create_directories(m_primary);
        m_doc.SetPrimaryDirectory(m_primary.c_str());
    }

    std::string Ini() const { return ReadFile(m_primary + "/plotvane.ini"); }
    std::string PrimaryLine() const { return "dir [p] " + m_primary + "\n"; }
    bool TempFilesLeft() const
    {
        for (const auto &item : fs::directory_iterator(m_primary)) {
            if (item.path().filename().string().rfind("kv", 0) == 0)
                return true;
        }
        return false;
    }

    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CQuondelDoc m_doc{m_prompt, m_host};
    std::string m_primary;
};

} // namespace

TEST_F(SearchOrderFile, DirLinesReplaceTheFirstDirLineAndWhatFollows)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\nDIR [r] x\nb=2\ndir [w] y\n");
    ASSERT_TRUE(m_doc.AddLib("/lib/std", "std", LibReadonly, -1));
    ASSERT_TRUE(m_doc.AddLib("/mega", "", LibMegafile, -1));
    ASSERT_TRUE(m_doc.AddLib("/own", "mine", LibWriteable, -1));
    ASSERT_TRUE(m_doc.AddLib("/odd", "", 7, -1));
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine() +
                         "dir [r] /lib/std (std)\n"
                         "dir [rm] /mega\n"
                         "dir [w] /own (mine)\n"
                         "dir [] /odd\n");
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, TemplateLinesAreCopiedAsTheyAre)
{
    const std::string longLine(5000, 'v');
    const std::string longToken = std::string(130, 'd') + " dir\n"; // not a dir line
    WriteFile(m_primary + "/plotvane.ini",
              "[Settings]\r\n" + longLine + "\n\n   \n" + longToken + "  \tdir\t[r] /old\nz=9\n");
    m_doc.WriteSearchOrderFile();
    // Lines are read as text: a CR LF ending comes back as the platform's LF.
    const std::string expected = "[Settings]\n" + longLine + "\n\n   \n" + longToken + PrimaryLine();
    EXPECT_TRUE(Ini() == expected) << Ini().substr(0, 200);
}

TEST_F(SearchOrderFile, TemplateWithoutDirLinesGetsTheProjectLinesAppended)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\nb=2"); // no final newline
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "a=1\nb=2" + PrimaryLine());

    ASSERT_TRUE(m_doc.AddLib("/lib/std", "", LibReadonly, -1));
    WriteFile(m_primary + "/plotvane.ini", "a=1\n");
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine() + "dir [r] /lib/std\n");
}

TEST_F(SearchOrderFile, SuiteTemplateAlongTdirWhenTheProjectHasNone)
{
    m_box.SetTdir(m_box / "suite");
    WriteFile(m_box / "suite/plotvane.ini", "suite=1\ndir [p] /x\n");
    WriteFile(m_box / "suite/latest/plotvane.ini", "latest=1\ndir [p] /x\n");
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "latest=1\n" + PrimaryLine());
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.bak"));

    // From now on the project's own file is the template.
    WriteFile(m_primary + "/plotvane.ini", "own=1\ndir [p] /x\n");
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "own=1\n" + PrimaryLine());
}

TEST_F(SearchOrderFile, RewritingTwiceKeepsTheFirstResultAsBackup)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\ndir [p] /x\n");
    ASSERT_TRUE(m_doc.AddLib("/one", "", LibReadonly, -1));
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), "a=1\ndir [p] /x\n");
    const std::string first = Ini();
    ASSERT_TRUE(m_doc.AddLib("/two", "", LibReadonly, -1));
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), first);
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine() + "dir [r] /one\ndir [r] /two\n");
}

TEST_F(SearchOrderFile, ReplacementKeepsThePermissions)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\n");
    ASSERT_EQ(::chmod((m_primary + "/plotvane.ini").c_str(), 0640), 0);
    m_doc.WriteSearchOrderFile();
    struct stat st;
    ASSERT_EQ(::stat((m_primary + "/plotvane.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine());
}

TEST_F(SearchOrderFile, NewFileGetsTheUsualPermissions)
{
    m_box.SetTdir(m_box / "suite");
    WriteFile(m_box / "suite/plotvane.ini", "a=1\n");
    const mode_t old = ::umask(022);
    m_doc.WriteSearchOrderFile();
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat((m_primary + "/plotvane.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(SearchOrderFile, NoTemplateAnywhere)
{
    m_prompt.ExpectMessage("Unable to read plotvane.ini", PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.ini"));
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, MissingPrimaryDirectoryLeftUncreatedGivesNoTemporaryFile)
{
    m_box.SetTdir(m_box / "suite");
    WriteFile(m_box / "suite/plotvane.ini", "a=1\n");
    const std::string missing = m_box / "nowhere";
    m_doc.SetPrimaryDirectory(missing.c_str());
    m_prompt.ExpectMessage("Primary directory '" + missing + "' does not exist, create it?",
                           PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No);
    m_prompt.ExpectMessage("Unable to create temporary plotvane.ini file", PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SearchOrderFile, UnacceptablePrimaryDirectoryWritesNothing)
{
    WriteFile(m_primary + "/plotvane.ini", "old\n");
    m_doc.SetPrimaryDirectory("   ");
    m_prompt.ExpectMessage("A blank Primary Directory string is not allowed", PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());

    m_doc.SetPrimaryDirectory((m_primary + "\ndir [w] /evil").c_str());
    m_prompt.ExpectMessage(
        "A Primary Directory with a line break or another control character is not allowed",
        PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(Ini(), "old\n");
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.bak"));
}

TEST_F(SearchOrderFile, NoControlCharacterEverReachesTheFile)
{
    WriteFile(m_primary + "/plotvane.ini", "dir [p] /x\n");
    EXPECT_FALSE(m_doc.AddLib("/a\ndir [w] /evil", "", LibReadonly, -1));
    EXPECT_FALSE(m_doc.AddLib("/a", "x\r\ny=1", LibReadonly, -1));
    // An entry put into the list directly, past the document's checks, is left out.
    m_doc.GetLibraries().Add(LibReadonly, "/b\nevil=1", "");
    ASSERT_TRUE(m_doc.AddLib("/good", "", LibReadonly, -1));
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), PrimaryLine() + "dir [r] /good\n");
}
