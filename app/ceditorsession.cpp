#include "app/ceditorsession.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>

#include <optional>
#include <string>

#include <kvlib/kvresult.h>

#include "app/documentgate.h"
#include "automation/ceditorlink.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "suite/cplotvaneeditor.h"

namespace {

// A path or directory the editor reports that the document can take.
bool IsUsableEditorPath(const std::string &path)
{
    return !path.empty() && path.size() <= static_cast<size_t>(kvPathMax) && CPlotvaneLibrary::IsCleanText(path);
}

} // namespace

CEditorSession::CEditorSession(CQuondelDoc &document, CDocumentGate &gate, bool startedNormally, QObject *parent)
    : QObject(parent), m_doc(document), m_gate(gate), m_bStartedNormally(startedNormally)
{
}

CEditorSession::~CEditorSession()
{
    EndWaitingForEditor();
    m_pEditor.reset();
    m_droppedEditors.clear();
}

void CEditorSession::SetStatusBar(QStatusBar *bar)
{
    m_pStatusBar = bar;
}

bool CEditorSession::ConnectEditor()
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
    connect(link.get(), &CEditorLink::Waiting, this, [this](bool waiting) {
        if (waiting)
            ShowWaitingForEditor();
    });
    // Stored only once the document holds the editor's project, so that taking it over
    // never talks back to the editor.
    if (!SyncFromEditor(*link) || !link->IsLinked())
        return false;
    // Directly, inside the call that failed: the link is forgotten there and destroyed later.
    connect(
        link.get(), &CEditorLink::Dropped, this,
        [this] {
            OnEditorDropped();
            if (m_pStatusBar)
                m_pStatusBar->showMessage(tr(kEditorDropped));
        },
        Qt::DirectConnection);
    m_pEditor = std::move(link);
    return true;
}

bool CEditorSession::SyncFromEditor(CEditorLink &link)
{
    // Cancel, or a save that fails, keeps the document as it is: nothing is lost, and the
    // next connection asks again. The take-over follows the user's window (a view
    // activation, a command of it), as a command of the window would.
    if (m_gate.MayReplace(CDocumentGate::From::Window) != CDocumentGate::Verdict::Go)
        return false;
    const std::optional<std::string> project = link.GetProjectPath();
    if (!project)
        return false;
    m_doc.RemoveAllLibraries();
    if (const std::optional<std::vector<EditorLibrary>> list = link.SearchList()) {
        for (const EditorLibrary &item : *list)
            m_doc.AddLib(item.path.c_str(), item.alias.c_str(), TypeFromEditor(item.type), -1);
    }
    const std::optional<std::string> primary = link.GetPrimaryDirectory();
    if (primary && IsUsableEditorPath(*primary))
        m_doc.SetPrimaryDirectory(primary->c_str());
    if (!link.IsLinked()) {
        emit DocumentChanged();
        return false;
    }
    if (IsUsableEditorPath(*project)) {
        m_doc.SetPathName(*project);
        m_doc.SetActive();
    } else {
        // An editor without a project file: its project becomes an untitled one, kept
        // modified, so that nothing is written until the user saves it under a name.
        m_doc.ClearPathName();
        m_doc.SetModifiedFlag(true);
    }
    emit DocumentChanged();
    return link.IsLinked();
}

bool CEditorSession::IsEditorAlive()
{
    return m_pEditor && m_pEditor->IsEditorAlive();
}

bool CEditorSession::EditorHasOpenWindows()
{
    if (!ConnectEditor())
        return false;
    return m_pEditor && m_pEditor->EditorHasOpenWindows();
}

void CEditorSession::OnEditorDropped()
{
    // Inside the call that failed: the link object stays until the event loop turns.
    if (!m_pEditor)
        return;
    m_droppedEditors.push_back(std::move(m_pEditor));
    QTimer::singleShot(0, this, [this] { m_droppedEditors.clear(); });
}

void CEditorSession::DropEditor()
{
    OnEditorDropped();
}

void CEditorSession::ReleaseDroppedLinks()
{
    m_droppedEditors.clear();
}

void CEditorSession::ShowWaitingForEditor()
{
    // Shown at the first call and taken down when the event loop turns again, so that a run
    // of calls shows one wait rather than a flicker. The call blocks the event loop: the
    // status bar is painted at once.
    if (m_bWaitingShown || !m_pStatusBar)
        return;
    m_bWaitingShown = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_pStatusBar->showMessage(tr(kWaitingForEditor));
    m_pStatusBar->repaint();
    QTimer::singleShot(0, this, [this] { EndWaitingForEditor(); });
}

void CEditorSession::EndWaitingForEditor()
{
    if (!m_bWaitingShown)
        return;
    m_bWaitingShown = false;
    QGuiApplication::restoreOverrideCursor();
    if (m_pStatusBar && m_pStatusBar->currentMessage() == tr(kWaitingForEditor))
        m_pStatusBar->clearMessage();
}
