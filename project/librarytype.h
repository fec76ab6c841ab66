#pragma once
// The access type of a library, as project files store it; the letter is the tag in
// plotvane.ini. A file may hold any 32-bit code and such a code is kept as it was read, so
// the type has the file's width and values beyond the four names are valid.

#include <cstdint>

enum LibraryType : std::int32_t {
    LibReadonly = 0,  // "r"
    LibWriteable = 1, // "w"
    LibMegafile = 2,  // "rm"
    LibPrimary = 3    // "p"
};
