#include "app/cquondelapp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

#include <kvlib/kvfile.h>

#include "app/caboutdlg.h"
#include "app/cautomationserver.h"
#include "app/ceditorsession.h"
#include "app/checkrelocation.h"
#include "app/cfilecommands.h"
#include "app/directorychoosers.h"
#include "app/appmessages.h"
#include "app/cmainframe.h"
#include "app/documentgate.h"
#include "app/handoverqueue.h"
#include "app/instancehandover.h"
#include "app/projectcheckcommand.h"
#include "app/projectviewdrops.h"
#include "app/registration.h"
#include "automation/ceditorlink.h"
#include "libedit/clibrarysteps.h"
#include "framework/core/commandids.h"
#include "framework/core/commandwords.h"
#include "framework/core/cunattendedprompt.h"
#include "framework/core/ihelpservice.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/programname.h"
#include "framework/core/childprogram.h"
#include "framework/core/programstart.h"
#include "framework/widgets/cqthelpservice.h"
#include "framework/widgets/cqtuserprompt.h"
#include "libedit/droppedlibraries.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "project/currentresolution.h"
#include "view/cquondelview.h"

namespace {

// Changes made from the window's other places (a drop on the tree, the Check Project dialog's
// Use this) are steps of the undo history, as the Library Search Order dialog's OK is.
LibraryOperationsRunner StepRunner(CLibrarySteps *steps)
{
    if (steps == nullptr)
        return {};
    return [steps](CLibOpList &operations) { return steps->ApplyOperations(operations); };
}

constexpr const char *kWaitingForProjectLock =
    QT_TRANSLATE_NOOP("CMainFrame", "Waiting for the project file, which another program has locked...");

} // namespace

CQuondelApp::CQuondelApp() : CQuondelApp(Services())
{
}

CQuondelApp::CQuondelApp(Services services) : m_services(services)
{
    if (!m_services.prompt) {
        m_pOwnPrompt = std::make_unique<CQtUserPrompt>();
        m_services.prompt = m_pOwnPrompt.get();
    }
    // Everything asks through the router, so that an automation call can ask nobody.
    m_pInteractivePrompt = m_services.prompt;
    m_pPromptRouter = std::make_unique<CPromptRouter>(*m_pInteractivePrompt);
    m_services.prompt = m_pPromptRouter.get();
    m_pChoosers = std::make_unique<CDirectoryChoosers>(m_services.directoryChooser);
    m_services.directoryChooser = &m_pChoosers->Everyday();
    if (!m_services.help) {
        m_pOwnHelp = std::make_unique<CQtHelpService>(*m_services.prompt);
        m_services.help = m_pOwnHelp.get();
    }
}

CQuondelApp::~CQuondelApp()
{
    // A check still running is stopped before the window its dialog belongs to goes.
    m_pCheck.reset();
    m_pServer.reset();
    m_pEditorSession.reset();
    // The view goes with the frame, before the document it shows.
    m_pView = nullptr;
    m_pFrame.reset();
    m_pFileCommands.reset();
    m_pSteps.reset();
    m_pDocument.reset();
}

