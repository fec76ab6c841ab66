/*
 * Runs the main window around one table of actions, keyed by command id and shared by menus,
 * toolbar and shortcuts. A triggered action ends in RunCommand, which carries out the frame's own
 * commands here and raises a signal for the others. UpdateCommandUI works out the enabled states
 * from the command table, the recent files and an optional state object, so it runs again when one
 * of these is set and when a menu opens. The actions must exist before the toolbar is built;
 * BuildMenu makes them on its first run. The window placement is applied at the first show and
 * saved only after that.
 */
#include "app/cmainframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

#include "app/cfilecommands.h"
#include "framework/core/commandids.h"
#include "framework/core/icommandstates.h"
#include "framework/core/ihelpservice.h"
#include "framework/core/programname.h"
#include "framework/core/usermessage.h"
#include "framework/core/settingsstore.h"
#include "framework/widgets/droppedurls.h"
#include "framework/widgets/programpictures.h"
#include "framework/widgets/rememberedsize.h"
#include "view/ccommandtable.h"

namespace {

// Names the settings group and is not compared with any version. Changing it would leave stored
// placements unread.
const char kPlacementGroup[] = "Version 1.0";
// The id range sets the limit: a longer list is cut, so that its entries cannot run into the ids
// of other commands.
constexpr int kMaxRecentShown = kCmdFileMruLast - kCmdFileMru1 + 1;

struct ToolIcon {
    int id;
    const char *themeName; // a standard name the desktop theme may draw; none: our own picture
    const char *file;
};

// Each id here needs an action made by CreateActions, which walks this table and uses the
// looked-up pointer without a test.
constexpr ToolIcon kToolIcons[] = {
    {kCmdFileNew, "document-new", "new"},
    {kCmdFileOpen, "document-open", "open"},
    {kCmdFileSave, "document-save", "save"},
    {kCmdEditUndo, "edit-undo", "undo"},
    {kCmdEditRedo, "edit-redo", "redo"},
    {kCmdLibraries, nullptr, "libraries"},
    {kCmdWizard, nullptr, "wizard"},
    {kCmdHelpFinder, "help-contents", "help"},
    {kCmdContextHelp, "help-whats-this", "context-help"},
};

// A prompt holds a status text and a tip, parted by a newline: from "Create a new project\nNew"
// this takes "Create a new project" and TipPart takes "New".
QString StatusPart(const QString &prompt)
{
    return prompt.section(QLatin1Char('\n'), 0, 0);
}

// A prompt without a newline, such as "Open this project", has no tip. The result is then empty
// rather than the whole prompt, and AddAction leaves the action's own tip and icon text alone.
QString TipPart(const QString &prompt)
{
    return prompt.contains(QLatin1Char('\n')) ? prompt.section(QLatin1Char('\n'), 1) : QString();
}

} // namespace

CMainFrame::CMainFrame(QWidget *parent) : CIntlFrameWnd(parent)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(UserMessage(kProgramTitle).Translated());
    setWindowIcon(OwnPicture("quondel"));
    setAcceptDrops(true);
    // The size asked for before the window exists; a saved placement replaces it.
    resize(300, 300);
    // The end of a desktop session may finish the program without a close event or the destructor,
    // so the placement is saved at this point too.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { SavePlacement(); });
}

CMainFrame::~CMainFrame()
{
    // Covers a window destroyed without having been closed. For a window that was never shown
    // nothing is written.
    SavePlacement();
}

bool CMainFrame::Create()
{
    // Must come first: it builds the menu and with it the actions, and the toolbar takes its
    // buttons from those.
    if (!CreateFrame())
        return false;
    CreateToolBar();
    CreateStatusBar();
    UpdateCommandUI();
    return m_pToolBar != nullptr && m_pMessage != nullptr;
}

// Actions ------------------------------------------------------------------------------

