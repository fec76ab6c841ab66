// Shared between the memory manager's layers and the exit module; not part of the interface.
#ifndef KVLIB_KVMEMINT_H
#define KVLIB_KVMEMINT_H

#include <stddef.h>

// True when the environment variable is present with a non-empty value.
bool kvMemSwitchSet(const char *name);

// Runs the purge routines, newest first.
void kvMemRunPurges(void);

// The debug layer (KV_MEMDBG without KV_PURIFY); its mode is decided at the first call of
// kvMemDebugging and kept for the run.
bool kvMemDebugging(void);
void *kvMemDbgAlloc(size_t size, const char *tag);
void *kvMemDbgCalloc(size_t count, size_t size, const char *tag);
void *kvMemDbgRealloc(void *p, size_t size, const char *tag);
void kvMemDbgFree(void *p);

#endif
