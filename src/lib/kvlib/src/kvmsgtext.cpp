// Fetching message texts: the sorted index, the cache of the last 80 texts used, and
// formatting a text with its arguments.
//
// The cache: 128 hash chains by the low 7 bits of the message number, a use list (most
// recent first) and a free list. A text that is not cached takes a free entry, or else the
// least recently used one. Entries of a file closed for the last time go back to the free
// list, so that a later file at the same address never sees them.
#include <kvlib/kverr.h>
#include <kvlib/kvfmt.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvmsg.h>
#include <kvlib/kvstr.h>

#include "kvmsgint.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kChains = 128;
constexpr int kEntries = 80;
constexpr int kFirstCapacity = 80;
constexpr int kBufferStep = 256;

const char kMissingText[] = "KVLIB Error %d: Can't find message #%d in message file %s%s%s!\n";

struct CacheEntry {
    const kvMsgFileT *file; // none: the entry holds nothing
    int number;
    char *text;
    int capacity;
    CacheEntry *chainNext, *chainPrevious;
    CacheEntry *useNext, *usePrevious;
};

struct Cache {
    CacheEntry *chains[kChains];
    CacheEntry *useFirst, *useLast;
    CacheEntry *free;
    CacheEntry *filledLast;
    bool made;
};

Cache cache;

// The shared buffer of kvMsgGenerate.
char *messageBuffer = nullptr;
int messageCapacity = 0;

int chainOf(int number)
{
    return static_cast<int>(static_cast<unsigned>(number) & (kChains - 1));
}

void makeCache()
{
    auto *entries =
        static_cast<CacheEntry *>(kvMemCalloc(kEntries, sizeof(CacheEntry), "msgcache-initialize"));
    for (int i = 0; i < kEntries; ++i) {
        entries[i].text = kvStrAlloc(kFirstCapacity);
        entries[i].capacity = kFirstCapacity;
        entries[i].useNext = cache.free;
        cache.free = &entries[i];
    }
    cache.made = true;
}

void unlinkChain(CacheEntry *e)
{
    if (e->chainPrevious)
        e->chainPrevious->chainNext = e->chainNext;
    else
        cache.chains[chainOf(e->number)] = e->chainNext;
    if (e->chainNext)
        e->chainNext->chainPrevious = e->chainPrevious;
    e->chainNext = e->chainPrevious = nullptr;
}

void unlinkUse(CacheEntry *e)
{
    if (e->usePrevious)
        e->usePrevious->useNext = e->useNext;
    else
        cache.useFirst = e->useNext;
    if (e->useNext)
        e->useNext->usePrevious = e->usePrevious;
    else
        cache.useLast = e->usePrevious;
    e->useNext = e->usePrevious = nullptr;
}

void pushUse(CacheEntry *e)
{
    e->usePrevious = nullptr;
    e->useNext = cache.useFirst;
    if (cache.useFirst)
        cache.useFirst->usePrevious = e;
    else
        cache.useLast = e;
    cache.useFirst = e;
}

// Out of the chain and the use list, onto the free list.
void discard(CacheEntry *e)
{
    unlinkChain(e);
    unlinkUse(e);
    e->file = nullptr;
    e->useNext = cache.free;
    cache.free = e;
    if (cache.filledLast == e)
        cache.filledLast = nullptr;
}

CacheEntry *lookup(const kvMsgFileT *f, int number)
{
    for (CacheEntry *e = cache.chains[chainOf(number)]; e; e = e->chainNext)
        if (e->file == f && e->number == number)
            return e;
    return nullptr;
}

// An entry for the text, with room for length bytes.
CacheEntry *take(const kvMsgFileT *f, int number, int length)
{
    CacheEntry *e = cache.free;
    if (e) {
        cache.free = e->useNext;
    } else {
        e = cache.useLast;
        unlinkChain(e);
        unlinkUse(e);
    }
    if (e->capacity < length) {
        kvStrFree(e->text);
        e->text = kvStrAlloc(length);
        e->capacity = length;
    }
    e->file = f;
    e->number = number;
    pushUse(e);
    int chain = chainOf(number);
    e->chainPrevious = nullptr;
    e->chainNext = cache.chains[chain];
    if (e->chainNext)
        e->chainNext->chainPrevious = e;
    cache.chains[chain] = e;
    cache.filledLast = e;
    return e;
}

