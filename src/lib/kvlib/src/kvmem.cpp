// Memory manager: the raw allocators with their retry rule, the purge routines, the string
// hash of tags, and the entry points that hand each request to the plain or the debug form.
#include "kvmemint.h"

#include <kvlib/kvexit.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvmem.h>

#include <cstdlib>

namespace {

struct PurgeNode {
    kvPurgeFnT routine;
    PurgeNode *next;
};

PurgeNode *purgeList = nullptr; // newest first

} // namespace

bool kvMemSwitchSet(const char *name)
{
    return kvGetEnv(name) != nullptr; // kvGetEnv answers none for an empty value
}

void kvMemRunPurges(void)
{
    for (PurgeNode *node = purgeList; node; node = node->next)
        node->routine();
}

void kvMemAddPurge(kvPurgeFnT routine)
{
    auto *node = static_cast<PurgeNode *>(kvMemAlloc(sizeof(PurgeNode), "Purge Routine"));
    node->routine = routine;
    node->next = purgeList;
    purgeList = node;
}

// Each failed attempt goes to kvMemOutOfMemory, which purges and returns twice and ends the
// process on the third failure.
void *kvMemRawAlloc(size_t size)
{
    if (size == 0)
        size = 1;
    for (int attempt = 0;; ++attempt) {
        if (void *p = std::malloc(size))
            return p;
        kvMemOutOfMemory(attempt);
    }
}

void *kvMemRawCalloc(size_t count, size_t size)
{
    if (count == 0 || size == 0)
        count = size = 1;
    for (int attempt = 0;; ++attempt) {
        if (void *p = std::calloc(count, size)) // calloc refuses a product that overflows
            return p;
        kvMemOutOfMemory(attempt);
    }
}

void *kvMemRawRealloc(void *p, size_t size)
{
    if (size == 0)
        size = 1;
    for (int attempt = 0;; ++attempt) {
        if (void *q = std::realloc(p, size))
            return q;
        kvMemOutOfMemory(attempt);
    }
}

void *kvMemAlloc(size_t size, const char *tag)
{
    if (kvMemDebugging())
        return kvMemDbgAlloc(size, tag);
    return kvMemRawAlloc(size);
}

void *kvMemCalloc(size_t count, size_t size, const char *tag)
{
    if (kvMemDebugging())
        return kvMemDbgCalloc(count, size, tag);
    return kvMemRawCalloc(count, size);
}

void *kvMemRealloc(void *p, size_t size, const char *tag)
{
    if (!p)
        return kvMemAlloc(size, tag);
    if (kvMemDebugging())
        return kvMemDbgRealloc(p, size, tag);
    return kvMemRawRealloc(p, size);
}

// Outside debug mode an absent pointer is ignored; in debug mode it is an unknown block.
void kvMemFree(void *p)
{
    if (kvMemDebugging())
        kvMemDbgFree(p);
    else
        std::free(p);
}

unsigned kvStrHash(const char *text)
{
    unsigned hash = 0;
    if (!text)
        return 0;
    for (unsigned k = 0; text[k]; ++k)
        hash += static_cast<unsigned>(static_cast<unsigned char>(text[k])) << ((7 * k) % 16);
    return hash;
}
