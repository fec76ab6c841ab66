/*
 * Applies recorded library edits to the document and shows the user why a run stopped. A single
 * operation forwards to one document call and hands back its result. A list walks its operations
 * in order, counting those that succeed through all nested lists, and the count tells a run that
 * stopped partway from one that changed nothing.
 */
#include "libedit/clibop.h"

#include "framework/core/iuserprompt.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "project/iquondelhost.h"

namespace {

// QT_TRANSLATE_NOOP only marks the text for Qt's translation tools and leaves it as it is, so the
// context is also stored in the MessageId.
constexpr MessageId kAddFailed{"Libedit", QT_TRANSLATE_NOOP("Libedit", "Failed adding a library")};
constexpr MessageId kDeleteFailed{"Libedit", QT_TRANSLATE_NOOP("Libedit", "Failed deleting a library from the list")};
// Argument: the library's path.
constexpr MessageId kDeleteInUse{"Libedit", QT_TRANSLATE_NOOP("Libedit", "Failed deleting %s\nLibrary is in use.")};
constexpr MessageId kMoveFailed{"Libedit", QT_TRANSLATE_NOOP("Libedit", "Failed moving a library in the list")};
constexpr MessageId kListFailed{"Libedit", QT_TRANSLATE_NOOP("Libedit", "Failed executing a list of operations")};

} // namespace

UserMessage CLibOp::GetFailureMessage(CQuondelDoc &) const
{
    return GetFailure();
}

const MessageId &CLibAdd::GetFailure() const
{
    return kAddFailed;
}

const MessageId &CLibDelete::GetFailure() const
{
    return kDeleteFailed;
}

const MessageId &CLibMove::GetFailure() const
{
    return kMoveFailed;
}

const MessageId &CLibOpList::GetFailure() const
{
    return kListFailed;
}

bool CLibAdd::Execute(CQuondelDoc &document)
{
    return document.AddLib(m_strPath.c_str(), m_strAlias.c_str(), m_nType, m_nPosition);
}

bool CLibDelete::Execute(CQuondelDoc &document)
{
    return document.DeleteLib(m_nIndex);
}

UserMessage CLibDelete::GetFailureMessage(CQuondelDoc &document) const
{
    // A failed deletion leaves the entry in place, so this is the library the editor kept.
    IEditorLink *link = document.Host().EditorLink();
    // Without a living editor the cause is not known, and the general text is used.
    if (link != nullptr && link->IsEditorAlive())
        return UserMessage(kDeleteInUse, {document.GetLibraryPath(m_nIndex)});
    return CLibOp::GetFailureMessage(document);
}

bool CLibMove::Execute(CQuondelDoc &document)
{
    return document.MoveLib(m_nFrom, m_nTo);
}

CLibOpList::CLibOpList(const CLibOpList &other) : CLibOp(other)
{
    Copy(other);
}

CLibOpList &CLibOpList::operator=(const CLibOpList &other)
{
    Copy(other);
    return *this;
}

void CLibOpList::Copy(const CLibOpList &other)
{
    // RemoveAll would delete the source's operations before they are cloned. For the same reason
    // the source must not be a list held inside this one.
    if (&other == this)
        return;
    RemoveAll();
    for (const auto &operation : other.m_ops)
        Append(operation->Clone());
}

void CLibOpList::Copy(const CLibOpList *other)
{
    if (other == this)
        return;
    RemoveAll();
    if (other != nullptr)
        Copy(*other);
}

void CLibOpList::RemoveAll()
{
    // Head first, as the operations were recorded.
    for (auto &operation : m_ops)
        operation.reset();
    m_ops.clear();
}

void CLibOpList::Append(std::unique_ptr<CLibOp> operation)
{
    if (operation)
        m_ops.push_back(std::move(operation));
}

const CLibOp *CLibOpList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_ops[static_cast<size_t>(index)].get() : nullptr;
}

bool CLibOpList::RunCounting(CQuondelDoc &document, int &applied)
{
    for (const auto &operation : m_ops) {
        // A nested list is run through RunCounting rather than Execute, because a plain bool would
        // not tell whether it had applied anything before failing.
        if (auto *inner = dynamic_cast<CLibOpList *>(operation.get())) {
            // If applied is 1 here and the inner list fails on its third operation, applied is 3
            // and the run goes on. If it fails on its first, applied is still 1, and this list
            // shows the inner list's general failure text and stops.
            const int before = applied;
            // The inner list has shown its own failure by now.
            if (inner->RunCounting(document, applied) || applied > before)
                continue;
        } else if (operation->Execute(document)) {
            ++applied;
            continue;
        }
        document.UserPrompt().Show(operation->GetFailureMessage(document), PromptIcon::Exclamation, PromptButtons::Ok);
        return false;
    }
    return true;
}

LibOpsEnd CLibOpList::Run(CQuondelDoc &document)
{
    int applied = 0;
    if (RunCounting(document, applied))
        return LibOpsEnd::Done;
    // The count includes operations applied inside nested lists, so a failure at this list's
    // second operation may follow many changes or, after an empty nested list, none.
    return applied > 0 ? LibOpsEnd::StoppedPartway : LibOpsEnd::NothingApplied;
}

bool CLibOpList::Execute(CQuondelDoc &document)
{
    return Run(document) == LibOpsEnd::Done;
}