// A message that cannot be served: kvlib's own file reports with a fixed text.
[[noreturn]] void failText(kvMsgFileT *f, int code, int number)
{
    if (kvMsgIsLibFile(f))
        kvMsgRaiseFixed(kvErrClassData, kMissingText, code, number, "kvlib", ".", "kmb");
    kvMsgRaiseLib(kvErrClassData, "kvMsgText", code, number, f->index->path);
}

// The entry (number, offset, length) of the number, found by halving the sorted index.
const int32_t *findEntry(const kvMsgIndexT *index, int number)
{
    int low = 0, high = index->count - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        const int32_t *entry = index->entries + 3 * middle;
        if (entry[0] == number)
            return entry;
        if (entry[0] < number)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

int keepCopy(void *data, const char *text)
{
    *static_cast<char **>(data) = kvStrDup(text);
    return 0;
}

void growMessageBuffer(int capacity)
{
    messageBuffer = static_cast<char *>(kvMemRealloc(messageBuffer, capacity, "kvStaticBuffer"));
    messageCapacity = capacity;
}

// Grows the shared buffer in steps of 256 bytes until the text fits.
int intoMessageBuffer(void *, const char *text)
{
    std::size_t length = std::strlen(text);
    if (length >= static_cast<std::size_t>(messageCapacity)) {
        std::size_t capacity = messageCapacity;
        while (length >= capacity)
            capacity += kBufferStep;
        growMessageBuffer(static_cast<int>(capacity));
    }
    std::memcpy(messageBuffer, text, length + 1);
    return 0;
}

} // namespace

void kvMsgCacheForget(const kvMsgFileT *f)
{
    for (CacheEntry *&head : cache.chains) {
        CacheEntry *e = head;
        while (e) {
            CacheEntry *next = e->chainNext;
            if (e->file == f)
                discard(e);
            e = next;
        }
    }
}

int kvMsgText(kvMsgFileT *f, int number, kvMsgConsumerT consumer, void *data)
{
    kvMsgVerify(f, "kvMsgText");
    if (!cache.made)
        makeCache();
    if (CacheEntry *e = lookup(f, number)) {
        unlinkUse(e);
        pushUse(e);
        return consumer(data, e->text);
    }

    const kvMsgIndexT *index = f->index;
    const int32_t *entry = findEntry(index, number);
    if (!entry) {
        if (!kvMsgIsLibFile(f) && kvMsgPlaceholders())
            return consumer(data, kvSprintf(kMissingText, KVLIB_E_MSG_NO_MESSAGE, number,
                                            index->path, "", ""));
        failText(f, KVLIB_E_MSG_NO_MESSAGE, number);
    }
    long offset = entry[1];
    long length = entry[2];
    // The text must lie inside the file and have room for its NUL before it is read.
    if (offset < 0 || offset > index->size)
        failText(f, KVLIB_E_MSG_SEEK, number);
    if (length < 1 || length > index->size - offset)
        failText(f, KVLIB_E_MSG_SHORT_TEXT, number);

    // One positioned read: the text needs no conversion.
    CacheEntry *e = take(f, number, static_cast<int>(length));
    if (kvDufsBReadAt(index->file, e->text, length, offset) != length) {
        discard(e);
        failText(f, KVLIB_E_MSG_SHORT_TEXT, number);
    }
    if (e->text[length - 1] != '\0') {
        discard(e);
        failText(f, KVLIB_E_MSG_UNTERMINATED, number);
    }
    return consumer(data, e->text);
}

int kvMsgGenerateVa(kvMsgFileT *f, int number, kvMsgConsumerT consumer, void *data, va_list ap)
{
    kvMsgVerify(f, "kvMsgGenerateVa");
    char *raw = nullptr;
    kvMsgText(f, number, keepCopy, &raw);
    const char *text = nullptr;
    va_list args;
    va_copy(args, ap);
    kvErrProtect(
        kvErrClassAll, [&] { text = kvSprintfVa(raw, args); },
        [&](kvErrT *chain, int raised) {
            va_end(args);
            kvStrFree(raw);
            kvErrThrow(raised, chain);
        });
    va_end(args);
    int result = consumer(data, text);
    kvStrFree(raw);
    return result;
}

const char *kvMsgGenerate(kvMsgFileT *f, int number, va_list ap)
{
    if (messageCapacity < kBufferStep)
        growMessageBuffer(kBufferStep);
    kvMsgGenerateVa(f, number, intoMessageBuffer, nullptr, ap);
    return messageBuffer;
}
