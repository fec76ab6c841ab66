// plotvane.ini, the schematic editor's search order, rewritten in the primary directory
// from a template: every template line up to the first "dir" line is copied byte for byte,
// and the "dir" lines are replaced by the project's:
//
//   dir [p] <primary directory>
//   dir [<letter>] <path>            one per library in search order
//   dir [<letter>] <path> (<alias>)  when the library has an alias
//
// The new lines end as the template's lines do (CR LF or LF). The primary directory may be
// shared with other users, so plotvane.ini and its backup plotvane.bak are written as every
// saved file is: a temporary file created exclusively beside them, written through its
// descriptor, flushed and renamed over them, keeping mode, owner and group. A symbolic link
// in their place is never followed: a link named plotvane.ini is refused, one named
// plotvane.bak is replaced.

#include <cerrno>
#include <cstring>
#include <optional>
#include <ctime>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>
#include <kvlib/kvtdir.h>

#include "framework/core/atomicfile.h"
#include "framework/core/documentfile.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "framework/core/wholefile.h"
#include "project/cquondeldoc.h"
#include "project/projectmessages.h"

namespace {


// The file is as long as the project's list; no project file is larger than this either.
constexpr off_t kMaxFileBytes = kDocumentFileMaxBytes;

// The whole regular file; a symbolic link in its place is not followed when noFollow.
bool ReadFile(const std::string &path, bool noFollow, WholeFile &file, std::optional<FileReadReason> &reason)
{
    WholeFileOptions options;
    options.maxBytes = kMaxFileBytes;
    options.followSymlink = !noFollow;
    return ReadWholeFile(path, options, file, reason);
}

bool ReadFile(const std::string &path, bool noFollow, WholeFile &file)
{
    std::optional<FileReadReason> ignored;
    return ReadFile(path, noFollow, file, ignored);
}

// The line end of the template's first line; LF for a template without one.
std::string_view LineEndOf(std::string_view text)
{
    const size_t newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

// A line (with its line end) whose first blank- or tab-separated word is "dir" in any
// letter case.
bool IsDirLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return false;
    const std::string_view word = line.substr(start, line.find_first_of(" \t", start) - start);
    return word.size() == 3 && kvStrCaseEqual(std::string(word).c_str(), "dir");
}

void AppendDirLines(std::string &out, std::string_view eol, const std::string &primary,
                    const CLibraryGroup &libraries)
{
    out.append("dir [p] ").append(primary).append(eol);
    for (const auto &entry : libraries.Entries()) {
        // Never a line break into the editor's settings: such entries are refused where
        // they enter, and skipped here should one have got in some other way.
        if (!CPlotvaneLibrary::IsCleanText(entry->GetPath()) ||
            !CPlotvaneLibrary::IsCleanText(entry->GetAlias()))
            continue;
        out += "dir [";
        out += entry->GetTypeLetter();
        out += "] ";
        out += entry->GetPath();
        if (!entry->GetAlias().empty())
            out.append(" (").append(entry->GetAlias()).append(")");
        out.append(eol);
    }
}

// The template's lines up to its first "dir" line, then the project's lines; appended at
// the end, on a line of their own, when the template has none.
std::string Compose(std::string_view text, const std::string &primary, const CLibraryGroup &libraries)
{
    const std::string_view eol = LineEndOf(text);
    std::string out;
    out.reserve(text.size() + 64 * static_cast<size_t>(libraries.GetCount() + 1));
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const size_t length = newline == std::string_view::npos ? text.size() : newline + 1;
        const std::string_view line = text.substr(0, length);
        if (IsDirLine(line))
            break;
        out.append(line);
        text.remove_prefix(length);
    }
    if (!out.empty() && out.back() != '\n')
        out.append(eol);
    AppendDirLines(out, eol, primary, libraries);
    return out;
}

