#pragma once
// Texts that go into line-based files (plotvane.ini, the office record) as one line.

#include <string_view>

// False when the text holds a line break or another control character (bytes below 0x20,
// and 0x7F): such a text would break a line-based file into extra lines.
bool IsCleanText(std::string_view text);

// The text without blanks (space, tab, line breaks, vertical tab, form feed) at both ends.
std::string_view TrimmedText(std::string_view text);
