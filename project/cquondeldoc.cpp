#include "project/cquondeldoc.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>
#include <kvlib/kvtdir.h>

#include "framework/core/filepaths.h"
#include "framework/core/filelock.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "project/ieditorlink.h"
#include "project/iquondelhost.h"
#include "framework/core/cleantext.h"
#include "project/kpjfile.h"
#include "project/libraryblock.h"
#include "project/projectmessages.h"
#include "project/librarychange.h"
#include "suite/ctarnwickoffice.h"

namespace {

std::string CurrentDirectory()
{
    char buf[kvPathBufSize];
    if (::getcwd(buf, sizeof buf) == nullptr)
        return {};
    return buf;
}

// A path relative to the current directory made absolute (as given when that fails).
std::string Absolute(const char *path)
{
    if (path == nullptr || *path == '/')
        return path != nullptr ? path : "";
    return FullPath(path).value_or(path);
}

} // namespace

CQuondelDoc::CQuondelDoc(IUserPrompt &prompt, IQuondelHost &host, CRecentFileList *recentFiles)
    : CDocument(prompt, recentFiles), m_host(host), m_strPrimaryDirectory(CurrentDirectory())
{
    m_libraries.SetOwner(this);
}

CQuondelDoc::~CQuondelDoc() = default;

IEditorLink *CQuondelDoc::AliveEditor()
{
    IEditorLink *link = m_host.EditorLink();
    return link != nullptr && link->IsEditorAlive() ? link : nullptr;
}

void CQuondelDoc::ChangeToPrimaryDirectory() const
{
    // Not being able to enter it is not an error here; the callers go on.
    [[maybe_unused]] const int entered = ::chdir(m_strPrimaryDirectory.c_str());
}

bool CQuondelDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    if (m_host.NoActiveProject()) {
        char vf[kvPathBufSize];
        if (kvTdirSearch("vf", kvKindDir, vf) != kvOk)
            return true;
        char list[kvPathBufSize];
        if (kvPathMake(list, nullptr, vf, "project", "lst") == kvOk && kvFileExists(list))
            m_strProjectList = list;
        return true;
    }
    if (m_libraries.GetCount() > 0 &&
        Prompt().Show(kClearAllLibrariesQuestion, PromptIcon::Question, PromptButtons::YesNo) ==
            PromptAnswer::Yes)
        RemoveAllLibraries();
    UpdateAllViews();
    return true;
}

bool CQuondelDoc::OpenProjectFile(const char *name, bool makeActive)
{
    // Absolute now: the primary directory becomes current before the path is recorded.
    const std::string absolute = Absolute(name);
    const char *path = absolute.c_str();
    bool editorCleared = false;
    if (IEditorLink *link = AliveEditor()) {
        if (link->EditorHasOpenWindows()) {
            Prompt().Show(kEditorWindowsOpenMessage, PromptIcon::None);
            return false;
        }
        const std::optional<bool> started = link->NewProject();
        if (started.has_value() && !*started) {
            Prompt().Show(kEditorRefusedMessage, PromptIcon::None);
            return false;
        }
        editorCleared = true;
    }
    // A refused file leaves this document as it was; the editor, cleared above, gets it
    // back so that both still show the same project.
    auto refuse = [&] {
        if (editorCleared && AliveEditor() != nullptr)
            PushToEditor();
        return false;
    };

    struct stat status;
    if (::stat(path, &status) != 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        Prompt().Show(UserMessage(missing ? kProjectFileMissingMessage : kProjectFileInaccessibleMessage, {path}),
                      PromptIcon::Error);
        return refuse();
    }
    if (status.st_size == 0) {
        Prompt().Show(UserMessage(kProjectFileEmptyMessage, {path}), PromptIcon::Error);
        return refuse();
    }

    if (!CDocument::OnOpenDocument(path))
        return refuse();
    ChangeToPrimaryDirectory();
    if (makeActive && m_host.HasMainWindow())
        MakeActiveProject(*this, path);
    m_strProjectFile = path;
    if (AliveEditor() != nullptr)
        PushToEditor();
    return true;
}

