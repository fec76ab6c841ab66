// Path names: composing, splitting, normalising and making absolute.
//
// '/' is the only separator and there are no drive letters: kvPathSplit never finds a
// drive (a colon is an ordinary character), and kvPathFull resolves against the single
// root "/". Every result is built in a local buffer first, so a failure leaves the
// caller's output as it was and outputs may be the same buffers as inputs.
#include <kvlib/kvpath.h>
#include <kvlib/kvfile.h>

#include "kvpathint.h"

#include <cctype>
#include <cstring>

namespace {

// A part of a path with white space trimmed from both ends, as a view into the caller's
// text: no copy is made, so a part that needs no trimming costs nothing.
struct Part {
    const char *text = "";
    std::size_t length = 0;
};

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

Part trimmed(const char *s, std::size_t n)
{
    while (n > 0 && isSpace(*s)) {
        ++s;
        --n;
    }
    while (n > 0 && isSpace(s[n - 1]))
        --n;
    return {s, n};
}

Part trimmed(const char *s)
{
    return s ? trimmed(s, std::strlen(s)) : Part{};
}

// Composes drive, directory, name and extension as kvPathMake does, into a buffer of
// kvPathBufSize bytes; extPresent counts the extension's dot even when none is written.
// Returns the length, or kvPathMax + 1 when the result would be too long.
std::size_t compose(char *out, Part d, Part di, Part b, Part e, bool extPresent)
{
    bool colon = d.length > 0 && !(d.length > 1 && d.text[1] == ':');
    bool separator = di.length > 0 && di.text[di.length - 1] != '/';
    std::size_t count = d.length + di.length + b.length + (colon ? 1 : 0) + (separator ? 1 : 0);
    if (extPresent)
        count += e.length + 1;
    if (count > kvPathMax)
        return kvPathMax + 1;

    char *p = out;
    auto put = [&p](const char *s, std::size_t n) {
        std::memcpy(p, s, n);
        p += n;
    };
    put(d.text, d.length);
    if (colon)
        *p++ = ':';
    put(di.text, di.length);
    if (separator)
        *p++ = '/';
    put(b.text, b.length);
    if (b.length > 0 && e.length > 0) {
        *p++ = '.';
        put(e.text, e.length);
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

std::size_t kvPathPlainLength(const char *path)
{
    if (path[0] != '/')
        return 0;
    std::size_t lastSlash = 0, len = 0;
    for (; path[len]; ++len) {
        char c = path[len];
        if (c == '\\' || len == kvPathMax)
            return 0;
        if (c == '/') {
            if (path[len + 1] == '/' || path[len + 1] == '.')
                return 0;
            lastSlash = len;
        }
    }
    // The name cannot start with a dot (no "/." above), so its base is never empty.
    const char *name = path + lastSlash + 1;
    std::size_t nameLen = len - lastSlash - 1;
    if (nameLen == 0)
        return len;
    const auto *dot = static_cast<const char *>(memrchr(name, '.', nameLen));
    std::size_t baseLen = dot ? static_cast<std::size_t>(dot - name) : nameLen;
    if (isSpace(name[0]) || isSpace(name[baseLen - 1]))
        return 0;
    if (dot && baseLen + 1 < nameLen && (isSpace(dot[1]) || isSpace(name[nameLen - 1])))
        return 0;
    return len;
}

namespace {

// Resolves "." and ".." in an absolute path; ".." at the root stays at the root.
// out holds at least as many bytes as the path.
void resolveDots(const char *path, char *out)
{
    // Without an empty, "." or ".." component the path stays as it is.
    if (path[0] == '/' && !std::strstr(path, "//") && !std::strstr(path, "/.")) {
        std::strcpy(out, path);
        return;
    }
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

// The split of kvPathSplit and the composition of kvPathMake in one pass over the path,
// with the parts trimmed in place rather than copied.
int kvPathRecompose(const char *path, char *out)
{
    if (!path)
        return kvBadArg;
    std::size_t len = strnlen(path, kvPathMax + 1);
    if (len > kvPathMax)
        return kvBadArg;
    const auto *slash = static_cast<const char *>(memrchr(path, '/', len));
    std::size_t dirLen = slash ? static_cast<std::size_t>(slash - path) + 1 : 0;
    const char *name = path + dirLen;
    std::size_t nameLen = len - dirLen;
    std::size_t baseLen = nameLen;
    bool dotName = (nameLen == 1 && name[0] == '.') ||
                   (nameLen == 2 && name[0] == '.' && name[1] == '.');
    if (!dotName) {
        const auto *dot = static_cast<const char *>(memrchr(name, '.', nameLen));
        if (dot && dot != name) // a leading dot (.profile) starts no extension
            baseLen = static_cast<std::size_t>(dot - name);
    }
    std::size_t extStart = baseLen < nameLen ? baseLen + 1 : nameLen;
    // An empty extension goes in as absent: it would count a dot that is never written.
    bool extPresent = extStart < nameLen;

    char composed[kvPathBufSize];
    std::size_t n = compose(composed, Part{}, trimmed(path, dirLen), trimmed(name, baseLen),
                            extPresent ? trimmed(name + extStart, nameLen - extStart) : Part{},
                            extPresent);
    if (n > kvPathMax)
        return kvBadArg;
    // The split took the dot of an empty extension off the name; put it back.
    if (!extPresent && nameLen > 0 && name[nameLen - 1] == '.' && baseLen != nameLen && n > 0 &&
        composed[n - 1] != '/') {
        if (n + 1 > kvPathMax)
            return kvBadArg;
        composed[n++] = '.';
        composed[n] = '\0';
    }
    std::memcpy(out, composed, n + 1);
    return kvOk;
}

int kvPathMake(char *out, const char *drive, const char *dir, const char *base, const char *ext)
{
    if (!out)
        return kvBadArg;
    // Composed in a local buffer first: out may be one of the inputs.
    char composed[kvPathBufSize];
    std::size_t n = compose(composed, trimmed(drive), trimmed(dir), trimmed(base), trimmed(ext),
                            ext != nullptr);
    if (n > kvPathMax)
        return kvBadArg;
    std::memcpy(out, composed, n + 1);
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
    // Most paths have nothing to change: one scan, then a single copy.
    std::size_t len = std::strlen(path);
    if (!std::memchr(path, '\\', len) && !memmem(path, len, "//", 2)) {
        if (len > kvPathMax)
            return kvBadArg;
        std::memmove(out, path, len + 1);
        return kvOk;
    }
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
    // A plain absolute path is its own full form.
    if (std::size_t len = kvPathPlainLength(path)) {
        std::memmove(out, path, len + 1);
        return kvOk;
    }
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

    char base[kvPathBufSize];
    base[0] = '\0';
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
