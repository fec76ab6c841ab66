/*
 * Fills the "%s" places of a pattern in one pass from left to right, through a template that
 * serves both kinds of argument list.
 */
#include "framework/core/textformat.h"

namespace {

template <typename Args> std::string Filled(std::string_view pattern, const Args &args)
{
    std::string text;
    size_t size = pattern.size();
    for (const auto &arg : args)
        size += arg.size();
    text.reserve(size);
    auto next = args.begin();
    size_t start = 0;
    // The search resumes behind the place in the pattern, not in the inserted text: "%s: %s" with
    // "a%s" and "b" gives "a%s: b".
    for (size_t at; next != args.end() && (at = pattern.find("%s", start)) != std::string_view::npos;
         start = at + 2, ++next) {
        text.append(pattern.substr(start, at - start));
        text.append(*next);
    }
    text.append(pattern.substr(start));
    return text;
}

} // namespace

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    return Filled(pattern, args);
}

std::string FormatTextWith(std::string_view pattern, const std::vector<std::string> &args)
{
    return Filled(pattern, args);
}
