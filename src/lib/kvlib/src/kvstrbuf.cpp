// The growing string buffer. Its text is a managed string of capacity + 1 bytes, always
// terminated; a buffer that must grow takes twice the length it needs, so that a run of
// appends costs amortised constant time per character.
#include <kvlib/kvexit.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvstr.h>

#include <climits>
#include <cstring>

namespace {

// Lengths are 32-bit: a buffer that would pass that has run out of memory.
[[noreturn]] void tooLong()
{
    kvMemOutOfMemory(INT_MAX);
    kvFatalExit();
}

// Makes room for length characters. The old text is released only after the caller has
// appended, because the text being appended may be the buffer's own.
char *reserve(kvStrBufT *b, long long length)
{
    if (length > INT_MAX - 1)
        tooLong();
    char *old = b->text;
    if (length <= b->capacity)
        return nullptr;
    b->capacity = length > (INT_MAX - 1) / 2 ? INT_MAX - 1 : static_cast<int>(2 * length);
    b->text = kvStrAlloc(b->capacity + 1);
    std::memcpy(b->text, old, static_cast<size_t>(b->length) + 1);
    return old;
}

} // namespace

// A negative capacity is taken as 0.
kvStrBufT *kvStrBufNew(int capacity)
{
    auto *b = static_cast<kvStrBufT *>(kvMemFlAlloc(sizeof(kvStrBufT), "kvStrBuf"));
    b->capacity = capacity < 0 ? 0 : capacity;
    b->length = 0;
    b->text = kvStrAlloc(b->capacity + 1);
    kvStrBufClear(b);
    return b;
}

void kvStrBufFree(kvStrBufT *b)
{
    if (!b)
        return;
    kvStrFree(b->text);
    kvMemFlFree(b, sizeof(kvStrBufT));
}

void kvStrBufClear(kvStrBufT *b)
{
    b->length = 0;
    b->text[0] = 0;
}

const char *kvStrBufText(const kvStrBufT *b)
{
    return b->text;
}

// An absent string appends nothing.
void kvStrBufAppend(kvStrBufT *b, const char *s)
{
    if (!s)
        return;
    size_t added = std::strlen(s);
    long long length = static_cast<long long>(b->length) + static_cast<long long>(added);
    char *old = reserve(b, length);
    std::memmove(b->text + b->length, s, added);
    b->text[length] = 0;
    b->length = static_cast<int>(length);
    kvStrFree(old);
}

void kvStrBufAppendChar(kvStrBufT *b, int c)
{
    char *old = reserve(b, static_cast<long long>(b->length) + 1);
    kvStrFree(old);
    b->text[b->length] = static_cast<char>(c);
    b->text[b->length + 1] = 0;
    b->length += 1;
}