bool CQuondelApp::InitInstance(const CCommandLine &commandLine)
{
    m_commandLine = commandLine;
    m_bStartedNormally = !commandLine.HadAutomationSwitch();

    // Initialising automation is connecting to the session bus.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "quondel: %s\n", kNoSessionBusMessage.text);
        m_services.prompt->Show(kNoSessionBusMessage, PromptIcon::Error, PromptButtons::Ok);
        m_nExitCode = 1;
        return false;
    }
    // The running instance owns the document's bus name.
    if (IsInstanceRunning(bus))
        return HandOver();

    // The settings store and the recent files.
    QCoreApplication::setOrganizationName(QLatin1String(kCompanyName));
    QCoreApplication::setApplicationName(QLatin1String(kAppTitle));
    m_recentFiles.ReadSettings();

    // The document template: the project document, the main frame and the view.
    m_pDocument = std::make_unique<CQuondelDoc>(*m_services.prompt, *this, &m_recentFiles);
    // The view's tree tests each library once as it shows its row (after the open has
    // entered the primary directory); a test at read would only repeat it.
    m_pDocument->SetTestLibrariesWhenRead(false);
    m_pSteps = std::make_unique<CLibrarySteps>(*m_pDocument);
    // A step ends after the views were told of its change: Undo, Redo and the mark follow it.
    connect(m_pSteps.get(), &CLibrarySteps::Changed, this, [this] {
        if (!m_pFrame)
            return;
        UpdateUndoCommands();
        if (m_pFrame->isWindowModified() != m_pDocument->IsModified())
            m_pFrame->setWindowModified(m_pDocument->IsModified());
        m_pFrame->UpdateCommandUI();
    });
    m_pGate = std::make_unique<CDocumentGate>(*m_pDocument, *m_services.prompt, [this] {
        // An instance started for automation is a program's until a hand-over gives its
        // window to the user.
        const bool users = m_bStartedNormally || (m_pServer && m_pServer->UserHasWindow());
        return users && m_pFrame && m_pFrame->isVisible();
    });
    CHandOverQueue::Commands handOvers;
    handOvers.bringToFront = [this] { BringToFront(); };
    handOvers.open = [this](const std::string &path) {
        const bool opened = !path.empty() && m_pDocument->OpenDocumentFile(path.c_str());
        m_recentFiles.WriteSettings();
        AfterDocumentChange();
        return opened;
    };
    handOvers.editLibraries = [this] { OnLibraries(); };
    handOvers.runWizard = [this] { RunWizardDialog(); };
    handOvers.runTutorial = [this](const std::string &tutorial) { RunTutorialWizard(tutorial.c_str()); };
    m_pHandOvers = std::make_unique<CHandOverQueue>(*m_pGate, *m_pPromptRouter, std::move(handOvers));
    m_pFileCommands = std::make_unique<CFileCommands>(*m_pDocument, *m_pGate, *m_services.prompt, m_recentFiles);
    connect(m_pFileCommands.get(), &CFileCommands::DocumentChanged, this, &CQuondelApp::AfterDocumentChange);
    m_pEditorSession = std::make_unique<CEditorSession>(*m_pDocument, *m_pGate, m_bStartedNormally);
    connect(m_pEditorSession.get(), &CEditorSession::DocumentChanged, this, &CQuondelApp::AfterDocumentChange);
    UpdateCommandTable();
    CreateMainWindow();

    // Served before the name is taken, so that whoever finds the name finds the objects.
    // Two starts at the same moment: the one that does not get the name hands over.
    m_pServer = std::make_unique<CAutomationServer>(*m_pDocument, *m_pPromptRouter, *m_pEditorSession, m_commands,
                                                    *this, m_bStartedNormally);
    connect(m_pServer.get(), &CAutomationServer::MemberDone, this, &CQuondelApp::OnAutomationMemberDone);
    connect(m_pServer.get(), &CAutomationServer::MemberStarting, this, [this] { m_bMemberRunning = true; });
    connect(m_pServer.get(), &CAutomationServer::ActivationRequested, this,
            [this](const QString &token) { BringToFront(token); });
    connect(m_pServer.get(), &CAutomationServer::CommandPosted, this, &CQuondelApp::OnPostedCommand);
    if (!m_pServer->Serve())
        return HandOver();
    if (m_bStartedNormally)
        RegisterProgram();

    m_office.Initialize();

    if (HasSwitch("Tutorial")) {
        OpenStartupProject(false);
        RunTutorialWizard(GetTutorialName().c_str());
        return false;
    }
    if (HasSwitch("EditLibraries")) {
        OpenStartupProject(true);
        QMetaObject::invokeMethod(this, [this] { OnLibraries(); }, Qt::QueuedConnection);
    } else if (HasSwitch("Wizard")) {
        OpenStartupProject(true);
        RunWizardDialog();
    } else if (!m_commandLine.IsEmpty()) {
        const std::string name = m_commandLine.FileName();
        if (!m_pDocument->OpenDocumentFile(name.c_str())) {
            m_nExitCode = 1;
            return false;
        }
        ShowMainWindow(true);
        // A project that is the active one already keeps its files as they are.
        MakeActiveProject(*m_pDocument, m_pDocument->GetPathName().c_str(), UnchangedFile::Keep);
    } else {
        OpenStartupProject(true);
    }
    ConnectEditor();
    AfterDocumentChange();
    return true;
}

