// Debug mode of the memory manager (KV_MEMDBG without KV_PURIFY).
//
// A request of size bytes gets a system block of rounded + 16 bytes, rounded being size
// raised to a multiple of 8:
//
//   offset 0          8                 8 + size          rounded + 16
//          | guard    | caller's bytes  | guard    | ...  |
//
// Both guards hold the pattern F0 A5 5A 0F 83 52 3B 6C. Every live block has a record in a
// table of 10001 chains by system address, and every tag a record in a table of 101 chains
// by kvStrHash, holding the bytes its live blocks use. Records come from the raw allocator
// and are not themselves tracked. KV_MEMWATCH names a tag whose blocks are traced.
#include "kvmemint.h"

#include <kvlib/kverr.h>
#include <kvlib/kvexit.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvmem.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned char kGuard[8] = {0xF0, 0xA5, 0x5A, 0x0F, 0x83, 0x52, 0x3B, 0x6C};
constexpr unsigned long kGuardWord0 = 0x0F5AA5F0;
constexpr unsigned long kGuardWord1 = 0x6C3B5283;
constexpr size_t kGuardSize = sizeof kGuard;
constexpr size_t kTagChains = 101;
constexpr size_t kBlockChains = 10001;
constexpr long kLastSequence = 2147483646;
constexpr size_t kDumpBytes = 75;
constexpr size_t kWatchMax = 512; // kvGetEnv's limit

struct TagRecord {
    const char *tag; // the caller's text, kept by reference
    size_t total;    // requested bytes of its live blocks
    TagRecord *next;
};

struct BlockRecord {
    unsigned char *system; // the system block; the caller's memory starts 8 bytes in
    size_t size;           // as requested
    TagRecord *tag;
    long sequence; // 0 unless the tag is watched
    BlockRecord *next;
};

enum class Mode { Undecided, Plain, Debug };

Mode mode = Mode::Undecided;
char watchTag[kWatchMax]; // empty: no watch
TagRecord **tagChains = nullptr;
BlockRecord **blockChains = nullptr;
size_t currentUse = 0;
size_t maximumUse = 0;
long watchSequence = 0;

void decideMode()
{
    mode = kvMemSwitchSet("KV_MEMDBG") && !kvMemSwitchSet("KV_PURIFY") ? Mode::Debug : Mode::Plain;
    if (mode != Mode::Debug)
        return;
    if (const char *watch = kvGetEnv("KV_MEMWATCH")) {
        std::strncpy(watchTag, watch, kWatchMax - 1);
        watchTag[kWatchMax - 1] = '\0';
    }
    tagChains = static_cast<TagRecord **>(kvMemRawCalloc(kTagChains, sizeof(TagRecord *)));
    blockChains = static_cast<BlockRecord **>(kvMemRawCalloc(kBlockChains, sizeof(BlockRecord *)));
}

const char *tagText(const char *tag)
{
    return tag ? tag : "(unknown)";
}

bool watched(const char *tag)
{
    return watchTag[0] && std::strcmp(watchTag, tagText(tag)) == 0;
}

long nextSequence()
{
    watchSequence = watchSequence >= kLastSequence ? 1 : watchSequence + 1;
    return watchSequence;
}

// The watch lines go through kvPrintMessage, built here so that sizes print in full on every
// platform. The formatter behind kvPrintMessage allocates its own buffers ("kvStaticBuffer"):
// a line asked for while one is being printed goes straight to standard error instead of
// recursing.
void printWatchLine(const char *line)
{
    static bool printing = false;
    if (printing) {
        std::fputs(line, stderr);
        return;
    }
    printing = true;
    kvPrintMessage("%s", line);
    printing = false;
}

void printWatch(const char *operation, size_t size, long sequence)
{
    char line[128];
    std::snprintf(line, sizeof line, "kvMemWATCH: %s, %zu [%ld] bytes\n", operation, size, sequence);
    printWatchLine(line);
}

// A request so large that the guards do not fit is passed on as the largest size, which the
// raw allocator refuses, so it ends as running out of memory does.
size_t systemSize(size_t size)
{
    if (size > SIZE_MAX - 2 * kGuardSize - 7)
        return SIZE_MAX;
    return (size + 7) / 8 * 8 + 2 * kGuardSize;
}

