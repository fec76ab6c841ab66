// Compiles any pattern and matches it against any text: the pattern is the input up to its
// first NUL byte, the text the rest. A bad pattern raises an error, caught here; every
// match must lie inside the text with its groups in order.
#include <kvlib/kverr.h>
#include <kvlib/kvregexp.h>

#include "fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using fuzz::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const char *nul = static_cast<const char *>(std::memchr(bytes, '\0', size));
    std::string pattern(bytes, nul ? static_cast<size_t>(nul - bytes) : size);
    std::string text = nul ? std::string(nul + 1, bytes + size) : std::string();
    const char *t = text.c_str();
    const char *end = t + std::strlen(t);

    kvErrProtect(
        kvErrClassAll,
        [&] {
            kvRegexpT *re = kvRegcomp(pattern.c_str());
            const char *positions[20];
            if (kvRegexec(re, positions, t) == 1) {
                check(positions[0] && positions[10] && positions[0] >= t && positions[0] <= positions[10] &&
                      positions[10] <= end);
                for (int g = 1; g < 10; ++g) {
                    if (positions[g] && positions[10 + g])
                        check(positions[g] >= t && positions[10 + g] <= end);
                    char buf[8];
                    kvRegMatchCopy(positions, g, buf, sizeof buf);
                    check(std::strlen(buf) < sizeof buf);
                }
            } else {
                for (const char *p : positions)
                    check(p == nullptr);
            }
            kvRegfree(re);
        },
        [](kvErrT *chain, int) { kvErrRelease(chain); });
    check(kvErrPending() == nullptr);
    return 0;
}
