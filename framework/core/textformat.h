#pragma once
// Filling in the program's message formats, whose places are "%s".

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// pattern with its "%s" places replaced by args, leftmost first. A place without an
// argument stays as it is; arguments beyond the places are ignored. The arguments are
// taken as they are: a "%s" inside one is not a place.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string FormatTextWith(std::string_view pattern, const std::vector<std::string> &args);