bool CQuondelDoc::OnSaveDocument(const char *path)
{
    const CSaveScope save(*this);
    if (!CheckPrimaryDirectory())
        return false;
    // A relative path names a file in the primary directory, now the current one; the
    // office record and the editor get it absolute. (path may be our own path name, which
    // changes below.)
    const std::string target = Absolute(path);
    // The project file first: a save that fails or is refused makes nothing active. Then
    // plotvane.ini, and the office record only once both are written.
    if (!CDocument::OnSaveDocument(target.c_str()))
        return false;
    m_strProjectFile = target;
    SetPathName(target);
    if (m_host.HasMainWindow())
        return MakeActiveProject(*this, target.c_str());
    return true;
}

bool CQuondelDoc::OnFileSave()
{
    const CSaveScope save(*this);
    if (!CheckPrimaryDirectory())
        return false;
    if (!GetPathName().empty())
        return OnSaveDocument(GetPathName().c_str());
    return OnFileSaveAs();
}

bool CQuondelDoc::OnFileSaveAs()
{
    const CSaveScope save(*this);
    if (!CheckPrimaryDirectory())
        return false;
    ChangeToPrimaryDirectory();
    FileChooserRequest request;
    request.initialName = GetTitle();
    request.defaultSuffix = "kpj";
    request.filter = kFileFilter;
    const std::optional<std::string> chosen = Prompt().ChooseSaveFile(request);
    if (!chosen)
        return false;
    return OnSaveDocument(chosen->c_str());
}

bool CQuondelDoc::CheckPrimaryDirectory()
{
    CommitViewEdits();
    m_strPrimaryDirectory = std::string(TrimmedText(m_strPrimaryDirectory));
    if (m_strPrimaryDirectory.empty()) {
        Prompt().Show(kBlankPrimaryMessage, PromptIcon::Error);
        return false;
    }
    // The directory is written into plotvane.ini as a line of its own.
    if (!CPlotvaneLibrary::IsCleanText(m_strPrimaryDirectory)) {
        Prompt().Show(kControlCharacterPrimaryMessage, PromptIcon::Error);
        return false;
    }
    if (kvFileTest(m_strPrimaryDirectory.c_str(), kvKindDir) != kvOk) {
        const PromptAnswer answer =
            m_createAnswer ? *m_createAnswer
                           : Prompt().Show(UserMessage(kCreatePrimaryQuestion, {m_strPrimaryDirectory}),
                                           PromptIcon::Question, PromptButtons::YesNoCancel);
        if (m_saveDepth > 0)
            m_createAnswer = answer;
        if (answer == PromptAnswer::Cancel)
            return false;
        if (answer == PromptAnswer::Yes &&
            kvFileCreate(m_strPrimaryDirectory.c_str(), kvKindDir) != kvOk) {
            Prompt().Show(UserMessage(kCreatePrimaryFailedMessage, {m_strPrimaryDirectory}), PromptIcon::Error);
            return false;
        }
    }
    // A relative name is pinned to the directory it names now: it is entered below, and
    // the next check would otherwise look for it inside itself.
    if (m_strPrimaryDirectory.front() != '/')
        m_strPrimaryDirectory = Absolute(m_strPrimaryDirectory.c_str());
    ChangeToPrimaryDirectory();
    return true;
}

void CQuondelDoc::SetPrimaryDirectory(const char *dir)
{
    // Exact comparison: on this system a name that differs only in letter case is another
    // directory.
    const char *value = dir != nullptr ? dir : "";
    if (value == m_strPrimaryDirectory)
        return;
    m_strPrimaryDirectory = value;
    ++m_nContentChanges;
    if (AliveEditor() != nullptr)
        PushToEditor();
    SetModifiedFlag(true);
    UpdateAllViews();
}

bool CQuondelDoc::SetActive()
{
    const CSaveScope save(*this);
    if (!OnFileSave())
        return false;
    // With the main window the save has made the project active already; a second rewrite
    // would only turn plotvane.bak into a copy of the new file.
    if (m_host.HasMainWindow())
        return true;
    // A refusal of the office library is not shown here; the caller learns of it. A record
    // that cannot be written leaves plotvane.ini alone as well.
    CTarnwickOffice *office = m_host.Office();
    CFileLock recordLock;
    if (!WriteSearchOrderFile([&] { return office != nullptr && office->ReserveRecord(recordLock); }))
        return false;
    return office->DefineActiveProject(GetPathName().c_str(), m_strPrimaryDirectory.c_str());
}

