#pragma once
// The program's main window: menu 128, the accelerators, the toolbar, the status bar with
// its prompts, the project view in the middle, the title, the help commands and the saved
// placement.

#include <QHash>
#include <QPointer>

#include <string>
#include <vector>

#include "app/cintlframewnd.h"

class CCommandTable;
class ICommandStates;
class IHelpService;
class QAction;
class QLabel;
class QMenu;
class QToolBar;

// The saved window placement: settings section "Version 1.0".
struct WindowPlacement {
    int flags = -1;  // -1: nothing saved
    int showCmd = 1; // 1 normal, 2 minimised, 3 maximised
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1; // the normal rectangle, right and bottom exclusive
};

class CMainFrame : public CIntlFrameWnd {
    Q_OBJECT

public:
    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Builds menu, accelerators, toolbar and status bar; false when a part fails.
    bool Create();

    // The action of a command id (menu item, accelerator or toolbar button), or none.
    QAction *Action(int id) const;
    // The ids of the toolbar's buttons in order, 0 for a separator.
    std::vector<int> ToolBarIds() const;
    QToolBar *ToolBar() const { return m_pToolBar; }
    QLabel *MessagePane() const { return m_pMessage; }

    // The commands that have something to run them (the frame's own are always available):
    // a command is enabled when it is available there and the states do not veto it; the
    // others stay disabled. Neither is owned; none: only the frame's own commands.
    void SetCommandTable(const CCommandTable *commands);
    void SetCommandStates(const ICommandStates *states);
    void UpdateCommandUI();

    // The recent-file entries of the File menu (at most 16 shown, ids 57616..57631); they
    // are available when the command table has kCmdFileMru1.
    void SetRecentFiles(const std::vector<std::string> &files);
    void SetHelpService(IHelpService *help) { m_pHelp = help; }

    // "<document title>[*] - Korvalent Project Manager" (the mark of unsaved changes shown
    // after the title while the window is modified), or the program's title alone.
    void UpdateFrameTitle(const QString &documentTitle);
    // The title as the desktop shows it ("alu.kpj* - ..." while modified).
    QString ShownTitle() const;
    // The names of the steps that Undo and Redo would take ("" when there is none), shown
    // in the Edit menu's items and the toolbar's tips.
    void SetStepNames(const QString &undo, const QString &redo);
    // A message in the status bar in place of a box (kept until the next one, or until a
    // command's prompt replaces it).
    void ShowStatusText(const QString &text);

signals:
    // A command that is not the frame's own was chosen (menu, accelerator, toolbar, posted).
    void CommandRequested(int id);
    // A recent-file entry was chosen: its index in the list.
    void RecentFileRequested(int index);
    // A project file was dropped on the window (the first, when several were), signalled
    // once the drop has ended.
    void FileDropped(const QString &path);

public:
    bool PlacementApplied() const { return m_bPlacementApplied; }
    static WindowPlacement ReadPlacement();
    static void WritePlacement(const WindowPlacement &placement);
    // Whether a saved placement is used: something saved, its top-left corner not beyond
    // the screen less one icon, and a rectangle that is not empty.
    static bool IsUsablePlacement(const WindowPlacement &placement, const QSize &screen);
    // The window's placement as it would be saved now.
    WindowPlacement CurrentPlacement() const;
    // The size of the very first start, where nothing usable is saved: the size wanted,
    // never larger than the screen's available area (none known: the size wanted).
    static QSize FirstStartSize(const QSize &wanted, const QSize &available);
    // What the window wants at its first start: its smallest layout widened so that the
    // primary-directory field and the library rows show a path of 60 characters, and
    // kFirstStartRows rows of text higher; never less than its size now.
    QSize WantedFirstSize() const;
    static constexpr int kFirstStartRows = 20;

    static constexpr const char *kSuiteHelpFile = "TWK.HLP";
    // The suite's Getting Started page as HTML, as the sample suite ships it.
    static constexpr const char *kSuiteHtmlHelpFile = "twk.html";
    // What TWK Getting Started opens: the suite's TWK.HLP where the suite has one along
    // TDIR, otherwise its twk.html when it has that (a .hlp file would not reach a
    // browser), otherwise TWK.HLP, which the help service reports as not found.
    static const char *SuiteHelpFile();
    static constexpr int kIconSize = 32; // the screen's icon size, in pixels

protected:
    void BuildMenu() override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A project file dropped anywhere on the window opens; anything else is refused here
    // (the library tree takes directories itself).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CreateActions();
    void CreateToolBar();
    void CreateStatusBar();
    QAction *AddAction(int id, const char *text, const char *prompt, QList<QKeySequence> keys = {});
    void RunCommand(int id);
    // Runs the frame's own command (exit, toolbar, status bar, help); false for the others.
    bool RunOwnCommand(int id);
    static bool IsOwnCommand(int id);
    void ShowHelp(const char *file);
    void RestorePlacement();
    void SavePlacement();
    void RebuildRecentFiles();

    QHash<int, QAction *> m_actions;
    const CCommandTable *m_pCommands = nullptr;
    const ICommandStates *m_pStates = nullptr;
    std::vector<std::string> m_recentFiles;
    QList<QAction *> m_recentActions;
    QPointer<QMenu> m_pFileMenu;
    QAction *m_pRecentAnchor = nullptr; // the separator before the exit item
    QAction *m_pRecentPlaceholder = nullptr; // "Recent File", shown while the list is empty
    QToolBar *m_pToolBar = nullptr;
    QLabel *m_pMessage = nullptr;
    IHelpService *m_pHelp = nullptr;
    bool m_bPlacementApplied = false;
    QString m_strUndoName; // as SetStepNames was last given them
    QString m_strRedoName;
    bool m_bStepNamesSet = false;
};
