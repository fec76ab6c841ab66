// The project file reader on arbitrary bytes: it must refuse or accept without crashing,
// reading out of bounds or allocating beyond the input. A refusal leaves the record it was
// given as it was; whatever it accepts (bytes after the primary directory are ignored) must
// write back to a file that reads the same libraries and directory, and that file is then
// written again byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "project/kpjfile.h"

namespace {

bool SameLibraries(const KpjProject &a, const KpjProject &b)
{
    if (a.entries.size() != b.entries.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const KpjEntry &x = a.entries[i];
        const KpjEntry &y = b.entries[i];
        if (x.path != y.path || x.alias != y.alias || x.type != y.type)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    KpjProject project;
    project.entries.push_back(KpjEntry{"/before", "", LibReadonly});
    project.primaryDirectory = "/before";
    std::string error;
    if (!KpjRead(bytes, project, error)) {
        if (project.entries.size() != 1 || project.entries[0].path != "/before" ||
            project.primaryDirectory != "/before" || error.empty())
            __builtin_trap();
        return 0;
    }
    const std::string written = KpjWrite(project);
    KpjProject again;
    if (!KpjRead(written, again, error) || again.primaryDirectory != project.primaryDirectory ||
        !SameLibraries(again, project) || KpjWrite(again) != written)
        __builtin_trap();
    return 0;
}