int CQuondelApp::ExitInstance()
{
    DropEditor();
    if (m_pEditorSession)
        m_pEditorSession->ReleaseDroppedLinks(); // the event loop has ended: no call runs in them
    if (m_pServer)
        m_pServer->StopServing();
    m_recentFiles.WriteSettings();
    return m_nExitCode;
}

// The single instance --------------------------------------------------------------------

bool CQuondelApp::HandOver()
{
    std::string error;
    bool notDone = false;
    if (!ForwardToRunningInstance(QDBusConnection::sessionBus(), m_commandLine, ActivationTokenFromEnvironment(),
                                  error, notDone)) {
        if (notDone)
            std::fprintf(stderr, "quondel: %s\n", error.c_str());
        else
            std::fprintf(stderr, "quondel: the running Korvalent Project Manager cannot be reached: %s\n",
                         error.c_str());
        m_nExitCode = 1;
    }
    return false;
}

bool CQuondelApp::RegisterProgram()
{
    // An installation that registers the program system-wide needs nothing of the user's.
    if (m_strProgramToRegister.empty() || IsRegisteredSystemWide(m_strProgramToRegister, SystemDataDirectories()))
        return true;
    const std::string dataHome = DataHomeDirectory();
    std::vector<std::string> written;
    std::string error;
    const bool registered = WriteRegistration(dataHome, m_strProgramToRegister, written, error);
    if (!registered)
        std::fprintf(stderr, "quondel: the program's registration was not written: %s\n", error.c_str());
    // The desktop reads file types and entries from databases built from these files.
    for (const std::string &file : written) {
        const bool mime = file.rfind("mime/", 0) == 0;
        const bool entry = file.rfind("applications/", 0) == 0;
        if (!mime && !entry)
            continue;
        // Where the tool is missing the desktop builds them later itself.
        std::optional<Reason> notStarted;
        StartChildProgram(*this, mime ? "update-mime-database" : "update-desktop-database",
                          {dataHome + (mime ? "/mime" : "/applications")}, {}, notStarted);
    }
    return registered;
}


void CQuondelApp::OnAutomationMemberDone(const QString &message, bool mayHaveChanged)
{
    // A save, an open or an edit by another program shows in the window as one of the
    // user's own would; what it said goes to the status bar, not into a box. A member that
    // only reads leaves the window alone.
    m_bMemberRunning = false;
    if (mayHaveChanged)
        AfterDocumentChange();
    if (m_pFrame && !message.isEmpty())
        m_pFrame->ShowStatusText(message);
}

CDocumentAutomation *CQuondelApp::Automation() const
{
    return m_pServer ? m_pServer->Automation() : nullptr;
}

void CQuondelApp::BringToFront(const QString &activationToken)
{
    if (!m_pFrame)
        return;
    // Wayland lets a window come forward with the token of the start that asked for it.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
    if (m_pFrame->isMinimized())
        m_pFrame->showNormal();
    ShowMainWindow(true);
    m_pFrame->raise();
    m_pFrame->activateWindow();
}

void CQuondelApp::OnPostedCommand(int id)
{
    // As a command chosen in the window would: a command disabled at that moment does nothing.
    if (!m_pFrame)
        return;
    m_pFrame->UpdateCommandUI();
    if (QAction *action = m_pFrame->Action(id))
        action->trigger();
}

// The editor link (the editor session's) ---------------------------------------------------

IEditorLink *CQuondelApp::EditorLink()
{
    return GetEditor();
}

CEditorLink *CQuondelApp::GetEditor() const
{
    return m_pEditorSession ? m_pEditorSession->GetEditor() : nullptr;
}

bool CQuondelApp::ConnectEditor()
{
    return m_pEditorSession && m_pEditorSession->ConnectEditor();
}

bool CQuondelApp::IsEditorAlive()
{
    return m_pEditorSession && m_pEditorSession->IsEditorAlive();
}

