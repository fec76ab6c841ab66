#include "framework/core/atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/filelock.h"
#include "framework/core/filepaths.h"

namespace {

std::string SystemReason(const char *what, const std::string &path, int err)
{
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

constexpr const char kTempLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kTempSuffixLength = 6;

// name is prefix + six of our letters: the name CreateTemporary (and mkstemp) gives.
bool IsTemporaryName(const std::string &name, const std::string &prefix)
{
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

int RemoveStaleTemporaries(const std::string &directory, const std::string &prefix, std::chrono::seconds minimumAge)
{
    if (prefix.empty())
        return 0;
    const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    // fdopendir owns the descriptor from here on.
    std::unique_ptr<DIR, int (*)(DIR *)> dir(fdopendir(dirFd), closedir);
    if (!dir) {
        close(dirFd);
        return 0;
    }
    const time_t now = time(nullptr);
    int removed = 0;
    while (const dirent *item = readdir(dir.get())) {
        const std::string name = item->d_name;
        if (!IsTemporaryName(name, prefix))
            continue;
        // Not followed: a link or anything but a regular file of ours is left alone.
        struct stat st;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != geteuid())
            continue;
        if (minimumAge.count() > 0 && now - st.st_mtime < minimumAge.count())
            continue;
        if (unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

int RemoveStaleTemporaries(const std::string &target)
{
    const std::string base = FileNameOf(target);
    if (base.empty())
        return 0;
    return RemoveStaleTemporaries(DirectoryOf(target), base + ".tmp-", std::chrono::seconds(0));
}

namespace {

std::string RandomTemporaryName(const std::string &target, std::mt19937 &random)
{
    std::string suffix;
    for (size_t i = 0; i < kTempSuffixLength; ++i)
        suffix += kTempLetters[random() % (sizeof kTempLetters - 1)];
    return target + ".tmp-" + suffix;
}

// The new file's contents go to a file without a name in the target's directory (O_TMPFILE),
// so that a save killed while it writes leaves nothing behind; it gets its temporary name
// only just before it is renamed over the target. Where the file system has no such files,
// the temporary file is named from the start. Created with 0666 so that the umask applies
// as for any new file; O_EXCL makes a name ours.
struct Temporary {
    int fd = -1;
    bool named = false;
    std::string path; // the name it has or is to get
};

Temporary CreateTemporary(const std::string &target)
{
    std::random_device seed;
    std::mt19937 random(seed());
    Temporary temp;
    // A nameless file is named later through /proc: without it, the file is named now.
    if (access("/proc/self/fd", X_OK) == 0)
        temp.fd = open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (temp.fd >= 0) {
        temp.path = RandomTemporaryName(target, random);
        return temp;
    }
    temp.named = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.path = RandomTemporaryName(target, random);
        temp.fd = open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd >= 0 || errno != EEXIST)
            return temp;
    }
    errno = EEXIST;
    return temp;
}

// Gives a nameless temporary file its name (a fresh one when the name is taken).
bool NameTemporary(Temporary &temp, const std::string &target)
{
    if (temp.named)
        return true;
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string self = "/proc/self/fd/" + std::to_string(temp.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.path.c_str(), AT_SYMLINK_FOLLOW) == 0
            || linkat(temp.fd, "", AT_FDCWD, temp.path.c_str(), AT_EMPTY_PATH) == 0) {
            temp.named = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
        temp.path = RandomTemporaryName(target, random);
    }
    errno = EEXIST;
    return false;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string &path, std::string_view bytes, std::string &error)
{
    return WriteFileAtomically(path, bytes, AtomicWriteOptions{}, error);
}

bool WriteFileAtomically(const std::string &path, std::string_view bytes, const AtomicWriteOptions &options,
                         std::string &error)
{
    error.clear();
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    const std::string target = options.followSymlink ? ResolveSymlinkTarget(path) : path;

    // Held until the new file is in place (shared with a caller that already holds it for
    // its read-modify-write). Under it, the temporary files that saves of this file left
    // when they were killed are removed.
    const CFileLock lock(target);
    RemoveStaleTemporaries(target);

    struct stat existing;
    // Not following: a link at the path is replaced as if no file were there.
    const bool exists = options.followSymlink ? stat(target.c_str(), &existing) == 0
                                              : lstat(target.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode);
    if (exists && !S_ISREG(existing.st_mode)) {
        error = "cannot replace " + target + ": not a regular file";
        return false;
    }
    // Renaming over a file needs only the directory's permission; a file its owner made
    // read-only stays protected as it would be against writing in place.
    if (exists && access(target.c_str(), W_OK) != 0) {
        error = SystemReason("cannot replace", target, errno);
        return false;
    }

    Temporary temp = CreateTemporary(target);
    const int fd = temp.fd;
    if (fd < 0) {
        error = SystemReason("cannot create a temporary file in", DirectoryOf(target), errno);
        return false;
    }

    auto fail = [&](const char *what, int err) {
        close(fd);
        if (temp.named)
            unlink(temp.path.c_str());
        error = SystemReason(what, temp.path, err);
        return false;
    };
    std::optional<FilePermissions> keep = options.permissions;
    if (!keep && exists)
        keep = FilePermissions{existing.st_mode, existing.st_uid, existing.st_gid};
    if (keep) {
        // Owner and group are kept where we may set them (the superuser, or a group we
        // belong to); otherwise the new file is ours, as any file we create. Set before
        // the mode, since a change of owner clears the set-id bits.
        if (keep->uid != geteuid() || keep->gid != getegid()) {
            if (fchown(fd, keep->uid, keep->gid) != 0 && fchown(fd, static_cast<uid_t>(-1), keep->gid) != 0) {
                // Not allowed: the file becomes ours.
            }
        }
        if (fchmod(fd, keep->mode & 07777) != 0)
            return fail("cannot set the permissions of", errno);
    }
    if (!WriteAll(fd, bytes))
        return fail("cannot write", errno);
    if (fsync(fd) != 0)
        return fail("cannot flush", errno);
    if (!NameTemporary(temp, target))
        return fail("cannot name", errno);
    if (close(fd) != 0) {
        const int err = errno;
        unlink(temp.path.c_str());
        error = SystemReason("cannot write", temp.path, err);
        return false;
    }
    if (rename(temp.path.c_str(), target.c_str()) != 0) {
        const int err = errno;
        unlink(temp.path.c_str());
        error = SystemReason("cannot replace", target, err);
        return false;
    }

    // The rename itself survives a crash only once the directory is on disk; a failure
    // here leaves the new file in place, so it is not reported.
    const int dirFd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}
