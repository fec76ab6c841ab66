// The project document: new, open, save and the primary directory with every question
// and message the user sees, and the library operations' results.

#include <functional>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/documentfile.h"
#include "framework/core/idocumentview.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "project/librarychange.h"
#include "projecttest.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cscriptedprompt.h"

namespace {

// Drives CQuondelDoc through new, open, save, the primary directory check and the library
// operations, and compares results, files and the messages shown. Message builds an expected text
// by filling the %s that its format must contain. The two views record what the document tells
// them, and the fixture supplies a sandbox, a scripted prompt and a host to which a fake editor
// can be linked. A test queues the messages it expects, calls the document, and then asks the
// prompt to verify them. Views and editors are locals of a test, while the document belongs to the
// fixture.
std::string Message(const char *format, const std::string &arg)
{
    std::string text = format;
    text.replace(text.find("%s"), 2, arg);
    return text;
}

// Counts updates and can hold one directory edit that has not reached the document yet, as an
// input field would. CommitEdits hands that edit over once.
class CountingView : public IDocumentView {
public:
    void OnUpdate(CDocument &) override { ++m_nUpdates; }
    void CommitEdits(CDocument &document) override
    {
        if (m_pendingDirectory) {
            // The cast is unchecked, so this view may be attached to a CQuondelDoc and to no other
            // kind of document while an edit is pending.
            static_cast<CQuondelDoc &>(document).SetPrimaryDirectory(m_pendingDirectory->c_str());
            // Emptied after use, so that a second commit does not put the same directory back over
            // a later change.
            m_pendingDirectory.reset();
        }
    }
    int m_nUpdates = 0;
    std::optional<std::string> m_pendingDirectory;
};

// Writes down what each update said: "all", or "inserted i" / "removed i".
class RecordingView : public IDocumentView {
public:
    void OnUpdate(CDocument &) override { m_said.push_back("all"); }
    void OnHintedUpdate(CDocument &document, const CUpdateHint &hint) override
    {
        // A hint of some other type is treated as a full update, so the list then shows all and
        // not a wrong index.
        const auto *change = dynamic_cast<const CLibraryChange *>(&hint);
        if (!change) {
            OnUpdate(document);
            return;
        }
        m_said.push_back((change->GetKind() == CLibraryChange::Inserted ? "inserted " : "removed ") +
                         std::to_string(change->GetIndex()));
    }
    std::vector<std::string> m_said;
};

// Holds one document per test, built inside the sandbox, and helpers that write project files
// without going through the document's own save.
class QuondelDoc : public ::testing::Test {
protected:

    // A project file with these libraries (path, type) and primary directory.
    std::string ProjectFile(const std::string &name, const std::string &primary,
                            std::initializer_list<std::pair<const char *, LibraryType>> libraries)
    {
        CLibraryGroup group;
        for (const auto &[path, type] : libraries)
            group.Add(type, path, "");
        const std::string path = m_box / name;
        // The bytes come straight from KpjBytes, so a test of opening does not depend on saving
        // being right.
        WriteFile(path, KpjBytes(group, primary));
        return path;
    }

    // Covers three library types, with an alias on the middle one, so that a mix-up of entries
    // shows. It goes through AddLib, so it marks the document modified and also reaches an editor
    // that is already linked.
    void AddThree()
    {
        ASSERT_TRUE(m_doc.AddLib("/a", "", LibReadonly, -1));
        ASSERT_TRUE(m_doc.AddLib("/b", "bee", LibWriteable, -1));
        ASSERT_TRUE(m_doc.AddLib("/c", "", LibMegafile, -1));
    }

    std::vector<std::string> Listed() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < m_doc.GetNumLibraries(); ++i)
            paths.push_back(m_doc.GetLibraryPath(i));
        return paths;
    }

    // The sandbox comes first because the document takes the current directory as its primary one
    // when it is built, and that has to be the sandbox by then.
    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CQuondelDoc m_doc{m_prompt, m_host};
};

using Paths = std::vector<std::string>;

} // namespace

TEST_F(QuondelDoc, StartsWithTheCurrentDirectoryAsPrimary)
{
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box.Root());
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(QuondelDoc, NewWithoutActiveProjectLooksForTheOldProjectList)
{
    m_host.m_bNoActiveProject = true;
    AddThree(); // no "Clear all libraries?" at this start
    struct Case {
        const char *name;
        std::string tdir;
        std::string expected;
    };
    WriteFile(m_box / "t1/vf/other.txt", "");
    WriteFile(m_box / "t2/vf/project.lst", "x");
    WriteFile(m_box / "t3/latest/vf/project.lst", "x");
    // With t1 and t2 listed together the result is empty, although the next test finds the list
    // when t2 stands alone: the vf directory of t1, which has no project.lst, keeps the one of t2
    // from being reported. For t3 the list is found one level lower, in latest.
    const Case cases[] = {
        {"no vf anywhere", m_box / "none", ""},
        {"vf without project.lst", m_box / "t1", ""},
        {"vf with project.lst", m_box / "t1;" + m_box / "t2", ""},
        {"vf of the version directory", m_box / "t3", m_box / "t3/latest/vf/project.lst"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CQuondelDoc doc(m_prompt, m_host);
        // Set after the document is built, so the directory is looked up when OnNewDocument runs
        // and not in the constructor.
        m_box.SetTdir(c.tdir);
        EXPECT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(doc.GetProjectList(), c.expected);
    }
    EXPECT_EQ(m_doc.GetNumLibraries(), 3);
}

TEST_F(QuondelDoc, NewFindsTheProjectListInATdirDirectory)
{
    m_host.m_bNoActiveProject = true;
    WriteFile(m_box / "t2/vf/project.lst", "x");
    m_box.SetTdir(m_box / "t2");
    EXPECT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.GetProjectList(), m_box / "t2/vf/project.lst");
}

