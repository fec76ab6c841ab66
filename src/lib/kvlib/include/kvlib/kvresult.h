/* Result codes, object kinds and path limits shared by the path, file and search routines. */
#ifndef KVLIB_KVRESULT_H
#define KVLIB_KVRESULT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the path, file and TDIR routines: 0 is success; callers often compare with kvNotFound. */
enum kvResultT {
    kvOk = 0,
    kvNoCwd = 1,          /* the current directory is unavailable (kvGetCwd only) */
    kvBadArg = 2,         /* missing argument, path over kvPathMax, ~name, file test of a name-less path */
    kvWriteFailed = 3,    /* a write failed during a copy */
    kvNotFound = 4,       /* no such object, other kind, wildcard, HOME unset, file would not open */
    kvCannotCreate = 5,   /* a file cannot be created */
    kvRefused = 7,        /* access denied, read-only, created object not found afterwards */
    kvEmptyPath = -1      /* directory creation with an empty path */
};

/* Object kinds of the test and status routines. */
enum kvKindT {
    kvKindDir = 2,
    kvKindFile = 3,
    kvKindAny = 4 /* only as a request */
};

enum {
    kvPathMax = 254,     /* longest path any routine accepts or produces */
    kvPathBufSize = 256  /* size of every caller-supplied path buffer */
};

#ifdef __cplusplus
}
#endif

#endif
