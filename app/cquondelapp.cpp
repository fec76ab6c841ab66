#include "app/cquondelapp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QProcess>

#include <cstring>

#include <kvlib/kvfile.h>

#include "app/caboutdlg.h"
#include "app/cmainframe.h"
#include "framework/core/ihelpservice.h"
#include "framework/core/iuserprompt.h"
#include "framework/widgets/cqtdirectorychooser.h"
#include "framework/widgets/cqthelpservice.h"
#include "framework/widgets/cqtuserprompt.h"
#include "project/activeproject.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "view/commandids.h"
#include "view/cquondelview.h"

namespace {

std::string Replaced(std::string text, const char *what, const std::string &with)
{
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, std::strlen(what), with);
    return text;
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
    // The view goes with the frame, before the document it shows.
    m_pView = nullptr;
    m_pFrame.reset();
    m_pDocument.reset();
}

bool CQuondelApp::InitInstance(const CCommandLine &commandLine)
{
    m_commandLine = commandLine;

    // The settings store and the recent files.
    QCoreApplication::setOrganizationName(QStringLiteral("Korvalent"));
    QCoreApplication::setApplicationName(QLatin1String(kAppTitle));
    m_recentFiles.ReadSettings();

    // The document template: the project document, the main frame and the view.
    m_pDocument = std::make_unique<CQuondelDoc>(*m_services.prompt, *this, &m_recentFiles);
    CreateMainWindow();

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
        MakeActiveProject(*this, m_pDocument->GetPathName().c_str());
    } else {
        OpenStartupProject(true);
    }
    AfterDocumentChange();
    return true;
}

int CQuondelApp::ExitInstance()
{
    m_recentFiles.WriteSettings();
    return m_nExitCode;
}

void CQuondelApp::CreateMainWindow()
{
    m_pFrame = std::make_unique<CMainFrame>();
    m_pFrame->SetHelpService(m_services.help);
    m_pFrame->Create();
    if (auto *qtPrompt = dynamic_cast<CQtUserPrompt *>(m_services.prompt))
        qtPrompt->SetParent(m_pFrame.get());
    if (auto *qtChooser = dynamic_cast<CQtDirectoryChooser *>(m_services.directoryChooser))
        qtChooser->SetParent(m_pFrame.get());

    CQuondelView::Hooks hooks;
    hooks.noActiveProject = [this] { return m_bNoActiveProject; };
    hooks.clearNoActiveProject = [this] { m_bNoActiveProject = false; };
    hooks.updated = [this] { AfterDocumentChange(); };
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
    m_pFrame->SetRecentFiles(m_recentFiles.Files());
    m_pFrame->UpdateCommandUI();
}

bool CQuondelApp::EditorHasOpenWindows()
{
    IEditorLink *link = EditorLink();
    return link && link->IsEditorAlive() && link->EditorHasOpenWindows();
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
    switch (m_services.prompt->Message(Replaced("Save changes to %s?", "%s", name), PromptIcon::Exclamation,
                                       PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes: return m_pDocument->OnFileSave();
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