QAction *CMainFrame::AddAction(int id, const char *text, const char *prompt, QList<QKeySequence> keys)
{
    auto *action = new QAction(tr(text), this);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    const QString translatedPrompt = prompt ? tr(prompt) : QString();
    action->setStatusTip(StatusPart(translatedPrompt));
    const QString tip = TipPart(translatedPrompt);
    if (!tip.isEmpty()) {
        action->setToolTip(tip);
        // CreateToolBar reads the icon text back as the accessible name of the button.
        action->setIconText(tip);
    }
    // The working keys come from this list. The part of the text after the tab, as in
    // "&New\tCtrl+N", is just what the menu displays, so the two have to be changed together.
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Disabled until UpdateCommandUI decides otherwise. RunCommand ignores a disabled action, so
    // nothing runs before the first update.
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    addAction(action); // accelerators work without a menu entry too
    // One action per id: a second insert under the same id would replace this one and leave it out
    // of UpdateCommandUI's reach.
    m_actions.insert(id, action);
    return action;
}

void CMainFrame::CreateActions()
{
    using K = QKeySequence;
    // File
    AddAction(kCmdFileNew, QT_TR_NOOP("&New\tCtrl+N"), QT_TR_NOOP("Create a new project\nNew"), {K(Qt::CTRL | Qt::Key_N)});
    AddAction(kCmdFileOpen, QT_TR_NOOP("&Open...\tCtrl+O"), QT_TR_NOOP("Open an existing project\nOpen"),
              {K(Qt::CTRL | Qt::Key_O)});
    AddAction(kCmdFileSave, QT_TR_NOOP("&Save\tCtrl+S"), QT_TR_NOOP("Save the project\nSave"), {K(Qt::CTRL | Qt::Key_S)});
    AddAction(kCmdFileSaveAs, QT_TR_NOOP("Save &As..."), QT_TR_NOOP("Save the project under a new name\nSave As"));
    AddAction(kCmdWizard, QT_TR_NOOP("&Wizard..."), QT_TR_NOOP("Activate the Project Manager wizard\nWizard"));
    // Stands in the File menu while there are no recent files, and lends its status tip to the
    // real entries. It shares the first recent id with the first of them, so RebuildRecentFiles
    // swaps the two in the action table.
    m_pRecentPlaceholder = AddAction(kCmdFileMru1, QT_TR_NOOP("Recent File"), QT_TR_NOOP("Open this project"));
    AddAction(kCmdAppExit, QT_TR_NOOP("E&xit\tCtrl+Q"), QT_TR_NOOP("Quit the program; offers to save the project\nExit"),
              {K(Qt::CTRL | Qt::Key_Q)});
    // Project
    AddAction(kCmdArchive, QT_TR_NOOP("&Archive..."), QT_TR_NOOP("Archive a projects data\nArchive"));
    AddAction(kCmdLibraries, QT_TR_NOOP("Li&braries...\tIns"), QT_TR_NOOP("Edit library search order\nEdit search order"),
              {K(Qt::Key_Insert)});
    AddAction(kCmdImport, QT_TR_NOOP("&Import Existing Searchorder\tCtrl+I"),
              QT_TR_NOOP("Import existing libraries from a plotvane.ini file\nImport searchorder"), {K(Qt::CTRL | Qt::Key_I)});
    AddAction(kCmdMigrate, QT_TR_NOOP("&Migrate Existing Projects"),
              QT_TR_NOOP("Migrate pre-Tarnwick Office projects into a .kpj\nMigrate Projects"));
    AddAction(kCmdCheckProject, QT_TR_NOOP("&Check Project..."),
              QT_TR_NOOP("Look for missing, duplicated and shadowed libraries and an unusable primary directory\nCheck Project"));
    // View
    AddAction(kCmdViewToolbar, QT_TR_NOOP("&Toolbar"), QT_TR_NOOP("Show or hide the toolbar\nToggle Toolbar"));
    AddAction(kCmdViewStatusBar, QT_TR_NOOP("&Status Bar"), QT_TR_NOOP("Show or hide the status bar\nToggle Status Bar"));
    // Help
    AddAction(kCmdHelpFinder, QT_TR_NOOP("Project Manager Help &Topics"),
              QT_TR_NOOP("Display the Project Manager Help dialog box\nHelp Topics"));
    AddAction(kCmdGettingStarted, QT_TR_NOOP("&TWK Getting Started"),
              QT_TR_NOOP("Display Help on Getting Started with Tarnwick Office"));
    AddAction(kCmdHelpUsing, QT_TR_NOOP("&Using Help"), QT_TR_NOOP("Show how to use help\nUsing Help"));
    AddAction(kCmdAppAbout, QT_TR_NOOP("&About Project Manager..."),
              QT_TR_NOOP("Show program information and version\nAbout"));
    // Accelerators and buttons without a menu entry
    AddAction(kCmdFilePrint, QT_TR_NOOP("Print"), QT_TR_NOOP("Print the view\nPrint"), {K(Qt::CTRL | Qt::Key_P)});
    AddAction(kCmdHelp, QT_TR_NOOP("Help"), QT_TR_NOOP("Show help on the current task\nHelp"), {K(Qt::Key_F1)});
    AddAction(kCmdContextHelp, QT_TR_NOOP("Context Help"),
              QT_TR_NOOP("Show help for the button, menu or window clicked next\nHelp"), {K(Qt::SHIFT | Qt::Key_F1)});
    AddAction(kCmdDefaultHelp, QT_TR_NOOP("Default Help"), QT_TR_NOOP("Show help on the current task\nHelp"));
    AddAction(kCmdNextPane, QT_TR_NOOP("Next Pane"), QT_TR_NOOP("Switch to the next window pane\nNext Pane"),
              {K(Qt::Key_F6)});
    AddAction(kCmdPrevPane, QT_TR_NOOP("Previous Pane"),
              QT_TR_NOOP("Switch back to the previous window pane\nPrevious Pane"), {K(Qt::SHIFT | Qt::Key_F6)});
    AddAction(kCmdEditCopy, QT_TR_NOOP("Copy"), QT_TR_NOOP("Copy the selection to the clipboard\nCopy"),
              {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)});
    AddAction(kCmdEditCut, QT_TR_NOOP("Cut"), QT_TR_NOOP("Cut the selection to the clipboard\nCut"),
              {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)});
    AddAction(kCmdEditPaste, QT_TR_NOOP("Paste"), QT_TR_NOOP("Insert the clipboard's contents\nPaste"),
              {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)});
    // Edit
    AddAction(kCmdEditUndo, QT_TR_NOOP("&Undo\tCtrl+Z"), QT_TR_NOOP("Undo the last action\nUndo"),
              {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)});
    AddAction(kCmdEditRedo, QT_TR_NOOP("&Redo\tCtrl+Shift+Z"), QT_TR_NOOP("Redo the last undone action\nRedo"),
              {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), K(Qt::CTRL | Qt::Key_Y)});

    for (const ToolIcon &icon : kToolIcons)
        m_actions.value(icon.id)->setIcon(icon.themeName ? ThemedPicture(icon.themeName, icon.file) : OwnPicture(icon.file));
    // RunOwnCommand reads the wanted visibility from the check mark, which Qt has already flipped
    // when triggered arrives. Both bars start out checked.
    for (int id : {kCmdViewToolbar, kCmdViewStatusBar}) {
        m_actions.value(id)->setCheckable(true);
        m_actions.value(id)->setChecked(true);
    }

}

