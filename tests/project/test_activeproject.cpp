// Making a project the suite's active project: plotvane.ini in its primary directory and
// the office library's record, from MakeActiveProject, SetActive, open and save.

#include <gtest/gtest.h>

#include "framework/testing/cscriptedprompt.h"
#include "project/activeproject.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "projecttest.h"
#include "suite/ctarnwickoffice.h"

namespace {

class CRefusingOffice : public CTarnwickOffice {
public:
    int DefineActiveProject(const char *, const char *) override
    {
        ++m_nCalls;
        return 0;
    }
    int m_nCalls = 0;
};

class ActiveProject : public ::testing::Test {
protected:
    ActiveProject() : m_primary(m_box / "proj")
    {
        fs::create_directories(m_primary);
        m_box.SetTdir(m_box / "suite");
        WriteFile(m_box / "suite/plotvane.ini", "[Plotvane]\ndir [p] /template\n");
        m_host.m_pDocument = &m_doc;
        m_host.m_pOffice = &m_office;
        m_doc.SetPrimaryDirectory(m_primary.c_str());
        EXPECT_TRUE(m_doc.AddLib("/lib/std", "std", LibReadonly, -1));
    }

    std::string Ini() const { return ReadFile(m_primary + "/plotvane.ini"); }
    std::string ExpectedIni() const
    {
        return "[Plotvane]\ndir [p] " + m_primary + "\ndir [r] /lib/std (std)\n";
    }
    // What another run of the program reads back.
    static std::string RecordedProject()
    {
        CTarnwickOffice other;
        const char *project = other.GetActiveProject();
        return project != nullptr ? project : "";
    }
    static std::string RecordedDirectory() { return CTarnwickOffice().GetActivePrimaryDirectory(); }

    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CTarnwickOffice m_office;
    CQuondelDoc m_doc{m_prompt, m_host};
    std::string m_primary;
};

} // namespace

TEST_F(ActiveProject, WritesTheSearchOrderAndTheOfficeRecord)
{
    m_host.m_bMainWindow = true;
    const std::string project = m_box / "p.kpj";
    MakeActiveProject(m_host, project.c_str());
    EXPECT_EQ(Ini(), ExpectedIni());
    EXPECT_EQ(RecordedProject(), project);
    EXPECT_EQ(RecordedDirectory(), m_primary);
}

TEST_F(ActiveProject, NothingWithoutMainWindowOrDocument)
{
    MakeActiveProject(m_host, (m_box / "p.kpj").c_str());
    m_host.m_bMainWindow = true;
    m_host.m_pDocument = nullptr;
    MakeActiveProject(m_host, (m_box / "p.kpj").c_str());
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.ini"));
    EXPECT_EQ(RecordedProject(), "");
}

TEST_F(ActiveProject, RefusedRecordIsReported)
{
    CRefusingOffice refusing;
    m_host.m_pOffice = &refusing;
    m_host.m_bMainWindow = true;
    m_prompt.ExpectMessage("Unable to set active project", PromptIcon::Error);
    MakeActiveProject(m_host, (m_box / "p.kpj").c_str());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(refusing.m_nCalls, 1);
    EXPECT_EQ(Ini(), ExpectedIni()); // the search order is written all the same
}

TEST_F(ActiveProject, SetActiveSavesWritesAndRecords)
{
    const std::string project = m_box / "p.kpj";
    m_prompt.ExpectSaveFile(project, {CQuondelDoc::kFileFilter, "kpj", "Untitled"});
    m_doc.SetActive();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(ReadFile(project), KpjWrite(m_doc.GetLibraries(), m_primary));
    EXPECT_EQ(Ini(), ExpectedIni());
    EXPECT_EQ(RecordedProject(), project);
    EXPECT_EQ(RecordedDirectory(), m_primary);
    EXPECT_FALSE(m_doc.IsModified());

    // With a path name it asks nothing; the backup is the previous file.
    ASSERT_TRUE(m_doc.AddLib("/more", "", LibWriteable, -1));
    m_doc.SetActive();
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), ExpectedIni());
    EXPECT_EQ(Ini(), ExpectedIni() + "dir [w] /more\n");
}

TEST_F(ActiveProject, SetActiveCancelledTouchesNothing)
{
    m_prompt.ExpectSaveFile(std::nullopt);
    m_doc.SetActive();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.ini"));
    EXPECT_EQ(RecordedProject(), "");
}

TEST_F(ActiveProject, SetActiveIgnoresARefusedRecord)
{
    CRefusingOffice refusing;
    m_host.m_pOffice = &refusing;
    const std::string project = m_box / "p.kpj";
    m_prompt.ExpectSaveFile(project);
    m_doc.SetActive();
    EXPECT_TRUE(m_prompt.Verify()); // no message
    EXPECT_EQ(refusing.m_nCalls, 1);
    EXPECT_EQ(Ini(), ExpectedIni());
}

TEST_F(ActiveProject, OpenAndSaveWithTheMainWindowMakeTheProjectActive)
{
    m_host.m_bMainWindow = true;
    const std::string saved = m_box / "saved.kpj";
    ASSERT_TRUE(m_doc.OnSaveDocument(saved.c_str()));
    EXPECT_EQ(Ini(), ExpectedIni());
    EXPECT_EQ(RecordedProject(), saved);

    const std::string other = m_box / "other";
    fs::create_directories(other);
    CLibraryGroup group;
    const std::string opened = m_box / "other.kpj";
    WriteFile(opened, KpjWrite(group, other));
    ASSERT_TRUE(m_doc.OpenDocumentFile(opened.c_str()));
    EXPECT_EQ(ReadFile(other + "/plotvane.ini"), "[Plotvane]\ndir [p] " + other + "\n");
    EXPECT_EQ(RecordedProject(), opened);
    EXPECT_EQ(RecordedDirectory(), other);
}
