#include "framework/core/cdocument.h"

#include <algorithm>
#include <filesystem>

#include "framework/core/atomicfile.h"
#include "framework/core/crecentfilelist.h"
#include "framework/core/filepaths.h"
#include "framework/core/documentfile.h"
#include "framework/core/filelock.h"
#include "framework/core/idocumentview.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/settingsstore.h"
#include "framework/core/textformat.h"
#include "framework/core/usermessage.h"
#include "framework/core/wholefile.h"

namespace {

// A file name made absolute; one that already is stays exactly as given (a ".." after a
// link names another directory than the lexical form would).
std::string AbsolutePath(const std::string &path)
{
    return !path.empty() && path.front() == '/' ? path : AbsoluteFileName(path);
}

} // namespace

const char *const kDocumentLockedReason = "the project file is locked by another program";

// The prompt and the list are not owned and must outlive the document.
CDocument::CDocument(IUserPrompt &prompt, CRecentFileList *recentFiles)
    : m_prompt(prompt), m_pRecentFiles(recentFiles), m_strTitle(DefaultTitle())
{
}

CDocument::~CDocument() = default;

const char *CDocument::DefaultTitle()
{
    return "Untitled";
}

void CDocument::SetPathName(const std::string &path, bool addToRecentFiles)
{
    m_strPathName = AbsolutePath(path);
    m_strTitle = FileNameOf(m_strPathName);
    if (m_strTitle.empty())
        m_strTitle = DefaultTitle();
    if (addToRecentFiles && m_pRecentFiles != nullptr && !m_strPathName.empty()) {
        m_pRecentFiles->Add(m_strPathName);
        m_pRecentFiles->WriteSettings();
    }
}

void CDocument::ClearPathName()
{
    m_strPathName.clear();
    m_strTitle = DefaultTitle();
}

void CDocument::AddView(IDocumentView *view)
{
    // A view added twice would be told twice of each change.
    if (view != nullptr && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(IDocumentView *view)
{
    // The views are not owned: one must be removed here before it is destroyed. Removing an
    // unknown view does nothing.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocument::UpdateAllViews()
{
    // A copy, so that a view may detach itself while it is told.
    const auto views = m_views;
    // A view that another one detaches during this round is still called, so it must live until
    // the round ends.
    for (IDocumentView *view : views)
        view->OnUpdate(*this);
}

void CDocument::UpdateAllViews(const CUpdateHint &hint)
{
    const auto views = m_views;
    for (IDocumentView *view : views)
        view->OnHintedUpdate(*this, hint);
}

void CDocument::CommitViewEdits()
{
    const auto views = m_views;
    for (IDocumentView *view : views)
        view->CommitEdits(*this);
}

bool CDocument::OnNewDocument()
{
    // The file stamp stays, so saving over the earlier file is still compared with the disk.
    ClearPathName();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const char *path)
{
    const std::string name = path != nullptr ? path : "";
    WholeFile file;
    WholeFileOptions options;
    options.maxBytes = kDocumentFileMaxBytes;
    std::optional<FileReadReason> unread;
    bool ok = !name.empty() && ReadWholeFile(name, options, file, unread);
    const std::string &bytes = file.bytes;
    std::optional<UserMessage> reason;
    if (name.empty())
        reason = UserMessage(kWriteNoFileName);
    else if (!ok)
        reason = ReasonMessage(*unread);
    if (ok) {
        std::optional<Reason> refused;
        ok = ReadFromBytes(bytes, refused);
        if (!ok)
            reason = refused ? ReasonMessage(*refused) : UserMessage(kDocumentNotProjectFile);
    }
    if (!ok) {
        // ReadFromBytes changed nothing: the document keeps its contents, path name and
        // modified flag, so that the next save cannot write an empty project over the
        // file it came from.
        m_prompt.Show(UserMessage(kDocumentOpenFailure, {name}, *reason), PromptIcon::Error);
        return false;
    }
    m_fileStamp = StampOfBytes(name, bytes);
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const char *path)
{
    const std::string name = path != nullptr ? path : "";
    std::optional<FileWriteReason> error;
    bool ok = false;
    // The file replaced: a link at the path is followed only where the kernel would follow
    // it, and resolved once, so that the file compared below is the file replaced.
    std::string target;
    std::optional<LinkReason> unfollowed;
    if (name.empty()) {
        error = FileWriteReason{kWriteNoFileName, {}};
    } else if (!FollowLinkAsKernelWould(name, target, unfollowed)) {
        error = FileWriteReason{unfollowed->id, unfollowed->args};
    } else {
        const std::string bytes = WriteToBytes();
        // Bounded: a program that holds the lock and never lets go (stopped, or hung) costs
        // a few seconds and a message, not the window.
        const LockWait wait{ProjectLockTimeout(), m_lockWaitNotice};
        CFileLock lock(target, wait);
        if (lock.TimedOut()) {
            m_prompt.Show(UserMessage(kDocumentLockedFailure, {name}), PromptIcon::Error);
            return false;
        }
        AtomicWriteOptions options;
        // Resolved above: a link swapped into the target's place since then is replaced,
        // never followed.
        options.followSymlink = false;
        // The file compared is the one the save may replace, with or without a question.
        std::optional<FileIdentity> compared;
        const bool checked = m_fileStamp && m_fileStamp->path == CanonicalFilePath(target);
        const FileOnDisk onDisk = checked ? CompareWithDisk(*m_fileStamp, &compared) : FileOnDisk::Missing;
        if (compared)
            options.expected = compared;
        if (onDisk == FileOnDisk::Changed) {
            // Nobody waits for the lock while a person decides.
            lock.Release();
            if (m_prompt.Show(UserMessage(kDocumentChangedQuestion, {name}), PromptIcon::Question,
                                 PromptButtons::YesNo)
                != PromptAnswer::Yes)
                return false;
            lock = CFileLock(target, wait);
            if (lock.TimedOut()) {
                m_prompt.Show(UserMessage(kDocumentLockedFailure, {name}), PromptIcon::Error);
                return false;
            }
        }
        ok = WriteFileAtomically(target, bytes, options, error);
        if (ok)
            m_fileStamp = StampOfBytes(target, bytes);
    }
    if (!ok) {
        m_prompt.Show(UserMessage(kDocumentSaveFailure, {name}, ReasonMessage(*error)), PromptIcon::Error);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OpenDocumentFile(const char *path)
{
    // Made absolute first: opening may change the current directory.
    const std::string absolute = AbsolutePath(path != nullptr ? path : "");
    if (!OnOpenDocument(path))
        return false;
    // Set before the views are told, so that they find the new path and title.
    SetPathName(absolute);
    UpdateAllViews();
    return true;
}
