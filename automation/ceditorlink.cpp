/*
 * Forwards document calls to the editor's automation client and turns its failures into a one-way
 * change of state. Most calls share one path: test m_pEditor for null, call the client, then hand
 * the optional result to Checked(), which drops the link if it is empty. AddLibrary and
 * SetProjectPath first look at LastFailure(), because a request that was never sent leaves the
 * link up. Nothing here reconnects a dropped link.
 */
#include "automation/ceditorlink.h"

#include "project/cplotvanelibrary.h"
#include "suite/cplotvaneeditor.h"

CEditorLink::CEditorLink(std::unique_ptr<CPlotvaneEditor> editor, QObject *parent)
    : QObject(parent), m_pEditor(std::move(editor))
{
    // Direct delivery passes the signal on while the editor call is still running; a queued one
    // would wait for the event loop.
    if (m_pEditor)
        connect(m_pEditor.get(), &CPlotvaneEditor::Waiting, this, &CEditorLink::Waiting, Qt::DirectConnection);
}

CEditorLink::~CEditorLink() = default;

std::unique_ptr<CEditorLink> CEditorLink::ConnectToRunningEditor(QDBusConnection connection, int timeoutMs)
{
    auto editor = std::make_unique<CPlotvaneEditor>(std::move(connection), timeoutMs);
    if (!editor->IsRegistered() || !editor->IsRunning())
        return nullptr;
    return std::make_unique<CEditorLink>(std::move(editor));
}

void CEditorLink::Drop()
{
    // This guard keeps Dropped to a single emission.
    if (m_pEditor == nullptr)
        return;
    // Let go first, so that a receiver asking the link finds it dropped.
    m_pEditor.reset();
    emit Dropped();
}

template <class T>
std::optional<T> CEditorLink::Checked(std::optional<T> result)
{
    // Only an empty optional counts as an error: a contained false or 0 is an answer and keeps the
    // link.
    if (!result)
        Drop();
    return result;
}

bool CEditorLink::IsEditorAlive()
{
    if (m_pEditor == nullptr)
        return false;
    // The answer's value is ignored, so an editor that reports itself not visible (false) still
    // counts as alive.
    return Checked(m_pEditor->Visible()).has_value();
}

bool CEditorLink::EditorHasOpenWindows()
{
    if (m_pEditor == nullptr)
        return false;
    const std::optional<int> count = Checked(m_pEditor->WindowCount());
    // False covers both zero windows and a failed call; IsLinked() tells them apart afterwards.
    return count.has_value() && *count > 0;
}

std::optional<bool> CEditorLink::CanRemoveLibrary(int position)
{
    if (m_pEditor == nullptr)
        return std::nullopt;
    return Checked(m_pEditor->CanRemoveLibrary(position));
}

std::optional<bool> CEditorLink::AddLibrary(const std::string &path, const std::string &alias, int editorType,
                                            int position)
{
    if (m_pEditor == nullptr)
        return std::nullopt;
    const std::optional<bool> added = m_pEditor->AddLibrary(path, alias, editorType, position);
    // Adding it to the document alone would put the two out of step.
    if (!added && m_pEditor->LastFailure() == CPlotvaneEditor::Failure::NotSent)
        return false;
    return Checked(added);
}

std::optional<bool> CEditorLink::RemoveLibrary(int position)
{
    if (m_pEditor == nullptr)
        return std::nullopt;
    return Checked(m_pEditor->RemoveLibrary(position));
}

std::optional<bool> CEditorLink::NewProject()
{
    if (m_pEditor == nullptr)
        return std::nullopt;
    return Checked(m_pEditor->NewProject());
}

void CEditorLink::SetProjectPath(const std::string &path)
{
    if (m_pEditor == nullptr)
        return;
    if (!m_pEditor->SetProjectPath(path) && m_pEditor->LastFailure() != CPlotvaneEditor::Failure::NotSent)
        Drop();
}

std::optional<std::vector<EditorLibrary>> CEditorLink::SearchList()
{
    if (m_pEditor == nullptr)
        return std::nullopt;
    const auto items = Checked(m_pEditor->ReadSearchList());
    if (!items)
        return std::nullopt;
    // An empty search list gives an empty vector, not std::nullopt.
    std::vector<EditorLibrary> list;
    list.reserve(items->size());
    for (const PlotvaneLibraryItem &item : *items)
        list.push_back(EditorLibrary{item.path, item.alias, item.type});
    return list;
}

std::optional<std::string> CEditorLink::GetProjectPath()
{
    if (m_pEditor == nullptr)
        return std::nullopt;
    return Checked(m_pEditor->GetProjectPath());
}

std::optional<std::string> CEditorLink::GetPrimaryDirectory()
{
    if (m_pEditor == nullptr)
        return std::nullopt;
    return Checked(m_pEditor->GetPrimaryDirectory());
}

