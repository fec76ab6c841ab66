#include "framework/core/atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SystemReason(const char *what, const std::string &path, int err)
{
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

// A symbolic link is followed, so that the file it names is replaced and the link stays.
std::string ResolveTarget(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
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

// Created with 0666 so that the umask applies as for any new file; O_EXCL makes the name ours.
int CreateTemporary(const std::string &target, std::string &tempPath)
{
    std::random_device seed;
    std::mt19937 random(seed());
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 6; ++i)
            suffix += letters[random() % (sizeof letters - 1)];
        tempPath = target + ".tmp-" + suffix;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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
    const std::string target = options.followSymlink ? ResolveTarget(path) : path;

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

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        error = SystemReason("cannot create a temporary file in", DirectoryOf(target), errno);
        return false;
    }

    auto fail = [&](const char *what, int err) {
        close(fd);
        unlink(tempPath.c_str());
        error = SystemReason(what, tempPath, err);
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
    if (close(fd) != 0) {
        const int err = errno;
        unlink(tempPath.c_str());
        error = SystemReason("cannot write", tempPath, err);
        return false;
    }
    if (rename(tempPath.c_str(), target.c_str()) != 0) {
        const int err = errno;
        unlink(tempPath.c_str());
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