TEST_F(QuondelDoc, AnOpenTellsTheViewsOnceItIsComplete)
{
    const std::string project = ProjectFile("p.kpj", m_box.Root(), {{"/a", LibReadonly}, {"/b", LibWriteable}});
    // Notes the title at the moment of each update. A list with the single entry p.kpj proves both
    // that there was one update and that the title was already set when it came.
    struct TitleView : CountingView {
        void OnUpdate(CDocument &document) override
        {
            CountingView::OnUpdate(document);
            titles.push_back(document.GetTitle());
        }
        std::vector<std::string> titles;
    } view;
    m_doc.AddView(&view);
    ASSERT_TRUE(m_doc.OpenDocumentFile(project.c_str()));
    EXPECT_EQ(view.titles, std::vector<std::string>{"p.kpj"});
    EXPECT_EQ(Listed(), (Paths{"/a", "/b"}));
    // The view ends with this test but the document does not, so it must be detached first.
    m_doc.RemoveView(&view);
}

TEST_F(QuondelDoc, NewAsksBeforeClearingLibraries)
{
    const std::string project = ProjectFile("p.kpj", m_box.Root(), {{"/a", LibReadonly}, {"/b", LibWriteable}});
    ASSERT_TRUE(m_doc.OpenDocumentFile(project.c_str()));
    CountingView view;
    m_doc.AddView(&view);

    m_prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo,
                           PromptAnswer::No);
    // The answer No keeps the libraries and the primary directory, yet the call succeeds and the
    // document loses its path and title. The kept libraries therefore belong to an untitled
    // project, and the next save asks for a file.
    EXPECT_TRUE(m_doc.OnNewDocument());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(Listed(), (Paths{"/a", "/b"}));
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box.Root());
    EXPECT_EQ(m_doc.GetPathName(), "");
    EXPECT_EQ(m_doc.GetTitle(), CDocument::DefaultTitle());
    EXPECT_GE(view.m_nUpdates, 1);

    m_prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo,
                           PromptAnswer::Yes);
    EXPECT_TRUE(m_doc.OnNewDocument());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);

    // Nothing to clear, nothing asked.
    EXPECT_TRUE(m_doc.OnNewDocument());
    m_doc.RemoveView(&view);
}

TEST_F(QuondelDoc, OpenRefusesMissingInaccessibleAndEmptyFiles)
{
    WriteFile(m_box / "empty.kpj", "");
    WriteFile(m_box / "afile", "x");
    // At 5000 characters the name is over the system's length limits, so looking it up fails with
    // an error other than not found. That is why this case gets the access message.
    const std::string tooLong = "/" + std::string(5000, 'n') + ".kpj";
    struct Case {
        std::string path;
        std::string message;
    };
    // The second path goes through a regular file as if it were a directory; this counts as a file
    // that does not exist.
    const Case cases[] = {
        {m_box / "missing.kpj", Message("The project file %s does not exist", m_box / "missing.kpj")},
        {m_box / "afile/x.kpj", Message("The project file %s does not exist", m_box / "afile/x.kpj")},
        {tooLong, Message("Could not access the project file %s.", tooLong)},
        {m_box / "empty.kpj", Message("The project file %s is empty", m_box / "empty.kpj")},
    };
    AddThree();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        m_prompt.ExpectMessage(c.message, PromptIcon::Error);
        EXPECT_FALSE(m_doc.OpenDocumentFile(c.path.c_str()));
        EXPECT_TRUE(m_prompt.Verify());
        EXPECT_EQ(m_doc.GetNumLibraries(), 3); // refused before anything was read
    }
}

TEST_F(QuondelDoc, OpenOfADamagedFileLeavesTheProjectAsItWas)
{
    fs::create_directories(m_box / "prim");
    const std::string good = ProjectFile("good.kpj", m_box / "prim", {{"/a", LibReadonly}, {"/b", LibWriteable}});
    const std::string goodBytes = ReadFile(good);
    const std::string bad = m_box / "bad.kpj";
    // Cut inside the primary directory, after both libraries: the reader has taken the
    // entries when it stops. The directory's text starts at byte 42 (after the header and
    // the two libraries) and loses its last 12 bytes.
    WriteFile(bad, goodBytes.substr(0, goodBytes.size() - 12));
    // The length stored in the file is still the full one, so the message names the full length as
    // claimed and 12 bytes fewer as remaining.
    const size_t primaryLength = (m_box / "prim").size();
    const std::string why = "the primary directory at byte 42 claims " + std::to_string(primaryLength)
                            + " bytes but only " + std::to_string(primaryLength - 12) + " remain";

    CountingView view;
    m_doc.AddView(&view);
    ASSERT_TRUE(m_doc.OpenDocumentFile(good.c_str()));
    // Both states are tried because the failed open must keep a modified mark as well as a cleared
    // one.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        m_doc.SetModifiedFlag(modified);
        // The successful open has already been counted, so the count starts again before the
        // attempt that must stay silent.
        view.m_nUpdates = 0;
        m_prompt.ExpectMessage(std::string("Unable to open the project file ") + bad + ": " + why + ".",
                               PromptIcon::Error);
        EXPECT_FALSE(m_doc.OpenDocumentFile(bad.c_str()));
        EXPECT_TRUE(m_prompt.Verify());
        EXPECT_EQ(Listed(), (Paths{"/a", "/b"}));
        EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box / "prim");
        EXPECT_EQ(m_doc.GetPathName(), good);
        EXPECT_EQ(m_doc.GetTitle(), "good.kpj");
        EXPECT_EQ(m_doc.GetProjectFile(), good);
        EXPECT_EQ(m_doc.IsModified(), modified);
        // Entries point back to the group that holds them. After the failed read that must still
        // be the document's own list and not a temporary one used while reading.
        EXPECT_EQ(m_doc.GetLibraries().GetAt(0)->GetGroup(), &m_doc.GetLibraries());
        EXPECT_EQ(view.m_nUpdates, 0); // never told of an empty project
    }
    // The next Save writes the project shown, not an empty one.
    ASSERT_TRUE(m_doc.OnFileSave());
    EXPECT_EQ(ReadFile(good), goodBytes);
    m_doc.RemoveView(&view);
}

