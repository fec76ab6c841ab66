/* Memory manager: every allocation of the runtime library names a tag saying what it is for.
   Allocation never fails from the caller's point of view: a failed request runs the purge
   routines and retries, and one that still fails ends the process with status 3. */
#ifndef KVLIB_KVMEM_H
#define KVLIB_KVMEM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void *kvMemAlloc(size_t size, const char *tag);
void *kvMemCalloc(size_t count, size_t size, const char *tag);
/* An absent pointer is kvMemAlloc; contents are kept up to the smaller size. */
void *kvMemRealloc(void *p, size_t size, const char *tag);
void kvMemFree(void *p);

/* Small records: release with kvMemFlFree and the size given at allocation. */
void *kvMemFlAlloc(size_t size, const char *tag);
void kvMemFlFree(void *p, size_t size);

typedef void (*kvPurgeFnT)(void);
void kvMemAddPurge(kvPurgeFnT routine);
/* The usage report of debug mode, one line at a time; nothing outside debug mode. */
void kvMemReport(void (*output)(const char *line));
/* The hash of tag texts (also used for other text keys). */
unsigned kvStrHash(const char *text);

/* The system allocator with the retry rule; never absent. */
void *kvMemRawAlloc(size_t size);
void *kvMemRawCalloc(size_t count, size_t size);
void *kvMemRawRealloc(void *p, size_t size);

#ifdef __cplusplus
}
#endif

#endif