void CMainFrame::BuildMenu()
{
    // Later builds reuse the actions, so their connections and enabled states outlast a rebuilt
    // menu.
    if (m_actions.isEmpty())
        CreateActions();
    // The actions are children of the frame, not of a menu, so clearing the bar does not destroy
    // them.
    menuBar()->clear();
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    menuBar()->setAccessibleName(tr("Menu"));

    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->addAction(Action(kCmdFileNew));
    file->addAction(Action(kCmdFileOpen));
    file->addAction(Action(kCmdFileSave));
    file->addAction(Action(kCmdFileSaveAs));
    file->addSeparator();
    file->addAction(Action(kCmdWizard));
    file->addSeparator();
    file->addAction(Action(kCmdFileMru1));
    // Recent entries are inserted in front of this separator, which keeps them in number order
    // between Wizard and Exit.
    m_pRecentAnchor = file->addSeparator();
    file->addAction(Action(kCmdAppExit));
    m_pFileMenu = file;

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    edit->addAction(Action(kCmdEditUndo));
    edit->addAction(Action(kCmdEditRedo));

    QMenu *project = menuBar()->addMenu(tr("&Project"));
    project->setObjectName(QStringLiteral("menuProject"));
    for (int id : {kCmdArchive, kCmdLibraries, kCmdImport, kCmdMigrate})
        project->addAction(Action(id));
    project->addSeparator();
    project->addAction(Action(kCmdCheckProject));

    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    view->addAction(Action(kCmdViewToolbar));
    view->addAction(Action(kCmdViewStatusBar));

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    for (int id : {kCmdHelpFinder, kCmdGettingStarted, kCmdHelpUsing, kCmdAppAbout})
        help->addAction(Action(id));

    for (QMenu *menu : {file, edit, project, view, help}) {
        // The mnemonic mark is taken out for screen readers: "&File" becomes "File".
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
        // Refreshes the enabled states just before the menu shows them, so a change nobody
        // announced is still picked up.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    }
    // The File menu and its anchor are new objects now, so the recent entries have to be put in
    // again.
    RebuildRecentFiles();
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = addToolBar(tr("Toolbar"));
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setAccessibleName(tr("Toolbar"));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setIconSize(QSize(24, 24));
    for (int id : ToolBarIds()) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        m_pToolBar->addAction(Action(id));
        // The buttons are made by the toolbar itself, so they can be named only after the action
        // has been added.
        if (QWidget *button = m_pToolBar->widgetForAction(Action(id))) {
            button->setObjectName(QStringLiteral("toolButton%1").arg(id));
            button->setAccessibleName(Action(id)->iconText());
        }
    }
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // Keeps the check mark right when the toolbar is hidden or shown by other means, such as its
    // own context menu. setChecked does not raise triggered, so this does not come back through
    // RunOwnCommand.
    connect(m_pToolBar, &QToolBar::visibilityChanged, this,
            [this](bool visible) { m_actions.value(kCmdViewToolbar)->setChecked(visible); });
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setAccessibleName(tr("Status Bar"));
    if (auto *grip = bar->findChild<QSizeGrip *>()) {
        grip->setObjectName(QStringLiteral("sizeGrip"));
        grip->setAccessibleName(tr("Size Grip"));
    }
    m_pMessage = new QLabel(tr("Ready"), bar);
    m_pMessage->setObjectName(QStringLiteral("statusMessage"));
    m_pMessage->setAccessibleName(tr("Status"));
    // An ordinary widget, not a permanent one: Qt covers it while a temporary message such as a
    // status tip shows, and uncovers it afterwards. The indicator panes are permanent and stay
    // visible.
    bar->addWidget(m_pMessage, 1);
    struct Indicator {
        int id;
        const char *text;
        const char *name;
    };
    const Indicator indicators[] = {
        {kIndicatorCaps, QT_TR_NOOP("CAP"), "indicatorCaps"},
        {kIndicatorNum, QT_TR_NOOP("NUM"), "indicatorNum"},
        {kIndicatorScrl, QT_TR_NOOP("SCRL"), "indicatorScrl"},
    };
    for (const Indicator &indicator : indicators) {
        auto *pane = new QLabel(tr(indicator.text), bar);
        pane->setObjectName(QLatin1String(indicator.name));
        pane->setAccessibleName(tr(indicator.text));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // Measured on the same text for all panes, so that they share one minimum width.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        // The lock keys' state is not known to the program here: the panes are shown
        // without claiming a state.
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
}

std::vector<int> CMainFrame::ToolBarIds() const
{
    // 0: a separator between the groups (file, undo, project, help).
    return {kCmdFileNew,   kCmdFileOpen, kCmdFileSave, 0, kCmdEditUndo,   kCmdEditRedo, 0,
            kCmdLibraries, kCmdWizard,   0,            kCmdHelpFinder, kCmdContextHelp};
}

// Gives null for an id without an action, so a caller that does not test the result has to pass an
// id made by CreateActions.
QAction *CMainFrame::Action(int id) const
{
    return m_actions.value(id, nullptr);
}

// Commands -----------------------------------------------------------------------------

void CMainFrame::SetCommandTable(const CCommandTable *commands)
{
    // Kept as a plain pointer, so the table must live as long as it is set here. With null, only
    // the frame's own commands can be enabled.
    m_pCommands = commands;
    UpdateCommandUI();
}

void CMainFrame::SetCommandStates(const ICommandStates *states)
{
    m_pStates = states;
    UpdateCommandUI();
}

// Has to list the same ids as the cases of RunOwnCommand. An id listed here alone would be enabled
// and then go out as CommandRequested instead of being carried out.
bool CMainFrame::IsOwnCommand(int id)
{
    switch (id) {
    case kCmdAppExit:
    case kCmdViewToolbar:
    case kCmdViewStatusBar:
    case kCmdHelpFinder:
    case kCmdGettingStarted:
    case kCmdHelp:
    case kCmdDefaultHelp:
    case kCmdHelpUsing:
    case kCmdContextHelp: return true;
    default: return false;
    }
}

void CMainFrame::UpdateCommandUI()
{
    // The table's entry for the first recent id speaks for the whole recent range.
    const bool recentAvailable = m_pCommands && m_pCommands->IsAvailable(kCmdFileMru1);
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const int id = it.key();
        bool enabled = IsOwnCommand(id) || (m_pCommands && m_pCommands->IsAvailable(id));
        // With three files the offsets 0, 1 and 2 pass and the rest fail. With none, 0 < 0 fails,
        // which keeps the placeholder disabled.
        if (id >= kCmdFileMru1 && id <= kCmdFileMruLast)
            enabled = recentAvailable && id - kCmdFileMru1 < static_cast<int>(m_recentFiles.size());
        // The state object is asked only about commands that are enabled so far, so it can disable
        // one but not enable one. No value leaves the decision as it stands.
        if (enabled && m_pStates) {
            if (const std::optional<bool> decided = m_pStates->CommandEnabled(id))
                enabled = *decided;
        }
        it.value()->setEnabled(enabled);
    }
}

