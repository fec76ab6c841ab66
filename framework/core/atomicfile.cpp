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
#include "framework/core/textformat.h"

namespace {

FileWriteReason SystemReason(const MessageId &what, const std::string &path, int err)
{
    return FileWriteReason{what, {path, std::strerror(err)}, err};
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

// A name of six of our letters after target's name + ".tmp-" (a name in the directory).
std::string RandomTemporaryName(const std::string &name, std::mt19937 &random)
{
    std::string suffix;
    for (size_t i = 0; i < kTempSuffixLength; ++i)
        suffix += kTempLetters[random() % (sizeof kTempLetters - 1)];
    return name + ".tmp-" + suffix;
}

// The new file's contents go to a file without a name in the target's directory (O_TMPFILE),
// so that a save killed while it writes leaves nothing behind; it gets its temporary name
// only just before it is renamed over the target. Where the file system has no such files,
// the temporary file is named from the start. Created with 0666 so that the umask applies
// as for any new file; O_EXCL makes a name ours. Names are relative to the directory's
// descriptor.
struct Temporary {
    int fd = -1;
    bool named = false;
    std::string name; // the name it has or is to get, in the directory
};

Temporary CreateTemporary(int dirFd, const std::string &base)
{
    std::random_device seed;
    std::mt19937 random(seed());
    Temporary temp;
    // A nameless file is named later through /proc: without it, the file is named now.
    if (access("/proc/self/fd", X_OK) == 0)
        temp.fd = openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (temp.fd >= 0) {
        temp.name = RandomTemporaryName(base, random);
        return temp;
    }
    temp.named = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.name = RandomTemporaryName(base, random);
        temp.fd = openat(dirFd, temp.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (temp.fd >= 0 || errno != EEXIST)
            return temp;
    }
    errno = EEXIST;
    return temp;
}

// Gives a nameless temporary file its name (a fresh one when the name is taken).
bool NameTemporary(Temporary &temp, int dirFd, const std::string &base)
{
    if (temp.named)
        return true;
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string self = "/proc/self/fd/" + std::to_string(temp.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (linkat(AT_FDCWD, self.c_str(), dirFd, temp.name.c_str(), AT_SYMLINK_FOLLOW) == 0
            || linkat(temp.fd, "", dirFd, temp.name.c_str(), AT_EMPTY_PATH) == 0) {
            temp.named = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
        temp.name = RandomTemporaryName(base, random);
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

// Closes a descriptor when it goes.
struct Descriptor {
    int fd;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
};

} // namespace

bool WriteFileAtomically(const std::string &path, std::string_view bytes, std::string &error)
{
    return WriteFileAtomically(path, bytes, AtomicWriteOptions{}, error);
}

bool WriteFileAtomically(const std::string &path, std::string_view bytes, const AtomicWriteOptions &options,
                         std::string &error)
{
    return WriteFileAtomically(
        path, [bytes](int fd, std::optional<Reason> &) { return WriteAll(fd, bytes); }, options, error);
}

bool WriteFileAtomically(const std::string &path, const AtomicContentWriter &write, const AtomicWriteOptions &options,
                         std::string &error)
{
    std::optional<FileWriteReason> reason;
    const bool written = WriteFileAtomically(path, write, options, reason);
    error = reason ? reason->English() : std::string();
    return written;
}

bool WriteFileAtomically(const std::string &path, std::string_view bytes, const AtomicWriteOptions &options,
                         std::optional<FileWriteReason> &reason)
{
    return WriteFileAtomically(
        path, [bytes](int fd, std::optional<Reason> &) { return WriteAll(fd, bytes); }, options, reason);
}

bool WriteFileAtomically(const std::string &path, const AtomicContentWriter &write, const AtomicWriteOptions &options,
                         std::optional<FileWriteReason> &error)
{
    error.reset();
    if (path.empty()) {
        error = FileWriteReason{kWriteNoFileName, {}};
        return false;
    }
    // Resolved once: everything below works on this name in this directory.
    std::string target = path;
    if (std::optional<LinkReason> unfollowed;
        options.followSymlink && !FollowLinkAsKernelWould(path, target, unfollowed)) {
        error = FileWriteReason{unfollowed->id, unfollowed->args};
        return false;
    }
    const std::string directory = DirectoryOf(target);
    const std::string base = FileNameOf(target);

    // Held until the new file is in place (shared with a caller that already holds it for
    // its read-modify-write). Under it, the temporary files that saves of this file left
    // when they were killed are removed.
    const CFileLock lock(target);
    RemoveStaleTemporaries(target);

    const Descriptor dir(open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        error = SystemReason(kWriteNoTemporary, directory, errno);
        return false;
    }

    struct stat existing;
    // Not following: a link in the target's place (planted, or swapped in since the name
    // was resolved) is replaced as if no file were there.
    const bool exists = fstatat(dir.fd, base.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0
                        && !S_ISLNK(existing.st_mode);
    if (exists && !S_ISREG(existing.st_mode)) {
        error = FileWriteReason{kWriteNotRegular, {target}};
        return false;
    }
    const auto replacedMeanwhile = [&] {
        error = FileWriteReason{kWriteReplacedMeanwhile, {target}};
        return false;
    };
    const std::optional<FileIdentity> found =
        exists ? std::optional<FileIdentity>(FileIdentity{existing.st_dev, existing.st_ino}) : std::nullopt;
    if (options.expected && found != options.expected)
        return replacedMeanwhile();
    // Renaming over a file needs only the directory's permission; a file its owner made
    // read-only stays protected as it would be against writing in place.
    if (exists && faccessat(dir.fd, base.c_str(), W_OK, 0) != 0) {
        error = SystemReason(kWriteNotReplaceable, target, errno);
        return false;
    }

    Temporary temp = CreateTemporary(dir.fd, base);
    const int fd = temp.fd;
    if (fd < 0) {
        error = SystemReason(kWriteNoTemporary, directory, errno);
        return false;
    }
    const auto tempPath = [&] { return directory + "/" + temp.name; };

    auto fail = [&](const MessageId &what, int err) {
        close(fd);
        if (temp.named)
            unlinkat(dir.fd, temp.name.c_str(), 0);
        error = SystemReason(what, tempPath(), err);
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
            return fail(kWritePermissionsFailed, errno);
    }
    std::optional<Reason> reason;
    if (!write(fd, reason)) {
        const int err = errno;
        fail(kWriteFailed, err);
        if (reason)
            error = *reason;
        return false;
    }
    if (fsync(fd) != 0)
        return fail(kWriteFlushFailed, errno);
    if (!NameTemporary(temp, dir.fd, base))
        return fail(kWriteNamingFailed, errno);
    if (close(fd) != 0) {
        const int err = errno;
        unlinkat(dir.fd, temp.name.c_str(), 0);
        error = SystemReason(kWriteFailed, tempPath(), err);
        return false;
    }
    // Still the file looked at above? (A file that was absent may have appeared; the rename
    // replaces whatever is there without following it.)
    struct stat now;
    if (found && (fstatat(dir.fd, base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0
                  || !(FileIdentity{now.st_dev, now.st_ino} == *found))) {
        unlinkat(dir.fd, temp.name.c_str(), 0);
        return replacedMeanwhile();
    }
    if (renameat(dir.fd, temp.name.c_str(), dir.fd, base.c_str()) != 0) {
        const int err = errno;
        unlinkat(dir.fd, temp.name.c_str(), 0);
        error = SystemReason(kWriteNotReplaceable, target, err);
        return false;
    }

    // The rename itself survives a crash only once the directory is on disk; a failure
    // here leaves the new file in place, so it is not reported.
    const Descriptor flushed(openat(dir.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (flushed.fd >= 0)
        fsync(flushed.fd);
    return true;
}
