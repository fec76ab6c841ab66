// Helpers shared by the path and file modules; not part of the library's interface.
#ifndef KVLIB_KVPATHINT_H
#define KVLIB_KVPATHINT_H

#include <cstring>

// Splits the path and composes it again without a drive: each part is trimmed of white
// space, and a name that ends in dots keeps all of them ("x." and "x.." stay as written,
// which kvPathMake alone would shorten). Returns kvOk or kvBadArg.
int kvPathRecompose(const char *path, char *out);

inline bool kvPathEndsWith(const char *s, char c)
{
    std::size_t n = std::strlen(s);
    return n > 0 && s[n - 1] == c;
}

#endif
