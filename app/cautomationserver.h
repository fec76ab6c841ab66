#pragma once
// The program on the bus: it serves the project document (Korvalent.Document, through
// CDocumentAutomation) and the main window (Korvalent.MainWindow), owns the bus name that
// makes this the one running instance, and routes what the members ask of the program: the
// windows the program can run (the command table), the editor's open windows (the editor
// session), posted commands and the modal windows (the application, IAutomationHost).
// An instance started for automation ends when its last client has left the bus, unless a
// hand-over has given its window to the user.

#include <QObject>
#include <QString>

#include <memory>

#include "automation/iautomationroutes.h"

class CCommandTable;
class CDocumentAutomation;
class CEditorSession;
class CMainWindowService;
class CPromptRouter;
class CQuondelDoc;
class IAutomationHost;

class CAutomationServer : public QObject, public IAutomationRoutes {
    Q_OBJECT

public:
    CAutomationServer(CQuondelDoc &document, CPromptRouter &prompts, CEditorSession &editorSession,
                      const CCommandTable &commands, IAutomationHost &host, bool startedNormally,
                      QObject *parent = nullptr);
    ~CAutomationServer() override;

    // Serves the objects on the session bus, then takes the name Korvalent.Document (without
    // queueing), so that whoever finds the name finds the objects. False when another
    // instance has the name or the objects cannot be served; nothing stays served then.
    bool Serve();
    void StopServing();

    // The document's service while served, else none.
    CDocumentAutomation *Automation() const { return m_pAutomation.get(); }
    // Tells the bus about changes the window made (the primary directory).
    void AnnounceChanges();

    // IAutomationRoutes
    void PostCommand(int commandId) override;
    bool EditorHasOpenWindows() override;
    bool HasWindow(Window window) const override;
    void RunLibrariesDialog() override;
    bool RunWizardDialog() override;
    void RunTutorialWizard(const char *name) override;
    bool ModalWindowOpen() const override;
    bool PersonAtWindow() const override;
    bool AskToSaveChanges() override;
    std::shared_ptr<const ResolutionIndex> CurrentResolution(const KpjProject &project) const override;

    // A hand-over has given the window to the user.
    bool UserHasWindow() const { return m_bUserControl; }

signals:
    // A member has run; message is the first thing it said (empty: nothing), mayHaveChanged
    // false for a member that only reads.
    void MemberDone(const QString &message, bool mayHaveChanged);
    // A member that may change the document starts; MemberDone follows.
    void MemberStarting();
    // The main window is to come forward, with the desktop's activation token if any.
    void ActivationRequested(const QString &token);
    // A posted command, delivered once the event loop runs.
    void CommandPosted(int commandId);

private:
    void OnLastClientGone();

    CQuondelDoc &m_doc;
    CPromptRouter &m_prompts;
    CEditorSession &m_editorSession;
    const CCommandTable &m_commands;
    IAutomationHost &m_host;
    std::unique_ptr<CDocumentAutomation> m_pAutomation;
    std::unique_ptr<CMainWindowService> m_pWindowService;
    bool m_bStartedNormally;
    bool m_bOwnsName = false;
    // A hand-over brought the window to the user: the instance no longer ends with its
    // last automation client.
    bool m_bUserControl = false;
};
