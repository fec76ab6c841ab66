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

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/atomicfile.h"
#include "framework/core/settingsstore.h"

namespace {

constexpr const char *kSection = "ActiveProject";
constexpr const char *kProjectFileKey = "ProjectFile";
constexpr const char *kPrimaryDirectoryKey = "PrimaryDirectory";
// A record is a few hundred bytes; a larger file is not a record to trust or to rewrite.
constexpr size_t kMaxRecordBytes = 1024 * 1024;

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool IsCleanValue(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view WithoutCarriageReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The section a header line opens, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view line)
{
    const std::string_view text = Trim(WithoutCarriageReturn(line));
    if (text.size() < 2 || text.front() != '[')
        return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> KeyLineOf(std::string_view line)
{
    line = WithoutCarriageReturn(line);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{Trim(line.substr(0, equals)), line.substr(equals + 1)};
}

bool IsRecordKey(std::string_view key)
{
    return EqualsNoCase(key, kProjectFileKey) || EqualsNoCase(key, kPrimaryDirectoryKey);
}

std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const auto newline = bytes.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back(bytes);
            break;
        }
        lines.push_back(bytes.substr(0, newline));
        bytes.remove_prefix(newline + 1);
    }
    return lines;
}

enum class ReadResult { Read, Missing, Unusable };

ReadResult ReadRecordFile(const std::string &path, std::string &bytes)
{
    bytes.clear();
    if (path.empty())
        return ReadResult::Unusable;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unusable;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > kMaxRecordBytes) {
        close(fd);
        return ReadResult::Unusable;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || bytes.size() + static_cast<size_t>(std::max<ssize_t>(got, 0)) > kMaxRecordBytes) {
            close(fd);
            bytes.clear();
            return ReadResult::Unusable;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return ReadResult::Read;
}

// The first value of the key in an [ActiveProject] section, or "".
std::string ValueOf(std::string_view bytes, const char *key)
{
    bool inSection = false;
    for (std::string_view line : SplitLines(bytes)) {
        if (const auto section = SectionOf(line)) {
            inSection = EqualsNoCase(*section, kSection);
            continue;
        }
        if (!inSection)
            continue;
        const auto keyLine = KeyLineOf(line);
        if (keyLine && EqualsNoCase(keyLine->key, key) && IsCleanValue(keyLine->value))
            return std::string(keyLine->value);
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
    for (std::string_view line : SplitLines(bytes)) {
        if (const auto section = SectionOf(line)) {
            inSection = EqualsNoCase(*section, kSection);
            out.append(line).append("\n");
            if (inSection && !written) {
                out += record;
                written = true;
            }
            continue;
        }
        if (inSection) {
            const auto keyLine = KeyLineOf(line);
            if (keyLine && IsRecordKey(keyLine->key))
                continue;
        }
        out.append(line).append("\n");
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

int CTarnwickOffice::Initialize()
{
    return 1;
}

std::string CTarnwickOffice::RecordPath()
{
    const std::string home = ConfigHomeDirectory();
    return home.empty() ? std::string() : home + "/Korvalent/office.ini";
}

const char *CTarnwickOffice::GetActiveProject()
{
    std::string bytes;
    m_strActiveProject.clear();
    if (ReadRecordFile(RecordPath(), bytes) == ReadResult::Read)
        m_strActiveProject = ValueOf(bytes, kProjectFileKey);
    return m_strActiveProject.empty() ? nullptr : m_strActiveProject.c_str();
}

std::string CTarnwickOffice::GetActivePrimaryDirectory()
{
    std::string bytes;
    if (ReadRecordFile(RecordPath(), bytes) != ReadResult::Read)
        return {};
    return ValueOf(bytes, kPrimaryDirectoryKey);
}

int CTarnwickOffice::DefineActiveProject(const char *projectFile, const char *primaryDirectory)
{
    const std::string file = projectFile != nullptr ? projectFile : "";
    const std::string directory = primaryDirectory != nullptr ? primaryDirectory : "";
    if (file.empty() || !IsCleanValue(file) || !IsCleanValue(directory))
        return 0;

    const std::string path = RecordPath();
    std::string bytes;
    // An unreadable or oversized file is left alone rather than replaced by the record alone.
    if (path.empty() || ReadRecordFile(path, bytes) == ReadResult::Unusable)
        return 0;

    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec)
        return 0;
    std::string error;
    return WriteFileAtomically(path, Rewrite(bytes, file, directory), error) ? 1 : 0;
}
