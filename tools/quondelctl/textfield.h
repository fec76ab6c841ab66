#pragma once
// Text fields of the tool's line output: a name or a path read from a directory or a project
// file may hold any byte, so that every row stays on its line and can be split at its tabs.

#include <string>
#include <string_view>

// The bytes with the backslash doubled and every byte below 0x20 and 0x7f written as \xNN.
std::string TextField(std::string_view bytes);
