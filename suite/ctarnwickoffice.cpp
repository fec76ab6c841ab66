// The active-project record, a small INI file shared with the suite's other tools:
//
//   [ActiveProject]
//   ProjectFile=/home/ann/designs/board.kpj
//   PrimaryDirectory=/home/ann/designs/board
//
// Values are the bytes after '=' up to the end of the line, unescaped and untrimmed, so
// paths come back exactly as they were recorded; a line may end in "\r\n". Section and key
// names compare without regard to letter case and may have blanks around them. Values with
// a control character are never written, and lines that hold one are ignored when read.
// Everything else in the file (other sections, comments, lines that do not parse) is kept
// as it stands when the record is rewritten.

#include "suite/ctarnwickoffice.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include <kvlib/kvstr.h>

#include "framework/core/atomicfile.h"
#include "framework/core/cleantext.h"
#include "framework/core/inifile.h"
#include "framework/core/settingsstore.h"
#include "framework/core/wholefile.h"

namespace {

constexpr const char *kSection = "ActiveProject";
constexpr const char *kProjectFileKey = "ProjectFile";
constexpr const char *kPrimaryDirectoryKey = "PrimaryDirectory";
// A record is a few hundred bytes; a larger file is not a record to trust or to rewrite.
constexpr size_t kMaxRecordBytes = 1024 * 1024;

// Letter case ignored; a name with a NUL byte in it is no name of ours.
bool EqualsNoCase(std::string_view text, const char *name)
{
    const std::string copy(text);
    return copy.find('\0') == std::string::npos && kvStrCaseEqual(copy.c_str(), name);
}

bool IsRecordKey(std::string_view key)
{
    return EqualsNoCase(key, kProjectFileKey) || EqualsNoCase(key, kPrimaryDirectoryKey);
}

enum class ReadResult { Read, Missing, Unusable };

ReadResult ReadRecordFile(const std::string &path, std::string &bytes)
{
    bytes.clear();
    if (path.empty())
        return ReadResult::Unusable;
    WholeFileOptions options;
    options.maxBytes = kMaxRecordBytes;
    WholeFile file;
    std::optional<FileReadReason> unread;
    if (!ReadWholeFile(path, options, file, unread))
        return unread && unread->systemError == ENOENT ? ReadResult::Missing : ReadResult::Unusable;
    bytes = std::move(file.bytes);
    return ReadResult::Read;
}

// The first value of the key in an [ActiveProject] section, or "".
std::string ValueOf(std::string_view bytes, const char *key)
{
    bool inSection = false;
    for (const IniLine &line : SplitIniLines(bytes)) {
        if (line.kind == IniLine::Kind::Header)
            inSection = EqualsNoCase(line.name, kSection);
        else if (inSection && line.kind == IniLine::Kind::Key && EqualsNoCase(line.name, key) && IsCleanText(line.value))
            return std::string(line.value);
    }
    return {};
}

// The file with the record's two keys in the first [ActiveProject] section (right after its
// header) and nowhere else; every other line as it was.
std::string Rewrite(std::string_view bytes, const std::string &projectFile, const std::string &primaryDirectory)
{
    const std::string record = std::string(kProjectFileKey) + "=" + projectFile + "\n" + kPrimaryDirectoryKey
                               + "=" + primaryDirectory + "\n";
    std::string out;
    out.reserve(bytes.size() + record.size() + 20);
    bool inSection = false;
    bool written = false;
    for (const IniLine &line : SplitIniLines(bytes)) {
        if (line.kind == IniLine::Kind::Header) {
            inSection = EqualsNoCase(line.name, kSection);
            out.append(line.whole).append("\n");
            if (inSection && !written) {
                out += record;
                written = true;
            }
            continue;
        }
        if (inSection && line.kind == IniLine::Kind::Key && IsRecordKey(line.name))
            continue;
        out.append(line.whole).append("\n");
    }
    if (!written) {
        if (!out.empty())
            out += "\n";
        out += "[" + std::string(kSection) + "]\n" + record;
    }
    return out;
}

} // namespace

CTarnwickOffice::CTarnwickOffice() = default;

CTarnwickOffice::~CTarnwickOffice() = default;

bool CTarnwickOffice::Initialize()
{
    return true;
}

std::string CTarnwickOffice::RecordPath()
{
    const std::string home = ConfigHomeDirectory();
    return home.empty() ? std::string() : home + "/Korvalent/office.ini";
}

const char *CTarnwickOffice::GetActiveProject()
{
    std::string bytes;
    m_activeProject.clear();
    if (ReadRecordFile(RecordPath(), bytes) == ReadResult::Read)
        m_activeProject = ValueOf(bytes, kProjectFileKey);
    return m_activeProject.empty() ? nullptr : m_activeProject.c_str();
}

std::string CTarnwickOffice::GetActivePrimaryDirectory()
{
    std::string bytes;
    if (ReadRecordFile(RecordPath(), bytes) != ReadResult::Read)
        return {};
    return ValueOf(bytes, kPrimaryDirectoryKey);
}

bool CTarnwickOffice::DefineActiveProject(const char *projectFile, const char *primaryDirectory,
                                          UnchangedFile unchanged)
{
    const std::string file = projectFile != nullptr ? projectFile : "";
    const std::string directory = primaryDirectory != nullptr ? primaryDirectory : "";
    if (file.empty() || !IsCleanText(file) || !IsCleanText(directory))
        return false;

    const std::string path = RecordPath();
    std::string bytes;
    // An unreadable or oversized file is left alone rather than replaced by the record alone.
    if (path.empty() || ReadRecordFile(path, bytes) == ReadResult::Unusable)
        return false;

    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec)
        return false;
    // Read, changed and written back under the lock, so that two programs recording at once
    // never write a record made from a file the other has replaced.
    const CFileLock lock(path, LockWait{ProjectLockTimeout(), {}});
    const ReadResult read = lock.TimedOut() ? ReadResult::Unusable : ReadRecordFile(path, bytes);
    if (read == ReadResult::Unusable)
        return false;
    const std::string record = Rewrite(bytes, file, directory);
    // A record that already says this is left as it is where asked, if it could be replaced.
    if (unchanged == UnchangedFile::Keep && read == ReadResult::Read && record == bytes && FileAlreadyHolds(path, record))
        return true;
    std::string error;
    return WriteFileAtomically(path, record, error);
}

bool CTarnwickOffice::ReserveRecord(CFileLock &lock)
{
    const std::string path = RecordPath();
    if (path.empty())
        return false;
    // The directory that is there (the record's own, or the nearest one above it that
    // DefineActiveProject would create it in) must take a new file.
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    std::error_code ec;
    while (!std::filesystem::exists(dir, ec) && dir.has_relative_path())
        dir = dir.parent_path();
    if (!std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), W_OK | X_OK) != 0)
        return false;
    // Bounded as a project's lock is: a program that holds the record and never lets go
    // makes the activation fail rather than hang.
    CFileLock held(path, LockWait{ProjectLockTimeout(), {}});
    if (held.TimedOut())
        return false;
    std::string bytes;
    const ReadResult read = ReadRecordFile(path, bytes);
    if (read == ReadResult::Unusable || (read == ReadResult::Read && ::access(path.c_str(), W_OK) != 0))
        return false;
    lock = std::move(held);
    return true;
}
