// Text lines: a line read that turns CR LF into LF, and lines of any length.
#include <kvlib/kvexit.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvmem.h>

#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kFirstCapacity = 100;

// The shared line buffer of kvReadLine; it lives until the end of the program.
char *lineBuffer = nullptr;
std::size_t lineCapacity = 0;

void resizeLineBuffer(std::size_t capacity)
{
    if (lineBuffer)
        kvExitHandlerRemove(kvMemFree, lineBuffer);
    lineBuffer = static_cast<char *>(kvMemRealloc(lineBuffer, capacity, "kvStaticBuffer"));
    lineCapacity = capacity;
    kvExitHandler(kvMemFree, lineBuffer);
}

} // namespace

char *kvFgets(char *buf, int n, FILE *stream)
{
    // A buffer without room for one character would read nothing forever.
    if (!buf || !stream || n < 2)
        return nullptr;
    if (!fgets(buf, n, stream))
        return nullptr;
    std::size_t len = std::strlen(buf);
    if (len >= 2 && buf[len - 2] == '\r' && buf[len - 1] == '\n') {
        buf[len - 2] = '\n';
        buf[len - 1] = '\0';
    } else if (len == static_cast<std::size_t>(n - 1) && buf[len - 1] == '\r') {
        // The line feed of this carriage return did not fit: take it now if it is there.
        int next = getc(stream);
        if (next == '\n')
            buf[len - 1] = '\n';
        else if (next != EOF)
            ungetc(next, stream);
    }
    return buf;
}

char *kvReadLine(FILE *stream)
{
    if (!stream)
        return nullptr;
    if (!lineBuffer)
        resizeLineBuffer(kFirstCapacity);
    std::size_t used = 0;
    for (;;) {
        std::size_t room = lineCapacity - used;
        int chunk = room > INT_MAX ? INT_MAX : static_cast<int>(room);
        if (!kvFgets(lineBuffer + used, chunk, stream))
            return used > 0 ? lineBuffer : nullptr; // a last line without its line feed
        std::size_t got = std::strlen(lineBuffer + used);
        used += got;
        if ((used > 0 && lineBuffer[used - 1] == '\n') || got < static_cast<std::size_t>(chunk - 1))
            return lineBuffer;
        // Filled without a line feed: grow (100, 198, 394, ...) and read on at the terminator.
        resizeLineBuffer(2 * lineCapacity - 2);
    }
}