bool CMainFrame::RunOwnCommand(int id)
{
    switch (id) {
    // Goes through closeEvent like the window's close button, so the placement is saved on this
    // way out too.
    case kCmdAppExit: close(); break;
    case kCmdViewToolbar:
        if (m_pToolBar)
            m_pToolBar->setVisible(m_actions.value(kCmdViewToolbar)->isChecked());
        break;
    case kCmdViewStatusBar: statusBar()->setVisible(m_actions.value(kCmdViewStatusBar)->isChecked()); break;
    case kCmdGettingStarted: ShowHelp(SuiteHelpFile()); break;
    case kCmdHelpFinder:
    case kCmdHelp:
    case kCmdDefaultHelp: ShowHelp(kProgramHelpFile); break;
    case kCmdHelpUsing:
        if (m_pHelp)
            m_pHelp->ShowHelp(kProgramHelpFile, HelpCommand::HelpOnHelp);
        break;
    case kCmdContextHelp: QWhatsThis::enterWhatsThisMode(); break;
    default: return false;
    }
    return true;
}

void CMainFrame::RunCommand(int id)
{
    // A command runs only while it is enabled, as a disabled menu item would not.
    QAction *action = Action(id);
    if (!action || !action->isEnabled())
        return;
    // A recent entry is announced by its position counted from 0: id kCmdFileMru1 + 2 asks for
    // index 2, the third file.
    if (id >= kCmdFileMru1 && id <= kCmdFileMruLast) {
        emit RecentFileRequested(id - kCmdFileMru1);
        return;
    }
    if (!RunOwnCommand(id))
        emit CommandRequested(id);
}