TEST_F(QuondelDoc, LibrariesAreTestedOnDiskOnceAndOnlyWhereAPictureIsAskedFor)
{
    fs::create_directories(m_box / "prim");
    fs::create_directories(m_box / "libs/w");
    // The pointer from c_str stays valid because the temporary string lives until the whole call
    // has ended.
    const std::string project = ProjectFile(
        "p.kpj", m_box / "prim",
        {{"/nowhere", LibReadonly}, {(m_box / "libs/w").c_str(), LibWriteable}, {"/none", LibMegafile}});
    // The reference is kept across both opens: the document refills the same group, and its test
    // counter goes on counting.
    const CLibraryGroup &group = m_doc.GetLibraries();
    // Tested as they are read (the default).
    ASSERT_TRUE(m_doc.OpenDocumentFile(project.c_str()));
    EXPECT_EQ(group.DiskTests(), 3);
    // This directory exists, so the image is the plain type without the offset for missing
    // libraries.
    EXPECT_EQ(group.GetAt(1)->GetImage(), LibWriteable);
    EXPECT_EQ(group.DiskTests(), 3); // asking again tests nothing

    // Without the test at read, nothing is tested until a picture is asked for: neither the
    // open nor the library operations nor a new primary directory.
    m_doc.SetTestLibrariesWhenRead(false);
    ASSERT_TRUE(m_doc.OpenDocumentFile(project.c_str()));
    // The list becomes /nowhere, /added, libs/w, /none. Moving 0 to 3 gives /added, libs/w, /none,
    // /nowhere, and deleting 2 then takes out /none.
    ASSERT_TRUE(m_doc.AddLib("/added", "", LibWriteable, 1));
    ASSERT_TRUE(m_doc.MoveLib(0, 3));
    m_doc.SetPrimaryDirectory((m_box / "other").c_str());
    ASSERT_TRUE(m_doc.DeleteLib(2)); // /none
    EXPECT_EQ(group.DiskTests(), 3);
    // The first request for a picture makes the test that was put off, and the counter goes from 3
    // to 4.
    EXPECT_EQ(group.GetAt(0)->GetImage(), LibWriteable + kMissingImageOffset); // /added
    EXPECT_EQ(group.DiskTests(), 4);

    // A moved library keeps its picture untested; one moved before it was ever tested is
    // tested when asked.
    ASSERT_TRUE(m_doc.MoveLib(0, 2));
    EXPECT_EQ(group.GetAt(2)->GetPath(), "/added");
    EXPECT_EQ(group.GetAt(2)->GetImage(), LibWriteable + kMissingImageOffset);
    EXPECT_EQ(group.DiskTests(), 4);
    // This time libs/w goes to the end without having been tested since the second open, so asking
    // for its picture costs the fifth test.
    ASSERT_TRUE(m_doc.MoveLib(0, 2));
    EXPECT_EQ(group.GetAt(2)->GetImage(), LibWriteable); // libs/w
    EXPECT_EQ(group.DiskTests(), 5);
}

TEST_F(QuondelDoc, OpenReplacesListAndDirectoryAndEntersTheDirectory)
{
    fs::create_directories(m_box / "prim");
    fs::create_directories(m_box / "libs/w");
    // The path libs/w exists below the sandbox but not below prim. It is found because libraries
    // are tested before the document enters the primary directory; in the other order it would be
    // shown as missing.
    const std::string project = ProjectFile(
        "p.kpj", m_box / "prim", {{"/nowhere", LibReadonly}, {"libs/w", LibWriteable}});
    AddThree();
    ASSERT_TRUE(m_doc.OpenDocumentFile(project.c_str()));
    EXPECT_EQ(Listed(), (Paths{"/nowhere", "libs/w"}));
    // Image 4 is the readonly type with the offset for a missing library added; image 1 below is
    // the plain writeable type.
    EXPECT_EQ(m_doc.GetLibraries().GetAt(0)->GetImage(), 4); // tested on disk after reading
    EXPECT_EQ(m_doc.GetLibraries().GetAt(1)->GetImage(), 1); // relative to the old directory
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box / "prim");
    EXPECT_EQ(fs::current_path().string(), m_box / "prim");
    EXPECT_EQ(m_doc.GetProjectFile(), project);
    EXPECT_EQ(m_doc.GetPathName(), project);
    EXPECT_EQ(m_doc.GetTitle(), "p.kpj");
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(fs::exists(m_box / "prim/plotvane.ini")); // no main window: not made active
}

