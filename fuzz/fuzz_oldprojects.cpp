// The readers of old project data on arbitrary bytes: a search order (plotvane.ini) and a
// project list (project.lst). Neither may crash, read out of bounds or allocate beyond the
// input, and what they accept keeps to the formats' limits: every library has a path of at
// most 255 characters, an alias of at most 255 without parentheses, neither with a control
// character; every entry is one non-empty word that does not begin with '|'.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/core/cleantext.h"
#include "project/projectmigration.h"
#include "project/searchorderimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const SearchOrderLines lines = ParseSearchOrder(bytes);
    for (const ImportedLibrary &library : lines.libraries) {
        if (library.path.empty() || library.path.size() > 255 || library.alias.size() > 255
            || !IsCleanText(library.path) || !IsCleanText(library.alias)
            || library.alias.find_first_of("()") != std::string::npos
            || library.path.find_first_of(" \t") != std::string::npos
            || (library.type != LibReadonly && library.type != LibWriteable && library.type != LibMegafile))
            __builtin_trap();
    }
    const ProjectList list = ParseProjectList(bytes);
    for (const std::string &directory : list.directories) {
        if (directory.empty() || directory.front() == '|' || directory.find_first_of(" \t\n") != std::string::npos
            || directory.size() > size)
            __builtin_trap();
        (void)ProjectNameOf(directory);
    }
    return 0;
}
