// The environment and the current directory.
#include <kvlib/kvfile.h>
#include <kvlib/kvstr.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
// Reads environment variables through one static buffer and reports the working directory with a
// closing slash; kvGetEnvCopy goes through that buffer too, so it also overwrites the value an
// earlier kvGetEnv caller still holds.
constexpr std::size_t kEnvBufSize = 512;
}

const char *kvGetEnv(const char *name)
{
    // Shared with every caller: the next call overwrites it.
    static char value[kEnvBufSize];
    if (!name)
        return nullptr;
    const char *found = std::getenv(name);
    if (!found || !*found)
        return nullptr;
    std::size_t n = strnlen(found, kEnvBufSize - 1);
    std::memcpy(value, found, n);
    value[n] = '\0';
    return value;
}

int kvGetEnvCopy(const char *name, char *out)
{
    if (!out)
        return kvBadArg;
    const char *value = kvGetEnv(name);
    if (!value)
        return kvNotFound;
    kvStrCopyN(out, value, kvPathMax + 1);
    return kvOk;
}

int kvGetCwd(char *out)
{
    if (!out)
        return kvBadArg;
    char cwd[kvPathBufSize];
    if (!getcwd(cwd, kvPathMax + 1))
        return kvNoCwd; // removed, unreadable, or longer than kvPathMax
    std::size_t n = std::strlen(cwd);
    // The slash is added only while the result still fits in kvPathMax characters; the root
    // already ends in one and stays as it is.
    if (n < kvPathMax && cwd[n - 1] != '/') {
        cwd[n] = '/';
        cwd[n + 1] = '\0';
    }
    std::memcpy(out, cwd, std::strlen(cwd) + 1);
    return kvOk;
}
