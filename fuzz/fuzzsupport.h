// What the runtime library's fuzz targets share: a check that stops the run where it fails,
// and a call whose raised library errors are caught and released.
#pragma once

#include <kvlib/kverr.h>

// The same argument 64 times: enough for any format the formatter fuzzers let through.
#define KV_ARGS8(x) x, x, x, x, x, x, x, x
#define KV_ARGS64(x) KV_ARGS8(x), KV_ARGS8(x), KV_ARGS8(x), KV_ARGS8(x), KV_ARGS8(x), KV_ARGS8(x), \
                     KV_ARGS8(x), KV_ARGS8(x)

namespace fuzz {

inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Runs call; an error it raises is caught and released, and none may stay pending.
template <class Call>
void guarded(Call call)
{
    kvErrProtect(kvErrClassAll, call, [](kvErrT *chain, int) { kvErrRelease(chain); });
    check(kvErrPending() == nullptr);
}

} // namespace fuzz
