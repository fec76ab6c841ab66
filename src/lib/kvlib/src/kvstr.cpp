// The string allocator, and the copies and joins built on it.
//
// Normal mode: one header byte lies directly in front of every managed string.
//   0        a large string: a memory-manager block of the requested size + 1 ("kvStringLarge")
//   1        the one shared empty string, never released
//   4 .. 63  a small string: the value is the size of its block (requested size + 1, at least 4)
// Small blocks are carved from the newest StrBlock and go back to the free list of their own
// size; StrBlocks are never released. Disabled mode (KV_STRDISABLE or KV_PURIFY set, so that a
// memory checker sees every string) hands each string to the memory manager as a block of
// exactly the requested size ("kvString"), without a header.
#include <kvlib/kvexit.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvstr.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int strBlockData = 4080;
constexpr int smallMin = 4;   // smallest block: header, two characters, terminator
constexpr int smallMax = 63;  // largest block: header and 62 bytes
constexpr int freeListCount = 64;

// 4088 bytes with 4-byte pointers; with 8-byte pointers the link is a full pointer and the
// block is 4096 bytes, keeping the 4080-byte data area.
struct StrBlock {
    int32_t used;
    char data[strBlockData];
    StrBlock *previous; // the block created before this one
};

enum class StrMode { Undecided, Normal, Disabled };

StrMode strMode = StrMode::Undecided;
char **kvStrFreeLst = nullptr; // heads, indexed by block size
StrBlock *newestBlock = nullptr;
char sharedEmpty[2] = {1, 0}; // header, terminator

// Recorded only: the exit registry never calls its routines, so the cast is safe.
template <typename Routine> kvExitFnT exitRoutine(Routine *routine)
{
    return reinterpret_cast<kvExitFnT>(reinterpret_cast<void (*)()>(routine));
}

bool switchSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// A free small block keeps the link to the next free block of its size in its first 4 bytes.
// That is too small for a pointer, so the link is the signed distance from the block to the
// next one, 0 ending the list. A block too far from the list's head for 32 bits is left off
// the list (StrBlocks are never released, so nothing is lost but that block), and so is a
// repeated release of the head itself.
void pushFree(char *block, int size)
{
    char *head = kvStrFreeLst[size];
    int32_t link = 0;
    if (head) {
        auto distance = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(head) -
                                              reinterpret_cast<uintptr_t>(block));
        if (distance == 0 || distance < INT32_MIN || distance > INT32_MAX)
            return;
        link = static_cast<int32_t>(distance);
    }
    std::memcpy(block, &link, sizeof link);
    kvStrFreeLst[size] = block;
}

char *popFree(int size)
{
    char *block = kvStrFreeLst[size];
    if (!block)
        return nullptr;
    int32_t link;
    std::memcpy(&link, block, sizeof link);
    uintptr_t next = reinterpret_cast<uintptr_t>(block) + static_cast<uintptr_t>(intptr_t{link});
    kvStrFreeLst[size] = link ? reinterpret_cast<char *>(next) : nullptr;
    return block;
}

void newStrBlock()
{
    auto *block = static_cast<StrBlock *>(kvMemAlloc(sizeof(StrBlock), "StrBlock"));
    block->used = 0;
    block->previous = newestBlock;
    newestBlock = block;
}

char *carveSmall(int size)
{
    if (char *block = popFree(size))
        return block;
    if (newestBlock->used + size > strBlockData) {
        // The rest is shorter than this block, so it can only serve its own size.
        int rest = strBlockData - newestBlock->used;
        if (rest >= smallMin)
            pushFree(newestBlock->data + newestBlock->used, rest);
        newStrBlock();
    }
    char *block = newestBlock->data + newestBlock->used;
    newestBlock->used += size;
    return block;
}

void kvStrInit()
{
    strMode = switchSet("KV_STRDISABLE") || switchSet("KV_PURIFY") ? StrMode::Disabled
                                                                   : StrMode::Normal;
    if (strMode == StrMode::Normal) {
        kvStrFreeLst = static_cast<char **>(
            kvMemCalloc(freeListCount, sizeof(char *), "kvStrFreeLst"));
        newStrBlock();
    }
    kvOnExitSetOrder(exitRoutine(&kvStrFree), 90);
    kvOnExitSetOrder(exitRoutine(&kvStrBufFree), 90);
}

