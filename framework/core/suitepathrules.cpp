// The path steps of filepaths.h that follow the suite's rule of names (kvlib's), apart from
// the rest so that the atomic writer and the file lock build without kvlib.
#include "framework/core/filepaths.h"

#include <cstring>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>

std::optional<std::string> FullPath(const std::string &path)
{
    if (path.size() > kvPathMax || path.find('\0') != std::string::npos)
        return std::nullopt;
    char buffer[kvPathBufSize];
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    if (kvPathFullInPlace(buffer) != kvOk)
        return std::nullopt;
    return std::string(buffer);
}

bool IsDirectory(const std::string &path)
{
    return path.find('\0') == std::string::npos && kvFileTest(path.c_str(), kvKindDir) == kvOk;
}
