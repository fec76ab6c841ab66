// Copying file contents inside the kernel: no user-space buffer, one call for most files.
#include "kvcopyrange.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

off_t kvCopyInKernel(int in, int out, off_t size)
{
    off_t moved = 0;
    while (moved < size) {
        // The kernel moves at most about 2 GiB per call; larger files take several.
        size_t want = static_cast<size_t>(std::min<off_t>(size - moved, INT_MAX));
        ssize_t n = copy_file_range(in, nullptr, out, nullptr, want, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // refused, failed, or the file is shorter than it was
        moved += n;
    }
    return moved;
}
