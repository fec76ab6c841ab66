// The typed data file reader: the prologue, the handle and the converting read.
//
// Prologue, the file's first two bytes:
//   0  format version, 1
//   1  flags of the writer: bit 0 opposite byte order, bit 1 long 8 (else 4), bits 2-3 int
//      2 << n, bit 4 short 4 (else 2), bit 5 float 8 (else 4), bit 6 double 16 (else 8),
//      bit 7 always set
// Items follow; offsets from the start count from the first byte after the prologue.
#include <kvlib/kvdufsb.h>
#include <kvlib/kverr.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvfmt.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>

#include "kvmsgint.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int32_t kValidMark = 0x01234567;
constexpr int kPrologueSize = 2;
constexpr int kMaxItemSize = 16;
constexpr unsigned char kFormatVersion = 1;
constexpr unsigned char kNativeFlags = 0x84;

enum class Mode { Read = 1, Write = 2, Update = 3 };

struct ItemSize {
    int size;    // in the file
    bool differs; // from the native size
};

} // namespace

struct kvDufsBT {
    FILE *stream;
    char *path;
    int32_t mark;
    bool convert; // a byte swap or any size other than native
    bool swap;
    ItemSize longItem, intItem, shortItem, floatItem, doubleItem;
    bool flagBit7;
    Mode mode;
};