TEST_F(QuondelDoc, SaveWritesTheProjectFileAndTakesItsPath)
{
    fs::create_directories(m_box / "prim");
    m_doc.SetPrimaryDirectory((m_box / "prim").c_str());
    AddThree();
    const std::string path = m_box / "saved.kpj";
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadFile(path), KpjBytes(m_doc.GetLibraries(), m_box / "prim"));
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_EQ(m_doc.GetProjectFile(), path);
    EXPECT_FALSE(m_doc.IsModified());

    CScriptedPrompt prompt;
    // A second document reads the file back, so the values compared cannot be left over from the
    // one that saved it.
    CQuondelDoc again(prompt, m_host);
    ASSERT_TRUE(again.OpenDocumentFile(path.c_str()));
    EXPECT_EQ(again.GetNumLibraries(), 3);
    EXPECT_EQ(again.GetLibraryAlias(1), "bee");
    EXPECT_EQ(again.GetPrimaryDirectory(), m_box / "prim");
}

TEST_F(QuondelDoc, SavedPrimaryDirectoryIsTrimmed)
{
    fs::create_directories(m_box / "prim");
    // The blanks and the tab around the name are gone after the save, from the document as well as
    // from the file, so the two agree.
    m_doc.SetPrimaryDirectory((" \t" + m_box / "prim" + "  ").c_str());
    ASSERT_TRUE(m_doc.OnSaveDocument((m_box / "p.kpj").c_str()));
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box / "prim");
    EXPECT_EQ(ReadFile(m_box / "p.kpj"), KpjBytes(m_doc.GetLibraries(), m_box / "prim"));
}

