// The project file reader on arbitrary bytes: it must refuse or accept without crashing,
// reading out of bounds or allocating beyond the input, and whatever it accepts must write
// back to a file that reads the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "project/clibrarygroup.h"
#include "project/kpjfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CLibraryGroup libraries;
    std::string directory;
    std::string error;
    if (!KpjRead(bytes, libraries, directory, error)) {
        if (libraries.GetCount() != 0 || error.empty())
            __builtin_trap();
        return 0;
    }
    const std::string written = KpjWrite(libraries, directory);
    CLibraryGroup again;
    std::string directoryAgain;
    if (!KpjRead(written, again, directoryAgain, error) || directoryAgain != directory ||
        again.GetCount() != libraries.GetCount() || KpjWrite(again, directoryAgain) != written)
        __builtin_trap();
    return 0;
}
