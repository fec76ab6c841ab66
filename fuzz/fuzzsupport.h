// What the runtime library's fuzz targets share: a check that stops the run where it fails,
// and a call whose raised library errors are caught and released.
#pragma once

#include <kvlib/kverr.h>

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