TEST_F(QuondelDoc, PrimaryDirectoryQuestionsDecideTheSave)
{
    const std::string missing = m_box / "newprim";
    const std::string question = Message("Primary directory '%s' does not exist, create it?", missing);
    struct Case {
        PromptAnswer answer;
        bool saved;
        bool created;
    };
    // Yes creates the directory and saves, No saves without creating it, and Cancel gives up the
    // save before a file is written.
    const Case cases[] = {
        {PromptAnswer::Yes, true, true},
        {PromptAnswer::No, true, false},
        {PromptAnswer::Cancel, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        std::error_code ec;
        // Removes what the round before left behind. After the Yes round this is even the current
        // directory, which does no harm because the paths used here are absolute.
        fs::remove_all(missing, ec);
        fs::remove(m_box / "p.kpj", ec);
        m_doc.SetPrimaryDirectory(missing.c_str());
        m_prompt.ExpectMessage(question, PromptIcon::Question, PromptButtons::YesNoCancel, c.answer);
        EXPECT_EQ(m_doc.OnSaveDocument((m_box / "p.kpj").c_str()), c.saved);
        EXPECT_TRUE(m_prompt.Verify());
        EXPECT_EQ(fs::exists(m_box / "p.kpj"), c.saved);
        EXPECT_EQ(fs::is_directory(missing), c.created);
        if (c.created) {
            EXPECT_EQ(fs::current_path().string(), missing);
        }
    }
}

TEST_F(QuondelDoc, PrimaryDirectoryRefusals)
{
    // Two parent levels are missing. Creation makes just the last level, so it fails here, and the
    // check after the loop makes sure that no parents were left behind.
    const std::string deep = m_box / "no/such/dir";
    struct Case {
        std::string directory;
        std::vector<std::pair<std::string, PromptIcon>> messages; // the last one is the refusal
    };
    const Case cases[] = {
        {"", {{"A blank Primary Directory string is not allowed", PromptIcon::Error}}},
        {" \t ", {{"A blank Primary Directory string is not allowed", PromptIcon::Error}}},
        {m_box / "a\nb",
         {{"A Primary Directory with a line break or another control character is not allowed",
           PromptIcon::Error}}},
        {deep,
         {{Message("Primary directory '%s' does not exist, create it?", deep), PromptIcon::Question},
          {Message("Unable to create directory '%s'", deep), PromptIcon::Error}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.directory);
        m_doc.SetPrimaryDirectory(c.directory.c_str());
        for (const auto &[text, icon] : c.messages) {
            // The question is answered Yes so that the creation is really tried and its error
            // message follows. The other messages are plain errors that end the save at once.
            if (icon == PromptIcon::Question)
                m_prompt.ExpectMessage(text, icon, PromptButtons::YesNoCancel, PromptAnswer::Yes);
            else
                m_prompt.ExpectMessage(text, icon);
        }
        EXPECT_FALSE(m_doc.OnSaveDocument((m_box / "p.kpj").c_str()));
        EXPECT_TRUE(m_prompt.Verify());
        EXPECT_FALSE(fs::exists(m_box / "p.kpj"));
    }
    EXPECT_FALSE(fs::exists(m_box / "no"));
}

TEST_F(QuondelDoc, WildcardDirectoryNeverExists)
{
    // The directory is really there, but a name with a wildcard character is treated as not
    // existing, so the question comes all the same.
    fs::create_directories(m_box / "w*");
    const std::string dir = m_box / "w*";
    m_doc.SetPrimaryDirectory(dir.c_str());
    m_prompt.ExpectMessage(Message("Primary directory '%s' does not exist, create it?", dir),
                           PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::Cancel);
    EXPECT_FALSE(m_doc.CheckPrimaryDirectory());
    EXPECT_TRUE(m_prompt.Verify());
}

TEST_F(QuondelDoc, PendingViewEditIsCommittedBeforeTheCheck)
{
    CountingView view;
    // The blank name is known to the view alone. The document still has the sandbox as its
    // directory, so without the commit the check would pass without a message.
    view.m_pendingDirectory = "   ";
    m_doc.AddView(&view);
    m_prompt.ExpectMessage("A blank Primary Directory string is not allowed", PromptIcon::Error);
    EXPECT_FALSE(m_doc.CheckPrimaryDirectory());
    EXPECT_TRUE(m_prompt.Verify());
    m_doc.RemoveView(&view);
}

TEST_F(QuondelDoc, SaveAsAsksForAFileAndReplacesAnExistingOne)
{
    fs::create_directories(m_box / "prim");
    m_doc.SetPrimaryDirectory((m_box / "prim").c_str());
    AddThree();
    const std::string target = m_box / "over.kpj";
    WriteFile(target, "old contents");

    // No chosen file means that the user left the dialog: the save reports false and the existing
    // file keeps its contents.
    m_prompt.ExpectSaveFile(std::nullopt, {CQuondelDoc::kFileFilter.text, "kpj", CDocument::DefaultTitle()});
    EXPECT_FALSE(m_doc.OnFileSaveAs());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(ReadFile(target), "old contents");
    // The primary directory was checked and entered before the dialog was shown, so it stays the
    // current directory even though nothing was saved.
    EXPECT_EQ(fs::current_path().string(), m_box / "prim");

    m_prompt.ExpectSaveFile(target, {"Project File (*.kpj)|*.kpj|All Files (*.*)|*.*||", "kpj", "Untitled"});
    EXPECT_TRUE(m_doc.OnFileSaveAs());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(ReadFile(target), KpjBytes(m_doc.GetLibraries(), m_box / "prim"));
    EXPECT_EQ(m_doc.GetPathName(), target);

    // Save under the path name asks nothing; Save As offers the title.
    ASSERT_TRUE(m_doc.AddLib("/d", "", LibReadonly, -1));
    EXPECT_TRUE(m_doc.OnFileSave());
    EXPECT_EQ(ReadFile(target), KpjBytes(m_doc.GetLibraries(), m_box / "prim"));
    m_prompt.ExpectSaveFile(std::nullopt, {std::nullopt, std::nullopt, "over.kpj"});
    EXPECT_FALSE(m_doc.OnFileSaveAs());
    EXPECT_TRUE(m_prompt.Verify());
}

TEST_F(QuondelDoc, SaveWithoutPathRunsSaveAs)
{
    // Without a path name there is nothing to save to, so Save shows the same dialog as Save As,
    // with the default title as the suggested name.
    m_prompt.ExpectSaveFile(m_box / "first.kpj", {CQuondelDoc::kFileFilter.text, "kpj", "Untitled"});
    EXPECT_TRUE(m_doc.OnFileSave());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_TRUE(fs::exists(m_box / "first.kpj"));
}

TEST_F(QuondelDoc, SetPrimaryDirectoryChangesOnlyOnANewName)
{
    CountingView view;
    m_doc.AddView(&view);
    // Nothing creates this directory. Setting the name is accepted without a question, which comes
    // when the directory is checked or the project saved.
    const std::string upper = m_box.Root() + "X";
    m_doc.SetPrimaryDirectory(upper.c_str());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(view.m_nUpdates, 1);

    // The same name again changes nothing.
    m_doc.SetModifiedFlag(false);
    m_doc.SetPrimaryDirectory(upper.c_str());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(view.m_nUpdates, 1);

    // A name differing only in letter case is another directory here.
    m_doc.SetPrimaryDirectory((m_box.Root() + "x").c_str());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box.Root() + "x");
    EXPECT_EQ(view.m_nUpdates, 2);
    m_doc.RemoveView(&view);
}

TEST_F(QuondelDoc, AddLibPositions)
{
    CountingView view;
    m_doc.AddView(&view);
    // Position -1 appends. The calls build /b, then /a /b, then /a /b /c; with three libraries, 3
    // would be the last position accepted.
    EXPECT_TRUE(m_doc.AddLib("/b", "", LibReadonly, -1));
    EXPECT_TRUE(m_doc.AddLib("/a", "", LibReadonly, 0));
    EXPECT_TRUE(m_doc.AddLib("/c", "", LibReadonly, 2)); // position == count appends
    EXPECT_FALSE(m_doc.AddLib("/x", "", LibReadonly, 4)); // count + 1
    EXPECT_FALSE(m_doc.AddLib("/x", "", LibReadonly, -2));
    EXPECT_EQ(Listed(), (Paths{"/a", "/b", "/c"}));
    EXPECT_TRUE(m_doc.IsModified());
    // Three additions went through and the two refused ones told the view nothing. This view does
    // not handle hints itself, yet it counts hinted updates as well.
    EXPECT_EQ(view.m_nUpdates, 3);
    m_doc.RemoveView(&view);
}

TEST_F(QuondelDoc, LibraryOperationsTellTheViewsWhichEntryCameOrWent)
{
    using Said = std::vector<std::string>;
    struct Case {
        const char *name;
        std::function<bool(CQuondelDoc &)> operation;
        Said said;
    };
    // Refused operations are negated and the removal is compared with its count, so that true
    // means as expected in each row. A move is told as two steps: /a leaves index 0, and the index
    // 2 of the insertion refers to the two libraries left, which puts it at the end.
    const Case cases[] = {
        {"append", [](CQuondelDoc &d) { return d.AddLib("/d", "", LibReadonly, -1); }, {"inserted 3"}},
        {"insert", [](CQuondelDoc &d) { return d.AddLib("/d", "", LibReadonly, 1); }, {"inserted 1"}},
        {"delete", [](CQuondelDoc &d) { return d.DeleteLib(2); }, {"removed 2"}},
        {"move", [](CQuondelDoc &d) { return d.MoveLib(0, 2); }, {"removed 0", "inserted 2"}},
        {"refused delete", [](CQuondelDoc &d) { return !d.DeleteLib(3); }, {}},
        {"refused move", [](CQuondelDoc &d) { return !d.MoveLib(0, 3); }, {}},
        {"remove all", [](CQuondelDoc &d) { return d.RemoveAllLibraries() == -3; }, {"all"}},
    };
    for (const Case &c : cases) {
        CQuondelDoc doc(m_prompt, m_host);
        for (const char *path : {"/a", "/b", "/c"})
            doc.GetLibraries().Add(LibReadonly, path, "");
        RecordingView view;
        doc.AddView(&view);
        EXPECT_TRUE(c.operation(doc)) << c.name;
        EXPECT_EQ(view.m_said, c.said) << c.name;
        doc.RemoveView(&view);
    }
}

TEST_F(QuondelDoc, AddLibRefusesControlCharacters)
{
    // The texts contain a line feed, a carriage return, a tab and an escape character. Each is
    // tried as path and as alias, since both are refused.
    for (const char *path : {"/a\nb", "/a\r", "\t/a", "/a\x1b[31m"}) {
        EXPECT_FALSE(m_doc.AddLib(path, "", LibReadonly, -1)) << path;
        EXPECT_FALSE(m_doc.AddLib("/a", path, LibReadonly, -1)) << path;
    }
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    EXPECT_FALSE(m_doc.IsModified());
    // Blanks, parentheses and letters beyond ASCII are allowed; the bytes of such a letter must
    // not be taken for control characters.
    EXPECT_TRUE(m_doc.AddLib("/with blanks and ü", "alias (x)", LibReadonly, -1));
}

TEST_F(QuondelDoc, DeleteLibAndQueries)
{
    // An empty list answers with -1 and empty strings, the same as an index outside a filled one.
    EXPECT_EQ(m_doc.GetLibraryType(0), -1);
    EXPECT_EQ(m_doc.GetLibraryPath(0), "");
    EXPECT_EQ(m_doc.GetLibraryAlias(0), "");
    AddThree();
    m_doc.SetModifiedFlag(false);
    // One below the first index, the count itself and a value far beyond it. None of them may
    // delete anything or mark the document modified.
    for (int bad : {-1, 3, 100}) {
        EXPECT_EQ(m_doc.GetLibraryType(bad), -1);
        EXPECT_EQ(m_doc.GetLibraryPath(bad), "");
        EXPECT_EQ(m_doc.GetLibraryAlias(bad), "");
        EXPECT_FALSE(m_doc.DeleteLib(bad));
    }
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetLibraryType(2), LibMegafile);
    EXPECT_EQ(m_doc.GetLibraryAlias(1), "bee");
    EXPECT_TRUE(m_doc.DeleteLib(1));
    EXPECT_EQ(Listed(), (Paths{"/a", "/c"}));
    EXPECT_TRUE(m_doc.IsModified());
    // With no editor linked there is nobody to object, so even a path that is not in the list and
    // a type outside the known ones are accepted.
    EXPECT_TRUE(m_doc.IsLibDeleteable("/whatever", "", static_cast<LibraryType>(9)));
}