const char *CMainFrame::SuiteHelpFile()
{
    char found[kvPathBufSize];
    // The HTML file is chosen only when the first file is not found and the HTML one is. When
    // neither is found, the first name is returned all the same. The found path is not used; the
    // buffer is there for the call.
    if (kvTdirFindFile(kSuiteHelpFile, found) != kvOk && kvTdirFindFile(kSuiteHtmlHelpFile, found) == kvOk)
        return kSuiteHtmlHelpFile;
    return kSuiteHelpFile;
}

void CMainFrame::ShowHelp(const char *file)
{
    if (m_pHelp)
        m_pHelp->ShowHelp(file, HelpCommand::Contents);
}

// Recent files -------------------------------------------------------------------------

void CMainFrame::SetRecentFiles(const std::vector<std::string> &files)
{
    // The entries already show these files (the menu is built with the window).
    if (files == m_recentFiles)
        return;
    m_recentFiles = files;
    RebuildRecentFiles();
}

void CMainFrame::RebuildRecentFiles()
{
    // The files may be set before the menu exists. The list is then just kept, and BuildMenu comes
    // back here when it has finished.
    if (!m_pFileMenu || !m_pRecentPlaceholder)
        return;
    for (QAction *action : m_recentActions) {
        // The menu and the action table hold plain pointers to these actions. The entry leaves the
        // menu here and the table in the loop below, before anything looks the ids up again.
        m_pFileMenu->removeAction(action);
        delete action;
    }
    m_recentActions.clear();
    // Clears the whole recent range rather than the ids last used, so a list that has become
    // shorter leaves no stale pointer behind.
    for (int id = kCmdFileMru1; id <= kCmdFileMruLast; ++id)
        m_actions.remove(id);
    // Holds only while the list is empty: the first real entry has the same id and replaces it in
    // the table below.
    m_actions.insert(kCmdFileMru1, m_pRecentPlaceholder);

    const int shown = std::min(static_cast<int>(m_recentFiles.size()), kMaxRecentShown);
    m_pRecentPlaceholder->setVisible(shown == 0);
    for (int i = 0; i < shown; ++i) {
        QString name = QFile::decodeName(m_recentFiles[i].c_str());
        // File names are not menu text: a single '&' would vanish and underline the next letter.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine entries get their digit as mnemonic: i = 0 gives "&1 name", while i = 9
        // gives "10 name" without one. The name is filled in last, so a "%1" inside it is not
        // taken for a place to fill.
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name)
                                   : QStringLiteral("%1 %2").arg(i + 1).arg(name);
        const int id = kCmdFileMru1 + i;
        auto *action = new QAction(text, this);
        action->setObjectName(QStringLiteral("command%1").arg(id));
        action->setStatusTip(m_pRecentPlaceholder->statusTip());
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_pFileMenu->insertAction(m_pRecentAnchor, action);
        m_actions.insert(id, action);
        m_recentActions.append(action);
    }
    // A new QAction starts enabled, unlike those from AddAction, so the new entries have to be
    // brought in line with the command table and the states.
    UpdateCommandUI();
}

