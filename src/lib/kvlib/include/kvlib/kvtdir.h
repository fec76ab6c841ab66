/* Suite files are found in the current directory, then along TDIR (';'-separated), then
   along the program's fall-back list (the data directories of its installation), trying
   the subdirectory "latest" before each place. */
#ifndef KVLIB_KVTDIR_H
#define KVLIB_KVTDIR_H

#include <kvlib/kvresult.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version subdirectory tried before every place. */
#define KV_TDIR_VERSION "latest"

/* The longest fall-back list kvTdirSetFallback takes. */
#define kvTdirFallbackMax 1024

int kvTdirFind(const char *name, int kind, char *out);
int kvTdirFindFile(const char *name, char *out);
int kvTdirSearch(const char *name, int kind, char *out);
/* The places searched after every TDIR entry (';'-separated, as TDIR; NULL or "" for none),
   kept across kvTdirReset; a list over kvTdirFallbackMax characters is refused
   (kvRefused) and the previous one kept. */
int kvTdirSetFallback(const char *list);
void kvTdirReset(void);

#ifdef __cplusplus
}
#endif

#endif
