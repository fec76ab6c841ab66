#pragma once
// The small text rules of the tutorial catalogue's values.

#include <string>
#include <string_view>
#include <vector>

// The words of a Help or FPGAlib value: separated by blanks, tabs or colons, runs of them
// counting as one.
std::vector<std::string> SplitTutorialWords(std::string_view value);
// The entries of a Libraries value, separated by ';' (empty entries are passed over).
std::vector<std::string> SplitLibraryList(std::string_view value);
// A relative path that stays below the directory it is read from: not absolute, no ".."
// part, not empty.
bool IsPathBelow(std::string_view path);
