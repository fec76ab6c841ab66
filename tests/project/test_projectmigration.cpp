// Migrating the projects of an old project list: the list's lines, the project names, the
// question per entry, the files written, and the current project opened and recorded at the
// end.

#include <climits>

#include <gtest/gtest.h>

#include "project/projectmigration.h"
#include "projecttest.h"
#include "suite/ctarnwickoffice.h"
#include "tests/support/cscriptedprompt.h"

namespace {

// Runs old project lists through the line parser, the naming functions and MigrateProjects, inside
// a sandbox directory and with a scripted prompt. The first two tests check pure text work: the
// number and directories a list yields, and the name and file a directory gets. The fixture tests
// write old project directories and a list, queue the expected questions with their answers, run
// the migration, and then compare the files on disk, the document and the recorded active project
// with the returned report. Messages must be queued before the migration runs, since it asks while
// it works.
TEST(ProjectListLines, CurrentNumberEntriesAndCommentLines)
{
    struct Case {
        const char *text;
        long current;
        std::vector<std::string> directories;
    };
    // The cases hold plain pointers, so this string has to live as long as the table that points
    // into it. The 3000 characters follow a blank and are therefore ignored text after the
    // directory.
    const std::string longLine = "0\n/old/long " + std::string(3000, 'x') + "\n";
    // The first line gives its leading number and ignores the rest: 2 projects is 2, none is 0,
    // and a number too large for long stops at LONG_MAX. After it the first word of a line is the
    // directory; blank lines and lines starting with a bar yield no entry, and a carriage return
    // is not part of the name.
    const Case cases[] = {
        {"1\n/old/alu\n| comment\n/old/cpu\n", 1, {"/old/alu", "/old/cpu"}},
        {"  2 projects\r\n\t/a\tignored words\r\n\r\n   \r\n|/b\r\n/c", 2, {"/a", "/c"}},
        {"none\n/a\n", 0, {"/a"}},
        {"-1\n/a\n", -1, {"/a"}},
        {"99999999999999999999999\n", LONG_MAX, {}},
        {"", 0, {}},
        // A line of any length is one entry, never several.
        {longLine.c_str(), 0, {"/old/long"}},
    };
    for (const Case &c : cases) {
        // Forty characters are enough to tell the cases apart and keep the long line out of the
        // failure text.
        SCOPED_TRACE(std::string(c.text).substr(0, 40));
        const ProjectList list = ParseProjectList(c.text);
        EXPECT_EQ(list.current, c.current);
        EXPECT_EQ(list.directories, c.directories);
    }
}

TEST(ProjectListLines, TheProjectNameIsTheLastPartOfTheDirectory)
{
    // Trailing separators are dropped before the last part is taken. A name without a separator,
    // or nothing but the root, has no last part to use and falls back to project.
    const std::pair<const char *, const char *> cases[] = {
        {"/old/cpu", "cpu"}, {"/old/cpu/", "cpu"}, {"/old/cpu//", "cpu"}, {"work", "project"},
        {"/", "project"},    {"old/alu", "alu"},
    };
    for (const auto &[directory, name] : cases)
        EXPECT_EQ(ProjectNameOf(directory), name) << directory;
    EXPECT_EQ(ProjectFileOf("/old/cpu"), "/old/cpu/cpu.kpj");
    // The full path would have 506 characters: 1 + 250 for the directory, 1 for the separator and
    // 254 for the file name. The result is an empty string, not a shortened path.
    EXPECT_EQ(ProjectFileOf("/" + std::string(250, 'd')), "");
}

// Gives the tests a suite directory with its own plotvane.ini, a host with a main window, and an
// office object. With these a saved project is also made active and recorded, which is what the
// tests read back through Recorded.
class ProjectMigration : public ::testing::Test {
protected:
    ProjectMigration()
    {
        m_box.SetTdir(m_box / "suite");
        WriteFile(m_box / "suite/plotvane.ini", "[Plotvane]\ndir [p] /template\n");
        m_host.m_bMainWindow = true;
        m_host.m_pOffice = &m_office;
    }

