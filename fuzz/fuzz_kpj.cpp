// The project file reader on arbitrary bytes: it must refuse or accept without crashing,
// reading out of bounds or allocating beyond the input. A refusal leaves the list and the
// directory it was given as they were; whatever it accepts (bytes after the primary
// directory are ignored) must write back to a file that reads the same libraries and
// directory, and that file is then written again byte for byte.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project/clibrarygroup.h"
#include "project/kpjfile.h"

namespace {

bool SameLibraries(const CLibraryGroup &a, const CLibraryGroup &b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        const CPlotvaneLibrary &x = *a.GetAt(i);
        const CPlotvaneLibrary &y = *b.GetAt(i);
        if (x.GetPath() != y.GetPath() || x.GetAlias() != y.GetAlias() || x.GetType() != y.GetType())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CLibraryGroup libraries;
    {
        // Not tested on disk: the target touches no files.
        std::vector<std::unique_ptr<CPlotvaneLibrary>> before;
        before.push_back(std::make_unique<CPlotvaneLibrary>());
        before.back()->SetPath("/before");
        libraries.Adopt(std::move(before));
    }
    std::string directory = "/before";
    std::string error;
    if (!KpjRead(bytes, libraries, directory, error)) {
        if (libraries.GetCount() != 1 || libraries.GetAt(0)->GetPath() != "/before" ||
            directory != "/before" || error.empty())
            __builtin_trap();
        return 0;
    }
    const std::string written = KpjWrite(libraries, directory);
    CLibraryGroup again;
    std::string directoryAgain;
    if (!KpjRead(written, again, directoryAgain, error) || directoryAgain != directory ||
        !SameLibraries(again, libraries) || KpjWrite(again, directoryAgain) != written)
        __builtin_trap();
    return 0;
}
