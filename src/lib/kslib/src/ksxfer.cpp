// Stream transfer in fixed blocks: the copy loop under kvFileCopy.
#include <kslib/ksxfer.h>
#include <kvlib/kvmem.h>

namespace {
constexpr size_t kBlockSize = 32767;
}

int ksXfer(FILE *in, FILE *out)
{
    if (!in || !out)
        return 2;
    auto *buffer = static_cast<char *>(kvMemAlloc(kBlockSize, "ksXfer"));
    int result = 0;
    for (;;) {
        size_t got = fread(buffer, 1, kBlockSize, in);
        if (got > 0 && fwrite(buffer, 1, got, out) != got) {
            result = 3;
            break;
        }
        if (got < kBlockSize)
            break; // end of input or a read error ends the copy after its block
    }
    kvMemFree(buffer);
    return result;
}
