// Memory manager, plain form: tags are accepted and ignored, every block comes straight from
// the system allocator with the retry rule of kvMemOutOfMemory.
#include <kvlib/kvexit.h>
#include <kvlib/kvmem.h>

#include <cstdlib>

namespace {

struct PurgeNode {
    kvPurgeFnT routine;
    PurgeNode *next;
};

PurgeNode *purgeList = nullptr; // newest first

} // namespace

extern "C" void kvMemRunPurges(void)
{
    for (PurgeNode *node = purgeList; node; node = node->next)
        node->routine();
}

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
        if (void *p = std::calloc(count, size))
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

void *kvMemAlloc(size_t size, const char *)
{
    return kvMemRawAlloc(size);
}

void *kvMemCalloc(size_t count, size_t size, const char *)
{
    return kvMemRawCalloc(count, size);
}

void *kvMemRealloc(void *p, size_t size, const char *tag)
{
    return p ? kvMemRawRealloc(p, size) : kvMemAlloc(size, tag);
}

void kvMemFree(void *p)
{
    std::free(p);
}

void *kvMemFlAlloc(size_t size, const char *tag)
{
    return kvMemAlloc(size == 0 ? 8 : size, tag);
}

void kvMemFlFree(void *p, size_t)
{
    kvMemFree(p);
}

void kvMemAddPurge(kvPurgeFnT routine)
{
    auto *node = static_cast<PurgeNode *>(kvMemRawAlloc(sizeof(PurgeNode)));
    node->routine = routine;
    node->next = purgeList;
    purgeList = node;
}
