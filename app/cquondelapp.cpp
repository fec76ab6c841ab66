#include "app/cquondelapp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <kvlib/kvfile.h>
#include <kvlib/kvresult.h>

#include "app/caboutdlg.h"
#include "app/cmainframe.h"
#include "app/cmainwindowservice.h"
#include "app/instancehandover.h"
#include "app/registration.h"
#include "automation/cdocumentautomation.h"
#include "automation/ceditorlink.h"
#include "framework/core/cunattendedprompt.h"
#include "framework/core/ihelpservice.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "framework/widgets/cqtdirectorychooser.h"
#include "framework/widgets/cqthelpservice.h"
#include "framework/widgets/cqtuserprompt.h"
#include "framework/widgets/translatedmessage.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "suite/cplotvaneeditor.h"
#include "view/commandids.h"
#include "view/cquondelview.h"

namespace {

// A path or directory the editor reports that the document can take.
bool IsUsableEditorPath(const std::string &path)
{
    return !path.empty() && path.size() <= static_cast<size_t>(kvPathMax) && CPlotvaneLibrary::IsCleanText(path);
}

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
    if (!m_services.directoryChooser) {
        m_pOwnChooser = std::make_unique<CQtDirectoryChooser>();
        m_services.directoryChooser = m_pOwnChooser.get();
    }
    if (!m_services.help) {
        m_pOwnHelp = std::make_unique<CQtHelpService>(*m_services.prompt);
        m_services.help = m_pOwnHelp.get();
    }
}

CQuondelApp::~CQuondelApp()
{
    CPlotvaneEditor::SetWaitObserver({});
    EndWaitingForEditor();
    StopServingAutomation();
    m_pEditor.reset();
    m_droppedEditors.clear();
    // The view goes with the frame, before the document it shows.
    m_pView = nullptr;
    m_pFrame.reset();
    m_pDocument.reset();
}

bool CQuondelApp::InitInstance(const CCommandLine &commandLine)
{
    m_commandLine = commandLine;
    m_bStartedNormally = !commandLine.HadAutomationSwitch();

    // Initialising automation is connecting to the session bus.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_services.prompt->Message(kAutomationFailed, PromptIcon::Error, PromptButtons::Ok);
        m_nExitCode = 1;
        return false;
    }
    // The running instance owns the document's bus name.
    if (IsInstanceRunning(bus))
        return HandOver();

    // The settings store and the recent files.
    QCoreApplication::setOrganizationName(QStringLiteral("Korvalent"));
    QCoreApplication::setApplicationName(QLatin1String(kAppTitle));
    m_recentFiles.ReadSettings();

    // The document template: the project document, the main frame and the view.
    m_pDocument = std::make_unique<CQuondelDoc>(*m_services.prompt, *this, &m_recentFiles);
    CreateMainWindow();

    // Served before the name is taken, so that whoever finds the name finds the objects.
    // Two starts at the same moment: the one that does not get the name hands over.
    if (!ServeAutomation())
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
        MakeActiveProject(*m_pDocument, m_pDocument->GetPathName().c_str());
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
    m_droppedEditors.clear(); // the event loop has ended: no call is running in them
    StopServingAutomation();
    m_recentFiles.WriteSettings();
    return m_nExitCode;
}

// Automation and the single instance -----------------------------------------------------

bool CQuondelApp::ServeAutomation()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_pAutomation = std::make_unique<CDocumentAutomation>(*m_pDocument, *this, *m_pPromptRouter);
    m_pWindowService = std::make_unique<CMainWindowService>([this](const QString &token) {
        m_bUserControl = true;
        BringToFront(token);
    });
    if (!m_pAutomation->Register(bus) ||
        !bus.registerObject(QLatin1String(kMainWindowObjectPath), m_pWindowService.get(),
                            QDBusConnection::ExportScriptableSlots)) {
        StopServingAutomation();
        return false;
    }
    connect(m_pAutomation.get(), &CDocumentAutomation::LastClientGone, this, &CQuondelApp::OnLastClientGone);
    connect(m_pAutomation.get(), &CDocumentAutomation::MemberDone, this, &CQuondelApp::OnAutomationMemberDone);
    QDBusConnectionInterface *daemon = bus.interface();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        daemon != nullptr ? daemon->registerService(QLatin1String(CDocumentAutomation::kService),
                                                    QDBusConnectionInterface::DontQueueService,
                                                    QDBusConnectionInterface::DontAllowReplacement)
                          : QDBusReply<QDBusConnectionInterface::RegisterServiceReply>();
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        StopServingAutomation();
        return false;
    }
    m_bOwnsName = true;
    return true;
}

