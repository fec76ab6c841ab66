// Opening and closing message files: finding the file along TDIR, loading its header and
// index, and the product and version test.
//
// A message file is a typed data file (see kvdufsb.cpp); after the prologue:
//   0             15 longs: magic 66051, major, minor, patch, index offset, -, product
//                 offset, version offset (0 or less: none), 7 reserved
//   at product    a short n and n bytes with the NUL; the same at the version offset
//   at index      a long count (at most 200000), count x (number, text offset, length)
//                 sorted by number
//   at each text  length bytes, the last one a NUL
// Everything read is checked against the file's size before it is used or allocated.
#include <kvlib/kverr.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvfmt.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvmsg.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>
#include <kvlib/kvtdir.h>

#include "kvmsgint.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

const char kTag[] = "kvMsgFileOpen";
const char kExtension[] = "kmb";
const char kLibName[] = "kvlib";

kvMsgFileT *openFiles = nullptr;
kvMsgFileT *libFile = nullptr;
// The library's file after a (mistaken) last close: its handle still reports as kvlib's.
const kvMsgFileT *formerLibFile = nullptr;
bool placeholders = false;

bool isLibName(const char *name)
{
    return std::strcmp(name, kLibName) == 0;
}

char *copyOrNone(const char *s)
{
    return s ? kvStrDup(s) : nullptr;
}

// An error of loading: kvlib's own file has fixed texts, so that it never reports through
// itself.
template <class... Args>
[[noreturn]] void failLoad(bool lib, int number, Args... args)
{
    if (lib)
        kvMsgRaiseFixed(kvErrClassData, "KVLIB Error %d: Can't open message file %s.%s!\n", number,
                        kLibName, kExtension);
    kvMsgRaiseLib(kvErrClassData, "kvMsgFileOpen", number, args...);
}

// Closes the typed file unless released; also when an error travels through.
struct FileGuard {
    kvDufsBT *file;
    ~FileGuard()
    {
        if (file)
            kvDufsBClose(file);
    }
};

kvMsgIndexT *load(const char *name)
{
    bool lib = isLibName(name);
    char fileName[kvPathBufSize];
    if (kvPathMake(fileName, nullptr, nullptr, name, kExtension) != kvOk)
        failLoad(lib, KVLIB_E_MSG_NAME_TOO_LONG, name, kExtension);
    char path[kvPathBufSize];
    if (kvTdirFindFile(fileName, path) != kvOk)
        failLoad(lib, KVLIB_E_MSG_NOT_FOUND, fileName);
    FileGuard guard{kvDufsBFopen(path, "r")};
    if (!guard.file)
        failLoad(lib, KVLIB_E_MSG_NO_OPEN, path);

    int32_t header[kvMsgHeaderLongs];
    long size = kvDufsBSize(guard.file);
    if (size < 0 || kvDufsBRead(guard.file, header, kvMsgHeaderLongs, kvDufsBLong, 1) != kvMsgHeaderLongs ||
        header[kvMsgHeaderMagic] != kvMsgMagic)
        failLoad(lib, KVLIB_E_MSG_BAD_HEADER, path);
    int32_t count = 0;
    long indexAt = header[kvMsgHeaderIndex];
    if (indexAt < 0 || indexAt > size || kvDufsBSeek(guard.file, indexAt, SEEK_SET) != 0 ||
        kvDufsBRead(guard.file, &count, 1, kvDufsBLong, 1) != 1 || count < 0 ||
        count > kvMsgMaxCount)
        failLoad(lib, KVLIB_E_MSG_BAD_HEADER, path);
    // Every item takes at least four bytes: a count the rest of the file cannot hold is
    // refused before anything is allocated for it.
    long longs = 3L * count;
    if (longs * 4 > size - indexAt - 4)
        failLoad(lib, KVLIB_E_MSG_SHORT_INDEX, path);
    auto *entries = static_cast<int32_t *>(kvMemAlloc((longs ? longs : 1) * sizeof(int32_t), kTag));
    long got = 0;
    kvErrProtect(
        kvErrClassAll, [&] { got = kvDufsBRead(guard.file, entries, longs, kvDufsBLong, 1); },
        [&](kvErrT *chain, int raised) {
            kvMemFree(entries);
            kvErrThrow(raised, chain);
        });
    if (got != longs) {
        kvMemFree(entries);
        failLoad(lib, KVLIB_E_MSG_SHORT_INDEX, path);
    }
    // The lookup halves the index: out of order, it would miss messages that are there.
    for (long i = 1; i < count; ++i) {
        if (entries[3 * i] <= entries[3 * (i - 1)]) {
            kvMemFree(entries);
            failLoad(lib, KVLIB_E_MSG_BAD_HEADER, path);
        }
    }

    auto *index = static_cast<kvMsgIndexT *>(kvMemAlloc(sizeof(kvMsgIndexT), kTag));
    index->file = guard.file;
    guard.file = nullptr;
    index->path = kvStrDup(path);
    index->count = count;
    index->entries = entries;
    std::memcpy(index->header, header, sizeof header);
    index->size = size;
    return index;
}

