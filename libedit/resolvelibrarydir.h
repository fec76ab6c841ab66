#pragma once
// Where an FPGA library's directory is: libs.lst names it relative to the vendor's roots.

#include <string>

// roots: the vendor variable's value, ';'-separated (empty pieces skipped). Each root is
// followed directly by directory (no separator added), trailing white space trimmed; the
// first candidate that is an existing directory is taken and made absolute. With none,
// TDIR's places are tried the same way. Found nowhere: the absolute form of the last
// vendor candidate, or of directory itself without roots.
//
// A candidate past the path limit is skipped (not tried), never cut down into another path;
// with no candidate tried, the result is directory, made absolute when it fits the limit.
std::string ResolveLibraryDir(const std::string &roots, const std::string &directory);
