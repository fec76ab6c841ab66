// Making a project the suite's active project: plotvane.ini in its primary directory and
// the office library's record, from MakeActiveProject, SetActive, open and save.

#include <functional>

#include <gtest/gtest.h>

#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "projecttest.h"
#include "suite/ctarnwickoffice.h"
#include "tests/support/cscriptedprompt.h"

namespace {

// Activates a project through a CQuondelDoc and judges the outcome from what is on disk: the text
// of plotvane.ini and plotvane.bak, and the record as a newly built CTarnwickOffice reads it back.
// The ActiveProject fixture wires the document to a scripted prompt and a test host, and
// CRefusingOffice takes the real office's place through m_host.m_pOffice where the record has to
// fail. Dialogs and messages are announced to the prompt before the call that brings them up, and
// Verify is asked afterwards. m_host.m_bMainWindow has to be set before MakeActiveProject does
// anything.
class CRefusingOffice : public CTarnwickOffice {
public:
    // Fails without writing a record; the count lets a test tell a record that was tried and
    // refused from one that was never tried.
    bool DefineActiveProject(const char *, const char *, UnchangedFile) override
    {
        ++m_nCalls;
        return false;
    }
    int m_nCalls = 0;
};

class ActiveProject : public ::testing::Test {
protected:
    // The primary directory gets no plotvane.ini of its own, so the first activation starts from
    // the template under TDIR, whose line dir [p] /template has to give way to the project's
    // directories.
    ActiveProject() : m_primary(m_box / "proj")
    {
        fs::create_directories(m_primary);
        m_box.SetTdir(m_box / "suite");
        WriteFile(m_box / "suite/plotvane.ini", "[Plotvane]\ndir [p] /template\n");
        m_host.m_pOffice = &m_office;
        m_doc.SetPrimaryDirectory(m_primary.c_str());
        EXPECT_TRUE(m_doc.AddLib("/lib/std", "std", LibReadonly, -1));
    }

    std::string Ini() const { return ReadFile(m_primary + "/plotvane.ini"); }
    // The template's heading, then the project's search order: [p] is the primary directory, [r]
    // the read-only library with its alias in parentheses.
    std::string ExpectedIni() const
    {
        return "[Plotvane]\ndir [p] " + m_primary + "\ndir [r] /lib/std (std)\n";
    }
    // What another run of the program reads back.
    static std::string RecordedProject()
    {
        // A new office object shares no state with m_office, so the answer comes from the stored
        // record. The text is copied into the result while other still exists; null, for no
        // recorded project, becomes the empty string.
        CTarnwickOffice other;
        const char *project = other.GetActiveProject();
        return project != nullptr ? project : "";
    }
    static std::string RecordedDirectory() { return CTarnwickOffice().GetActivePrimaryDirectory(); }