bool CQuondelApp::EditorHasOpenWindows()
{
    return m_pEditorSession && m_pEditorSession->EditorHasOpenWindows();
}

void CQuondelApp::DropEditor()
{
    if (m_pEditorSession)
        m_pEditorSession->DropEditor();
}

// The window -------------------------------------------------------------------------------

void CQuondelApp::CreateMainWindow()
{
    m_pFrame = std::make_unique<CMainFrame>();
    m_pFrame->SetHelpService(m_services.help);
    m_pFrame->Create();
    // The help in the language the menus are in (the resource file quondel.DEU: German).
    if (m_pOwnHelp)
        m_pOwnHelp->SetLanguage(QFileInfo(m_pFrame->ResourceLibraryPath()).suffix().toStdString());
    m_pEditorSession->SetStatusBar(m_pFrame->statusBar());
    // A save that waits for a project file locked by another program blocks the event loop
    // for at most its time-out: the status bar says so at once, and the text goes when the
    // loop turns again.
    m_pDocument->SetLockWaitNotice([bar = QPointer<QStatusBar>(m_pFrame->statusBar())] {
        if (!bar)
            return;
        const QString text = QCoreApplication::translate("CMainFrame", kWaitingForProjectLock);
        bar->showMessage(text);
        bar->repaint();
        QTimer::singleShot(0, bar, [bar, text] {
            if (bar && bar->currentMessage() == text)
                bar->clearMessage();
        });
    });
    if (auto *qtPrompt = dynamic_cast<CQtUserPrompt *>(m_pInteractivePrompt))
        qtPrompt->SetParent(m_pFrame.get());
    m_pChoosers->SetParent(m_pFrame.get());

    m_pView = new CQuondelView(m_pDocument.get(), *m_services.prompt, m_pChoosers->PrimaryDirectory(), &m_commands,
                               m_pFrame.get());
    connect(m_pView, &CQuondelView::Activated, m_pEditorSession.get(), &CEditorSession::ConnectEditor);
    connect(m_pView, &CQuondelView::Updated, this, [this] {
        // While a member runs, its end brings the window up to date, once.
        if (!m_bMemberRunning)
            AfterDocumentChange();
    });
    connect(m_pView, &CQuondelView::NoActiveProjectHandled, this, [this] { m_bNoActiveProject = false; });
    connect(m_pView, &CQuondelView::MigrateRequested, this, &CQuondelApp::OnMigrate);
    connect(m_pView, &CQuondelView::LibraryActivated, this, &CQuondelApp::OnLibraryActivated);
    connect(m_pView, &CQuondelView::ReadingProgress, m_pFrame->statusBar(),
            [bar = QPointer<QStatusBar>(m_pFrame->statusBar()), shown = std::make_shared<QString>()](const QString &text) {
                if (!bar)
                    return;
                // The end of the reading takes away only its own text.
                if (!text.isEmpty())
                    bar->showMessage(text);
                else if (bar->currentMessage() == *shown)
                    bar->clearMessage();
                *shown = text.isEmpty() ? QString() : text;
            });
    m_pView->SetSteps(m_pSteps.get());
    m_pFrame->setCentralWidget(m_pView);
    m_pView->setFocus();
    AcceptProjectViewDrops(*m_pView,
                           {[this] { return !ModalWindowOpen(); },
                            [this](const std::vector<std::string> &directories) {
                                AddDroppedLibraries(*m_pDocument, directories, StepRunner(m_pSteps.get()));
                            },
                            [this](const std::string &project) { m_pFileCommands->OpenProject(project); }});

    CMainFrame &frame = *m_pFrame;
    connect(&frame, &CMainFrame::CommandRequested, this, &CQuondelApp::OnCommand);
    connect(&frame, &CMainFrame::RecentFileRequested, m_pFileCommands.get(), &CFileCommands::OpenRecentFile);
    connect(&frame, &CMainFrame::FileDropped, m_pFileCommands.get(),
            [this](const QString &path) { m_pFileCommands->OpenProject(QFile::encodeName(path).toStdString()); });
    frame.SetCommandTable(&m_commands);
    frame.SetCommandStates(m_pView);
    frame.installEventFilter(this);
}

