/*
 * Splits and joins paths as text, and walks symbolic links to find the file a path finally names.
 * The walk takes one link at a time with lstat and readlink, checking each before following it.
 * The text-reason overload and ResolveSymlinkTarget both rest on that walk, which uses DirectoryOf
 * and FileNameOf to take paths apart.
 */
#include "framework/core/filepaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/textformat.h"

namespace {

// The kernel's own limit of links followed in one lookup.
constexpr int kMaxLinks = 40;

// Whether the kernel would follow the link with status link in the directory with status
// dir, for this process.
bool MayFollow(const struct stat &link, const struct stat &dir)
{
    // In a sticky, world-writable directory (mode 1777) a link counts only if this process's
    // effective user or the directory's owner owns it; in one with mode 0755 any link passes.
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

} // namespace

bool FollowLinkAsKernelWould(const std::string &path, std::string &target, std::string &error)
{
    std::optional<LinkReason> reason;
    const bool followed = FollowLinkAsKernelWould(path, target, reason);
    error = reason ? FormatTextWith(reason->id.text, reason->args) : std::string();
    return followed;
}

bool FollowLinkAsKernelWould(const std::string &path, std::string &target, std::optional<LinkReason> &error)
{
    error.reset();
    target = path;
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0) {
            // A link that names no file: the link itself is what gets replaced.
            if (hops > 0)
                target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode))
            break;
        // Tested after the link check, so a chain of 40 links to a plain file passes and a 41st
        // link is refused. A cycle ends here too.
        if (hops == kMaxLinks) {
            error = LinkReason{kLinkLoop, {path, std::strerror(ELOOP)}, ELOOP};
            return false;
        }
        const std::string dir = DirectoryOf(current);
        struct stat dirStatus;
        if (lstat(dir.c_str(), &dirStatus) != 0) {
            error = LinkReason{kLinkDirectoryUnreadable, {dir, std::strerror(errno)}, errno};
            return false;
        }
        if (!MayFollow(st, dirStatus)) {
            error = LinkReason{kLinkOfAnotherUser, {current, dir}};
            return false;
        }
        std::string named(static_cast<size_t>(PATH_MAX), '\0');
        const ssize_t length = readlink(current.c_str(), named.data(), named.size());
        // readlink cuts a long name without an error, so a result that fills the buffer may be
        // incomplete and is refused.
        if (length < 0 || static_cast<size_t>(length) >= named.size()) {
            error = LinkReason{kLinkUnreadable, {current, std::strerror(length < 0 ? errno : ENAMETOOLONG)}};
            return false;
        }
        named.resize(static_cast<size_t>(length));
        // A relative target counts from the link's own directory: /a/b naming ../c becomes
        // /a/../c. The dots stay, since dropping them as text would go wrong if /a were itself a
        // link.
        current = !named.empty() && named.front() == '/' ? named : dir + "/" + named;
    }
    if (current == path)
        return true;
    // The final file's directory without links, so that the name stays put.
    char resolved[PATH_MAX];
    const std::string dir = DirectoryOf(current);
    target = realpath(dir.c_str(), resolved) != nullptr ? std::string(resolved) + "/" + FileNameOf(current) : current;
    // For a file in the root, realpath gives "/" and the join makes "//name"; one slash goes.
    if (target.rfind("//", 0) == 0)
        target.erase(0, 1);
    return true;
}

std::string ResolveSymlinkTarget(const std::string &path)
{
    std::string target;
    std::string ignored;
    return FollowLinkAsKernelWould(path, target, ignored) ? target : path;
}

std::string DirectoryOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Normalises as text, without looking at links: ../x with base /p/q gives /p/x.
std::string AbsoluteFileName(const std::string &path, const std::string &base)
{
    if (path.empty())
        return path;
    std::filesystem::path full(path);
    if (!full.is_absolute()) {
        std::error_code ec;
        const std::filesystem::path from = base.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(base);
        if (ec)
            return path;
        full = from / full;
    }
    return full.lexically_normal().string();
}

// Both /a and /a/ with b give /a/b; an empty directory gives /b.
std::string JoinPath(std::string_view directory, std::string_view name)
{
    std::string joined(directory);
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    joined += name;
    return joined;
}
