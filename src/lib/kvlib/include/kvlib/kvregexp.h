/* Regular expressions: the classic compiler and backtracking matcher. A match fills the
   caller's array of 20 positions (start and end of the match and of nine groups). */
#ifndef KVLIB_KVREGEXP_H
#define KVLIB_KVREGEXP_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvRegexpT kvRegexpT;

kvRegexpT *kvRegcomp(const char *pattern);
int kvRegexec(kvRegexpT *re, const char *positions[20], const char *text);
void kvRegfree(kvRegexpT *re);
int kvRegMatchCopy(const char *const positions[20], int group, char *buf, int size);

#ifdef __cplusplus
}
#endif

#endif
