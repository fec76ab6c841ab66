#pragma once
// The project file (.kpj): the library search list and the primary directory, as plain
// records. The byte layout is given at the top of kpjfile.cpp.

#include <string>
#include <string_view>
#include <vector>

#include "project/librarytype.h"

// One library of the file, in search order.
struct KpjEntry {
    std::string path;
    std::string alias;
    LibraryType type = LibReadonly;
};

struct KpjProject {
    std::vector<KpjEntry> entries;
    std::string primaryDirectory;
};

// The whole file for this project.
std::string KpjWrite(const KpjProject &project);

// Reads a whole file. On success project holds the file's libraries and primary directory;
// bytes after the directory are ignored. On failure project is unchanged and error says
// why in one line. Library paths, aliases and the directory with control characters are
// refused, unless the caller takes them as they are (the project check, which reports them).
enum class KpjText { Clean, Any };
bool KpjRead(std::string_view bytes, KpjProject &project, std::string &error, KpjText text = KpjText::Clean);