TEST_F(QuondelDoc, MoveLib)
{
    struct Case {
        int from;
        int to;
        bool result;
        Paths after;
    };
    // The target index refers to the list after the library was taken out. Moving 0 to 2 first
    // leaves /b /c and then puts /a behind them. A target of -1 means the end, while 3 is refused,
    // although AddLib accepts it for a list of three.
    const Case cases[] = {
        {0, 2, true, {"/b", "/c", "/a"}},
        {2, 0, true, {"/c", "/a", "/b"}},
        {1, -1, true, {"/a", "/c", "/b"}},
        {1, 1, true, {"/a", "/b", "/c"}},
        {3, 0, false, {"/a", "/b", "/c"}},
        {-1, 0, false, {"/a", "/b", "/c"}},
        {0, 3, false, {"/a", "/b", "/c"}}, // never loses the library
        {0, -2, false, {"/a", "/b", "/c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        m_doc.RemoveAllLibraries();
        AddThree();
        EXPECT_EQ(m_doc.MoveLib(c.from, c.to), c.result);
        EXPECT_EQ(Listed(), c.after);
    }
    m_doc.RemoveAllLibraries();
    AddThree();
    // Alias and type have to travel with the path, which the comparison of paths above would not
    // notice.
    ASSERT_TRUE(m_doc.MoveLib(1, 0));
    EXPECT_EQ(m_doc.GetLibraryAlias(0), "bee");
    EXPECT_EQ(m_doc.GetLibraryType(0), LibWriteable);
}

TEST_F(QuondelDoc, RemoveAllLibrariesReturnsTheChange)
{
    EXPECT_EQ(m_doc.RemoveAllLibraries(), 0);
    AddThree();
    ASSERT_TRUE(m_doc.AddLib("/d", "", LibReadonly, -1));
    m_doc.SetModifiedFlag(false);
    // The result is the change in the number of libraries, so clearing four gives -4 and clearing
    // an empty list gives 0.
    EXPECT_EQ(m_doc.RemoveAllLibraries(), -4);
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    EXPECT_TRUE(m_doc.IsModified());
}


TEST_F(QuondelDoc, LinkedEditorIsAskedFirstAndItsRefusalChangesNothing)
{
    CFakeEditor editor;
    m_host.m_pEditor = &editor;
    AddThree();
    // A call shows path, alias, type and position. The editor counts from 1, so appending to an
    // empty list is sent as position 1 and not as the -1 given to AddLib.
    EXPECT_EQ(editor.m_calls, (std::vector<std::string>{"add /a  2 1", "add /b bee 1 2", "add /c  3 3"}));
    editor.m_calls.clear();

    editor.m_answer = false;
    m_doc.SetModifiedFlag(false);
    EXPECT_FALSE(m_doc.AddLib("/p", "", LibPrimary, 0));
    EXPECT_FALSE(m_doc.DeleteLib(2));
    // The library is looked up without regard to letter case: /B with BEE matches /b with bee at
    // index 1, which the editor is asked about as number 2.
    EXPECT_FALSE(m_doc.IsLibDeleteable("/B", "BEE", LibWriteable));
    EXPECT_EQ(editor.m_calls, (std::vector<std::string>{"add /p  2 1", "remove 3", "can-remove 2"}));
    EXPECT_EQ(Listed(), (Paths{"/a", "/b", "/c"}));
    EXPECT_FALSE(m_doc.IsModified());

    // A link that fails goes on as if the editor had agreed.
    editor.m_answer = std::nullopt;
    EXPECT_TRUE(m_doc.DeleteLib(0));
    EXPECT_EQ(Listed(), (Paths{"/b", "/c"}));

    // A dead editor is not asked at all.
    editor.m_bAlive = false;
    editor.m_answer = false;
    editor.m_calls.clear();
    EXPECT_TRUE(m_doc.AddLib("/e", "", LibReadonly, -1));
    EXPECT_TRUE(editor.m_calls.empty());
}

TEST_F(QuondelDoc, EditorThatKeepsItsListIsReadBack)
{
    CFakeEditor editor;
    AddThree();
    // Linked after the three libraries were added, so the editor has had no part in them.
    m_host.m_pEditor = &editor;
    editor.m_answer = false;
    editor.m_list = {{"/prim", "", 0}, {"/w", "x", 1}, {"/r", "", 2}, {"/m", "", 3}, {"/bad\n", "", 2}};
    // The editor refuses to clear its list, so the document takes that list over. Of its five
    // entries the one with a line feed is left out, which gives four libraries instead of three
    // and a result of 1.
    EXPECT_EQ(m_doc.RemoveAllLibraries(), 1);
    ASSERT_EQ(m_doc.GetNumLibraries(), 4);
    EXPECT_EQ(m_doc.GetLibraryType(0), LibPrimary);
    EXPECT_EQ(m_doc.GetLibraryType(1), LibWriteable);
    EXPECT_EQ(m_doc.GetLibraryType(2), LibReadonly);
    EXPECT_EQ(m_doc.GetLibraryType(3), LibMegafile);
}

TEST_F(QuondelDoc, RelativePrimaryDirectoryIsPinnedWhenChecked)
{
    fs::create_directories(m_box / "rel");
    m_doc.SetPrimaryDirectory("rel");
    ASSERT_TRUE(m_doc.CheckPrimaryDirectory());
    // The name is made absolute against the directory that was current before the check enters it.
    // A name kept relative would mean rel/rel at the second check.
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box / "rel");
    EXPECT_EQ(fs::current_path().string(), m_box / "rel");
    // Checked again from inside it: still the same directory, no question, nothing nested.
    ASSERT_TRUE(m_doc.CheckPrimaryDirectory());
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), m_box / "rel");
    EXPECT_FALSE(fs::exists(m_box / "rel/rel"));
}