    // Declared first, so that HOME, the config directory and TDIR point into the scratch directory
    // before the office and the document are built, and are restored only after both are gone.
    // m_doc follows m_prompt and m_host because it is built from them.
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
    MakeActiveProject(m_doc, project.c_str());
    EXPECT_EQ(Ini(), ExpectedIni());
    EXPECT_EQ(RecordedProject(), project);
    EXPECT_EQ(RecordedDirectory(), m_primary);
}

TEST_F(ActiveProject, NothingWithoutMainWindow)
{
    EXPECT_FALSE(MakeActiveProject(m_doc, (m_box / "p.kpj").c_str()));
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.ini"));
    EXPECT_EQ(RecordedProject(), "");
}

TEST_F(ActiveProject, RefusedRecordIsReported)
{
    CRefusingOffice refusing;
    m_host.m_pOffice = &refusing;
    m_host.m_bMainWindow = true;
    m_prompt.ExpectMessage("Unable to set active project", PromptIcon::Error);
    MakeActiveProject(m_doc, (m_box / "p.kpj").c_str());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(refusing.m_nCalls, 1);
    EXPECT_EQ(Ini(), ExpectedIni()); // the search order is written all the same
}

// The record is checked before plotvane.ini is touched: one that cannot be replaced (a
// directory stands in its place) refuses the activation with plotvane.ini as it was.
TEST_F(ActiveProject, ARecordThatCannotBeReplacedLeavesPlotvaneIniAsItWas)
{
    m_host.m_bMainWindow = true;
    WriteFile(m_primary + "/plotvane.ini", "[Plotvane]\nold=1\n");
    fs::create_directories(CTarnwickOffice::RecordPath());
    m_prompt.ExpectMessage("Unable to set active project", PromptIcon::Error);
    EXPECT_FALSE(MakeActiveProject(m_doc, (m_box / "p.kpj").c_str()));
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(Ini(), "[Plotvane]\nold=1\n");
    // No backup either: the refusal came before the rewrite had begun.
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.bak"));
    EXPECT_TRUE(fs::is_directory(CTarnwickOffice::RecordPath()));
}

TEST_F(ActiveProject, SetActiveSavesWritesAndRecords)
{
    const std::string project = m_box / "p.kpj";
    // The document has no path name yet, so SetActive has to ask for one, proposing "Untitled"
    // with the extension kpj.
    m_prompt.ExpectSaveFile(project, {CQuondelDoc::kFileFilter.text, "kpj", "Untitled"});
    EXPECT_TRUE(m_doc.SetActive());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(ReadFile(project), KpjBytes(m_doc.GetLibraries(), m_primary));
    EXPECT_EQ(Ini(), ExpectedIni());
    EXPECT_EQ(RecordedProject(), project);
    EXPECT_EQ(RecordedDirectory(), m_primary);
    EXPECT_FALSE(m_doc.IsModified());

    // With a path name it asks nothing; the backup is the previous file.
    ASSERT_TRUE(m_doc.AddLib("/more", "", LibWriteable, -1));
    m_doc.SetActive();
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), ExpectedIni());
    // The old dir lines are replaced, not repeated; the new library comes last and, having no
    // alias, gets no parentheses.
    EXPECT_EQ(Ini(), ExpectedIni() + "dir [w] /more\n");
}

TEST_F(ActiveProject, SetActiveCancelledTouchesNothing)
{
    // nullopt stands for a dialog that was cancelled. The name is asked for before anything is
    // written, so there is nothing to undo.
    m_prompt.ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(m_doc.SetActive());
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
    EXPECT_FALSE(m_doc.SetActive()); // the caller learns of it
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
    // Left empty, so the search order of the opened project is the primary directory's line alone.
    // That directory differs from m_primary and has no plotvane.ini, so the template is used
    // again.
    CLibraryGroup group;
    const std::string opened = m_box / "other.kpj";
    WriteFile(opened, KpjBytes(group, other));
    ASSERT_TRUE(m_doc.OpenDocumentFile(opened.c_str()));
    EXPECT_EQ(ReadFile(other + "/plotvane.ini"), "[Plotvane]\ndir [p] " + other + "\n");
    EXPECT_EQ(RecordedProject(), opened);
    EXPECT_EQ(RecordedDirectory(), other);
}

