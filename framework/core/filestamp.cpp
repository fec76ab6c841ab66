/*
 * Stamps bytes the caller already holds with their length and hash under a canonical path, and
 * later checks the file there against that stamp. The comparison goes from cheap to costly: file
 * type and size first, then a full read and hash. A file that cannot be judged counts as changed,
 * not as the same.
 */
#include "framework/core/filestamp.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "framework/core/documentfile.h"

namespace {

// Not kept beyond the process, so the library's own string hash serves.
std::uint64_t HashBytes(std::string_view bytes)
{
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(bytes));
}

} // namespace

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
    stamp.hash = HashBytes(bytes);
    return stamp;
}

FileOnDisk CompareWithDisk(const FileStamp &stamp)
{
    struct stat st;
    // ENOTDIR means a parent in the path is no directory, so no file can be there; other errors,
    // such as EACCES, do not show that it is gone.
    if (stat(stamp.path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileOnDisk::Missing : FileOnDisk::Changed;
    if (!S_ISREG(st.st_mode) || static_cast<std::int64_t>(st.st_size) != stamp.size)
        return FileOnDisk::Changed;
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(stamp.path, bytes, error))
        return FileOnDisk::Changed;
    // The size is tested again because the file may grow or shrink between stat and the read.
    if (static_cast<std::int64_t>(bytes.size()) != stamp.size || HashBytes(bytes) != stamp.hash)
        return FileOnDisk::Changed;
    return FileOnDisk::Same;
}
