// Parses any text as the kernel's mount table: no crash, every volume found has an absolute
// mount point without a NUL byte and is no pseudo file system, and a network name, when
// there is one, has the network form.
#include "libedit/mountedvolumes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const MountedVolume &volume : ParseMountInfo(text)) {
        if (volume.mountPoint.empty() || volume.mountPoint.front() != '/'
            || volume.mountPoint.find('\0') != std::string::npos || IsPseudoFileSystem(volume.fsType))
            std::abort();
        if (!volume.networkName.empty() && volume.networkName.rfind("//", 0) != 0)
            std::abort();
    }
    return 0;
}