void CMainFrame::SetStepNames(const QString &undo, const QString &redo)
{
    // Called at every refresh of the window: the actions are told only of a change.
    if (m_bStepNamesSet && undo == m_strUndoName && redo == m_strRedoName)
        return;
    // Lets the first call through even when both names are empty. They would equal the members'
    // initial values, and the plain tips would not be set.
    m_bStepNamesSet = true;
    m_strUndoName = undo;
    m_strRedoName = redo;
    // A library path may hold '&': doubled, it shows as itself, not as a mnemonic.
    const QString undoShown = QString(undo).replace(QLatin1Char('&'), QLatin1String("&&"));
    const QString redoShown = QString(redo).replace(QLatin1Char('&'), QLatin1String("&&"));
    if (QAction *action = Action(kCmdEditUndo)) {
        action->setText(undo.isEmpty() ? tr("&Undo\tCtrl+Z") : tr("&Undo %1\tCtrl+Z").arg(undoShown));
        // The tip takes the name as it is, since a doubled '&' would show as two there.
        action->setToolTip(undo.isEmpty() ? tr("Undo") : tr("Undo %1").arg(undo));
    }
    if (QAction *action = Action(kCmdEditRedo)) {
        action->setText(redo.isEmpty() ? tr("&Redo\tCtrl+Shift+Z") : tr("&Redo %1\tCtrl+Shift+Z").arg(redoShown));
        action->setToolTip(redo.isEmpty() ? tr("Redo") : tr("Redo %1").arg(redo));
    }
}

