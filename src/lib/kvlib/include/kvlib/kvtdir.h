/* Suite files are found in the current directory and then along TDIR (';'-separated),
   trying the subdirectory "latest" before each place. */
#ifndef KVLIB_KVTDIR_H
#define KVLIB_KVTDIR_H

#include <kvlib/kvresult.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version subdirectory tried before every place. */
#define KV_TDIR_VERSION "latest"

int kvTdirFind(const char *name, int kind, char *out);
int kvTdirFindFile(const char *name, char *out);
int kvTdirSearch(const char *name, int kind, char *out);
void kvTdirReset(void);

#ifdef __cplusplus
}
#endif

#endif
