// Small blocks: free lists in 20 size classes of 8 to 160 bytes, carved from chunks of
// KV_BLOCKSIZE bytes that are never returned. The link of a free block lives in its first
// word. Off under KV_MEMDBG, KV_PURIFY or KV_MEMFLDISABLE, where every request goes to
// kvMemAlloc.
#include "kvmemint.h"

#include <kvlib/kvfile.h>
#include <kvlib/kvmem.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t kLargest = 160;
constexpr size_t kClasses = kLargest / 8;
constexpr size_t kDefaultChunk = 32000;
// A chunk must hold the largest block; chunk sizes are multiples of 8 so that whatever is left
// of a chunk is itself a whole class, smaller than the request that did not fit.
constexpr size_t kSmallestChunk = kLargest;
constexpr size_t kLargestChunk = 0x7FFFFFF8;

struct FreeBlock {
    FreeBlock *next;
};

enum class Mode { Undecided, Off, On };

Mode mode = Mode::Undecided;
size_t chunkSize = kDefaultChunk;
FreeBlock **heads = nullptr; // heads[size / 8 - 1]
char *chunkNext = nullptr;
size_t chunkLeft = 0;

// Below 160 becomes 160, anything else is raised to a multiple of 8; unset or unreadable (no
// digits, out of range) is the default.
size_t readChunkSize()
{
    const char *text = kvGetEnv("KV_BLOCKSIZE");
    if (!text)
        return kDefaultChunk;
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE)
        return kDefaultChunk;
    if (value < static_cast<long>(kSmallestChunk))
        return kSmallestChunk;
    if (value > static_cast<long>(kLargestChunk))
        return kLargestChunk;
    return (static_cast<size_t>(value) + 7) / 8 * 8;
}

// The lists hold nothing that could be given back: the purge routine has nothing to do.
void purgeNothing(void) {}

void decideMode()
{
    bool off = kvMemSwitchSet("KV_MEMDBG") || kvMemSwitchSet("KV_PURIFY") ||
               kvMemSwitchSet("KV_MEMFLDISABLE");
    if (off) {
        mode = Mode::Off;
        return;
    }
    chunkSize = readChunkSize();
    heads = static_cast<FreeBlock **>(kvMemCalloc(kClasses, sizeof(FreeBlock *), "kvMemFlMemBlock"));
    mode = Mode::On;
    kvMemAddPurge(purgeNothing);
}

// 0 becomes 8; a size too large to round stays as it is (kvMemAlloc refuses it).
size_t roundUp(size_t size)
{
    if (size == 0)
        return 8;
    return size > SIZE_MAX - 7 ? size : (size + 7) / 8 * 8;
}

// The list of a request's class (0 counts as 8), or kClasses for a request above 160 bytes.
size_t classOf(size_t size)
{
    return size == 0 ? 0 : size > kLargest ? kClasses : (size - 1) / 8;
}

void push(void *p, size_t index)
{
    auto *block = static_cast<FreeBlock *>(p);
    block->next = heads[index];
    heads[index] = block;
}

void *carve(size_t index)
{
    size_t size = (index + 1) * 8;
    if (chunkLeft < size) {
        if (chunkLeft > 0)
            push(chunkNext, chunkLeft / 8 - 1);
        chunkNext = static_cast<char *>(kvMemAlloc(chunkSize, "kvMemFlBlock"));
        chunkLeft = chunkSize;
    }
    void *block = chunkNext;
    chunkNext += size;
    chunkLeft -= size;
    return block;
}

} // namespace

void *kvMemFlAlloc(size_t size, const char *tag)
{
    if (mode == Mode::Undecided)
        decideMode();
    size_t index = classOf(size);
    if (mode == Mode::Off || index == kClasses)
        return kvMemAlloc(roundUp(size), tag);
    if (FreeBlock *block = heads[index]) {
        heads[index] = block->next;
        return block;
    }
    return carve(index);
}

void kvMemFlFree(void *p, size_t size)
{
    if (mode == Mode::Undecided)
        decideMode();
    size_t index = classOf(size);
    if (mode == Mode::Off || index == kClasses)
        kvMemFree(p);
    else if (p)
        push(p, index);
}
