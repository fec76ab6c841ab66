#pragma once
// The document base: path name, title, modified flag, its views, and the open and save
// steps that read and write the whole file. A derived document supplies its bytes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/filestamp.h"
#include "framework/core/reason.h"

class CRecentFileList;
class CUpdateHint;
class IDocumentView;
class IUserPrompt;

class CDocument {
public:
    // recentFiles may be absent (tools that keep no recent-file list).
    explicit CDocument(IUserPrompt &prompt, CRecentFileList *recentFiles = nullptr);
    virtual ~CDocument();
    CDocument(const CDocument &) = delete;
    CDocument &operator=(const CDocument &) = delete;

    const std::string &GetPathName() const { return m_strPathName; }
    // The title becomes the file name; the file goes on the recent-file list when asked.
    void SetPathName(const std::string &path, bool addToRecentFiles = true);
    // No path, the default title.
    void ClearPathName();
    const std::string &GetTitle() const { return m_strTitle; }
    // Until the next SetPathName or ClearPathName.
    void SetTitle(const std::string &title) { m_strTitle = title; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    void AddView(IDocumentView *view);
    void RemoveView(IDocumentView *view);
    bool HasViews() const { return !m_views.empty(); }
    // Tells every view that anything may have changed (each redraws as a whole).
    void UpdateAllViews();
    // Tells every view what changed, so that a view that knows the hint redraws only that.
    void UpdateAllViews(const CUpdateHint &hint);
    void CommitViewEdits();

    // The framework's steps. New clears the path name and the modified flag and leaves the
    // contents alone. Open reads the whole file and hands it to ReadFromBytes; a file that
    // cannot be read or is refused shows the framework's failure message and leaves the
    // document exactly as it was (contents, path name, modified flag; the views are not
    // told). Save writes WriteToBytes atomically (temporary file
    // in the same directory, then rename, keeping the old file's permissions), clears the
    // modified flag on success and shows the failure message otherwise. Neither open nor
    // save changes the path name: OpenDocumentFile does for opening, derived documents for
    // saving.
    // A save over the file this document last read or wrote first compares the file with
    // what it held then; when another program has changed it, the user is asked whether to
    // replace it, and No refuses the save (false, nothing written, the modified flag kept).
    // A file deleted meanwhile is written again without a question. The save holds the
    // file's advisory lock (CFileLock), though not while the question is up.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const char *path);
    virtual bool OnSaveDocument(const char *path);

    // Called once when a save finds its file locked by another program and starts to wait
    // for it (at most ProjectLockTimeout(); then the save fails with kDocumentLockedFailure).
    void SetLockWaitNotice(std::function<void()> notice) { m_lockWaitNotice = std::move(notice); }

    // The template's open: OnOpenDocument, then on success the path name (and recent files).
    bool OpenDocumentFile(const char *path);

    // The default title of a document without a path.
    static const char *DefaultTitle();

protected:
    // Replace the contents from the file's bytes; on refusal say why in reason (none: the
    // file is not a valid project file) and change nothing: parse into fresh records first
    // and take them over only when the whole file was accepted.
    virtual bool ReadFromBytes(std::string_view bytes, std::optional<Reason> &reason) = 0;
    virtual std::string WriteToBytes() const = 0;

    IUserPrompt &Prompt() const { return m_prompt; }

private:
    IUserPrompt &m_prompt;
    CRecentFileList *m_pRecentFiles;
    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
    // The file as this document last read or wrote it.
    std::optional<FileStamp> m_fileStamp;
    std::vector<IDocumentView *> m_views;
    std::function<void()> m_lockWaitNotice;
};
