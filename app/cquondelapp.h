#pragma once
// The application object: it owns the office library, the project document, the main
// frame with its view, the services that ask the user, the document's automation service
// and the link to a running schematic editor; it runs the start-up (one running instance:
// a second start hands over to the first), acts on the command line, and handles the
// commands About, New, Open, the recent files, Libraries and Wizard.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "automation/iautomationroutes.h"
#include "framework/core/crecentfilelist.h"
#include "project/iquondelhost.h"
#include "suite/ctarnwickoffice.h"

class CDocumentAutomation;
class CEditorLink;
class CMainFrame;
class CMainWindowService;
class CPromptRouter;
class CQuondelDoc;
class CQuondelView;
class IDirectoryChooser;
class IHelpService;
class IUserPrompt;
class QDialog;

class CQuondelApp : public QObject, public IQuondelHost, public IAutomationRoutes {
    Q_OBJECT

public:
    // The services that ask the user; none: the program's Qt ones.
    struct Services {
        IUserPrompt *prompt = nullptr;
        IDirectoryChooser *directoryChooser = nullptr;
        IHelpService *help = nullptr;
    };
    // A wizard sheet run modally: title, mode (0 project, 4 tutorial), tutorial name;
    // answers the sheet's end code.
    using WizardRunner = std::function<int(const std::string &title, int mode, const std::string &tutorial)>;
    // The library search-order dialog run modally; true when it ended with OK.
    using LibrariesRunner = std::function<bool(QPointer<QDialog> &open)>;

    CQuondelApp();
    explicit CQuondelApp(Services services);
    ~CQuondelApp() override;

    // The start-up; false ends the program (ExitCode() tells with which status).
    bool InitInstance(const CCommandLine &commandLine);
    // Drops the editor link and writes the recent files.
    int ExitInstance();
    // The program whose registration a normal start writes (service file, desktop entry,
    // file type); none set: nothing is registered (tools and tests built on this class).
    void SetProgramToRegister(std::string path) { m_strProgramToRegister = std::move(path); }
    // Neither -Automation nor -Embedding was given.
    bool StartedNormally() const { return m_bStartedNormally; }
    // This start found the program running and handed its command line over.
    bool HandedOver() const { return m_bHandedOver; }

    // The editor link. ConnectEditor links to a running schematic editor (never starting
    // one) and takes its project over; true when a link exists afterwards. False at once
    // when re-entered while it runs, and always in an instance started for automation.
    bool ConnectEditor();
    bool IsEditorAlive();
    CEditorLink *GetEditor() const { return m_pEditor.get(); }
    // Forgets the link; the link object itself goes at the next turn of the event loop,
    // since the editor call that failed may still be running in it.
    void DropEditor();
    int ExitCode() const { return m_nExitCode; }

    // Readers of the program's command line.
    bool HasSwitch(const char *word) const { return m_commandLine.HasSwitch(word); }
    std::optional<std::string> SwitchArgument(const char *word) const { return m_commandLine.SwitchArgument(word); }
    std::string GetTutorialName() const { return m_commandLine.GetTutorialName(); }

    void OpenStartupProject(bool visible);

    // IAutomationRoutes
    void PostCommand(int commandId) override;
    // Connects to a running editor when it can, then asks it for open windows.
    bool EditorHasOpenWindows() override;
    bool HasWindow(Window window) const override;
    void RunLibrariesDialog() override;
    bool RunWizardDialog() override;
    void RunTutorialWizard(const char *name) override;

    // Shows, raises and activates the main window (a hand-over, a posted command).
    void BringToFront(const QString &activationToken = QString());

    // Commands.
    void OnAppAbout();
    void OnLibraries();
    void OnFileNew();
    void OnFileOpen();
    void OpenRecentFile(int index);
    // Opens a project as File Open does after its file dialog (also for dropped files).
    bool OpenProject(const std::string &path);

    // The dialogs of later parts; until one is set its commands stay disabled.
    void SetWizardRunner(WizardRunner runner);
    void SetLibrariesRunner(LibrariesRunner runner);

