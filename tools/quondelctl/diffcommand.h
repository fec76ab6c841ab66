#pragma once
// quondelctl diff: the differences of two project files' primary directories and search
// orders, as lines or as JSON.

#include <cstdio>
#include <string>

// With names, also the symbol and schematic names whose winning place differs (the
// directories are read; what could not be read is a warning on err). 0 when the projects
// are the same, 1 when they differ or a file could not be read (the reason on err).
int RunProjectDiff(const std::string &first, const std::string &second, bool json, bool names, std::FILE *out,
                   std::FILE *err, const std::string &prefix);
