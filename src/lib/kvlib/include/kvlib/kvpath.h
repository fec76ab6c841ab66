/* Path names: composing, splitting, normalising and making absolute.

   Paths use '/' as separator and have no drive letters (drive parts are always empty).
   Every path accepted or produced is at most kvPathMax characters; output buffers hold
   kvPathBufSize bytes. Results are kvResultT codes; a failure leaves outputs as they were.

   kvPathSplit looks for no drive: a colon is an ordinary character ("D:/a" is the relative
   directory "D:/" ...), and '\' is an ordinary character except where kvPathNormalize and
   kvPathFull turn it into '/'. kvPathMake writes a drive it is given as text with one ':'.
   Parts are trimmed of white space when composed. kvPathFull resolves against the current
   directory or the root "/", expands "~" and "~/" from HOME (~name gives kvBadArg), never
   leaves a "." or ".." component, and keeps every dot that ends a name ("x.", "x.."). */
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