// Title --------------------------------------------------------------------------------

QString CMainFrame::ShownTitle() const
{
    // windowTitle() returns the text with its "[*]" marker still in it, so the marker is resolved
    // here: "plan[*] - App" reads "plan* - App" while the window is modified and "plan - App"
    // otherwise.
    QString title = windowTitle();
    title.replace(QLatin1String("[*]"), isWindowModified() ? QStringLiteral("*") : QString());
    return title;
}

void CMainFrame::changeEvent(QEvent *event)
{
    CIntlFrameWnd::changeEvent(event);
    // setWindowModified changes the mark without changing the title text, so UpdateFrameTitle is
    // not involved and the accessible name has to be renewed here.
    if (event->type() == QEvent::ModifiedChange)
        setAccessibleName(ShownTitle());
}

void CMainFrame::ShowStatusText(const QString &text)
{
    statusBar()->showMessage(text);
}

void CMainFrame::UpdateFrameTitle(const QString &documentTitle)
{
    // "[*]" is where Qt shows the unsaved-changes mark (setWindowModified).
    const QString app = UserMessage(kProgramTitle).Translated();
    // Both places are filled by one arg() call, so a document title that holds "%2" is not filled
    // a second time.
    setWindowTitle(documentTitle.isEmpty() ? app : QStringLiteral("%1[*] - %2").arg(documentTitle, app));
    // An unchanged name would only be announced to the accessibility bus again.
    if (const QString shown = ShownTitle(); accessibleName() != shown)
        setAccessibleName(shown);
}

// Placement ----------------------------------------------------------------------------

WindowPlacement CMainFrame::ReadPlacement()
{
    WindowPlacement placement;
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return placement;
    QSettings settings(store, QSettings::IniFormat);
    settings.beginGroup(kPlacementGroup);
    // A missing key and a text that is not a number both give -1. IsUsablePlacement takes flags of
    // -1 to mean that nothing was saved.
    auto read = [&settings](const char *key) {
        bool ok = false;
        const int value = settings.value(QLatin1String(key), -1).toInt(&ok);
        return ok ? value : -1;
    };
    placement.flags = read("flags");
    placement.showCmd = read("showCmd");
    placement.x1 = read("x1");
    placement.y1 = read("y1");
    placement.x2 = read("x2");
    placement.y2 = read("y2");
    return placement;
}

void CMainFrame::WritePlacement(const WindowPlacement &placement)
{
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return;
    QSettings settings(store, QSettings::IniFormat);
    settings.beginGroup(kPlacementGroup);
    settings.setValue(QStringLiteral("flags"), placement.flags);
    settings.setValue(QStringLiteral("showCmd"), placement.showCmd);
    settings.setValue(QStringLiteral("x1"), placement.x1);
    settings.setValue(QStringLiteral("y1"), placement.y1);
    settings.setValue(QStringLiteral("x2"), placement.x2);
    settings.setValue(QStringLiteral("y2"), placement.y2);
    settings.endGroup();
    settings.sync();
}

bool CMainFrame::IsUsablePlacement(const WindowPlacement &placement, const QSize &screen)
{
    if (placement.flags == -1)
        return false;
    // Asks that the top left corner lie at least kIconSize inside the right and bottom edges, so
    // that some of the window can be reached. The other two edges are not tested: a negative x1 or
    // y1 passes.
    if (placement.x1 > screen.width() - kIconSize || placement.y1 > screen.height() - kIconSize)
        return false;
    // A hand-edited or damaged store must not give a window without a size.
    return placement.x2 > placement.x1 && placement.y2 > placement.y1;
}

