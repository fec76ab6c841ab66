// Formats any format text with fixed argument sets: 64 pointers to one string (every
// conversion may meet them), and, for formats without an 's' anywhere, 64 ints and 64
// doubles. A format consumes at most one argument per conversion and per '*', so formats
// with more than 48 of those are skipped; an invalid format raises an error, caught here.
#include <kvlib/kverr.h>
#include <kvlib/kvfmt.h>

#include "fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using fuzz::check;
using fuzz::guarded;

const char kString[] = "fuzz-string-argument";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string format(reinterpret_cast<const char *>(data), size);
    const char *f = format.c_str(); // up to the first NUL
    size_t consumers = 0;
    for (const char *p = f; *p; ++p)
        consumers += *p == '%' || *p == '*';
    if (consumers > 48)
        return 0;
    bool noStrings = !std::strchr(f, 's');
    const char *s = kString;
    int i = -12345;
    double d = -1.25e300;

    for (int bufSize : {1, 7, 64}) {
        char buf[64];
        guarded([&] {
            int needed = 0;
            int rc = kvSnprintfNeed(buf, bufSize, &needed, f, KV_ARGS64(s));
            check(std::strlen(buf) < static_cast<size_t>(bufSize));
            check((rc == 0) == (needed <= bufSize));
        });
        if (noStrings) {
            guarded([&] { kvSnprintf(buf, bufSize, f, KV_ARGS64(i)); });
            guarded([&] { kvSnprintf(buf, bufSize, f, KV_ARGS64(d)); });
        }
    }
    guarded([&] { check(kvSprintf(f, KV_ARGS64(s)) != nullptr); });
    return 0;
}