void CQuondelApp::StopServingAutomation()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_bOwnsName) {
        bus.unregisterService(QLatin1String(CDocumentAutomation::kService));
        m_bOwnsName = false;
    }
    if (m_pWindowService) {
        bus.unregisterObject(QLatin1String(kMainWindowObjectPath));
        m_pWindowService.reset();
    }
    if (m_pAutomation) {
        bus.unregisterObject(QLatin1String(CDocumentAutomation::kObjectPath));
        m_pAutomation.reset();
    }
}

bool CQuondelApp::HandOver()
{
    m_bHandedOver = true;
    std::string error;
    if (!ForwardToRunningInstance(QDBusConnection::sessionBus(), m_commandLine, ActivationTokenFromEnvironment(),
                                  error)) {
        std::fprintf(stderr, "quondel: the running Korvalent Project Manager cannot be reached: %s\n", error.c_str());
        m_nExitCode = 1;
    }
    return false;
}

void CQuondelApp::RegisterProgram()
{
    // An installation that registers the program system-wide needs nothing of the user's.
    if (m_strProgramToRegister.empty() || IsRegisteredSystemWide(m_strProgramToRegister, SystemDataDirectories()))
        return;
    const std::string dataHome = DataHomeDirectory();
    std::vector<std::string> written;
    std::string error;
    if (!WriteRegistration(dataHome, m_strProgramToRegister, written, error))
        std::fprintf(stderr, "quondel: the program's registration was not written: %s\n", error.c_str());
    // The desktop reads file types and entries from databases built from these files.
    for (const std::string &file : written) {
        const bool mime = file.rfind("mime/", 0) == 0;
        const bool entry = file.rfind("applications/", 0) == 0;
        if (!mime && !entry)
            continue;
        const QString tool =
            QStandardPaths::findExecutable(mime ? QStringLiteral("update-mime-database") : QStringLiteral("update-desktop-database"));
        if (!tool.isEmpty())
            QProcess::startDetached(tool, {QFile::decodeName((dataHome + (mime ? "/mime" : "/applications")).c_str())});
    }
}

void CQuondelApp::OnLastClientGone()
{
    // Started for automation: the program lives as long as its clients, unless a hand-over
    // has given its window to the user.
    if (!m_bStartedNormally && !m_bUserControl)
        QCoreApplication::exit(0);
}

void CQuondelApp::OnAutomationMemberDone(const QString &message)
{
    // A save, an open or an edit by another program shows in the window as one of the
    // user's own would; what it said goes to the status bar, not into a box.
    AfterDocumentChange();
    if (m_pFrame && !message.isEmpty())
        m_pFrame->ShowStatusText(TranslatedMessage(message.toStdString()));
}

bool CQuondelApp::HasWindow(Window window) const
{
    switch (window) {
    case Window::Libraries: return static_cast<bool>(m_libraries);
    case Window::Wizard:
    case Window::Tutorial: return static_cast<bool>(m_wizard);
    }
    return false;
}

void CQuondelApp::RunLibrariesDialog()
{
    BringToFront();
    OnLibraries();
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

void CQuondelApp::PostCommand(int commandId)
{
    // Runs once the event loop does, as a command chosen in the window would: a command
    // disabled at that moment does nothing.
    QMetaObject::invokeMethod(
        this,
        [this, commandId] {
            if (!m_pFrame)
                return;
            m_pFrame->UpdateCommandUI();
            if (QAction *action = m_pFrame->Action(commandId))
                action->trigger();
        },
        Qt::QueuedConnection);
    BringToFront();
}

// The editor link ---------------------------------------------------------------------------

IEditorLink *CQuondelApp::EditorLink()
{
    return m_pEditor.get();
}

bool CQuondelApp::ConnectEditor()
{
    // Re-entered from a view activation (the save question) or an automation call while it
    // waits: the nested call gives up at once.
    if (m_bConnecting)
        return false;
    m_bConnecting = true;
    const auto done = qScopeGuard([this] { m_bConnecting = false; });
    if (!m_bStartedNormally)
        return false;
    if (IsEditorAlive())
        return true;
    std::unique_ptr<CEditorLink> link =
        CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), CPlotvaneEditor::TimeoutFromSettings());
    if (!link)
        return false;
    // Stored only once the document holds the editor's project, so that taking it over
    // never talks back to the editor.
    if (!SyncFromEditor(*link) || !link->IsLinked())
        return false;
    link->SetDropHandler([this] {
        OnEditorDropped();
        if (m_pFrame)
            m_pFrame->ShowStatusText(tr(kEditorDropped));
    });
    m_pEditor = std::move(link);
    return true;
}

