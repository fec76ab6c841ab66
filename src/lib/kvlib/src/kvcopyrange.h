// The in-kernel part of the file copy; not part of the library's interface.
#ifndef KVLIB_KVCOPYRANGE_H
#define KVLIB_KVCOPYRANGE_H

#include <sys/types.h>

// Moves up to size bytes from in to out inside the kernel (copy_file_range), starting at
// and advancing both descriptors' offsets. Returns the number of bytes moved; it stops
// early, without saying why, wherever the kernel refuses the call (older kernels, devices,
// pipes, a pair of file systems it cannot copy between) or fails part-way. The caller goes
// on from there with its read-write copy, which meets any real fault itself.
off_t kvCopyInKernel(int in, int out, off_t size);

#endif
