// Stream transfer in fixed blocks: the copy loop under kvFileCopy.
#include <kslib/ksxfer.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvresult.h>

namespace {
constexpr size_t kBlockSize = 32767;
}

int ksXfer(FILE *in, FILE *out)
{
    if (!in || !out)
        return kvBadArg;
    auto *buffer = static_cast<char *>(kvMemAlloc(kBlockSize, "ksXfer"));
    int result = kvOk;
    for (;;) {
        size_t got = fread(buffer, 1, kBlockSize, in);
        if (got > 0 && fwrite(buffer, 1, got, out) != got) {
            result = kvWriteFailed;
            break;
        }
        if (got < kBlockSize)
            break; // end of input or a read error ends the copy after its block
    }
    kvMemFree(buffer);
    return result;
}
