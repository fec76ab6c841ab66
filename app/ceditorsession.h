#pragma once
// The session with a running schematic editor: the link to it, made lazily whenever it is
// needed and the editor happens to be running, and dropped as soon as the editor stops
// answering. Making the link takes the editor's project over into the document, once the
// document gate has let it replace what the window shows. While a
// call to the editor runs, the window shows a wait cursor and a status text.

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class CDocumentGate;
class CEditorLink;
class CQuondelDoc;
class QStatusBar;

class CEditorSession : public QObject {
    Q_OBJECT

public:
    // startedNormally false (an automation start): never links to the editor.
    CEditorSession(CQuondelDoc &document, CDocumentGate &gate, bool startedNormally, QObject *parent = nullptr);
    ~CEditorSession() override;

    // Where the wait and a dropped link are told (the main window's status bar); none: nowhere.
    void SetStatusBar(QStatusBar *bar);

    // Links to a running schematic editor (never starting one) and takes its project over;
    // true when a link exists afterwards. False at once when re-entered while it runs, and
    // always in an instance started for automation.
    bool ConnectEditor();
    bool IsEditorAlive();
    // Connects when it can, then asks the editor for open windows.
    bool EditorHasOpenWindows();
    CEditorLink *GetEditor() const { return m_pEditor.get(); }
    // Forgets the link; the link object itself goes at the next turn of the event loop,
    // since the editor call that failed may still be running in it.
    void DropEditor();
    // Destroys forgotten links now; for the end of the program, when no call runs in them.
    void ReleaseDroppedLinks();

    // Status texts (context CEditorSession).
    static constexpr const char *kWaitingForEditor = QT_TR_NOOP("Waiting for Plotvane...");
    static constexpr const char *kEditorDropped =
        QT_TR_NOOP("Plotvane stopped answering: the project goes on without it.");

signals:
    // The editor's project was taken over into the document (its title, path and libraries
    // may have changed).
    void DocumentChanged();

private:
    // Takes the editor's project over into the document; false when the user cancelled the
    // save question or the link dropped meanwhile (no link is made then).
    bool SyncFromEditor(CEditorLink &link);
    void OnEditorDropped();
    void ShowWaitingForEditor();
    void EndWaitingForEditor();

    CQuondelDoc &m_doc;
    CDocumentGate &m_gate;
    QPointer<QStatusBar> m_pStatusBar;
    std::unique_ptr<CEditorLink> m_pEditor;
    // Dropped links, destroyed at the next turn of the event loop.
    std::vector<std::unique_ptr<CEditorLink>> m_droppedEditors;
    bool m_bStartedNormally;
    bool m_bConnecting = false;
    bool m_bWaitingShown = false;
};
