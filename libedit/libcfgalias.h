#pragma once
// The alias a library directory declares for itself: the first line of its lib.cfg, when
// that line is "alias <name>" (the word compared without regard to letter case).

#include <string>

// The declared alias, or "" when the directory has no readable lib.cfg or its first line
// declares none. Only the first 254 bytes of the file are looked at.
std::string LibCfgAlias(const std::string &directory);