// The pattern repeated from p on, in whole 8-byte steps (n is always a multiple of 8 here).
void fillPattern(unsigned char *p, size_t n)
{
    for (size_t i = 0; i + kGuardSize <= n; i += kGuardSize)
        std::memcpy(p + i, kGuard, kGuardSize);
}

void writeGuards(unsigned char *system, size_t size)
{
    std::memcpy(system, kGuard, kGuardSize);
    std::memcpy(system + kGuardSize + size, kGuard, kGuardSize);
}

size_t blockChain(const void *system)
{
    return reinterpret_cast<uintptr_t>(system) % kBlockChains;
}

TagRecord *findTag(const char *tag)
{
    tag = tagText(tag);
    TagRecord **chain = &tagChains[kvStrHash(tag) % kTagChains];
    for (TagRecord *t = *chain; t; t = t->next)
        if (std::strcmp(t->tag, tag) == 0)
            return t;
    auto *t = static_cast<TagRecord *>(kvMemRawAlloc(sizeof(TagRecord)));
    *t = {tag, 0, *chain};
    *chain = t;
    return t;
}

void record(unsigned char *system, size_t size, const char *tag, long sequence)
{
    TagRecord *t = findTag(tag);
    t->total += size;
    BlockRecord **chain = &blockChains[blockChain(system)];
    auto *b = static_cast<BlockRecord *>(kvMemRawAlloc(sizeof(BlockRecord)));
    *b = {system, size, t, sequence, *chain};
    *chain = b;
    currentUse += size;
    if (currentUse > maximumUse)
        maximumUse = currentUse;
    writeGuards(system, size);
}

unsigned long wordAt(const unsigned char *p)
{
    return static_cast<unsigned long>(p[0]) | static_cast<unsigned long>(p[1]) << 8 |
           static_cast<unsigned long>(p[2]) << 16 | static_cast<unsigned long>(p[3]) << 24;
}

[[noreturn]] void violation(const BlockRecord *b)
{
    const unsigned char *first = b->system;
    const unsigned char *last = b->system + kGuardSize + b->size;
    std::fprintf(stderr, "\nError:  memory violation for type %s, size=%zu:\n", b->tag->tag, b->size);
    std::fprintf(stderr, "    First 2 longs: %lx %lx should be %lx %lx\n", wordAt(first),
                 wordAt(first + 4), kGuardWord0, kGuardWord1);
    std::fprintf(stderr, "     Last 2 longs: %lx %lx should be %lx %lx\n", wordAt(last),
                 wordAt(last + 4), kGuardWord0, kGuardWord1);
    std::fputs("    Ascii dump of first 75 bytes:\n    ", stderr);
    size_t n = b->size < kDumpBytes ? b->size : kDumpBytes;
    for (size_t i = 0; i < n; ++i) {
        int c = b->system[kGuardSize + i];
        std::fputc(std::isalnum(c) || std::ispunct(c) || std::isblank(c) ? c : '.', stderr);
    }
    std::fputc('\n', stderr);
    kvFatalExit();
}

[[noreturn]] void unknownBlock(const void *p)
{
    char message[80];
    std::snprintf(message, sizeof message, "Attempt to free unallocated space - %lX",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    kvErrReportText("kvMem", kvErrSevT::Internal, message);
    kvFatalExit(); // an Internal report does not return; this only makes it certain
}

// Steps shared by release and resize: find the record, check both guards, take the block out
// of the counts and free its record. Ends the process for an unknown block or a damaged guard.
BlockRecord unrecord(void *p)
{
    auto *system = reinterpret_cast<unsigned char *>(reinterpret_cast<uintptr_t>(p) - kGuardSize);
    BlockRecord **link = &blockChains[blockChain(system)];
    while (*link && (*link)->system != system)
        link = &(*link)->next;
    if (!*link)
        unknownBlock(p);
    BlockRecord *b = *link;
    if (std::memcmp(system, kGuard, kGuardSize) != 0 ||
        std::memcmp(system + kGuardSize + b->size, kGuard, kGuardSize) != 0)
        violation(b);
    BlockRecord old = *b;
    old.tag->total -= old.size;
    currentUse -= old.size;
    *link = b->next;
    std::free(b);
    return old;
}

// One tag's report line: its bytes, their percent of the current use, and a bar of that many
// stars (of as many as the bytes while no more than 100 are in use). A tag too long for the
// line is cut.
void tagLine(char *line, size_t size, const TagRecord *t)
{
    int percent = static_cast<int>(t->total * 100 / currentUse);
    size_t stars = currentUse > 100 ? static_cast<size_t>(percent) : t->total;
    int n = std::snprintf(line, size, "%20s:%7zu (%2d%%) ", t->tag, t->total, percent);
    size_t used = n < 0 ? 0 : static_cast<size_t>(n);
    if (used > size - 1)
        used = size - 1;
    for (; stars > 0 && used < size - 1; --stars)
        line[used++] = '*';
    line[used] = '\0';
}

} // namespace

