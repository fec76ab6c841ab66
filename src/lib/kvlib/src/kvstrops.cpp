// Plain text operations: bounded copy, searching, equality and trimming. White space follows
// the character classification of the current locale.
#include <kvlib/kvstr.h>

#include <cctype>
#include <cstring>

namespace {

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// Fills the rest of the n bytes with terminators; n of 0 or less writes nothing.
char *kvStrCopyN(char *dst, const char *src, int n)
{
    if (!dst || n <= 0)
        return dst;
    if (!src) {
        dst[0] = 0;
        return dst;
    }
    std::strncpy(dst, src, static_cast<size_t>(n));
    dst[n - 1] = 0;
    return dst;
}

const char *kvStrSkipSpace(const char *s)
{
    if (!s)
        return nullptr;
    while (isSpace(*s))
        ++s;
    return s;
}

int kvStrInSet(int c, const char *set)
{
    if (!set || static_cast<unsigned char>(c) == 0)
        return 0;
    for (; *set; ++set)
        if (static_cast<unsigned char>(*set) == static_cast<unsigned char>(c))
            return 1;
    return 0;
}

const char *kvStrFindAny(const char *s, const char *set)
{
    if (!s)
        return nullptr;
    for (; *s; ++s)
        if (kvStrInSet(*s, set))
            return s;
    return nullptr;
}

// The character 0 finds the terminator.
const char *kvStrChr(const char *s, int c)
{
    return s ? std::strchr(s, c) : nullptr;
}

int kvStrEqual(const char *a, const char *b)
{
    if (a == b)
        return 1;
    if (!a || !b)
        return 0;
    return std::strcmp(a, b) == 0;
}

// Trailing white space becomes terminators (the first character is kept, so a string of blanks
// leaves one blank in the buffer); the result points past the leading white space.
char *kvStrTrim(char *s)
{
    if (!s || !*s)
        return s;
    for (size_t end = std::strlen(s) - 1; end > 0 && isSpace(s[end]); --end)
        s[end] = 0;
    while (isSpace(*s))
        ++s;
    return s;
}
