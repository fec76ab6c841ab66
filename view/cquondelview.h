#pragma once
// The project view: the primary-directory bar at the top and the library tree below it.
// It redraws the tree after every change of the document (after a library operation only
// the row concerned), decides which commands are available while the schematic editor has
// windows open, and on its first update offers to migrate the projects of earlier releases
// (when the program has a runner for the migration). It tells the program around it what happens through
// its signals and asks the document's host the rest (IQuondelHost).

#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>
#include <string>

#include "framework/core/icommandstates.h"
#include "framework/core/idocumentview.h"
#include "framework/core/usermessage.h"
#include "libedit/clibrarygroupdisplay.h"
#include "libedit/clibrarynamesdisplay.h"
#include "libedit/clibtree.h"
#include "project/cresolutionwatcher.h"
#include "project/kpjfile.h"

class CCommandTable;
class CFindNameBar;
class CLibrarySteps;
class CPrimaryDirBar;
class CQuondelDoc;
class IDirectoryChooser;
class IUserPrompt;

class CQuondelView : public QWidget, public IDocumentView, public ICommandStates {
    Q_OBJECT

public:
    // Creates the tree and the bar; with a document, shows its primary directory and
    // inserts its libraries. commands (not owned; none: nothing available) tells whether
    // the program can migrate old projects.
    CQuondelView(CQuondelDoc *document, IUserPrompt &prompt, IDirectoryChooser &chooser,
                 const CCommandTable *commands = nullptr, QWidget *parent = nullptr);
    ~CQuondelView() override;

    // The first update: widen the main window to the Browse button, the migration
    // question, then OnUpdate.
    void OnInitialUpdate();
    void OnUpdate(CDocument &document) override;
    // A library came or went: only its row changes (anything else: OnUpdate).
    void OnHintedUpdate(CDocument &document, const CUpdateHint &hint) override;
    // Commits the field, as leaving it does.
    void CommitEdits(CDocument &document) override;
    // The main window became active: re-connect to the editor and enable or disable
    // the bar by whether the editor has open windows.
    void OnActivateView();
    // true or false for the commands that depend on m_bEditable, nothing for the others.
    std::optional<bool> CommandEnabled(int id) const override;

    // The undo history that a new primary directory becomes a step of; none: the document
    // takes it alone.
    void SetSteps(CLibrarySteps *steps) { m_pSteps = steps; }

    bool IsEditable() const { return m_bEditable; }
    CLibTree &Tree() { return m_tree; }
    CPrimaryDirBar *Bar() const { return m_pBar; }
    CFindNameBar *FindBar() const { return m_pFind; }
    // The resolution index of the document's project, kept current while the view lives.
    const CResolutionWatcher &Resolution() const { return m_watcher; }
    const CLibraryNamesDisplay &Names() const { return m_names; }
    // Opens the Find name bar (Ctrl+F).
    void OpenFindName();

    // Argument: the old project list. Answered Yes or No.
    static constexpr MessageId kMigrateQuestion{
        "View", QT_TRANSLATE_NOOP("View", "No Active Project found, Do you want to convert Pre-Tarnwick Office "
                                          "projects\ninto new project files from %s?")};

signals:
    // The main window became active: the editor link is to be made now, if it can be (the
    // view then reads the link's state from the document's host).
    void Activated();
    // The start-up question about old projects has been settled (asked or not): it does not
    // come again.
    void NoActiveProjectHandled();
    // The user asked to migrate the old projects of this project list.
    void MigrateRequested(const std::string &projectList);
    // After every OnUpdate (the window's title and commands follow).
    void Updated();
    // A library row was activated (double-click or Return): the library dialog is to open
    // with the entry at this index of the document's list selected.
    void LibraryActivated(int index);
    // While the libraries are read for the names (a large project): what the status bar
    // says; empty when the reading has ended.
    void ReadingProgress(const QString &text);

private:
    void OnBrowse();
    void OnDirectoryChanged(const std::string &directory);
    void TakePrimaryDirectory(const std::string &directory);
    void WidenMainWindow();
    // The watcher follows the document's project when it is not the one it follows; not
    // before the tree has first been painted, so that reading the names never holds up the
    // first look at the window, and never for a window nobody sees.
    void FollowProject();
    void OnIndexChanged();
    void OnReadingProgress(int done, int total);

    CQuondelDoc *m_pDocument; // not owned
    IUserPrompt &m_prompt;
    IDirectoryChooser &m_chooser;
    const CCommandTable *m_pCommands;
    CLibTree m_tree;
    CLibraryGroupDisplay m_display; // the document's libraries in m_tree
    CLibraryNamesDisplay m_names; // the names under the rows of m_display
    CPrimaryDirBar *m_pBar;
    CFindNameBar *m_pFind;
    CResolutionWatcher m_watcher;
    bool m_bFollowing = false; // m_watcher has been given the project
    // The library operations shown row by row since m_watcher last heard of the list.
    std::vector<LibraryEdit> m_edits;
    bool m_bProgressShown = false;
    CLibrarySteps *m_pSteps = nullptr; // not owned
    bool m_bEditable = true;
    bool m_bUpdated = false; // OnUpdate has run at least once
    bool m_bTreePainted = false;
    // Library operations in a row (a script's, an undo's) are followed once, after they
    // settle, instead of one reading of the index each.
    QTimer m_followSettle;
    static constexpr int kFollowSettleMs = 100;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
