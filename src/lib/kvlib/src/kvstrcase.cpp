// Letter case: conversion in place, case-insensitive comparison and keyword lookup. Letters
// are those of the current locale's classification; a conversion adds or subtracts 32, and
// comparisons work on the upper-cased unsigned bytes.
#include <kvlib/kvstr.h>

#include <cctype>
#include <cstring>

namespace {

int upper(char c)
{
    int u = static_cast<unsigned char>(c);
    return std::islower(u) ? u - 32 : u;
}

} // namespace

char *kvStrLower(char *s)
{
    if (!s)
        return nullptr;
    for (char *p = s; *p; ++p)
        if (std::isupper(static_cast<unsigned char>(*p)))
            *p = static_cast<char>(*p + 32);
    return s;
}

char *kvStrUpper(char *s)
{
    if (!s)
        return nullptr;
    for (char *p = s; *p; ++p)
        if (std::islower(static_cast<unsigned char>(*p)))
            *p = static_cast<char>(*p - 32);
    return s;
}

// An absent string sorts before every present one.
int kvStrCaseCmp(const char *a, const char *b)
{
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    for (;; ++a, ++b) {
        int ca = upper(*a);
        int cb = upper(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int kvStrCaseEqual(const char *a, const char *b)
{
    return kvStrCaseCmp(a, b) == 0;
}

// A string that ends within the first n characters gives 1 or -1, not a difference of bytes.
int kvStrNCaseCmp(const char *a, const char *b, int n)
{
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    int i = 0;
    for (; i < n && a[i] && b[i]; ++i) {
        int ca = upper(a[i]);
        int cb = upper(b[i]);
        if (ca != cb)
            return ca - cb;
    }
    if (i >= n)
        return 0;
    if (a[i])
        return 1;
    return b[i] ? -1 : 0;
}

// The walk stops at count or at the first absent entry. An exact match wins at once; otherwise
// the word must be the prefix of exactly one keyword.
int kvStrLookup(const char *word, const char *const *table, int count)
{
    if (!word || !table)
        return -1;
    char *lowered = kvStrLower(kvStrDup(word));
    int length = static_cast<int>(std::strlen(lowered));
    int candidates = 0;
    int found = -1;
    for (int i = 0; i < count && table[i]; ++i) {
        if (kvStrCaseCmp(table[i], lowered) == 0) {
            found = i;
            candidates = 1;
            break;
        }
        if (kvStrNCaseCmp(table[i], lowered, length) == 0) {
            ++candidates;
            found = i;
        }
    }
    kvStrFree(lowered);
    if (candidates > 1)
        return -2;
    return found;
}