    // An old project: a directory with a plotvane.ini holding one library named after it.
    std::string OldProject(const std::string &name)
    {
        const std::string dir = m_box / ("old/" + name);
        // The primary line names /elsewhere on purpose: once a save has rewritten the search order
        // it names the project's own directory, so old and new contents can be told apart.
        WriteFile(dir + "/plotvane.ini", "[Plotvane]\ndir [p] /elsewhere\ndir [r] /lib/" + name + " (" + name + ")\n");
        return dir;
    }
    std::string List(const std::string &text)
    {
        const std::string path = m_box / "suite/vf/project.lst";
        WriteFile(path, text);
        return path;
    }
    void ExpectQuestion(const std::string &dir, const std::string &file, PromptAnswer answer)
    {
        m_prompt.ExpectMessage("Import project " + dir + " as " + file + "?", PromptIcon::Question,
                               PromptButtons::YesNo, answer);
    }
    static std::string Recorded()
    {
        // Asks a fresh office object, not the one the host uses, so the answer cannot come from a
        // value merely held in m_office. No recorded project is a null pointer, which must not
        // reach the std::string constructor.
        CTarnwickOffice other;
        const char *project = other.GetActiveProject();
        return project != nullptr ? project : "";
    }
    // The libraries a project file holds.
    static std::vector<std::string> LibrariesOf(const std::string &file)
    {
        KpjProject project;
        std::string error;
        // An ASSERT macro returns without a value and so cannot be used here. A failed read is
        // reported and the function goes on with whatever entries the project holds.
        EXPECT_TRUE(KpjRead(ReadFile(file), project, error)) << file << ": " << error;
        std::vector<std::string> paths;
        for (const KpjEntry &entry : project.entries)
            paths.push_back(entry.path + " (" + entry.alias + ")");
        return paths;
    }

    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CTarnwickOffice m_office;
    // Declared last because it is built from the prompt and the host, and so is also destroyed
    // before them.
    CQuondelDoc m_doc{m_prompt, m_host};
};

TEST_F(ProjectMigration, TheEntryNumberedOnTheFirstLineBecomesTheActiveProject)
{
    const std::string alu = OldProject("alu");
    const std::string cpu = OldProject("cpu");
    // Entries are counted from 0 and the comment line is not one of them, so number 1 means cpu,
    // although cpu stands on the third line after the number.
    const std::string list = List("1\n" + alu + "\n| the next one is current\n" + cpu + "\n");
    ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::Yes);
    ExpectQuestion(cpu, cpu + "/cpu.kpj", PromptAnswer::Yes);
    const MigrationReport report = MigrateProjects(m_doc, list.c_str());
    EXPECT_TRUE(m_prompt.Verify());

    EXPECT_EQ(LibrariesOf(alu + "/alu.kpj"), std::vector<std::string>{"/lib/alu (alu)"});
    EXPECT_EQ(LibrariesOf(cpu + "/cpu.kpj"), std::vector<std::string>{"/lib/cpu (cpu)"});
    // The old search order was rewritten by the save (its primary line now names the
    // project's directory), the previous one kept.
    EXPECT_EQ(ReadFile(cpu + "/plotvane.ini"), "[Plotvane]\ndir [p] " + cpu + "\ndir [r] /lib/cpu (cpu)\n");
    EXPECT_EQ(ReadFile(cpu + "/plotvane.bak"), "[Plotvane]\ndir [p] /elsewhere\ndir [r] /lib/cpu (cpu)\n");

    EXPECT_EQ(m_doc.GetPathName(), cpu + "/cpu.kpj");
    // After a migration the title is the full path, while opening a file through OpenDocumentFile
    // shows just the file name.
    EXPECT_EQ(m_doc.GetTitle(), cpu + "/cpu.kpj");
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), cpu);
    EXPECT_EQ(m_doc.GetNumLibraries(), 1);
    EXPECT_EQ(Recorded(), cpu + "/cpu.kpj");
    EXPECT_EQ(report.activeProject, cpu + "/cpu.kpj");
    EXPECT_TRUE(report.activeRecorded);
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_TRUE(report.entries[0].written);
    EXPECT_TRUE(report.entries[1].written);
}

TEST_F(ProjectMigration, ADirectoryWithoutASeparatorBecomesProjectKpjInsideIt)
{
    // The listed name is relative and is looked up below the sandbox, the current directory. The
    // project name is taken from the text as listed: work has no separator, so the file is
    // project.kpj and not work.kpj.
    WriteFile(m_box / "work/plotvane.ini", "dir [w] /lib/w\n");
    const std::string list = List("0\nwork\n");
    ExpectQuestion(m_box / "work", m_box / "work/project.kpj", PromptAnswer::Yes);
    MigrateProjects(m_doc, list.c_str());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_TRUE(fs::exists(m_box / "work/project.kpj"));
    EXPECT_EQ(m_doc.GetPathName(), m_box / "work/project.kpj");
}