void release(kvMsgFileT *f)
{
    if (f->previous)
        f->previous->next = f->next;
    else
        openFiles = f->next;
    if (f->next)
        f->next->previous = f->previous;
    if (f == libFile) {
        formerLibFile = f;
        libFile = nullptr;
    }
    kvMsgCacheForget(f);
    kvDufsBClose(f->index->file);
    kvMemFree(f->index->entries);
    kvStrFree(f->index->path);
    kvMemFree(f->index);
    for (char *s : {f->name, f->product, f->version, f->minimum, f->maximum})
        kvStrFree(s);
    kvMemFree(f);
}

// The product or version string of the header equals the text exactly.
bool headerStringIs(kvMsgFileT *f, int slot, const char *expected)
{
    kvMsgIndexT *index = f->index;
    long at = index->header[slot];
    int16_t n = 0;
    if (at <= 0 || at >= index->size || kvDufsBSeek(index->file, at, SEEK_SET) != 0 ||
        kvDufsBRead(index->file, &n, 1, kvDufsBShort, 1) != 1 || n <= 0 ||
        n > index->size - at - 2)
        return false;
    char *stored = kvStrAlloc(n);
    bool same = kvDufsBRead(index->file, stored, n, kvDufsBRaw, 0) == n && stored[n - 1] == '\0' &&
                std::strcmp(stored, expected) == 0;
    kvStrFree(stored);
    return same;
}

// Versions compare as (major, minor, patch) in that order.
bool notBefore(const int a[3], const int b[3])
{
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i])
            return a[i] > b[i];
    return true;
}

bool versionPasses(kvMsgFileT *f, const char *product, const char *version, const char *minimum,
                   const char *maximum)
{
    if (product && !headerStringIs(f, kvMsgHeaderProduct, product))
        return false;
    if (version && !headerStringIs(f, kvMsgHeaderVersion, version))
        return false;
    if (!minimum && !maximum)
        return true;
    const int32_t *h = f->index->header;
    int file[3] = {h[kvMsgHeaderMajor], h[kvMsgHeaderMinor], h[kvMsgHeaderPatch]};
    int low[3] = {file[0], 0, 0};
    int high[3] = {file[0], file[1], file[2]};
    int parsed[3];
    if (minimum) {
        kvMsgParseVersion(minimum, &parsed[0], &parsed[1], &parsed[2]);
        for (int i = 0; i < 3; ++i)
            if (parsed[i] != -1)
                low[i] = parsed[i];
    }
    if (maximum) {
        kvMsgParseVersion(maximum, &parsed[0], &parsed[1], &parsed[2]);
        for (int i = 0; i < 3; ++i)
            if (parsed[i] != -1)
                high[i] = parsed[i];
    }
    return notBefore(file, low) && notBefore(high, file);
}

