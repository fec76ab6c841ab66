#pragma once
// The application object: it owns the office library, the project document, the main
// frame with its view, the services that ask the user, the editor session (the link to a
// running schematic editor) and the automation server (the document on the bus, the one
// running instance); it runs the start-up (a second start hands over to the first), acts on
// the command line, hosts the document (IQuondelHost), and runs the application's commands:
// About, Archive, Check Project, the file commands (New, Open, Save, Save As, the recent
// files: CFileCommands), and the dialogs (Libraries, Wizard, Tutorial, Import, Migrate),
// handed over as one IDialogRunners. A
// command whose dialog is not offered is unavailable in the command table, so the frame
// disables it.
//
// Wiring: objects report to the application through Qt signals (the frame's commands, the
// view's activation and updates, the session's take-over, the server's members); the
// document asks its host, and the server asks for the modal windows, through interfaces.

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>

#include "app/commandline.h"
#include "app/idialogrunners.h"
#include "app/iautomationhost.h"
#include "framework/core/crecentfilelist.h"
#include "project/iquondelhost.h"
#include "suite/ctarnwickoffice.h"
#include "view/ccommandtable.h"
#include "view/cprojectcheckrun.h"

class CAutomationServer;
class CDirectoryChoosers;
class CDocumentAutomation;
class CDocumentGate;
class CEditorLink;
class CEditorSession;
class CFileCommands;
class CLibrarySteps;
class CHandOverQueue;
class CMainFrame;
class CProjectCheckCommand;
class CPromptRouter;
class CQuondelDoc;
class CQuondelView;
class IDirectoryChooser;
class CQtHelpService;
class IHelpService;
class IUserPrompt;
class QDialog;

class CQuondelApp : public QObject, public IQuondelHost, public IAutomationHost {
    Q_OBJECT

public:
    // The services that ask the user; none: the program's Qt ones.
    struct Services {
        IUserPrompt *prompt = nullptr;
        IDirectoryChooser *directoryChooser = nullptr;
        IHelpService *help = nullptr;
    };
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
    int ExitCode() const { return m_nExitCode; }

    // The editor link (the editor session's).
    bool IsEditorAlive();
    bool EditorHasOpenWindows();
    CEditorLink *GetEditor() const;
    void DropEditor();

    // Readers of the program's command line.
    bool HasSwitch(const char *word) const { return m_commandLine.HasSwitch(word); }
    std::optional<std::string> SwitchArgument(const char *word) const { return m_commandLine.SwitchArgument(word); }
    std::string GetTutorialName() const { return m_commandLine.GetTutorialName(); }

    // The suite's active project, or a new project when there is none or it cannot be read;
    // false only when not even a new project could be started.
    bool OpenStartupProject(bool visible);

    // IAutomationHost (also the Libraries and Wizard commands and the start-up's words)
    void RunLibrariesDialog() override;
    bool RunWizardDialog() override;
    void RunTutorialWizard(const char *name) override;
    bool ModalWindowOpen() const override;
    bool PersonAtWindow() const override;
    bool AskToSaveChanges() override;
    std::shared_ptr<const ResolutionIndex> CurrentResolution(const KpjProject &project) const override;
    void HandOver(const std::string &member, const std::string &argument, HandOverAnswer answer) override;

    // The gate in front of every change that replaces the document (documentgate.h); none
    // before the start-up has made the document.
    CDocumentGate *Gate() const { return m_pGate.get(); }
    // New, Open, Save, Save As, the recent files and the save question of the window's
    // commands; none before the start-up has made the document.
    CFileCommands *FileCommands() const { return m_pFileCommands.get(); }
    // FileCommands()' save question; false also before the start-up.
    bool MayReplaceDocument();

    // Shows, raises and activates the main window (a hand-over, a posted command).
    void BringToFront(const QString &activationToken = QString());

    // Commands; false when nothing was done (cancelled, failed after the failure was shown,
    // or the dialog is not offered).
    void OnAppAbout();
    // True when the dialog ended with OK.
    bool OnLibraries();
    // A library row of the view was activated: the dialog opens with that entry selected;
    // its result is not acted on.
    void OnLibraryActivated(int index);
    // The document index the running library dialog is to select first, or -1.
    int LibraryPreset() const { return m_nLibraryPreset; }
    // True when a search order was imported.
    bool OnImport();
    // The Check Project command: the project check over the document as it is shown
    // (a primary directory being typed counts), in the Check Project dialog. The check
    // runs off the window's thread (CProjectCheckRun) and the command returns at once; the
    // dialog comes when it ends, none when it was cancelled. True when a check was started;
    // false while one runs.
    bool OnCheckProject();
    // The check that runs, until its findings' dialog has closed or it was cancelled; none
    // when no check runs.
    CProjectCheckRun *RunningCheck() const;
    // How the checks test libraries on disk (called on their worker); none: the file system.
    void SetCheckDiskTest(CProjectCheckRun::DiskTest test) { m_checkDiskTest = std::move(test); }
    // True when the project list was read and migrated.
    bool OnMigrate(const std::string &projectList);
    // Starts the suite's archiver (kArchiveProgram on PATH) without waiting for it; a start
    // that fails is shown, and false.
    bool OnArchive();