TEST_F(ProjectMigration, AnsweringNoEverywhereWritesNothing)
{
    const std::string alu = OldProject("alu");
    const std::string cpu = OldProject("cpu");
    // Kept for a byte comparison, since a save would rewrite this file and leave a plotvane.bak
    // beside it.
    const std::string before = ReadFile(alu + "/plotvane.ini");
    const std::string list = List("0\n" + alu + "\n" + cpu + "\n");
    ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::No);
    ExpectQuestion(cpu, cpu + "/cpu.kpj", PromptAnswer::No);
    const MigrationReport report = MigrateProjects(m_doc, list.c_str());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(fs::exists(alu + "/alu.kpj"));
    EXPECT_FALSE(fs::exists(cpu + "/cpu.kpj"));
    EXPECT_EQ(ReadFile(alu + "/plotvane.ini"), before);
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    EXPECT_TRUE(m_doc.GetPathName().empty());
    EXPECT_EQ(Recorded(), "");
    EXPECT_TRUE(report.activeProject.empty());
}

TEST_F(ProjectMigration, ACurrentProjectAnsweredNoIsNotOpenedAndTheDocumentIsLeftUntitled)
{
    const std::string alu = OldProject("alu");
    const std::string cpu = OldProject("cpu");
    // Number 0 makes alu current, and alu is the one answered No. That cpu is migrated does not
    // make it the project to open instead.
    const std::string list = List("0\n" + alu + "\n" + cpu + "\n");
    ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::No);
    ExpectQuestion(cpu, cpu + "/cpu.kpj", PromptAnswer::Yes);
    MigrateProjects(m_doc, list.c_str());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(fs::exists(alu + "/alu.kpj"));
    EXPECT_EQ(LibrariesOf(cpu + "/cpu.kpj"), std::vector<std::string>{"/lib/cpu (cpu)"});
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    // An empty document titled cpu.kpj would overwrite the migrated project at the next save.
    EXPECT_TRUE(m_doc.GetPathName().empty());
    // The saves record each project as it is written; the old current one was never opened.
    EXPECT_EQ(Recorded(), cpu + "/cpu.kpj");
}

TEST_F(ProjectMigration, AnOldProjectWithoutItsSearchOrderGetsNoProjectFile)
{
    const std::string alu = OldProject("alu");
    fs::create_directories(m_box / "old/gone");
    const std::string gone = m_box / "old/gone";
    // Number 1 makes the directory without a search order the current project, so its failure also
    // means that nothing is opened at the end.
    const std::string list = List("1\n" + alu + "\n" + gone + "\n");
    ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::Yes);
    ExpectQuestion(gone, gone + "/gone.kpj", PromptAnswer::Yes);
    // The answer Yes leads to this error, because the libraries of an old project come from its
    // plotvane.ini. The entry before it keeps the file already written.
    m_prompt.ExpectMessage("Unable to read plotvane.ini", PromptIcon::Error);
    const MigrationReport report = MigrateProjects(m_doc, list.c_str());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_TRUE(fs::exists(alu + "/alu.kpj"));
    EXPECT_FALSE(fs::exists(gone + "/gone.kpj"));
    ASSERT_EQ(report.entries.size(), 2u);
    EXPECT_FALSE(report.entries[1].written);
    EXPECT_TRUE(report.activeProject.empty()); // the current project was not written
    EXPECT_TRUE(m_doc.GetPathName().empty());
}

TEST_F(ProjectMigration, AProjectFileThatCannotBeWrittenIsReported)
{
    const std::string alu = OldProject("alu");
    fs::create_directories(alu + "/alu.kpj"); // a directory where the file would go
    const std::string list = List("0\n" + alu + "\n");
    ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::Yes);
    m_prompt.ExpectMessage("Unable to save the project file " + alu + "/alu.kpj: cannot replace " + alu
                               + "/alu.kpj: not a regular file.",
                           PromptIcon::Error);
    const MigrationReport report = MigrateProjects(m_doc, list.c_str());
    EXPECT_TRUE(m_prompt.Verify());
    ASSERT_EQ(report.entries.size(), 1u);
    // Written tells whether the file was stored, not how the question was answered.
    EXPECT_FALSE(report.entries[0].written);
    EXPECT_TRUE(report.activeProject.empty());
    EXPECT_EQ(Recorded(), "");
}

