#pragma once
// The project file (.kpj): the library search list and the primary directory.
// The byte layout is given at the top of kpjfile.cpp.

#include <string>
#include <string_view>

class CLibraryGroup;

// The whole file for these libraries and this primary directory.
std::string KpjWrite(const CLibraryGroup &libraries, std::string_view primaryDirectory);

// Reads a whole file. On success the group holds the file's entries (their pictures not
// yet tested on disk: call UpdateImages) and primaryDirectory the file's directory; bytes
// after the directory are ignored. On failure the group and primaryDirectory are unchanged
// and error says why in one line.
// Library paths, aliases and the directory with control characters are refused.
bool KpjRead(std::string_view bytes, CLibraryGroup &libraries, std::string &primaryDirectory,
             std::string &error);