void CQuondelApp::ShowMainWindow(bool visible)
{
    m_bMainWindow = true;
    if (!visible)
        return;
    m_pFrame->show();
    if (!m_bInitialUpdateDone) {
        m_bInitialUpdateDone = true;
        m_pView->OnInitialUpdate();
    }
}

bool CQuondelApp::OpenStartupProject(bool visible)
{
    const char *active = m_office.GetActiveProject();
    const std::string path = active ? active : "";
    if (!path.empty() && kvFileExists(path.c_str())) {
        // Already the suite's active project: not made active again. When it cannot be
        // read (its message has been shown) the program goes on with a new project.
        if (m_pDocument->OpenDocumentFile(path.c_str())) {
            ShowMainWindow(visible);
            return true;
        }
    } else {
        m_bNoActiveProject = true;
    }
    const bool started = m_pDocument->OnNewDocument();
    ShowMainWindow(visible);
    return started;
}

void CQuondelApp::AfterDocumentChange()
{
    if (!m_pFrame)
        return;
    m_pFrame->UpdateFrameTitle(QString::fromUtf8(m_pDocument->GetTitle()));
    // Setting the mark, even to what it was, writes the title to the window system again.
    if (m_pFrame->isWindowModified() != m_pDocument->IsModified())
        m_pFrame->setWindowModified(m_pDocument->IsModified());
    m_pFrame->SetRecentFiles(m_recentFiles.Files());
    UpdateUndoCommands();
    m_pFrame->UpdateCommandUI();
    if (m_pServer)
        m_pServer->AnnounceChanges();
    emit WindowRefreshed();
}

void CQuondelApp::UpdateUndoCommands()
{
    // A change made meanwhile by anybody but the window's own steps clears the history here.
    m_pSteps->Synchronize();
    m_commands.SetAvailable(kCmdEditUndo, m_pSteps->CanUndo());
    m_commands.SetAvailable(kCmdEditRedo, m_pSteps->CanRedo());
    m_pFrame->SetStepNames(m_pSteps->UndoName(), m_pSteps->RedoName());
}

// Commands -----------------------------------------------------------------------------

void CQuondelApp::UpdateCommandTable()
{
    // The application's own commands, and those of the dialogs whose runners were handed over.
    for (int id : {kCmdAppAbout, kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdFileSaveAs, kCmdFileMru1, kCmdArchive,
                   kCmdCheckProject})
        m_commands.SetAvailable(id, true);
    using Dialog = IDialogRunners::Dialog;
    m_commands.SetAvailable(kCmdLibraries, Offers(Dialog::Libraries));
    m_commands.SetAvailable(kCmdWizard, Offers(Dialog::Wizard));
    m_commands.SetAvailable(kCmdImport, Offers(Dialog::Import));
    m_commands.SetAvailable(kCmdMigrate, Offers(Dialog::Migrate));
    if (m_pFrame)
        m_pFrame->UpdateCommandUI();
}

void CQuondelApp::OnCommand(int id)
{
    switch (id) {
    case kCmdAppAbout: OnAppAbout(); break;
    case kCmdFileNew:
        // A new project starts a new history, even where its libraries stay.
        if (m_pFileCommands->New()) {
            m_pSteps->Reset();
            UpdateUndoCommands();
            m_pFrame->UpdateCommandUI();
        }
        break;
    case kCmdEditUndo:
        m_pSteps->Undo();
        AfterDocumentChange();
        break;
    case kCmdEditRedo:
        m_pSteps->Redo();
        AfterDocumentChange();
        break;
    case kCmdFileOpen: m_pFileCommands->Open(); break;
    case kCmdFileSave: m_pFileCommands->Save(); break;
    case kCmdFileSaveAs: m_pFileCommands->SaveAs(); break;
    case kCmdLibraries: OnLibraries(); break;
    case kCmdWizard: RunWizardDialog(); break;
    case kCmdImport: OnImport(); break;
    case kCmdMigrate: OnMigrate(std::string()); break;
    case kCmdArchive: OnArchive(); break;
    case kCmdCheckProject: OnCheckProject(); break;
    default: break;
    }
}