TEST_F(ProjectMigration, AnUnreadableListChangesNothing)
{
    const std::string missing = m_box / "nothing.lst";
    m_prompt.ExpectMessage("Unable to import projects from " + missing, PromptIcon::None);
    // Cleared first so that a change made by the failed migration would show in the flag.
    m_doc.SetModifiedFlag(false);
    const MigrationReport report = MigrateProjects(m_doc, missing.c_str());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(report.listRead);
    EXPECT_FALSE(m_doc.IsModified());
}

// A migration that opens nothing at its end puts back the document it started with: its
// libraries, primary directory, name and modified mark. Only when its own file was written
// by the migration does it lose the name, so that a save cannot overwrite the migrated project.
TEST_F(ProjectMigration, AMigrationThatOpensNothingPutsTheDocumentBack)
{
    struct Case {
        const char *name;
        bool modified;
        std::vector<PromptAnswer> answers; // alu (current), then the one without a search order
        bool ownFileIsAlu;                 // the document is alu's project file itself
    };
    // The answer Yes in the third case goes to the directory without a plotvane.ini, so it ends in
    // an error and not in a file. In the last case the first answer is not used, because the
    // question for alu is then always answered Yes.
    const Case cases[] = {
        {"every answer No, modified", true, {PromptAnswer::No, PromptAnswer::No}, false},
        {"every answer No, saved", false, {PromptAnswer::No, PromptAnswer::No}, false},
        {"every Yes fails", true, {PromptAnswer::No, PromptAnswer::Yes}, false},
        {"the current one No, its file is the document's", false, {PromptAnswer::No, PromptAnswer::No}, true},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works below its own directory, so files written by one cannot change what the
        // next one finds.
        const std::string root = m_box / ("case" + std::to_string(++number));
        const auto box = [&root](const char *below) { return root + "/" + below; };
        const std::string alu = box("old/alu");
        WriteFile(alu + "/plotvane.ini", "[Plotvane]\ndir [r] /lib/alu (alu)\n");
        const std::string gone = box("old/gone");
        fs::create_directories(gone);
        const std::string mine = c.ownFileIsAlu ? alu + "/alu.kpj" : box("mine/mine.kpj");
        // The primary directory has to exist before the save below, which would otherwise ask
        // whether to create it.
        fs::create_directories(box("mine"));
        CQuondelDoc doc{m_prompt, m_host};
        doc.SetPrimaryDirectory(box("mine").c_str());
        doc.AddLib("/lib/mine", "mine", LibReadonly, -1);
        doc.AddLib("/lib/more", "", LibWriteable, -1);
        ASSERT_TRUE(doc.OnSaveDocument(mine.c_str()));
        // Set after the save, because saving clears the mark.
        doc.SetModifiedFlag(c.modified);
        const std::string title = doc.GetTitle();

        // With ownFileIsAlu, alu is not current (entry 1 is): its Yes writes the document's file.
        const std::string list = box("project.lst");
        WriteFile(list, std::string(c.ownFileIsAlu ? "1" : "0") + "\n" + alu + "\n" + gone + "\n");
        ExpectQuestion(alu, alu + "/alu.kpj", c.ownFileIsAlu ? PromptAnswer::Yes : c.answers[0]);
        ExpectQuestion(gone, gone + "/gone.kpj", c.answers[1]);
        if (c.answers[1] == PromptAnswer::Yes)
            m_prompt.ExpectMessage("Unable to read plotvane.ini", PromptIcon::Error);
        const MigrationReport report = MigrateProjects(doc, list.c_str());
        EXPECT_TRUE(m_prompt.Verify());
        EXPECT_TRUE(report.activeProject.empty());

        EXPECT_EQ(doc.GetNumLibraries(), 2);
        EXPECT_EQ(doc.GetLibraryPath(0), "/lib/mine");
        EXPECT_EQ(doc.GetLibraryAlias(0), "mine");
        EXPECT_EQ(doc.GetLibraryPath(1), "/lib/more");
        EXPECT_EQ(doc.GetPrimaryDirectory(), box("mine"));
        if (c.ownFileIsAlu) {
            EXPECT_TRUE(doc.GetPathName().empty());
            // Its file now holds the migrated libraries of alu, so the document's own two exist in
            // memory alone and have to count as unsaved, even though the case started with a saved
            // document.
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(LibrariesOf(alu + "/alu.kpj"), std::vector<std::string>{"/lib/alu (alu)"});
        } else {
            EXPECT_EQ(doc.GetPathName(), mine);
            EXPECT_EQ(doc.GetTitle(), title);
            EXPECT_EQ(doc.IsModified(), c.modified);
        }
    }
}

} // namespace
