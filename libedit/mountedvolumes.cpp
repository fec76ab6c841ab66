/*
 * Turns the kernel's mount table into a list of volumes. ReadMountedVolumes loads the text up to a
 * cap and ParseMountInfo walks it line by line: each line is split at blanks, its fields are
 * decoded, pseudo file systems are dropped, and NetworkName works out the network form from the
 * decoded type and source. A line that does not fit is skipped without ending the walk, so one odd
 * entry does not cost the others.
 */
#include "libedit/mountedvolumes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace {

// A mountinfo line holds two paths of at most PATH_MAX bytes, each possibly escaped to four
// times its length; anything longer is not the kernel's.
constexpr std::size_t kMaxLineLength = 64 * 1024;
// Far more mounts than any system has; the rest of a bigger table is ignored.
constexpr std::size_t kMaxVolumes = 10000;
constexpr std::size_t kMaxTableBytes = 16 * 1024 * 1024;

// The views point into the text behind line, which must outlive them. A run of blanks counts as
// one separator.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        if (pos >= line.size())
            break;
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

} // namespace

std::string DecodeMountEscapes(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape needs a backslash and three octal digits; a shorter one at the end of the
        // field stays as it is.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            // "\040" is 0*64 + 4*8 + 0 = 32, a blank. "\000" and values from "\400" (256) up are
            // kept as text, so decoding never brings in a null character.
            if (value > 0 && value < 256) {
                out.push_back(static_cast<char>(value));
                // Skips the digits, so decoded output is not decoded again: "\134040" becomes a
                // backslash followed by "040".
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

bool IsPseudoFileSystem(std::string_view fsType)
{
    static constexpr std::array<std::string_view, 26> kPseudo = {
        "proc",       "sysfs",      "devtmpfs",  "devpts",    "tmpfs",       "ramfs",    "cgroup",
        "cgroup2",    "pstore",     "bpf",       "debugfs",   "tracefs",     "securityfs", "configfs",
        "fusectl",    "mqueue",     "hugetlbfs", "autofs",    "binfmt_misc", "efivarfs", "rpc_pipefs",
        "nsfs",       "selinuxfs",  "nfsd",      "fuse.gvfsd-fuse", "fuse.portal"};
    // The whole type name must match, so "fuse.portal" is left out while "fuse.sshfs" stays.
    return std::find(kPseudo.begin(), kPseudo.end(), fsType) != kPseudo.end();
}

std::string NetworkName(std::string_view fsType, std::string_view source)
{
    const bool smb = fsType == "cifs" || fsType == "smb3" || fsType == "smbfs";
    const bool hostColonPath = fsType == "nfs" || fsType == "nfs4" || fsType == "fuse.sshfs" || fsType == "sshfs";
    if (smb) {
        // Already "//server/share"; some tools write it with backslashes.
        std::string name(source);
        std::replace(name.begin(), name.end(), '\\', '/');
        // "//" alone names no server and gives an empty name.
        return name.rfind("//", 0) == 0 && name.size() > 2 ? name : std::string();
    }
    if (!hostColonPath)
        return {};
    std::size_t colon;
    if (!source.empty() && source.front() == '[') { // an IPv6 address: [fe80::1]:/export
        const std::size_t close = source.find(']');
        if (close == std::string_view::npos)
            return {};
        // The search starts at the bracket, past the colons of the address: "[fe80::1]:/export"
        // gives "//[fe80::1]/export".
        colon = source.find(':', close);
    } else {
        colon = source.find(':');
    }
    // Without a colon, or with nothing before it, there is no host to name.
    if (colon == std::string_view::npos || colon == 0)
        return {};
    const std::string_view host = source.substr(0, colon);
    std::string_view path = source.substr(colon + 1);
    // Leading slashes go because one is added below: "srv:/export" and "srv:export" both give
    // "//srv/export".
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    return "//" + std::string(host) + "/" + std::string(path);
}

std::vector<MountedVolume> ParseMountInfo(std::string_view text)
{
    std::vector<MountedVolume> volumes;
    std::size_t pos = 0;
    // Only volumes that are kept count towards the limit, not skipped lines.
    while (pos < text.size() && volumes.size() < kMaxVolumes) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.size() > kMaxLineLength)
            continue;
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const std::vector<std::string_view> fields = SplitFields(line);
        // Six fixed fields, the "-" and three after it make ten, the least a line has without
        // optional fields.
        if (fields.size() < 10)
            continue;
        // The optional fields vary in number, so the "-" has to be searched for. Starting at 6
        // keeps a mount point named "-" from being taken for it.
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        // Also true when no "-" was found, as dash then equals the number of fields.
        if (dash + 2 >= fields.size())
            continue;
        MountedVolume volume;
        // Decoded only after the split, since a decoded blank in a path would otherwise break it
        // into two fields.
        volume.mountPoint = DecodeMountEscapes(fields[4]);
        volume.fsType = DecodeMountEscapes(fields[dash + 1]);
        volume.source = DecodeMountEscapes(fields[dash + 2]);
        if (volume.mountPoint.empty() || volume.mountPoint.front() != '/'
            || volume.mountPoint.find('\0') != std::string::npos || IsPseudoFileSystem(volume.fsType))
            continue;
        volume.networkName = NetworkName(volume.fsType, volume.source);
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::vector<MountedVolume> ReadMountedVolumes(const std::string &path)
{
    // /proc files report no size: read in chunks up to the cap.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "re"), &std::fclose);
    if (!file)
        return {};
    std::string text;
    std::array<char, 8192> buffer{};
    while (text.size() < kMaxTableBytes) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        // Zero means the end or a read error; what was read up to then is still parsed.
        if (got == 0)
            break;
        text.append(buffer.data(), got);
    }
    return ParseMountInfo(text);
}