namespace {

// The library's own message file reports with a fixed text: it cannot report through itself.
bool isLibFile(const char *path)
{
    char base[kvPathBufSize], ext[kvPathBufSize];
    if (!path || kvPathSplit(path, nullptr, nullptr, base, ext) != kvOk)
        return false;
    return kvStrCaseEqual(base, "kvlib") && kvStrCaseEqual(ext, "kmb");
}

[[noreturn]] void fail(int mask, const char *routine, const char *path, int number, ...)
{
    if (isLibFile(path))
        kvErrThrowText(mask, "kvlib", kvErrSevT::Fatal,
                       kvSprintf("KVLIB Error %d: Error %d occured while trying to open or "
                                 "read the binary message file %s.%s!\n",
                                 kvMsgFixedLibDamaged, number, "kvlib", "kmb"));
    va_list ap;
    va_start(ap, number);
    kvMsgRaiseLibVa(mask, routine, number, ap);
}

bool knownMode(const char *mode)
{
    return std::strcmp(mode, "r") == 0 || std::strcmp(mode, "w") == 0 ||
           std::strcmp(mode, "w+") == 0;
}

ItemSize itemSize(int size, int native)
{
    return ItemSize{size, size != native};
}

kvDufsBT *setup(int version, int flags, FILE *stream, const char *mode, const char *path)
{
    if (version != kFormatVersion)
        fail(kvErrClassData, "kvDufsBSetup", path, KVLIB_E_DUFSB_VERSION, version, path);
    if (!(flags & 0x80))
        fail(kvErrClassData, "kvDufsBSetup", path, KVLIB_E_DUFSB_FLAGS);
    int longSize = flags & 0x02 ? 8 : 4;
    int intSize = 2 << ((flags >> 2) & 0x03);
    int shortSize = flags & 0x10 ? 4 : 2;
    int floatSize = flags & 0x20 ? 8 : 4;
    int doubleSize = flags & 0x40 ? 16 : 8;
    if (floatSize != 4 || doubleSize != 8)
        fail(kvErrClassData, "kvDufsBSetup", path, KVLIB_E_DUFSB_FLOAT, path);
    for (int size : {longSize, intSize, shortSize})
        if (size > kMaxItemSize)
            fail(kvErrClassData, "kvDufsBSetup", path, KVLIB_E_DUFSB_SIZE, path, kMaxItemSize);
    if (!knownMode(mode))
        fail(kvErrClassUsage, "kvDufsBSetup", path, KVLIB_E_DUFSB_MODE, path, mode);

    auto *h = static_cast<kvDufsBT *>(kvMemAlloc(sizeof(kvDufsBT), "kvDufsB"));
    h->stream = stream;
    h->path = kvStrDup(path);
    h->mark = kValidMark;
    h->swap = flags & 0x01;
    h->longItem = itemSize(longSize, 4);
    h->intItem = itemSize(intSize, 4);
    h->shortItem = itemSize(shortSize, 2);
    h->floatItem = itemSize(floatSize, 4);
    h->doubleItem = itemSize(doubleSize, 8);
    h->convert = h->swap || h->longItem.differs || h->intItem.differs || h->shortItem.differs;
    h->flagBit7 = true;
    h->mode = mode[0] == 'r' ? Mode::Read : mode[1] == '+' ? Mode::Update : Mode::Write;
    return h;
}

// Deletes what an open for writing left behind; never anything but a plain file.
void removeWritten(const char *path)
{
    struct stat st;
    if (stat(path, &st) == 0 && S_ISREG(st.st_mode))
        kvFileRemove(path, kvKindFile);
}

void reverse(unsigned char *item, int width)
{
    for (int i = 0; i < width / 2; ++i) {
        unsigned char c = item[i];
        item[i] = item[width - 1 - i];
        item[width - 1 - i] = c;
    }
}

constexpr bool kLittle = std::endian::native == std::endian::little;

// One item of `width` file bytes, already in this machine's byte order, stored in `native`
// bytes. A value that does not survive the change of size raises 1320.
void convertItem(const kvDufsBT *h, const unsigned char *item, int width, unsigned char *out,
                 int native, bool isSigned)
{
    unsigned char msb = kLittle ? item[width - 1] : item[0];
    unsigned char fill = isSigned && (msb & 0x80) ? 0xFF : 0x00;
    if (width < native) {
        int pad = native - width;
        std::memset(kLittle ? out + width : out, fill, pad);
        std::memcpy(kLittle ? out : out + pad, item, width);
        return;
    }
    int high = width - native;
    const unsigned char *low = kLittle ? item : item + high;
    const unsigned char *rest = kLittle ? item + native : item;
    bool fits = true;
    for (int i = 0; i < high; ++i)
        fits = fits && rest[i] == fill;
    // A signed value also keeps its sign: 0x80000000 stored in 8 bytes is no 4-byte value.
    unsigned char nativeMsb = kLittle ? low[native - 1] : low[0];
    if (isSigned && ((nativeMsb & 0x80) != 0) != (fill != 0))
        fits = false;
    if (!fits)
        fail(kvErrClassData, "kvDufsBRead", h->path, KVLIB_E_DUFSB_FIT, h->path, width, native);
    std::memcpy(out, low, native);
}

long readString(kvDufsBT *h, void *dst)
{
    auto *out = static_cast<unsigned char *>(dst);
    unsigned char n;
    out[0] = '\0';
    if (std::fread(&n, 1, 1, h->stream) != 1)
        return 0;
    std::size_t got = std::fread(out, 1, n, h->stream);
    out[got] = '\0';
    return got == n ? 1 : 0;
}

} // namespace

kvDufsBT *kvDufsBFopen(const char *path, const char *mode)
{
    if (!path || !mode)
        fail(kvErrClassUsage, "kvDufsBFopen", path, KVLIB_E_DUFSB_ARGS);
    // Refused before the file is opened, so that "a" or "r+" never changes a file.
    if (!knownMode(mode))
        fail(kvErrClassUsage, "kvDufsBSetup", path, KVLIB_E_DUFSB_MODE, path, mode);
    char fmode[4];
    std::snprintf(fmode, sizeof fmode, "%sb", mode);
    FILE *stream = std::fopen(path, fmode);
    if (!stream)
        return nullptr;

    bool reading = mode[0] == 'r';
    unsigned char prologue[kPrologueSize] = {kFormatVersion, kNativeFlags};
    errno = 0;
    bool done = reading ? std::fread(prologue, 1, kPrologueSize, stream) == kPrologueSize
                        : std::fwrite(prologue, 1, kPrologueSize, stream) == kPrologueSize &&
                              std::fflush(stream) == 0;
    if (!done) {
        int error = errno;
        std::fclose(stream);
        if (!reading)
            removeWritten(path);
        errno = error;
        return nullptr;
    }

    kvDufsBT *h = nullptr;
    kvErrProtect(
        kvErrClassAll, [&] { h = setup(prologue[0], prologue[1], stream, mode, path); },
        [&](kvErrT *chain, int raised) {
            std::fclose(stream);
            if (!reading)
                removeWritten(path);
            kvErrThrow(raised, chain);
        });
    return h;
}

