// Path names: composing, splitting, normalising and making absolute.
//
// '/' is the only separator and there are no drive letters: kvPathSplit never finds a
// drive (a colon is an ordinary character), and kvPathFull resolves against the single
// root "/". Every result is built in a local buffer first, so a failure leaves the
// caller's output as it was and outputs may be the same buffers as inputs.
#include <kvlib/kvpath.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvstr.h>

#include "kvpathint.h"

#include <cstring>

namespace {

// A trimmed managed copy of an optional input.
class TrimmedCopy {
public:
    explicit TrimmedCopy(const char *s) : text_(s ? kvStrTrimDup(s) : nullptr) {}
    ~TrimmedCopy()
    {
        if (text_)
            kvStrFree(text_);
    }
    TrimmedCopy(const TrimmedCopy &) = delete;
    TrimmedCopy &operator=(const TrimmedCopy &) = delete;

    bool present() const { return text_ != nullptr; }
    const char *str() const { return text_ ? text_ : ""; }
    std::size_t length() const { return std::strlen(str()); }

private:
    char *text_;
};

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Appends one character to a string held in a buffer of kvPathBufSize bytes.
bool appendChar(char *s, char c)
{
    std::size_t n = std::strlen(s);
    if (n + 1 > kvPathMax)
        return false;
    s[n] = c;
    s[n + 1] = '\0';
    return true;
}

// Resolves "." and ".." in an absolute path; ".." at the root stays at the root.
// out holds at least as many bytes as the path.
void resolveDots(const char *path, char *out)
{
    std::size_t n = 0;
    const char *p = path;
    while (*p) {
        while (*p == '/')
            ++p;
        const char *start = p;
        while (*p && *p != '/')
            ++p;
        std::size_t len = static_cast<std::size_t>(p - start);
        if (len == 0 || (len == 1 && start[0] == '.'))
            continue;
        if (len == 2 && start[0] == '.' && start[1] == '.') {
            while (n > 0 && out[n - 1] != '/')
                --n;
            if (n > 0)
                --n; // the separator in front of the dropped component
            continue;
        }
        out[n++] = '/';
        std::memcpy(out + n, start, len);
        n += len;
    }
    if (n == 0 || (kvPathEndsWith(path, '/') && out[n - 1] != '/'))
        out[n++] = '/';
    out[n] = '\0';
}

bool endsInDotComponent(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

int kvPathRecompose(const char *path, char *out)
{
    char dir[kvPathBufSize], base[kvPathBufSize], ext[kvPathBufSize];
    if (kvPathSplit(path, nullptr, dir, base, ext) != kvOk)
        return kvBadArg;
    // An empty extension goes in as absent: it would count a dot that is never written.
    char composed[kvPathBufSize];
    if (kvPathMake(composed, nullptr, dir, base, ext[0] ? ext : nullptr) != kvOk)
        return kvBadArg;
    // The split took the dot of an empty extension off the name; put it back.
    const char *name = path + std::strlen(dir);
    if (!ext[0] && kvPathEndsWith(name, '.') && std::strcmp(base, name) != 0 && composed[0] &&
        !kvPathEndsWith(composed, '/')) {
        if (!appendChar(composed, '.'))
            return kvBadArg;
    }
    std::strcpy(out, composed);
    return kvOk;
}

int kvPathMake(char *out, const char *drive, const char *dir, const char *base, const char *ext)
{
    if (!out)
        return kvBadArg;
    TrimmedCopy d(drive), di(dir), b(base), e(ext);
    bool colon = d.length() > 0 && d.str()[1] != ':';
    bool separator = di.length() > 0 && !kvPathEndsWith(di.str(), '/');
    std::size_t count = d.length() + di.length() + b.length() + (colon ? 1 : 0) + (separator ? 1 : 0);
    if (e.present())
        count += e.length() + 1; // counted even when no dot is written
    if (count > kvPathMax)
        return kvBadArg;

    char *p = out;
    auto put = [&p](const char *s) {
        std::size_t n = std::strlen(s);
        std::memcpy(p, s, n);
        p += n;
    };
    put(d.str());
    if (colon)
        put(":");
    put(di.str());
    if (separator)
        put("/");
    put(b.str());
    if (b.length() > 0 && e.length() > 0) {
        put(".");
        put(e.str());
    }
    *p = '\0';
    return kvOk;
}

int kvPathSplit(const char *path, char *drive, char *dir, char *base, char *ext)
{
    if (!path)
        return kvBadArg;
    std::size_t len = strnlen(path, kvPathMax + 1);
    if (len > kvPathMax)
        return kvBadArg;

    const char *slash = std::strrchr(path, '/');
    std::size_t dirLen = slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
    const char *name = path + dirLen;
    std::size_t nameLen = len - dirLen;
    std::size_t baseLen = nameLen;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
        const char *dot = std::strrchr(name, '.');
        if (dot && dot != name) // a leading dot (.profile) starts no extension
            baseLen = static_cast<std::size_t>(dot - name);
    }
    std::size_t extStart = baseLen < nameLen ? baseLen + 1 : nameLen;

    // Copies first: an output may be the path's own buffer.
    char d[kvPathBufSize], b[kvPathBufSize], e[kvPathBufSize];
    std::memcpy(d, path, dirLen);
    d[dirLen] = '\0';
    std::memcpy(b, name, baseLen);
    b[baseLen] = '\0';
    std::memcpy(e, name + extStart, nameLen - extStart);
    e[nameLen - extStart] = '\0';

    if (drive)
        drive[0] = '\0';
    if (dir)
        std::memcpy(dir, d, dirLen + 1);
    if (base)
        std::memcpy(base, b, baseLen + 1);
    if (ext)
        std::memcpy(ext, e, nameLen - extStart + 1);
    return kvOk;
}

int kvPathAddDir(char *dir, const char *component)
{
    if (!dir || !component)
        return kvBadArg;
    if (!*component)
        return kvOk;
    std::size_t dirLen = strnlen(dir, kvPathBufSize);
    std::size_t compLen = std::strlen(component);
    bool separator = dirLen > 0 && dir[dirLen - 1] != '/';
    if (dirLen + (separator ? 1 : 0) + compLen > kvPathMax)
        return kvBadArg;
    char *p = dir + dirLen;
    if (separator)
        *p++ = '/';
    std::memcpy(p, component, compLen);
    p += compLen;
    if (p[-1] != '/')
        *p++ = '/'; // may be character kvPathMax + 1: the buffer holds it with its terminator
    *p = '\0';
    return kvOk;
}

int kvPathNormalize(const char *path, char *out)
{
    if (!path || !out)
        return kvBadArg;
    char buf[kvPathBufSize];
    std::size_t n = 0;
    for (const char *p = path; *p; ++p) {
        if (isSeparator(p[0]) && isSeparator(p[1]))
            continue;
        if (n == kvPathMax)
            return kvBadArg;
        buf[n++] = *p == '\\' ? '/' : *p;
    }
    buf[n] = '\0';
    std::memcpy(out, buf, n + 1);
    return kvOk;
}

int kvPathFull(const char *path, char *out)
{
    if (!path || !out)
        return kvBadArg;
    char norm[kvPathBufSize];
    if (kvPathNormalize(path, norm) != kvOk)
        return kvBadArg;

    char expanded[kvPathBufSize];
    if (norm[0] == '~') {
        if (norm[1] != '\0' && norm[1] != '/')
            return kvBadArg; // ~name: other users' homes are not looked up
        const char *value = kvGetEnv("HOME");
        char home[kvPathBufSize];
        if (!value || kvPathNormalize(value, home) != kvOk)
            return kvNotFound;
        const char *rest = norm + 1;
        if (kvPathEndsWith(home, '/') && rest[0] == '/')
            ++rest;
        std::size_t homeLen = std::strlen(home), restLen = std::strlen(rest);
        if (homeLen + restLen > kvPathMax)
            return kvBadArg;
        std::memcpy(expanded, home, homeLen);
        std::memcpy(expanded + homeLen, rest, restLen + 1);
    } else {
        std::strcpy(expanded, norm);
    }

    char relative[kvPathBufSize];
    if (kvPathRecompose(expanded, relative) != kvOk)
        return kvBadArg;

    char base[kvPathBufSize] = "";
    if (relative[0] != '/') {
        if (kvGetCwd(base) != kvOk)
            return kvNotFound;
        if (!kvPathEndsWith(base, '/'))
            return kvBadArg; // the closing separator did not fit
    }

    char combined[2 * kvPathBufSize];
    std::strcpy(combined, base);
    std::strcat(combined, relative);
    char resolved[2 * kvPathBufSize + 1];
    resolveDots(combined, resolved);
    if (std::strlen(resolved) > kvPathMax)
        return kvBadArg;

    // Trimming the name can turn it into "." or ".." (".. " becomes "."): resolve again
    // until none is left. Every round drops a component.
    char result[kvPathBufSize];
    for (;;) {
        if (kvPathRecompose(resolved, result) != kvOk)
            return kvBadArg;
        if (!endsInDotComponent(result))
            break;
        resolveDots(result, resolved);
    }
    std::strcpy(out, result);
    return kvOk;
}

int kvPathFullInPlace(char *path)
{
    if (!path)
        return kvBadArg;
    std::size_t len = strnlen(path, kvPathBufSize);
    if (len > kvPathMax)
        return kvBadArg;
    bool closed = len > 0 && isSeparator(path[len - 1]);
    char full[kvPathBufSize];
    int rc = kvPathFull(path, full);
    if (rc != kvOk)
        return rc;
    std::size_t n = std::strlen(full);
    if (!closed && n > 1 && full[n - 1] == '/')
        full[n - 1] = '\0'; // the root keeps its separator
    std::memcpy(path, full, std::strlen(full) + 1);
    return kvOk;
}