    // IQuondelHost
    bool HasMainWindow() const override { return m_bMainWindow; }
    bool NoActiveProject() const override { return m_bNoActiveProject; }
    CTarnwickOffice *Office() override { return &m_office; }
    IEditorLink *EditorLink() override;

    CMainFrame *MainFrame() const { return m_pFrame.get(); }
    CQuondelView *View() const { return m_pView; }
    CQuondelDoc *Document() const { return m_pDocument.get(); }
    CDocumentAutomation *Automation() const { return m_pAutomation.get(); }
    const CRecentFileList &RecentFiles() const { return m_recentFiles; }

    // The document string of the project document template.
    static constexpr const char *kAppTitle = "Korvalent Project Manager";
    static constexpr const char *kNewFileBase = "KvProj";
    static constexpr const char *kFilterName = "Korvalent File (*.kpj)";
    static constexpr const char *kExtension = ".kpj";
    static constexpr const char *kFileTypeId = "Korvalent.Document";
    static constexpr const char *kFileTypeName = "Korvalent Project Document";
    static constexpr int kWizardFinish = 12325;
    // String 100: the session bus cannot be reached.
    // Status texts of the editor link.
    static constexpr const char *kWaitingForEditor = QT_TR_NOOP("Waiting for Plotvane...");
    static constexpr const char *kEditorDropped =
        QT_TR_NOOP("Plotvane stopped answering: the project goes on without it.");
    static constexpr const char *kAutomationFailed =
        "OLE initialization failed.  Make sure that the OLE libraries are the correct version.";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateMainWindow();
    void ShowMainWindow(bool visible);
    // Offers to save a modified project; false when the user cancels or saving fails.
    bool SaveModified();
    // Serves the document and the main window on the bus and takes Korvalent.Document;
    // false when another instance has it (or the objects cannot be served).
    bool ServeAutomation();
    void StopServingAutomation();
    // Hands the command line over to the running instance; always false (this start ends).
    bool HandOver();
    void RegisterProgram();
    void OnLastClientGone();
    void OnAutomationMemberDone(const QString &message);
    // Takes the editor's project over into the document; false when the user cancelled the
    // save question or the link dropped meanwhile (no link is made then).
    bool SyncFromEditor(CEditorLink &link);
    void OnEditorDropped();
    // The wait cursor and status text while a call to the editor runs.
    void ShowWaitingForEditor();
    void EndWaitingForEditor();
    void StartCommandProgram();
    void AfterDocumentChange();

    std::unique_ptr<IUserPrompt> m_pOwnPrompt;
    IUserPrompt *m_pInteractivePrompt = nullptr; // the one that shows boxes
    std::unique_ptr<CPromptRouter> m_pPromptRouter;
    std::unique_ptr<IDirectoryChooser> m_pOwnChooser;
    std::unique_ptr<IHelpService> m_pOwnHelp;
    Services m_services;

    CTarnwickOffice m_office;
    CRecentFileList m_recentFiles{20};
    CCommandLine m_commandLine;
    std::unique_ptr<CQuondelDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CDocumentAutomation> m_pAutomation;
    std::unique_ptr<CMainWindowService> m_pWindowService;
    std::unique_ptr<CEditorLink> m_pEditor;
    // Dropped links, destroyed at the next turn of the event loop.
    std::vector<std::unique_ptr<CEditorLink>> m_droppedEditors;
    CQuondelView *m_pView = nullptr; // owned by the frame
    WizardRunner m_wizard;
    LibrariesRunner m_libraries;
    QPointer<QDialog> m_pLibrariesDialog;
    bool m_bMainWindow = false;
    bool m_bNoActiveProject = false;
    bool m_bInitialUpdateDone = false;
    bool m_bStartedNormally = true;
    bool m_bConnecting = false;
    bool m_bOwnsName = false;
    bool m_bWaitingShown = false;
    bool m_bHandedOver = false;
    // A hand-over brought the window to the user: the instance no longer ends with its
    // last automation client.
    bool m_bUserControl = false;
    std::string m_strProgramToRegister;
    int m_nExitCode = 0;
};