void versionCheck(kvMsgFileT *f, const char *product, const char *version, const char *minimum,
                  const char *maximum)
{
    if (versionPasses(f, product, version, minimum, maximum))
        return;
    if (kvGetEnv("KV_MSGNOVERSION")) {
        kvErrPostText(f->index->path, kLibName, kvErrSevT::Warning,
                      "Message file failed versioning check.");
        return;
    }
    if (isLibName(f->name))
        kvMsgRaiseFixed(kvErrClassData, "Trying to use wrong version of message file %s.%s!\n",
                        kLibName, kExtension);
    kvMsgRaiseLib(kvErrClassData, "kvMsgFileOpen", KVLIB_E_MSG_VERSION, f->index->path);
}

} // namespace

void kvMsgRaiseFixed(int mask, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    const char *text = kvSprintfVa(format, ap);
    va_end(ap);
    kvErrThrowText(mask, kLibName, kvErrSevT::Fatal, text);
}

bool kvMsgPlaceholders(void)
{
    return placeholders;
}

bool kvMsgIsLibFile(const kvMsgFileT *f)
{
    return isLibName(f->name);
}

void kvMsgVerify(kvMsgFileT *f, const char *routine)
{
    for (const kvMsgFileT *open = openFiles; open; open = open->next)
        if (open == f)
            return;
    if (f && (f == libFile || f == formerLibFile))
        kvMsgRaiseFixed(kvErrClassUsage, "KVLIB Error %d: Can't access message file %s%s%s!\n",
                        KVLIB_E_MSG_BAD_HANDLE, kLibName, ".", kExtension);
    kvMsgRaiseLib(kvErrClassUsage, routine, KVLIB_E_MSG_BAD_HANDLE);
}

kvMsgFileT *kvMsgFileOpen(const char *name, const char *product, const char *version,
                          const char *minimum, const char *maximum)
{
    placeholders = kvGetEnv("KV_MSGFILEDBG") != nullptr;
    if (!name)
        kvMsgRaiseLib(kvErrClassUsage, "kvMsgFileOpen", KVLIB_E_MSG_NO_NAME, kExtension);
    for (kvMsgFileT *f = openFiles; f; f = f->next) {
        if (std::strcmp(f->name, name) == 0) {
            versionCheck(f, product, version, minimum, maximum);
            ++f->references;
            return f;
        }
    }

    kvMsgIndexT *index = load(name);
    auto *f = static_cast<kvMsgFileT *>(kvMemAlloc(sizeof(kvMsgFileT), kTag));
    if (f == formerLibFile)
        formerLibFile = nullptr; // the address now belongs to this file
    f->next = openFiles;
    f->previous = nullptr;
    if (openFiles)
        openFiles->previous = f;
    openFiles = f;
    f->index = index;
    f->name = kvStrDup(name);
    f->product = copyOrNone(product);
    f->version = copyOrNone(version);
    f->minimum = copyOrNone(minimum);
    f->maximum = copyOrNone(maximum);
    f->references = 1;
    kvErrProtect(
        kvErrClassAll, [&] { versionCheck(f, product, version, minimum, maximum); },
        [&](kvErrT *chain, int raised) {
            release(f);
            kvErrThrow(raised, chain);
        });
    return f;
}

void kvMsgFileClose(kvMsgFileT *f)
{
    // A handle closed once too often would otherwise be freed twice.
    kvMsgVerify(f, "kvMsgFileClose");
    if (--f->references > 0)
        return;
    release(f);
}

const char *kvMsgGetFilename(kvMsgFileT *f)
{
    kvMsgVerify(f, "kvMsgGetFilename");
    return f->name;
}

kvMsgFileT *kvMsgLibFile(void)
{
    if (!libFile)
        libFile = kvMsgFileOpen(kLibName, kLibName, "5.0", "5.0.0", nullptr);
    return libFile;
}