bool kvMemDebugging(void)
{
    if (mode == Mode::Undecided)
        decideMode();
    return mode == Mode::Debug;
}

void *kvMemDbgAlloc(size_t size, const char *tag)
{
    size_t full = systemSize(size);
    auto *system = static_cast<unsigned char *>(kvMemRawAlloc(full));
    fillPattern(system, full);
    long sequence = 0;
    if (watched(tag)) {
        sequence = nextSequence();
        printWatch("malloc", size, sequence);
    }
    record(system, size, tag, sequence);
    return system + kGuardSize;
}

void *kvMemDbgCalloc(size_t count, size_t size, const char *tag)
{
    size_t bytes = count != 0 && size > SIZE_MAX / count ? SIZE_MAX : count * size;
    auto *system = static_cast<unsigned char *>(kvMemRawCalloc(1, systemSize(bytes)));
    long sequence = 0;
    if (watched(tag)) {
        sequence = nextSequence();
        printWatch("calloc", bytes, sequence);
    }
    record(system, bytes, tag, sequence);
    return system + kGuardSize;
}

void *kvMemDbgRealloc(void *p, size_t size, const char *tag)
{
    BlockRecord old = unrecord(p);
    auto *system = static_cast<unsigned char *>(kvMemRawRealloc(old.system, systemSize(size)));
    long sequence = watched(tag) ? nextSequence() : 0;
    if (watched(tag) || (std::strcmp(tagText(tag), old.tag->tag) != 0 && watched(old.tag->tag))) {
        char line[160];
        std::snprintf(line, sizeof line, "kvMemWATCH: %s, %zu [%ld] to %zu [%ld] bytes\n", "realloc",
                      old.size, old.sequence, size, sequence);
        printWatchLine(line);
    }
    record(system, size, tag, sequence);
    return system + kGuardSize;
}

void kvMemDbgFree(void *p)
{
    BlockRecord old = unrecord(p);
    if (watched(old.tag->tag))
        printWatch("free", old.size, old.sequence);
    // Freed memory reads as the pattern, which makes a later use of it recognisable.
    fillPattern(old.system, systemSize(old.size));
    std::free(old.system);
}

void kvMemReport(void (*output)(const char *line))
{
    if (!output || !kvMemDebugging() || (currentUse == 0 && maximumUse == 0))
        return;
    char line[512];
    std::snprintf(line, sizeof line, "Maximum memory usage=%zu, current memory usage=%zu", maximumUse,
                  currentUse);
    output(line);
    for (size_t i = 0; i < kTagChains; ++i) {
        for (const TagRecord *t = tagChains[i]; t; t = t->next) {
            if (t->total == 0)
                continue;
            tagLine(line, sizeof line, t);
            output(line);
        }
    }
    if (!watchTag[0])
        return;
    bool first = true;
    for (size_t i = 0; i < kBlockChains; ++i) {
        for (const BlockRecord *b = blockChains[i]; b; b = b->next) {
            if (std::strcmp(b->tag->tag, watchTag) != 0)
                continue;
            if (first)
                output("kvMemWATCH: unfreed");
            first = false;
            std::snprintf(line, sizeof line, "[%ld]", b->sequence);
            output(line);
        }
    }
}
