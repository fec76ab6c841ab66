// Helpers shared by the path and file modules; not part of the library's interface.
#ifndef KVLIB_KVPATHINT_H
#define KVLIB_KVPATHINT_H

#include <cstring>

// Splits the path and composes it again without a drive: each part is trimmed of white
// space, and a name that ends in dots keeps all of them ("x." and "x.." stay as written,
// which kvPathMake alone would shorten). Returns kvOk or kvBadArg.
int kvPathRecompose(const char *path, char *out);

// The length of a path that every step of making it full leaves as it is, or 0: absolute,
// at most kvPathMax characters, no '\\', no empty, "." or ".." component nor any other name
// starting with a dot, and no white space at either end of its name or extension. For such a
// path kvPathRecompose and kvPathFull both give the path itself.
std::size_t kvPathPlainLength(const char *path);

inline bool kvPathEndsWith(const char *s, char c)
{
    std::size_t n = std::strlen(s);
    return n > 0 && s[n - 1] == c;
}

#endif