void CQuondelApp::OnAppAbout()
{
    CAboutDlg::DoHelpAbout({std::nullopt, "QUONDEL", std::nullopt, std::nullopt, "Dec 20 1996", std::nullopt},
                           m_pFrame.get());
}

bool CQuondelApp::MayReplaceDocument()
{
    return m_pFileCommands && m_pFileCommands->MayReplaceDocument();
}

bool CQuondelApp::ModalWindowOpen() const
{
    return m_pGate && m_pGate->Busy();
}

bool CQuondelApp::PersonAtWindow() const
{
    return m_pGate && m_pGate->PersonAtWindow();
}

std::shared_ptr<const ResolutionIndex> CQuondelApp::CurrentResolution(const KpjProject &project) const
{
    return m_pView ? CurrentResolutionOf(m_pView->Resolution(), project) : nullptr;
}

bool CQuondelApp::AskToSaveChanges()
{
    return m_pGate && m_pGate->MayReplace(CDocumentGate::From::Bus) == CDocumentGate::Verdict::Go;
}

void CQuondelApp::HandOver(const std::string &member, const std::string &argument, HandOverAnswer answer)
{
    if (!m_pHandOvers) {
        answer(CHandOverQueue::kTooEarly);
        return;
    }
    m_pHandOvers->Queue(member, argument, std::move(answer));
}

void CQuondelApp::SetDialogRunners(IDialogRunners *dialogs)
{
    m_pDialogs = dialogs;
    UpdateCommandTable();
}

bool CQuondelApp::OnLibraries()
{
    // Run from the menu, the dialog's changes are saved when an editor follows the project.
    const bool ok = RunLibrariesDialog(-1);
    if (ok && IsEditorAlive())
        m_pDocument->OnFileSave();
    AfterDocumentChange();
    return ok;
}

void CQuondelApp::OnLibraryActivated(int index)
{
    // Opened on a row of the view, the result is not acted on and nothing is saved.
    RunLibrariesDialog(index);
    AfterDocumentChange();
}

bool CQuondelApp::RunLibrariesDialog(int preset)
{
    if (m_pLibrariesDialog) {
        m_pLibrariesDialog->raise();
        m_pLibrariesDialog->activateWindow();
        return false;
    }
    if (!Offers(IDialogRunners::Dialog::Libraries))
        return false;
    m_nLibraryPreset = preset;
    const CDocumentGate::ModalRun modal(*m_pGate);
    const bool ok = m_pDialogs->RunLibraries(m_pLibrariesDialog);
    m_nLibraryPreset = -1;
    m_pLibrariesDialog.clear();
    return ok;
}

void CQuondelApp::RunLibrariesDialog()
{
    OnLibraries();
}

bool CQuondelApp::OnImport()
{
    if (!Offers(IDialogRunners::Dialog::Import))
        return false;
    bool imported = false;
    {
        const CDocumentGate::ModalRun modal(*m_pGate);
        imported = m_pDialogs->RunImport();
    }
    AfterDocumentChange();
    return imported;
}

CProjectCheckRun *CQuondelApp::RunningCheck() const
{
    return m_pCheck ? m_pCheck->Running() : nullptr;
}

bool CQuondelApp::OnCheckProject()
{
    if (RunningCheck())
        return false;
    if (!m_pCheck) {
        m_pCheck = std::make_unique<CProjectCheckCommand>(*m_pGate, m_pFrame.get(), m_services.help);
        m_pCheck->SetRelocation([this] {
            return CheckRelocationServices(*m_pDocument, *m_services.prompt, DirectoryChooser(),
                                           StepRunner(m_pSteps.get()));
        });
        // Libraries found again are saved where an editor follows, as the Library Search
        // Order dialog's changes are.
        connect(m_pCheck.get(), &CProjectCheckCommand::LibrariesChanged, this, [this] {
            if (IsEditorAlive())
                m_pDocument->OnFileSave();
        });
        connect(m_pCheck.get(), &CProjectCheckCommand::Ended, this, &CQuondelApp::AfterDocumentChange);
    }
    // The copy is taken here, on the window's thread; the check never sees the document.
    m_pDocument->CommitViewEdits();
    return m_pCheck->Start(m_pDocument->ToRecord(), m_checkDiskTest);
}

