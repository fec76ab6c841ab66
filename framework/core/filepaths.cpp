/*
 * Splits paths at the last '/' by text alone; only following a symbolic link asks the file system.
 */
#include "framework/core/filepaths.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

std::string ResolveSymlinkTarget(const std::string &path)
{
    struct stat st;
    // lstat looks at the link itself; stat would follow it, and S_ISLNK could never hold.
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

std::string FileNameOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