// Every way a save or plotvane.ini can fail leaves the previous active project recorded
// and plotvane.ini as it was, is shown once, and is reported to the caller.
TEST_F(ActiveProject, FailedSaveOrSearchOrderRecordsNothing)
{
    const std::string previous = m_box / "previous.kpj";
    // A known record to start from: each case below must leave exactly this pair, so a cleared
    // record fails the test as much as a replaced one.
    ASSERT_TRUE(CTarnwickOffice().DefineActiveProject(previous.c_str(), "/previous"));
    const std::string project = m_box / "p.kpj";
    struct Case {
        const char *what;
        bool mainWindow;
        // Runs a second time before OnFileSave, so it has to work on its own leftovers: the link
        // case removes the old link first, because create_symlink throws when the name is taken.
        std::function<void()> arrange;
        std::string message;
        std::string target = "p.kpj";
    };
    const std::string ini = m_primary + "/plotvane.ini";
    const auto NoTemplate = [&] {
        fs::remove(ini);
        m_box.SetTdir(std::nullopt);
    };
    const Case cases[] = {
        {"no template", true, [&] { NoTemplate(); }, "Unable to read plotvane.ini"},
        {"no template, no main window", false, [&] { NoTemplate(); }, "Unable to read plotvane.ini"},
        {"plotvane.ini is a link", true, [&] {
             // The link's target is never created, so fs::exists(ini) is false before and after.
             // Had the write followed the link, the file would exist and the comparison with
             // before would fail.
             fs::remove(ini);
             fs::create_symlink(m_box / "elsewhere", ini);
         },
         "Unable to write plotvane.ini: " + ini + " is a symbolic link, which is not followed"},
        {"blank primary directory", true, [&] { m_doc.SetPrimaryDirectory(" "); },
         "A blank Primary Directory string is not allowed"},
        {"blank primary directory, no main window", false, [&] { m_doc.SetPrimaryDirectory(" "); },
         "A blank Primary Directory string is not allowed"},
        {"the project file cannot be written", true, [] {},
         "Unable to save the project file " + m_box.Root() + "/missing/p.kpj: cannot create a temporary file in " +
             m_box.Root() + "/missing: No such file or directory.",
         "missing/p.kpj"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Must precede WriteFile: writing through a link left in this place would create its
        // target instead of a plain plotvane.ini.
        fs::remove(ini, ec);
        WriteFile(ini, "[Plotvane]\nold=1\n");
        fs::remove(m_primary + "/plotvane.bak", ec);
        m_box.SetTdir(m_box / "suite");
        m_doc.SetPrimaryDirectory(m_primary.c_str());
        m_host.m_bMainWindow = c.mainWindow;
        c.arrange();
        // Taken after arrange, which may have removed or replaced the file; this is the state the
        // failure has to preserve.
        const std::string before = fs::exists(ini) ? ReadFile(ini) : "";
        // With a path name set, SetActive opens no dialog, and the error is the one thing the
        // prompt has to expect.
        m_doc.SetPathName(m_box / c.target);
        m_prompt.ExpectMessage(c.message, PromptIcon::Error);
        EXPECT_FALSE(m_doc.SetActive());
        EXPECT_TRUE(m_prompt.Verify());
        EXPECT_EQ(RecordedProject(), previous);
        EXPECT_EQ(RecordedDirectory(), "/previous");
        EXPECT_EQ(fs::exists(ini) ? ReadFile(ini) : "", before);
        EXPECT_FALSE(fs::exists(m_primary + "/plotvane.bak"));

        if (c.mainWindow) {
            // The window's Save: the same, and its result says so.
            c.arrange();
            m_prompt.ExpectMessage(c.message, PromptIcon::Error);
            EXPECT_FALSE(m_doc.OnFileSave());
            EXPECT_TRUE(m_prompt.Verify());
            EXPECT_EQ(RecordedProject(), previous);
        }
        fs::remove(ini, ec);
    }
}

TEST_F(ActiveProject, SetActiveWithTheMainWindowWritesOnceAndKeepsTheBackup)
{
    m_host.m_bMainWindow = true;
    const std::string project = m_box / "p.kpj";
    WriteFile(m_primary + "/plotvane.ini", "[Plotvane]\nold=1\n");
    m_doc.SetPathName(project);
    EXPECT_TRUE(m_doc.SetActive());
    // An existing plotvane.ini is the base instead of the template: its other lines stay and the
    // dir lines are added.
    EXPECT_EQ(Ini(), "[Plotvane]\nold=1\ndir [p] " + m_primary + "\ndir [r] /lib/std (std)\n");
    // This is what proves the single write. Saving with a main window already activates the
    // project, so a second rewrite by SetActive would have replaced the backup with the new text.
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), "[Plotvane]\nold=1\n");
    EXPECT_EQ(RecordedProject(), project);
}
