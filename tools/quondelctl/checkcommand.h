#pragma once
// quondelctl check: the project check on a project file, as lines or as JSON.

#include <cstdio>
#include <string>

// Reads the project file (paths and aliases with control characters are taken, to be
// reported) and prints what the check finds. 0 for a sound project, 1 when something was
// found or the file could not be read (the reason on err).
int RunProjectCheck(const std::string &file, bool json, std::FILE *out, std::FILE *err, const std::string &prefix);