bool CQuondelApp::OnMigrate(const std::string &projectList)
{
    // The migration replaces the document's contents: unsaved changes are offered first.
    if (!Offers(IDialogRunners::Dialog::Migrate) || !MayReplaceDocument())
        return false;
    bool migrated = false;
    {
        const CDocumentGate::ModalRun modal(*m_pGate);
        migrated = m_pDialogs->RunMigrate(projectList);
    }
    if (m_pSteps)
        m_pSteps->Reset();
    m_bNoActiveProject = false;
    AfterDocumentChange();
    return migrated;
}

bool CQuondelApp::RunWizardDialog()
{
    if (EditorHasOpenWindows()) {
        m_services.prompt->Show(kCloseSchematicsForWizardMessage, PromptIcon::Exclamation);
        return false;
    }
    bool finished = false;
    if (Offers(IDialogRunners::Dialog::Wizard)) {
        const CDocumentGate::ModalRun modal(*m_pGate);
        finished = m_pDialogs->RunWizard("Project Manager Wizard", IDialogRunners::WizardStart::Project, std::string())
                   == IDialogRunners::WizardEnd::Finished;
    }
    if (finished && m_pSteps)
        m_pSteps->Reset();
    if (finished && HasSwitch("Command"))
        StartCommandProgram();
    AfterDocumentChange();
    return finished;
}

bool CQuondelApp::StartCommandProgram()
{
    // The program and its arguments are split as a shell would split them, but no shell
    // runs: the text cannot do more than name a program and its arguments.
    const std::string text = SwitchArgument("Command").value_or(std::string());
    const std::optional<std::vector<std::string>> words = SplitCommandWords(text);
    if (!words) {
        m_services.prompt->Show(kUnmatchedQuoteMessage, PromptIcon::Error);
        return false;
    }
    if (words->empty())
        return false;
    std::optional<Reason> notStarted;
    if (StartChildProgram(*this, words->front(), std::vector<std::string>(words->begin() + 1, words->end()), {},
                          notStarted))
        return true;
    m_services.prompt->Show(ProgramStartFailure(kCommandStartFailedMessage, *notStarted), PromptIcon::Error);
    return false;
}

bool CQuondelApp::OnArchive()
{
    // The suite's archiver, in the current directory (normally the primary directory);
    // what it does and how it ends is its own affair.
    std::optional<Reason> notStarted;
    if (StartChildProgram(*this, kArchiveProgram, {}, {}, notStarted))
        return true;
    m_services.prompt->Show(ProgramStartFailure(kArchiveStartFailedMessage, *notStarted), PromptIcon::Error);
    return false;
}

void CQuondelApp::RunTutorialWizard(const char *name)
{
    if (EditorHasOpenWindows()) {
        m_services.prompt->Show(kCloseSchematicsForTutorialMessage, PromptIcon::Exclamation);
        return;
    }
    if (Offers(IDialogRunners::Dialog::Wizard)) {
        IDialogRunners::WizardEnd end = IDialogRunners::WizardEnd::Cancelled;
        {
            const CDocumentGate::ModalRun modal(*m_pGate);
            end = m_pDialogs->RunWizard("Tarnwick Office Tutorial Wizard", IDialogRunners::WizardStart::Tutorial,
                                        name ? name : "");
        }
        if (end == IDialogRunners::WizardEnd::Finished) {
            m_pDocument->SetActive();
            if (m_pSteps)
                m_pSteps->Reset();
        }
    }
    AfterDocumentChange();
}

// Events -------------------------------------------------------------------------------

bool CQuondelApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pFrame.get()) {
        if (event->type() == QEvent::WindowActivate && m_pView) {
            m_pView->OnActivateView();
            m_pFrame->UpdateCommandUI();
        } else if (event->type() == QEvent::Close && !MayReplaceDocument()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