bool CQuondelDoc::PushToEditor()
{
    IEditorLink *link = m_host.EditorLink();
    if (link == nullptr)
        return false;
    link->NewProject();
    link->SetProjectPath(m_strProjectFile);
    if (!link->AddLibrary(m_strPrimaryDirectory, "", kEditorPrimary, 0).has_value())
        return false; // the link is gone
    for (const auto &entry : m_libraries.Entries()) {
        if (!link->AddLibrary(entry->GetPath(), entry->GetAlias(),
                              EditorTypeForPush(entry->GetType()), -1)
                 .has_value())
            return false;
    }
    return true;
}

bool CQuondelDoc::AddLib(const char *path, const char *alias, LibraryType type, int position)
{
    return AddLibrary(path != nullptr ? path : "", alias != nullptr ? alias : "",
                      static_cast<LibraryType>(type), position);
}

bool CQuondelDoc::AddLibrary(const std::string &path, const std::string &alias, LibraryType type,
                             int position, std::optional<LibraryAbsence> known)
{
    const int count = m_libraries.GetCount();
    if (position < -1 || position > count)
        return false;
    if (!CPlotvaneLibrary::IsCleanText(path) || !CPlotvaneLibrary::IsCleanText(alias))
        return false;
    if (IEditorLink *link = AliveEditor()) {
        const int editorPosition = position == -1 ? count + 1 : position + 1;
        const std::optional<bool> agreed =
            link->AddLibrary(path, alias, EditorTypeForAdd(type), editorPosition);
        if (agreed.has_value() && !*agreed)
            return false;
    }
    if (position == -1)
        m_libraries.Add(type, path.c_str(), alias.c_str());
    else
        m_libraries.InsertAt(type, path.c_str(), alias.c_str(), position);
    const int index = position == -1 ? m_libraries.GetCount() - 1 : position;
    m_libraries.GetAt(index)->TakeAbsence(known);
    ++m_nContentChanges;
    SetModifiedFlag(true);
    UpdateAllViews(CLibraryChange(CLibraryChange::Inserted, index));
    return true;
}

bool CQuondelDoc::DeleteLib(int index)
{
    // An index outside the list deletes nothing and says so; a linked editor is not asked
    // (its position index + 1 could be another library, or the primary directory).
    CPlotvaneLibrary *entry = m_libraries.GetAt(index);
    if (entry == nullptr)
        return false;
    if (IEditorLink *link = AliveEditor()) {
        const std::optional<bool> agreed = link->RemoveLibrary(index + 1);
        if (agreed.has_value() && !*agreed)
            return false;
    }
    m_libraries.Remove(entry);
    ++m_nContentChanges;
    SetModifiedFlag(true);
    UpdateAllViews(CLibraryChange(CLibraryChange::Removed, index));
    return true;
}

bool CQuondelDoc::MoveLib(int from, int to)
{
    const CPlotvaneLibrary *entry = m_libraries.GetAt(from);
    if (entry == nullptr)
        return false;
    // Checked before the delete, so that a bad target never loses the library.
    if (to < -1 || to > m_libraries.GetCount() - 1)
        return false;
    const std::string path = entry->GetPath();
    const std::string alias = entry->GetAlias();
    const LibraryType type = entry->GetType();
    // The same library elsewhere in the list: its picture stays as it is, untested.
    const std::optional<LibraryAbsence> known = entry->KnownAbsence();
    if (!DeleteLib(from))
        return false;
    if (AddLibrary(path, alias, type, to, known))
        return true;
    // The editor refused the new place: the library goes back where it was, offered to the
    // editor again, so that a refused move never loses it. Should the editor refuse that
    // too, the document keeps it alone.
    if (!AddLibrary(path, alias, type, from, known)) {
        m_libraries.InsertAt(type, path.c_str(), alias.c_str(), from);
        m_libraries.GetAt(from)->TakeAbsence(known);
        ++m_nContentChanges;
        SetModifiedFlag(true);
        UpdateAllViews(CLibraryChange(CLibraryChange::Inserted, from));
    }
    return false;
}

