#pragma once
// What a library directory tells about itself: the alias named on the first line of its
// lib.cfg, and whether it is a megafile library (it holds sym.lib or sch.lib).

#include <string>

#include "project/librarytype.h"

// The last word of lib.cfg's first line when that line begins with "alias" (letter case
// ignored): "alias lib1" gives "lib1", "Alias std parts" gives "parts". "" when there is
// no such file, it cannot be read, or its first line names no alias.
std::string GetDefaultAlias(const std::string &directory);
// True when directory/sym.lib or directory/sch.lib is a plain file.
bool IsMegafileDir(const std::string &directory);
// The type a directory is added with where the user has not chosen one (a drop, the FPGA
// libraries): Megafile when it is a megafile library, Readonly otherwise.
LibraryType DefaultLibraryType(const std::string &directory);
