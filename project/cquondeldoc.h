#pragma once
// The project document: a primary directory and a library search list, read from and
// written to a .kpj file. Every change to a project's libraries goes through the library
// operations here, which ask a linked schematic editor first.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/cdocument.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/unchangedfile.h"
#include "project/clibrarygroup.h"
#include "project/ilibraryowner.h"
#include "project/kpjfile.h"

class CRecentFileList;
class IEditorLink;
class IQuondelHost;
class IUserPrompt;

class CQuondelDoc : public CDocument, public ILibraryOwner {
public:
    // The primary directory starts as the current working directory.
    CQuondelDoc(IUserPrompt &prompt, IQuondelHost &host, CRecentFileList *recentFiles = nullptr);
    ~CQuondelDoc() override;

    // New: path name cleared; at a start without an active project the old project list
    // (vf/project.lst along TDIR) is looked up, otherwise the user may clear the libraries.
    bool OnNewDocument() override;
    // Open with the file checks (missing, not accessible, empty); the file's list and
    // primary directory replace the current ones; the primary directory becomes current.
    // A file that is refused leaves the document as it was (and a linked editor, cleared
    // for the open, gets it back).
    bool OnOpenDocument(const char *path) override { return OpenProjectFile(path, true); }
    // The same, making the project active only when asked (and the main window exists).
    bool OpenProjectFile(const char *path, bool makeActive);
    // Checks the primary directory, writes the file atomically and takes the path as the
    // document's path name; then, when the main window exists, makes the project active.
    // False when the file was not written, or when it was but could not be made active.
    bool OnSaveDocument(const char *path) override;

    // The Save command (57603) and the Save As command (57604); true when the project was
    // saved (and made active, as OnSaveDocument).
    bool OnFileSave();
    bool OnFileSaveAs();

    // Trims the primary directory, refuses a blank one or one with control characters,
    // offers to create a missing one, and makes it current. False: do not go on. Within one
    // save the create question is asked once and its answer holds for the rest of it.
    bool CheckPrimaryDirectory();
    std::string GetPrimaryDirectory() const { return m_strPrimaryDirectory; }
    // Takes the directory (nothing happens when it is the current one), sends the project
    // to a linked editor and marks the document modified. It cannot fail: the directory is
    // checked when the project is saved.
    void SetPrimaryDirectory(const char *dir);
    // Takes the directory as it is: no editor call, no view update, the modified flag left
    // alone (the migration of old projects sets each one's directory before saving it).
    void TakePrimaryDirectory(const std::string &dir)
    {
        m_strPrimaryDirectory = dir;
        ++m_nContentChanges;
    }

    // Rewrites plotvane.ini in the primary directory from its template, keeping the
    // previous file as plotvane.bak. True when plotvane.ini was written; a failure is shown
    // and leaves plotvane.ini (and plotvane.bak) as they were. beforeReplacing, when given,
    // runs after every question and check, right before the first file is replaced; false
    // from it stops the rewrite with nothing written (it says why itself). With Keep, a file
    // that already holds what it would be written with is left as it is.
    bool WriteSearchOrderFile(const std::function<bool()> &beforeReplacing = {},
                              UnchangedFile unchanged = UnchangedFile::Rewrite);
    // Saves (asking for a path when there is none), then rewrites plotvane.ini and records
    // the project with the office library. True when all of it succeeded; nothing is
    // recorded when the save or plotvane.ini failed.
    bool SetActive();

    // Library operations; positions are 0-based. Each marks the document modified once
    // when it changed the list. type is the automation member's code (any 16-bit value;
    // the list keeps what it is given).
    // False for a position outside -1..count (-1 appends), for a path or alias with a
    // control character, or when a linked editor refuses.
    bool AddLib(const char *path, const char *alias, LibraryType type, int position);
    // False for an index outside the list or when a linked editor refuses.
    bool DeleteLib(int index) override;
    // to counts in the list without the moved entry (-1 appends); false and no change for
    // a from or to outside the list.
    bool MoveLib(int from, int to);
    // Returns the change of the count (0 or negative).
    int RemoveAllLibraries();
    bool IsLibDeleteable(const char *path, const char *alias, LibraryType type);
    int GetNumLibraries() const { return m_libraries.GetCount(); }
    // -1 / "" for an index outside the list.
    int GetLibraryType(int index) const;
    std::string GetLibraryPath(int index) const;
    std::string GetLibraryAlias(int index) const;

