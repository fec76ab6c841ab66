/* Path names: composing, splitting, normalising and making absolute.

   Paths use '/' as separator and have no drive letters (drive parts are always empty).
   Every path accepted or produced is at most kvPathMax characters; output buffers hold
   kvPathBufSize bytes. Results are kvResultT codes. */
#ifndef KVLIB_KVPATH_H
#define KVLIB_KVPATH_H

#include <kvlib/kvresult.h>

#ifdef __cplusplus
extern "C" {
#endif

int kvPathMake(char *out, const char *drive, const char *dir, const char *base, const char *ext);
int kvPathSplit(const char *path, char *drive, char *dir, char *base, char *ext);
/* May reach kvPathMax + 1 characters with its closing separator. */
int kvPathAddDir(char *dir, const char *component);
int kvPathNormalize(const char *path, char *out);
int kvPathFull(const char *path, char *out);
int kvPathFullInPlace(char *path);

#ifdef __cplusplus
}
#endif

#endif
