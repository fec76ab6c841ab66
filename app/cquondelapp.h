#pragma once
// The application object: it owns the office library, the project document, the main
// frame with its view and the services that ask the user; it runs the start-up, acts on
// the command line, and handles the commands About, New, Open, the recent files,
// Libraries and Wizard.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "framework/core/crecentfilelist.h"
#include "project/iquondelhost.h"
#include "suite/ctarnwickoffice.h"

class CMainFrame;
class CQuondelDoc;
class CQuondelView;
class IDirectoryChooser;
class IHelpService;
class IUserPrompt;
class QDialog;

class CQuondelApp : public QObject, public IQuondelHost {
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
    int ExitInstance();
    int ExitCode() const { return m_nExitCode; }

    // Readers of the program's command line.
    bool HasSwitch(const char *word) const { return m_commandLine.HasSwitch(word); }
    std::optional<std::string> SwitchArgument(const char *word) const { return m_commandLine.SwitchArgument(word); }
    std::string GetTutorialName() const { return m_commandLine.GetTutorialName(); }

    void OpenStartupProject(bool visible);
    bool RunWizardDialog();
    void RunTutorialWizard(const char *name);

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
    CQuondelDoc *ActiveDocument() override { return m_pDocument.get(); }

    CMainFrame *MainFrame() const { return m_pFrame.get(); }
    CQuondelView *View() const { return m_pView; }
    CQuondelDoc *Document() const { return m_pDocument.get(); }
    const CRecentFileList &RecentFiles() const { return m_recentFiles; }

    // The document string of the project document template.
    static constexpr const char *kAppTitle = "Korvalent Project Manager";
    static constexpr const char *kNewFileBase = "KvProj";
    static constexpr const char *kFilterName = "Korvalent File (*.kpj)";
    static constexpr const char *kExtension = ".kpj";
    static constexpr const char *kFileTypeId = "Korvalent.Document";
    static constexpr const char *kFileTypeName = "Korvalent Project Document";
    static constexpr int kWizardFinish = 12325;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateMainWindow();
    void ShowMainWindow(bool visible);
    // Offers to save a modified project; false when the user cancels or saving fails.
    bool SaveModified();
    bool EditorHasOpenWindows();
    void StartCommandProgram();
    void AfterDocumentChange();

    std::unique_ptr<IUserPrompt> m_pOwnPrompt;
    std::unique_ptr<IDirectoryChooser> m_pOwnChooser;
    std::unique_ptr<IHelpService> m_pOwnHelp;
    Services m_services;

    CTarnwickOffice m_office;
    CRecentFileList m_recentFiles{20};
    CCommandLine m_commandLine;
    std::unique_ptr<CQuondelDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pFrame;
    CQuondelView *m_pView = nullptr; // owned by the frame
    WizardRunner m_wizard;
    LibrariesRunner m_libraries;
    QPointer<QDialog> m_pLibrariesDialog;
    bool m_bMainWindow = false;
    bool m_bNoActiveProject = false;
    bool m_bInitialUpdateDone = false;
    int m_nExitCode = 0;
};
