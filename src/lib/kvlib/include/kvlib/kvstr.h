/* Managed strings, growing string buffers and text operations.

   A managed string comes from kvStrAlloc and goes back through kvStrFree. Small strings
   (up to 61 characters) are carved from shared blocks and recycled through free lists of
   their exact block size; with KV_STRDISABLE or KV_PURIFY set they are plain
   memory-manager blocks instead. Absent ("none") arguments are null pointers. */
#ifndef KVLIB_KVSTR_H
#define KVLIB_KVSTR_H

#ifdef __cplusplus
extern "C" {
#endif

/* A growing buffer; text always holds length characters and a terminator. */
typedef struct kvStrBufT {
    int capacity; /* characters it can hold */
    int length;   /* characters held */
    char *text;   /* managed string of capacity + 1 bytes */
} kvStrBufT;

/* n counts the terminator; 0 and 1 (and a negative n) give the shared empty string.
   Releasing that string, or an absent one, does nothing. */
char *kvStrAlloc(int n);
void kvStrFree(char *s);
char *kvStrDup(const char *s);
char *kvStrJoin(const char *a, const char *b);
/* The result lives in a shared buffer valid until the next call; it may be passed back in. */
const char *kvStrJoinStatic(const char *a, const char *b);
char *kvStrTrimDup(const char *s);

kvStrBufT *kvStrBufNew(int capacity);
void kvStrBufFree(kvStrBufT *b);
void kvStrBufClear(kvStrBufT *b);
const char *kvStrBufText(const kvStrBufT *b);
void kvStrBufAppend(kvStrBufT *b, const char *s);
void kvStrBufAppendChar(kvStrBufT *b, int c);

char *kvStrCopyN(char *dst, const char *src, int n);
char *kvStrLower(char *s);
char *kvStrUpper(char *s);
const char *kvStrSkipSpace(const char *s);
const char *kvStrFindAny(const char *s, const char *set);
const char *kvStrChr(const char *s, int c);
int kvStrEqual(const char *a, const char *b);
int kvStrCaseCmp(const char *a, const char *b);
int kvStrCaseEqual(const char *a, const char *b);
int kvStrNCaseCmp(const char *a, const char *b, int n);
/* Index of the keyword the word names exactly or by unique prefix; -1 none, -2 ambiguous. */
int kvStrLookup(const char *word, const char *const *table, int count);
int kvStrInSet(int c, const char *set);
/* dst receives at most n - 1 characters; the next call starts at the result. */
const char *kvStrToken(const char *src, char *dst, int n, const char *set);
char *kvStrTrim(char *s);
/* buf must hold strlen(src) + 1 bytes: the token never needs more. */
const char *kvStrParseToken(const char *src, char *buf, const char *set);

enum {
    kvQuoteDollar = 1, /* double every '$' */
    kvQuoteString = 2  /* quote when empty or holding a special character; escape '"' and '\' */
};
void kvStrQuote(const char *text, kvStrBufT *buf, int flags, const char *special);

#ifdef __cplusplus
}
#endif

#endif
