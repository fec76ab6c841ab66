#pragma once
// quondelctl resolve and shadowed: where the schematic editor finds a symbol or schematic
// name in a project's search order, and which copies are hidden.

#include <cstdio>
#include <string>

// kinds: "sym", "sch" or "" for both. 0 when a listed place holds the name, 1 when none
// does or the file cannot be read.
int RunResolve(const std::string &file, const std::string &name, const std::string &kinds, bool json,
               std::FILE *out, std::FILE *err, const std::string &prefix);
// 0 when the project was read (whatever it hides), 1 when it cannot be.
int RunShadowed(const std::string &file, bool json, std::FILE *out, std::FILE *err, const std::string &prefix);
