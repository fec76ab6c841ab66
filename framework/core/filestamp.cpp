/*
 * Ties a document's bytes to a file by canonical path, size and content hash. StampOfBytes makes
 * the stamp from bytes in memory, and CompareWithDisk later checks the path against it, cheapest
 * test first: file type, then size, then the whole content. Missing is answered only when lstat
 * finds no entry; a failure after that counts as Changed.
 */
#include "framework/core/filestamp.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "framework/core/contenthash.h"
#include "framework/core/documentfile.h"
#include "framework/core/wholefile.h"

std::string CanonicalFilePath(const std::string &path)
{
    char resolved[PATH_MAX];
    if (!path.empty() && realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

FileStamp StampOfBytes(const std::string &path, std::string_view bytes)
{
    FileStamp stamp;
    stamp.path = CanonicalFilePath(path);
    stamp.size = static_cast<std::int64_t>(bytes.size());
    stamp.hash = ContentHash(bytes);
    return stamp;
}

FileOnDisk CompareWithDisk(const FileStamp &stamp, std::optional<FileIdentity> *seen)
{
    if (seen != nullptr)
        seen->reset();
    struct stat st;
    if (lstat(stamp.path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileOnDisk::Missing : FileOnDisk::Changed;
    if (!S_ISREG(st.st_mode))
        return FileOnDisk::Changed;
    // Set before the size test, so that a Changed for a different size still names the file.
    if (seen != nullptr)
        *seen = FileIdentity{st.st_dev, st.st_ino};
    if (static_cast<std::int64_t>(st.st_size) != stamp.size)
        return FileOnDisk::Changed;
    WholeFileOptions options;
    options.maxBytes = kDocumentFileMaxBytes;
    options.followSymlink = false;
    WholeFile file;
    std::string error;
    if (!ReadWholeFile(stamp.path, options, file, error))
        return FileOnDisk::Changed;
    // The file may have been replaced between lstat and the read, so the identity is taken again
    // from the file whose bytes are compared.
    if (seen != nullptr)
        *seen = FileIdentity{file.status.st_dev, file.status.st_ino};
    if (static_cast<std::int64_t>(file.bytes.size()) != stamp.size || ContentHash(file.bytes) != stamp.hash)
        return FileOnDisk::Changed;
    return FileOnDisk::Same;
}