int CQuondelDoc::RemoveAllLibraries()
{
    const int before = m_libraries.GetCount();
    m_libraries.RemoveAll();
    if (IEditorLink *link = AliveEditor()) {
        const std::optional<bool> started = link->NewProject();
        if (started.has_value() && *started) {
            link->SetProjectPath(m_strProjectFile);
            link->AddLibrary(m_strPrimaryDirectory, "", kEditorPrimary, 0);
        } else if (started.has_value()) {
            // The editor keeps its list: take it back so that both agree.
            if (const auto list = link->SearchList()) {
                for (const EditorLibrary &item : *list) {
                    if (CPlotvaneLibrary::IsCleanText(item.path) &&
                        CPlotvaneLibrary::IsCleanText(item.alias))
                        m_libraries.Add(TypeFromEditor(item.type), item.path.c_str(),
                                        item.alias.c_str());
                }
            }
        }
    }
    ++m_nContentChanges;
    SetModifiedFlag(true);
    UpdateAllViews();
    return m_libraries.GetCount() - before;
}

bool CQuondelDoc::IsLibDeleteable(const char *path, const char *alias, LibraryType type)
{
    IEditorLink *link = AliveEditor();
    if (link == nullptr)
        return true;
    const int index = m_libraries.Find(static_cast<LibraryType>(type), path, alias);
    const std::optional<bool> answer = link->CanRemoveLibrary(index + 1);
    return answer.value_or(true);
}

int CQuondelDoc::GetLibraryType(int index) const
{
    const CPlotvaneLibrary *entry = m_libraries.GetAt(index);
    return entry != nullptr ? entry->GetType() : -1;
}

std::string CQuondelDoc::GetLibraryPath(int index) const
{
    const CPlotvaneLibrary *entry = m_libraries.GetAt(index);
    return entry != nullptr ? entry->GetPath() : std::string();
}

std::string CQuondelDoc::GetLibraryAlias(int index) const
{
    const CPlotvaneLibrary *entry = m_libraries.GetAt(index);
    return entry != nullptr ? entry->GetAlias() : std::string();
}

bool CQuondelDoc::ReadFromBytes(std::string_view bytes, std::optional<Reason> &reason)
{
    // The file is read into a record of its own and taken over only when the whole file
    // was accepted: a refused file leaves the list and the primary directory as they were.
    // The libraries are built straight from the file's bytes, with no record in between.
    class Entries final : public KpjEntrySink {
    public:
        void Reserve(size_t count) override { entries.reserve(count); }
        void Add(std::string_view path, std::string_view alias, LibraryType type) override
        {
            entries.push_back(maker.Make(group, type, path, alias));
        }
        // The list the entries are read for; they join it only when the whole file is
        // accepted (Adopt).
        ILibraryList *group = nullptr;
        CLibraryMaker maker;
        std::vector<LibraryPtr> entries;
    } read;
    read.group = &m_libraries;
    std::string directory;
    if (!KpjReadEach(bytes, read, directory, reason))
        return false;
    m_libraries.Adopt(std::move(read.entries));
    m_strPrimaryDirectory = std::move(directory);
    ++m_nContentChanges;
    if (m_bTestWhenRead)
        m_libraries.UpdateImages();
    // The views are told once the open is complete (OpenDocumentFile).
    return true;
}

KpjProject CQuondelDoc::ToRecord() const
{
    KpjProject project;
    project.entries.reserve(m_libraries.Entries().size());
    for (const auto &entry : m_libraries.Entries())
        project.entries.push_back(KpjEntry{entry->GetPath(), entry->GetAlias(), entry->GetType()});
    project.primaryDirectory = m_strPrimaryDirectory;
    return project;
}

std::string CQuondelDoc::WriteToBytes() const
{
    // Encoded from the list itself: the same bytes as KpjWrite(ToRecord()), without a copy
    // of every path and alias.
    const auto &entries = m_libraries.Entries();
    size_t textBytes = m_strPrimaryDirectory.size();
    for (const auto &entry : entries)
        textBytes += entry->GetPath().size() + entry->GetAlias().size();
    KpjEncoder encoder;
    encoder.Begin(entries.size(), textBytes);
    for (const auto &entry : entries)
        encoder.Add(entry->GetPath(), entry->GetAlias(), entry->GetType());
    return encoder.Finish(m_strPrimaryDirectory);
}