// Temporary files of the earlier writer ("kv" and six letters or digits, from mkstemp) that
// a killed save left in the primary directory. One is removed only when it is clearly such
// a leftover: a regular file of ours, untouched for a minute, holding this directory's
// "dir [p]" line.
void RemoveOldTemporaries(const std::string &primary)
{
    DIR *dir = ::opendir(primary.c_str());
    if (dir == nullptr)
        return;
    const std::string primaryLine = "dir [p] " + primary;
    const time_t now = std::time(nullptr);
    while (const dirent *item = ::readdir(dir)) {
        const std::string_view name = item->d_name;
        if (name.size() != 8 || name.substr(0, 2) != "kv")
            continue;
        bool pattern = true;
        for (const char c : name.substr(2))
            pattern = pattern && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        const std::string path = primary + "/" + std::string(name);
        struct stat status;
        if (!pattern || ::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid() || now - status.st_mtime < 60)
            continue;
        WholeFile file;
        if (!ReadFile(path, true, file))
            continue;
        const size_t at = file.bytes.find(primaryLine);
        const size_t after = at + primaryLine.size();
        if (at != std::string::npos && (at == 0 || file.bytes[at - 1] == '\n') &&
            (after == file.bytes.size() || file.bytes[after] == '\n' || file.bytes[after] == '\r'))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

} // namespace

bool CQuondelDoc::WriteSearchOrderFile(const std::function<bool()> &beforeReplacing, UnchangedFile unchanged)
{
    const CSaveScope save(*this);
    if (!CheckPrimaryDirectory())
        return false;
    const auto fail = [this](const UserMessage &message) {
        Prompt().Show(message, PromptIcon::Error);
        return false;
    };

    char templatePath[kvPathBufSize];
    if (kvTdirFindFile("plotvane.ini", templatePath) != kvOk)
        return fail(kSearchOrderUnreadableMessage);
    // A directory the user chose not to create has no room for a temporary file: nothing is
    // tried there, and the message says which directory and why.
    if (m_strPrimaryDirectory.size() > kvPathMax)
        return fail(UserMessage(kSearchOrderNoTemporaryMessage, {m_strPrimaryDirectory, std::strerror(ENAMETOOLONG)}));
    if (kvFileTest(m_strPrimaryDirectory.c_str(), kvKindDir) != kvOk) {
        struct stat dir;
        const bool found = ::stat(m_strPrimaryDirectory.c_str(), &dir) == 0;
        const std::string reason = std::strerror(found ? ENOTDIR : errno);
        return fail(UserMessage(kSearchOrderNoTemporaryMessage, {m_strPrimaryDirectory, reason}));
    }
    char targetPath[kvPathBufSize];
    char backupPath[kvPathBufSize];
    if (kvPathMake(targetPath, nullptr, m_strPrimaryDirectory.c_str(), "plotvane", "ini") != kvOk ||
        kvPathMake(backupPath, nullptr, m_strPrimaryDirectory.c_str(), "plotvane", "bak") != kvOk)
        return fail(kSearchOrderUnreadableMessage);
    const std::string target = targetPath;

    // Refused before anything is written, the backup included: a file its owner made
    // read-only, or anything but a plain file, stays as it is.
    struct stat previous;
    const bool hadTarget = ::lstat(targetPath, &previous) == 0;
    if (hadTarget && S_ISLNK(previous.st_mode))
        return fail(UserMessage(kSearchOrderIsLinkMessage, {target}));
    if (hadTarget && !S_ISREG(previous.st_mode))
        return fail(UserMessage(kSearchOrderNotRegularMessage, {target}));
    if (hadTarget && ::access(targetPath, W_OK) != 0)
        return fail(UserMessage(kSearchOrderNotReplaceableMessage, {target, std::strerror(errno)}));

    // A template inside the primary directory is never read through a link either: its
    // lines would land in a file others may read.
    const std::string primaryPrefix = m_strPrimaryDirectory + "/";
    const bool ownTemplate = std::strncmp(templatePath, primaryPrefix.c_str(), primaryPrefix.size()) == 0;
    WholeFile templateFile;
    if (!ReadFile(templatePath, ownTemplate, templateFile))
        return fail(kSearchOrderUnreadableMessage);
    const std::string content = Compose(templateFile.bytes, m_strPrimaryDirectory, m_libraries);
    if (beforeReplacing && !beforeReplacing())
        return false;

    // Where asked, either file that already holds what it would be written with is left.
    const bool keep = unchanged == UnchangedFile::Keep;
    bool same = false;
    if (hadTarget) {
        // The backup is the previous file with its permissions. When it cannot be refreshed
        // (a read-only or foreign plotvane.bak, a full disk), plotvane.ini is not replaced
        // either: the previous search order would survive nowhere.
        WholeFile old;
        const bool isTemplate = templateFile.status.st_dev == previous.st_dev &&
                                templateFile.status.st_ino == previous.st_ino;
        const WholeFile &source = isTemplate ? templateFile : old;
        std::optional<FileReadReason> unread;
        if (!isTemplate && !ReadFile(target, true, old, unread))
            return fail(UserMessage(kSearchOrderBackupUnreadableMessage, {target}, ReasonMessage(*unread)));
        same = keep && source.bytes == content;
        AtomicWriteOptions backup;
        backup.followSymlink = false;
        backup.permissions = FilePermissions{source.status.st_mode, source.status.st_uid, source.status.st_gid};
        std::optional<FileWriteReason> backupFailure;
        if (!(keep && FileAlreadyHolds(backupPath, source.bytes, backup.permissions)) &&
            !WriteFileAtomically(backupPath, source.bytes, backup, backupFailure))
            return fail(UserMessage(kSearchOrderBackupFailedMessage, {}, ReasonMessage(*backupFailure)));
    }

    AtomicWriteOptions options;
    options.followSymlink = false;
    std::optional<FileWriteReason> failure;
    if (!same && !WriteFileAtomically(target, content, options, failure))
        return fail(UserMessage(kSearchOrderWriteFailedMessage, {}, ReasonMessage(*failure)));
    RemoveOldTemporaries(m_strPrimaryDirectory);
    return true;
}