    // The dialogs the commands run (none: their commands stay disabled, and the start-up's
    // migration question is not asked); kept, not owned.
    void SetDialogRunners(IDialogRunners *dialogs);

    // IQuondelHost
    bool HasMainWindow() const override { return m_bMainWindow; }
    bool NoActiveProject() const override { return m_bNoActiveProject; }
    CTarnwickOffice *Office() override { return &m_office; }
    IEditorLink *EditorLink() override;
    bool ConnectEditor() override;

    CMainFrame *MainFrame() const { return m_pFrame.get(); }
    CQuondelView *View() const { return m_pView; }
    CQuondelDoc *Document() const { return m_pDocument.get(); }
    // The undo history of the changes made in the program's windows; none before the
    // start-up has made the document.
    CLibrarySteps *Steps() const { return m_pSteps.get(); }
    // The directory chooser the program's dialogs use.
    IDirectoryChooser &DirectoryChooser() const { return *m_services.directoryChooser; }
    // The help the program's dialogs open at their topics.
    IHelpService *HelpService() const { return m_services.help; }
    CDocumentAutomation *Automation() const;

    // The document string of the project document template (the title is kAppTitle).
    static constexpr const char *kNewFileBase = "KvProj";
    static constexpr const char *kFileTypeId = "Korvalent.Document";
    static constexpr const char *kFileTypeName = "Korvalent Project Document";
    static constexpr const char *kArchiveProgram = "archive.exe";

signals:
    // The window has been brought up to date with the document: its title and mark, the
    // recent files and the command states. Once per change, never for a member that reads.
    void WindowRefreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs the Library Search Order dialog with the entry at preset selected (-1: none);
    // only brings it forward when it is open already. True when it ended with OK.
    bool RunLibrariesDialog(int preset);
    void CreateMainWindow();
    void ShowMainWindow(bool visible);
    // Hands the command line over to the running instance; always false (this start ends).
    bool HandOver();
    // Writes the program's registration; false (and a line on standard error) on failure.
    bool RegisterProgram();
    void OnCommand(int id);
    void OnPostedCommand(int id);
    void OnAutomationMemberDone(const QString &message, bool mayHaveChanged);
    // Starts the Command program; false (its message shown) when it cannot be started.
    bool StartCommandProgram();
    // Marks the commands whose dialogs are offered as available.
    void UpdateCommandTable();
    bool Offers(IDialogRunners::Dialog dialog) const { return m_pDialogs && m_pDialogs->Offers(dialog); }
    void AfterDocumentChange();
    // Undo and Redo: available as the history says, named after its steps.
    void UpdateUndoCommands();
    // A member that may change the document is running (its end refreshes the window).
    bool m_bMemberRunning = false;

    std::unique_ptr<IUserPrompt> m_pOwnPrompt;
    IUserPrompt *m_pInteractivePrompt = nullptr; // the one that shows boxes
    std::unique_ptr<CPromptRouter> m_pPromptRouter;
    std::unique_ptr<CDirectoryChoosers> m_pChoosers;
    std::unique_ptr<CQtHelpService> m_pOwnHelp;
    Services m_services;

    CTarnwickOffice m_office;
    CRecentFileList m_recentFiles{20};
    CCommandLine m_commandLine;
    CCommandTable m_commands;
    std::unique_ptr<CQuondelDoc> m_pDocument;
    std::unique_ptr<CLibrarySteps> m_pSteps;
    std::unique_ptr<CDocumentGate> m_pGate;
    std::unique_ptr<CHandOverQueue> m_pHandOvers; // with the gate
    std::unique_ptr<CFileCommands> m_pFileCommands;
    std::unique_ptr<CEditorSession> m_pEditorSession;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<CAutomationServer> m_pServer;
    CQuondelView *m_pView = nullptr; // owned by the frame
    IDialogRunners *m_pDialogs = nullptr;
    QPointer<QDialog> m_pLibrariesDialog;
    std::unique_ptr<CProjectCheckCommand> m_pCheck;
    CProjectCheckRun::DiskTest m_checkDiskTest;
    int m_nLibraryPreset = -1;
    bool m_bMainWindow = false;
    bool m_bNoActiveProject = false;
    bool m_bInitialUpdateDone = false;
    bool m_bStartedNormally = true;
    std::string m_strProgramToRegister;
    int m_nExitCode = 0;
};