bool CQuondelApp::SyncFromEditor(CEditorLink &link)
{
    CQuondelDoc &document = *m_pDocument;
    // Cancel, or a save that fails, keeps the document as it is: nothing is lost, and the
    // next connection asks again.
    if (!SaveModified())
        return false;
    const std::optional<std::string> project = link.GetProjectPath();
    if (!project)
        return false;
    document.RemoveAllLibraries();
    if (const std::optional<std::vector<EditorLibrary>> list = link.SearchList()) {
        for (const EditorLibrary &item : *list)
            document.AddLib(item.path.c_str(), item.alias.c_str(), TypeFromEditor(item.type), -1);
    }
    const std::optional<std::string> primary = link.GetPrimaryDirectory();
    if (primary && IsUsableEditorPath(*primary))
        document.SetPrimaryDirectory(primary->c_str());
    if (!link.IsLinked()) {
        AfterDocumentChange();
        return false;
    }
    if (IsUsableEditorPath(*project)) {
        document.SetPathName(*project);
        document.SetActive();
    } else {
        // An editor without a project file: its project becomes an untitled one, kept
        // modified, so that nothing is written until the user saves it under a name.
        document.ClearPathName();
        document.SetModifiedFlag(true);
    }
    AfterDocumentChange();
    return link.IsLinked();
}

bool CQuondelApp::IsEditorAlive()
{
    return m_pEditor && m_pEditor->IsEditorAlive();
}

void CQuondelApp::OnEditorDropped()
{
    // Inside the call that failed: the link object stays until the event loop turns.
    if (!m_pEditor)
        return;
    m_droppedEditors.push_back(std::move(m_pEditor));
    QTimer::singleShot(0, this, [this] { m_droppedEditors.clear(); });
}

void CQuondelApp::DropEditor()
{
    OnEditorDropped();
}

void CQuondelApp::ShowWaitingForEditor()
{
    // Shown at the first call and taken down when the event loop turns again, so that a run
    // of calls shows one wait rather than a flicker. The call blocks the event loop: the
    // status bar is painted at once.
    if (m_bWaitingShown || !m_pFrame)
        return;
    m_bWaitingShown = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_pFrame->ShowStatusText(tr(kWaitingForEditor));
    m_pFrame->statusBar()->repaint();
    QTimer::singleShot(0, this, [this] { EndWaitingForEditor(); });
}

void CQuondelApp::EndWaitingForEditor()
{
    if (!m_bWaitingShown)
        return;
    m_bWaitingShown = false;
    QGuiApplication::restoreOverrideCursor();
    if (m_pFrame && m_pFrame->statusBar()->currentMessage() == tr(kWaitingForEditor))
        m_pFrame->statusBar()->clearMessage();
}

