/* Files and directories, the environment, the current directory and text lines.
   A missing (null) path or output buffer, or a path over kvPathMax, gives kvBadArg. */
#ifndef KVLIB_KVFILE_H
#define KVLIB_KVFILE_H

#include <stdio.h>

#include <kvlib/kvresult.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Any object with a status is present, whatever its modification time (files dated at
   the epoch included); names with '*' or '?' are never found. */
int kvFileTest(const char *path, int kind);
int kvFileTestFull(const char *path, int kind, char *out);
int kvFileExists(const char *path);
/* mtime is local time in seconds since the epoch; each output is optional. */
int kvFileStat(const char *path, long *mtime, long *size, int *kind);
int kvFileRemove(const char *path, int kind);
/* Binary copy that carries the access and modification times. A directory as source,
   or a destination that is the source itself, gives kvNotFound; a copy that fails part-way
   (kvWriteFailed, or kvNotFound for a read error) deletes its partial destination. The bytes
   move inside the kernel where it allows that, else in blocks through ksXfer. */
int kvFileCopy(const char *src, const char *dst);
int kvFileCreate(const char *path, int kind);
/* Creates a new empty file "kvXXXXXX" (mode 0600) in the directory in one step, so no
   other process can take the name in between; the buffer receives its path only when a
   file was made. */
int kvFileTempName(char *dir);

/* The value lives in a shared 512-byte buffer that the next call overwrites. */
const char *kvGetEnv(const char *name);
int kvGetEnvCopy(const char *name, char *out);
int kvGetCwd(char *out);

char *kvFgets(char *buf, int n, FILE *stream);
/* The line lives in a shared growing buffer that the next call overwrites. */
char *kvReadLine(FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