TEST_F(QuondelDoc, RelativeProjectPathsAreRecordedAbsolute)
{
    fs::create_directories(m_box / "prim");
    const std::string project = ProjectFile("p.kpj", m_box / "prim", {});
    // The path is made absolute before the document enters prim; resolved afterwards, the same
    // name would point into the wrong directory.
    ASSERT_TRUE(m_doc.OpenDocumentFile("p.kpj")); // relative to the sandbox
    EXPECT_EQ(m_doc.GetProjectFile(), project);
    EXPECT_EQ(m_doc.GetPathName(), project);

    // Saving under a relative name writes into the primary directory, the current one.
    ASSERT_TRUE(m_doc.OnSaveDocument("q.kpj"));
    EXPECT_TRUE(fs::exists(m_box / "prim/q.kpj"));
    EXPECT_EQ(m_doc.GetProjectFile(), m_box / "prim/q.kpj");
}

// However many steps of one save check the primary directory, the create question is asked
// once and its answer holds for the whole save.
TEST_F(QuondelDoc, OneSaveAsksOnceWhetherToCreateThePrimaryDirectory)
{
    const std::string missing = m_box / "newprim";
    const std::string question = Message("Primary directory '%s' does not exist, create it?", missing);
    const std::string project = m_box / "p.kpj";
    struct Case {
        const char *what;
        bool mainWindow;
        std::function<bool(CQuondelDoc &)> save;
        bool chooser;
    };
    // The three ways to save are run without and with a main window, because with one a save also
    // makes the project active, and that step needs the primary directory too.
    const Case cases[] = {
        {"Save", false, [](CQuondelDoc &doc) { return doc.OnFileSave(); }, false},
        {"Save As", false, [](CQuondelDoc &doc) { return doc.OnFileSaveAs(); }, true},
        {"SetActive", false, [](CQuondelDoc &doc) { return doc.SetActive(); }, false},
        {"Save with the main window", true, [](CQuondelDoc &doc) { return doc.OnFileSave(); }, false},
        {"Save As with the main window", true, [](CQuondelDoc &doc) { return doc.OnFileSaveAs(); }, true},
        {"SetActive with the main window", true, [](CQuondelDoc &doc) { return doc.SetActive(); }, false},
    };
    WriteFile(m_box / "suite/plotvane.ini", "dir [p] /x\n");
    m_box.SetTdir(m_box / "suite");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(project, ec);
        m_host.m_bMainWindow = c.mainWindow;
        m_doc.SetPrimaryDirectory(missing.c_str());
        // Save As starts from an untitled document, while Save and SetActive need a path so that
        // no file dialog appears.
        if (c.chooser)
            m_doc.ClearPathName();
        else
            m_doc.SetPathName(project);
        m_prompt.ExpectMessage(question, PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No);
        if (c.chooser)
            m_prompt.ExpectSaveFile(project);
        // Without the directory the project cannot become active; that is said once too.
        const bool activates = c.mainWindow || std::string(c.what) == "SetActive";
        if (activates)
            m_prompt.ExpectMessage("Unable to create temporary plotvane.ini file\nin " + missing
                                       + ": No such file or directory.",
                                   PromptIcon::Error);
        EXPECT_EQ(c.save(m_doc), !activates);
        EXPECT_TRUE(m_prompt.Verify());
        EXPECT_TRUE(fs::exists(project)); // the answer No saves the project all the same
        EXPECT_FALSE(fs::exists(missing));

        // The next save asks again.
        m_prompt.ExpectMessage(question, PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::Cancel);
        EXPECT_FALSE(m_doc.OnFileSave());
        EXPECT_TRUE(m_prompt.Verify());
    }
}