void CQuondelApp::CreateMainWindow()
{
    m_pFrame = std::make_unique<CMainFrame>();
    m_pFrame->SetHelpService(m_services.help);
    m_pFrame->Create();
    CPlotvaneEditor::SetWaitObserver([this](bool waiting) {
        if (waiting)
            ShowWaitingForEditor();
    });
    if (auto *qtPrompt = dynamic_cast<CQtUserPrompt *>(m_pInteractivePrompt))
        qtPrompt->SetParent(m_pFrame.get());
    if (auto *qtChooser = dynamic_cast<CQtDirectoryChooser *>(m_services.directoryChooser))
        qtChooser->SetParent(m_pFrame.get());

    CQuondelView::Hooks hooks;
    hooks.noActiveProject = [this] { return m_bNoActiveProject; };
    hooks.clearNoActiveProject = [this] { m_bNoActiveProject = false; };
    hooks.updated = [this] { AfterDocumentChange(); };
    hooks.connectEditor = [this] { ConnectEditor(); };
    m_pView = new CQuondelView(m_pDocument.get(), *m_services.prompt, *m_services.directoryChooser, hooks,
                               m_pFrame.get());
    m_pFrame->setCentralWidget(m_pView);
    m_pView->setFocus();

    CMainFrame &frame = *m_pFrame;
    frame.SetCommandHandler(kCmdAppAbout, [this] { OnAppAbout(); });
    frame.SetCommandHandler(kCmdFileNew, [this] { OnFileNew(); });
    frame.SetCommandHandler(kCmdFileOpen, [this] { OnFileOpen(); });
    frame.SetCommandHandler(kCmdFileSave, [this] {
        m_pDocument->OnFileSave();
        AfterDocumentChange();
    });
    frame.SetCommandHandler(kCmdFileSaveAs, [this] {
        m_pDocument->OnFileSaveAs();
        AfterDocumentChange();
    });
    frame.SetRecentFileHandler([this](int index) { OpenRecentFile(index); });
    frame.SetDropHandler([this](const QString &path) { OpenProject(QFile::encodeName(path).toStdString()); });
    frame.SetCommandEnabler([this](int id) { return m_pView ? m_pView->CommandEnabled(id) : std::nullopt; });
    if (m_libraries)
        frame.SetCommandHandler(kCmdLibraries, [this] { OnLibraries(); });
    if (m_wizard)
        frame.SetCommandHandler(kCmdWizard, [this] { RunWizardDialog(); });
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

void CQuondelApp::OpenStartupProject(bool visible)
{
    const char *active = m_office.GetActiveProject();
    const std::string path = active ? active : "";
    if (!path.empty() && kvFileExists(path.c_str())) {
        // Already the suite's active project: not made active again. When it cannot be
        // read (its message has been shown) the program goes on with a new project.
        if (m_pDocument->OpenDocumentFile(path.c_str())) {
            ShowMainWindow(visible);
            return;
        }
    } else {
        m_bNoActiveProject = true;
    }
    m_pDocument->OnNewDocument();
    ShowMainWindow(visible);
}

void CQuondelApp::AfterDocumentChange()
{
    if (!m_pFrame)
        return;
    m_pFrame->UpdateFrameTitle(QString::fromUtf8(m_pDocument->GetTitle()));
    m_pFrame->setWindowModified(m_pDocument->IsModified());
    m_pFrame->SetRecentFiles(m_recentFiles.Files());
    m_pFrame->UpdateCommandUI();
    if (m_pAutomation)
        m_pAutomation->AnnounceChanges();
}

bool CQuondelApp::EditorHasOpenWindows()
{
    if (!ConnectEditor())
        return false;
    return m_pEditor && m_pEditor->EditorHasOpenWindows();
}

// Commands -----------------------------------------------------------------------------

void CQuondelApp::OnAppAbout()
{
    CAboutDlg::DoHelpAbout({std::nullopt, "QUONDEL", std::nullopt, std::nullopt, "Dec 20 1996", std::nullopt},
                           m_pFrame.get());
}

bool CQuondelApp::SaveModified()
{
    if (!m_pDocument->IsModified())
        return true;
    const std::string name =
        m_pDocument->GetPathName().empty() ? m_pDocument->GetTitle() : m_pDocument->GetPathName();
    switch (m_services.prompt->Message(FormatText("Save changes to %s?", {name}), PromptIcon::Exclamation,
                                       PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes:
        // Go on once the changes are in the file, even when the project could not be made
        // active afterwards (that failure has been shown).
        m_pDocument->OnFileSave();
        return !m_pDocument->IsModified();
    case PromptAnswer::No: return true;
    default: return false;
    }
}

void CQuondelApp::OnFileNew()
{
    if (!SaveModified())
        return;
    m_pDocument->OnNewDocument();
    AfterDocumentChange();
}

void CQuondelApp::OnFileOpen()
{
    FileChooserRequest request;
    request.defaultSuffix = std::string(kExtension + 1);
    request.filter = std::string(kFilterName) + "|*" + kExtension + "|All Files (*.*)|*.*||";
    const std::optional<std::string> chosen = m_services.prompt->ChooseOpenFile(request);
    if (chosen)
        OpenProject(*chosen);
}

bool CQuondelApp::OpenProject(const std::string &path)
{
    if (path.empty() || !SaveModified())
        return false;
    const bool opened = m_pDocument->OpenDocumentFile(path.c_str());
    m_recentFiles.WriteSettings();
    AfterDocumentChange();
    return opened;
}

void CQuondelApp::OpenRecentFile(int index)
{
    const std::vector<std::string> &files = m_recentFiles.Files();
    if (index < 0 || index >= static_cast<int>(files.size()))
        return;
    const std::string path = files[index];
    if (!OpenProject(path) && !kvFileExists(path.c_str())) {
        // A file that is gone leaves the list.
        m_recentFiles.Remove(index);
        m_recentFiles.WriteSettings();
        AfterDocumentChange();
    }
}

void CQuondelApp::SetLibrariesRunner(LibrariesRunner runner)
{
    m_libraries = std::move(runner);
    if (m_pFrame && m_libraries)
        m_pFrame->SetCommandHandler(kCmdLibraries, [this] { OnLibraries(); });
}

void CQuondelApp::SetWizardRunner(WizardRunner runner)
{
    m_wizard = std::move(runner);
    if (m_pFrame && m_wizard)
        m_pFrame->SetCommandHandler(kCmdWizard, [this] { RunWizardDialog(); });
}

void CQuondelApp::OnLibraries()
{
    if (m_pLibrariesDialog) {
        m_pLibrariesDialog->raise();
        m_pLibrariesDialog->activateWindow();
        return;
    }
    if (!m_libraries)
        return;
    const bool ok = m_libraries(m_pLibrariesDialog);
    IEditorLink *link = EditorLink();
    if (ok && link && link->IsEditorAlive())
        m_pDocument->OnFileSave();
    m_pLibrariesDialog.clear();
    AfterDocumentChange();
}

bool CQuondelApp::RunWizardDialog()
{
    if (EditorHasOpenWindows()) {
        m_services.prompt->Message("Please close all schematics in Plotvane before running the Wizard.",
                                   PromptIcon::Exclamation);
        return false;
    }
    const bool finished = m_wizard && m_wizard("Project Manager Wizard", 0, std::string()) == kWizardFinish;
    if (finished && HasSwitch("Command"))
        StartCommandProgram();
    AfterDocumentChange();
    return finished;
}

void CQuondelApp::StartCommandProgram()
{
    // The program and its arguments are split as a shell would split them, but no shell
    // runs: the text cannot do more than name a program and its arguments.
    const std::string text = SwitchArgument("Command").value_or(std::string());
    QStringList words = QProcess::splitCommand(QString::fromUtf8(text));
    if (words.isEmpty())
        return;
    QProcess process;
    process.setProgram(words.takeFirst());
    process.setArguments(words);
    if (!process.startDetached()) {
        // Qt names the failing call first ("execv: No such file or directory").
        QString text = process.errorString();
        if (text.startsWith(QLatin1String("execv: ")))
            text = text.mid(7);
        const std::string reason = text.toStdString();
        m_services.prompt->Message(reason.empty() ? "Error executing program, CODE=" + std::to_string(process.error())
                                                  : "Error executing program\n" + reason,
                                   PromptIcon::Error);
    }
}

void CQuondelApp::RunTutorialWizard(const char *name)
{
    if (EditorHasOpenWindows()) {
        m_services.prompt->Message("Please close all schematics in Plotvane and then run the tutorial.",
                                   PromptIcon::Exclamation);
        return;
    }
    const int result = m_wizard ? m_wizard("Tarnwick Office Tutorial Wizard", 4, name ? name : "") : 0;
    constexpr int kCancel = 2;
    if (m_wizard && result != kCancel)
        m_pDocument->SetActive();
    AfterDocumentChange();
}

// Events -------------------------------------------------------------------------------

bool CQuondelApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pFrame.get()) {
        if (event->type() == QEvent::WindowActivate && m_pView) {
            m_pView->OnActivateView();
            m_pFrame->UpdateCommandUI();
        } else if (event->type() == QEvent::Close && !SaveModified()) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