// n counts the terminator. The general path: kvStrAlloc handles a reused small block itself.
__attribute__((noinline)) char *allocString(size_t n)
{
    if (strMode == StrMode::Undecided)
        kvStrInit();
    if (strMode == StrMode::Disabled)
        return static_cast<char *>(kvMemAlloc(n, "kvString"));
    if (n > smallMax - 1) {
        auto *block = static_cast<char *>(kvMemAlloc(n + 1, "kvStringLarge"));
        block[0] = 0;
        return block + 1;
    }
    if (n <= 1)
        return sharedEmpty + 1;
    int size = n + 1 < smallMin ? smallMin : static_cast<int>(n + 1);
    char *block = carveSmall(size);
    block[0] = static_cast<char>(size);
    return block + 1;
}

char *copyOf(const char *s, size_t length)
{
    char *copy = allocString(length + 1);
    std::memcpy(copy, s, length);
    copy[length] = 0;
    return copy;
}

} // namespace

// A negative size is served as 0.
char *kvStrAlloc(int n)
{
    // The common case first, with nothing to set up: a small string whose free list has a
    // block. Everything else, from the first call on, goes the general way.
    if (strMode == StrMode::Normal && n >= 2 && n <= smallMax - 1) {
        int size = n + 1 < smallMin ? smallMin : n + 1;
        if (char *block = popFree(size)) {
            block[0] = static_cast<char>(size);
            return block + 1;
        }
    }
    return allocString(n < 0 ? 0 : static_cast<size_t>(n));
}

namespace {

__attribute__((noinline)) void freeString(char *s)
{
    if (strMode == StrMode::Undecided)
        kvStrInit();
    if (!s)
        return;
    if (strMode == StrMode::Disabled) {
        kvMemFree(s);
        return;
    }
    char *block = s - 1;
    int header = static_cast<unsigned char>(block[0]);
    if (header == 1)
        return;
    if (header == 0)
        kvMemFree(block);
    else
        pushFree(block, header);
}

} // namespace

// An absent string is ignored.
void kvStrFree(char *s)
{
    // A small string goes straight back to its free list.
    if (strMode == StrMode::Normal && s) {
        int header = static_cast<unsigned char>(s[-1]);
        if (header >= smallMin) {
            pushFree(s - 1, header);
            return;
        }
    }
    freeString(s);
}

char *kvStrDup(const char *s)
{
    return s ? copyOf(s, std::strlen(s)) : nullptr;
}

// An absent string joins as "".
char *kvStrJoin(const char *a, const char *b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    size_t la = std::strlen(a);
    size_t lb = std::strlen(b);
    char *joined = allocString(la + lb + 1);
    std::memcpy(joined, a, la);
    std::memcpy(joined + la, b, lb + 1);
    return joined;
}

const char *kvStrJoinStatic(const char *a, const char *b)
{
    // The work is done in the first buffer and the result kept in the second, so the previous
    // result may be passed back in as a or b.
    static kvStrBufT *work = nullptr;
    static kvStrBufT *result = nullptr;
    if (!work) {
        work = kvStrBufNew(256);
        kvExitHandler(exitRoutine(&kvStrBufFree), work);
        result = kvStrBufNew(256);
        kvExitHandler(exitRoutine(&kvStrBufFree), result);
    }
    kvStrBufClear(work);
    if (a)
        kvStrBufAppend(work, a);
    if (b)
        kvStrBufAppend(work, b);
    kvStrBufClear(result);
    kvStrBufAppend(result, kvStrBufText(work));
    return kvStrBufText(result);
}

char *kvStrTrimDup(const char *s)
{
    if (!s)
        return nullptr;
    char *copy = kvStrDup(s);
    char *trimmed = kvStrDup(kvStrTrim(copy));
    kvStrFree(copy);
    return trimmed;
}