TEST_F(QuondelDoc, EditorClearedForAnOpenThatFailsGetsTheProjectBack)
{
    const std::string bad = m_box / "bad.kpj";
    // The explicit length keeps the zero byte in the string. The first two bytes, low byte first,
    // give a count of 1, and the six that follow are too few for a library.
    WriteFile(bad, std::string("\x01\x00\x01\x80", 4) + "junk");
    CFakeEditor editor;
    AddThree();
    m_host.m_pEditor = &editor;
    // What the editor is sent to rebuild the project: a clear, the project path, the primary
    // directory as type 0 at position 0, and the libraries in order. Position -1 appends, unlike
    // the numbered positions of a single AddLib.
    const std::vector<std::string> pushed = {"new", "path " + m_doc.GetProjectFile(), "add " + m_doc.GetPrimaryDirectory() + "  0 0",
                                             "add /a  2 -1", "add /b bee 1 -1", "add /c  3 -1"};
    const std::string why = "the file claims 1 libraries but holds only 6 bytes after the count";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {bad, "Unable to open the project file " + bad + ": " + why + "."},
        {m_box / "missing.kpj", Message("The project file %s does not exist", m_box / "missing.kpj")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        editor.m_calls.clear();
        m_prompt.ExpectMessage(c.message, PromptIcon::Error);
        EXPECT_FALSE(m_doc.OpenDocumentFile(c.path.c_str()));
        EXPECT_TRUE(m_prompt.Verify());
        // The first new comes from the start of the open and the second from the push that
        // restores the project. The missing file gets the same sequence, so the editor is cleared
        // before the file is looked at.
        std::vector<std::string> expected = {"new"};
        expected.insert(expected.end(), pushed.begin(), pushed.end());
        EXPECT_EQ(editor.m_calls, expected);
        EXPECT_EQ(Listed(), (Paths{"/a", "/b", "/c"}));
    }
    // The fake editor ends with this test, while the host and the document live on in the fixture,
    // so the link is cut first.
    m_host.m_pEditor = nullptr;
}

// The document reads straight into its list and encodes from it: the bytes it takes are
// the bytes it gives back, through every string length form and past the long count form.
TEST_F(QuondelDoc, ItsBytesAreTheFileItTookInEveryLengthForm)
{
    KpjProject one;
    // The lengths lie on both sides of 0xFF and 0xFFFE. An alias has exactly this length and a
    // path one more, so 0xFE gives an alias of 254 and a path of 255 characters. The remainder by
    // 4 also brings in all four library types.
    for (const size_t length : {size_t{0}, size_t{1}, size_t{0xFE}, size_t{0xFF}, size_t{0xFFFD}, size_t{0xFFFE},
                                size_t{0x10001}})
        one.entries.push_back(KpjEntry{"/" + std::string(length, 'p'), std::string(length, 'a'),
                                       static_cast<LibraryType>(length % 4)});
    one.primaryDirectory = "/" + std::string(0x100, 'd');
    KpjProject many;
    // This is one entry more than a 16-bit count can hold, which forces the long form of the
    // count.
    for (int i = 0; i < 0x10000; ++i)
        many.entries.push_back(KpjEntry{"/lib/" + std::to_string(i), i % 3 == 0 ? "" : "x", LibWriteable});
    many.primaryDirectory = "/p";

    for (const KpjProject *project : {&one, &many}) {
        const std::string bytes = KpjWrite(*project);
        std::optional<Reason> reason;
        // The reason is read just when the assertion fails, so it may be empty after a success.
        ASSERT_TRUE(m_doc.TakeContents(bytes, reason)) << reason->English();
        ASSERT_EQ(m_doc.GetNumLibraries(), static_cast<int>(project->entries.size()));
        // Index 3 has an alias of 255 characters in the first project and an empty one in the
        // second, so a length read wrongly before it would show here.
        EXPECT_EQ(m_doc.GetLibraryAlias(3), project->entries[3].alias);
        EXPECT_EQ(m_doc.GetPrimaryDirectory(), project->primaryDirectory);
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole file, which runs
        // to hundreds of thousands of bytes.
        EXPECT_TRUE(m_doc.ContentsBytes() == bytes);
    }
}
