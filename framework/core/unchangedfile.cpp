/*
 * Compares a file's metadata first and its bytes last, so that a mismatch in kind, size, access or
 * ownership costs no read.
 */
#include "framework/core/unchangedfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/wholefile.h"

bool FileAlreadyHolds(const std::string &path, std::string_view bytes, const std::optional<FilePermissions> &permissions)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) != bytes.size() || ::access(path.c_str(), W_OK) != 0)
        return false;
    if (permissions && ((status.st_mode & 07777) != (permissions->mode & 07777) || status.st_uid != permissions->uid ||
                        status.st_gid != permissions->gid))
        return false;
    WholeFileOptions options;
    // The path may have become a link or the file may have grown since lstat; the read then fails
    // and the answer is false.
    options.maxBytes = static_cast<std::int64_t>(bytes.size());
    options.followSymlink = false;
    WholeFile file;
    std::string error;
    return ReadWholeFile(path, options, file, error) && file.bytes == bytes;
}