void kvDufsBIDIsValid(kvDufsBT *h)
{
    // Never the fixed text: a bad handle says nothing about which file it was.
    if (!h || h->mark != kValidMark)
        kvMsgRaiseLib(kvErrClassUsage, "kvDufsBIDIsValid", KVLIB_E_DUFSB_HANDLE);
}

long kvDufsBRead(kvDufsBT *h, void *dst, long count, int type, int isSigned)
{
    kvDufsBIDIsValid(h);
    if (!dst || count < 0)
        return 0;
    if (type == kvDufsBRaw)
        return static_cast<long>(std::fread(dst, 1, count, h->stream));
    if (type == kvDufsBString)
        return readString(h, dst);

    ItemSize item;
    int native;
    switch (type) {
    case kvDufsBShort: item = h->shortItem; native = 2; break;
    case kvDufsBInt:
    case kvDufsBInt2: item = h->intItem; native = 4; break;
    case kvDufsBLong: item = h->longItem; native = 4; break;
    case kvDufsBFloat: item = h->floatItem; native = 4; break;
    case kvDufsBDouble: item = h->doubleItem; native = 8; break;
    default: return 0;
    }
    if (count > LONG_MAX / kMaxItemSize)
        return 0;

    auto *out = static_cast<unsigned char *>(dst);
    if (!item.differs) {
        long got = static_cast<long>(std::fread(out, native, count, h->stream));
        if (h->swap)
            for (long i = 0; i < got; ++i)
                reverse(out + i * native, native);
        return got;
    }
    long got = 0;
    unsigned char buf[kMaxItemSize];
    for (; got < count; ++got) {
        if (std::fread(buf, item.size, 1, h->stream) != 1)
            break;
        if (h->swap)
            reverse(buf, item.size);
        convertItem(h, buf, item.size, out + got * native, native, isSigned != 0);
    }
    return got;
}

long kvDufsBReadAt(kvDufsBT *h, void *dst, long count, long offset)
{
    kvDufsBIDIsValid(h);
    if (!dst || count < 0 || offset < 0 || offset > LONG_MAX - kPrologueSize || h->mode != Mode::Read)
        return -1;
    // pread leaves the stream's buffer and position alone, so sequential reads go on as before.
    long got = 0;
    auto *out = static_cast<char *>(dst);
    while (got < count) {
        ssize_t n = pread(fileno(h->stream), out + got, count - got, offset + kPrologueSize + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return got > 0 ? got : -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

int kvDufsBSeek(kvDufsBT *h, long offset, int origin)
{
    kvDufsBIDIsValid(h);
    if (origin == SEEK_SET) {
        if (offset < 0 || offset > LONG_MAX - kPrologueSize)
            return -1;
        return std::fseek(h->stream, offset + kPrologueSize, SEEK_SET) == 0 ? 0 : -1;
    }
    if (origin != SEEK_CUR && origin != SEEK_END)
        return -1;
    return std::fseek(h->stream, offset, origin) == 0 ? 0 : -1;
}

long kvDufsBSize(kvDufsBT *h)
{
    kvDufsBIDIsValid(h);
    struct stat st;
    if (std::fflush(h->stream) != 0 || fstat(fileno(h->stream), &st) != 0 ||
        !S_ISREG(st.st_mode) || st.st_size < kPrologueSize || st.st_size - kPrologueSize > LONG_MAX)
        return -1;
    return static_cast<long>(st.st_size - kPrologueSize);
}

void kvDufsBClose(kvDufsBT *h)
{
    kvDufsBIDIsValid(h);
    std::fclose(h->stream);
    h->mark = 0; // a freed handle no longer looks valid
    kvStrFree(h->path);
    kvMemFree(h);
}