    // The list and the primary directory as the project file holds them.
    KpjProject ToRecord() const;
    const CLibraryGroup &GetLibraries() const { return m_libraries; }
    CLibraryGroup &GetLibraries() { return m_libraries; }
    const std::string &GetProjectFile() const { return m_strProjectFile; }
    // The old-release project list found at a start without an active project, or "".
    const std::string &GetProjectList() const { return m_strProjectList; }
    IQuondelHost &Host() const { return m_host; }
    IUserPrompt &UserPrompt() const { return Prompt(); }

    // Replaces a linked editor's project with this one: new project, project path, the
    // primary directory, then every library in search order. False when there is no link
    // or it went away meanwhile (the editor's failures are never shown).
    bool PushToEditor();

    // The list and primary directory as the project file holds them, and taking such
    // contents back (false, the document unchanged, when they are refused); the name, the
    // modified mark and the views are left alone.
    std::string ContentsBytes() const { return WriteToBytes(); }
    bool TakeContents(std::string_view bytes, std::optional<Reason> &reason) { return ReadFromBytes(bytes, reason); }

    // Counts every change of the list or the primary directory (library operations, a new
    // primary directory, a file read): whoever keeps its own account of the contents (the
    // undo history) learns from it that someone else changed them meanwhile.
    unsigned long ContentChanges() const { return m_nContentChanges; }

    // Whether reading a project file tests its libraries on disk right away, relative to
    // the directory current before the open (on by default). Off, each library is tested
    // when its picture is first asked for: the window's tree does so once its rows are
    // shown, and a document nobody shows pictures of tests nothing.
    void SetTestLibrariesWhenRead(bool test) { m_bTestWhenRead = test; }

    // The file filter of the project file choosers.
    static constexpr MessageId kFileFilter{
        "Project", QT_TRANSLATE_NOOP("Project", "Project File (*.kpj)|*.kpj|All Files (*.*)|*.*||")};

protected:
    bool ReadFromBytes(std::string_view bytes, std::optional<Reason> &reason) override;
    std::string WriteToBytes() const override;

private:
    // Marks the steps of one save (nested steps share the outermost one's): the answer to
    // the create question is kept until the outermost step returns.
    class CSaveScope {
    public:
        explicit CSaveScope(CQuondelDoc &doc) : m_doc(doc) { ++m_doc.m_saveDepth; }
        ~CSaveScope()
        {
            if (--m_doc.m_saveDepth == 0)
                m_doc.m_createAnswer.reset();
        }
        CSaveScope(const CSaveScope &) = delete;
        CSaveScope &operator=(const CSaveScope &) = delete;

    private:
        CQuondelDoc &m_doc;
    };

    // The editor link when an editor is linked and answers, else none.
    IEditorLink *AliveEditor();
    // AddLib after its checks, with the model's type.
    // known: the disk test of a library moved here, which the new entry keeps.
    bool AddLibrary(const std::string &path, const std::string &alias, LibraryType type, int position,
                    std::optional<LibraryAbsence> known = std::nullopt);
    void ChangeToPrimaryDirectory() const;

    IQuondelHost &m_host;
    std::string m_strProjectFile;
    std::string m_strProjectList;
    std::string m_strPrimaryDirectory;
    CLibraryGroup m_libraries;
    int m_saveDepth = 0;
    unsigned long m_nContentChanges = 0;
    bool m_bTestWhenRead = true;
    std::optional<PromptAnswer> m_createAnswer;
};

// Makes the document's project the suite's active project: plotvane.ini in its primary
// directory is rewritten and the office library records the project file and primary
// directory. Does nothing (false) without a main window. plotvane.ini is written first and
// the project recorded only when that succeeded; "Unable to set active project" when the
// office library refuses. True when the project is the active project now.
// (activeproject.cpp; the document's open and save call it, and so does start-up, which
// keeps the files that already say so: see UnchangedFile.)
bool MakeActiveProject(CQuondelDoc &document, const char *projectFile,
                       UnchangedFile unchanged = UnchangedFile::Rewrite);