WindowPlacement CMainFrame::CurrentPlacement() const
{
    WindowPlacement placement;
    const Qt::WindowStates state = windowState();
    // Minimised takes precedence in showCmd: a window that is both minimised and maximised gives
    // showCmd 2, and flags of 2 record the maximised half.
    placement.flags = (state & Qt::WindowMinimized) && (state & Qt::WindowMaximized) ? 2 : 0;
    placement.showCmd = (state & Qt::WindowMinimized) ? 2 : (state & Qt::WindowMaximized) ? 3 : 1;
    // For a maximised or minimised window this is the size it returns to, not the one it has now.
    // geometry() steps in when Qt knows no normal geometry.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    placement.x1 = normal.left();
    placement.y1 = normal.top();
    // x2 and y2 lie one past the last pixel: left 100 and width 300 give 400, where QRect::right()
    // would give 399. RestorePlacement subtracts x1 and gets 300 back.
    placement.x2 = normal.left() + normal.width();
    placement.y2 = normal.top() + normal.height();
    return placement;
}

void CMainFrame::RestorePlacement()
{
    WindowPlacement placement = ReadPlacement();
    placement.showCmd &= ~2;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    if (IsUsablePlacement(placement, screenSize)) {
        setGeometry(placement.x1, placement.y1, placement.x2 - placement.x1, placement.y2 - placement.y1);
        // A saved maximised state comes back as normal, a minimised one (0 once the bit
        // is cleared) as normal too: a main window must not open hidden.
    } else {
        resize(FirstStartSize(WantedFirstSize(), screen ? screen->availableGeometry().size() : QSize()));
    }
    // Set on both branches. Until then SavePlacement does nothing, so the constructor's 300 by 300
    // cannot overwrite a stored placement.
    m_bPlacementApplied = true;
}

QSize CMainFrame::WantedFirstSize() const
{
    // The fields and rows stretch with the window: what they need beyond the smallest
    // layout is the room for a path.
    if (QLayout *layout = this->layout())
        layout->activate();
    // The hint is -1 by -1 when there is nothing to go by. Raised to 0, it does not shrink the
    // sums below.
    const QSize smallest = minimumSizeHint().expandedTo(QSize(0, 0));
    const int width = smallest.width() + ShownPathWidth(fontMetrics());
    const int height = smallest.height() + fontMetrics().height() * kFirstStartRows;
    // Does not go below the present size in either direction, which is 300 by 300 if nothing has
    // resized the window since the constructor.
    return QSize(width, height).expandedTo(size());
}

QSize CMainFrame::FirstStartSize(const QSize &wanted, const QSize &available)
{
    // Without a screen the caller passes an invalid size of -1 by -1, and cutting down to that
    // would leave no window at all.
    if (!available.isValid() || available.isEmpty())
        return wanted;
    // Each side is cut by itself: 900 by 1200 wanted on 1280 by 720 available gives 900 by 720.
    return wanted.boundedTo(available);
}

void CMainFrame::SavePlacement()
{
    if (m_bPlacementApplied)
        WritePlacement(CurrentPlacement());
}

void CMainFrame::showEvent(QShowEvent *event)
{
    // Happens once, before the window appears, so that it does not jump. Hiding and showing it
    // again later keeps the place the user gave it.
    if (!m_bPlacementApplied)
        RestorePlacement();
    CIntlFrameWnd::showEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    CIntlFrameWnd::closeEvent(event);
    // A refused close leaves the window open, so its placement is not final yet.
    if (event->isAccepted())
        SavePlacement();
}

// Dropped files ------------------------------------------------------------------------

namespace {

// Shared by the three drag events, so that the pointer promises a drop under the same test that
// dropEvent applies.
DroppedUrls DroppedProjects(const QMimeData *data)
{
    return ReadDroppedUrls(data, QLatin1String(CFileCommands::kExtension));
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (DroppedProjects(event->mimeData()).kind == DroppedUrls::Kind::Project)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent *event)
{
    if (DroppedProjects(event->mimeData()).kind == DroppedUrls::Kind::Project)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    const DroppedUrls dropped = DroppedProjects(event->mimeData());
    if (dropped.kind != DroppedUrls::Kind::Project) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // One document: the first file is opened, once the drop has ended (the save question
    // may come first, and the file manager waits for the drop's end).
    const QString path = QFile::decodeName(dropped.paths.front().c_str());
    // The path is captured by value because the event and its data are gone when the timer fires.
    // With the frame as context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, this, [this, path] { emit FileDropped(path); });
}
