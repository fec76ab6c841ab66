/*
 * Splits catalogue values at separator characters and tests relative paths with the same splitter;
 * it works on the text alone and does not look at the file system.
 */
#include "tutorial/tutorialtext.h"

namespace {

std::vector<std::string> Split(std::string_view value, std::string_view separators)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    // Each round skips separators, then takes a word up to the next one: "a::b" gives "a" and "b",
    // and a trailing separator adds nothing.
    while (at < value.size()) {
        at = value.find_first_not_of(separators, at);
        if (at == std::string_view::npos)
            break;
        std::size_t end = value.find_first_of(separators, at);
        if (end == std::string_view::npos)
            end = value.size();
        words.emplace_back(value.substr(at, end - at));
        at = end;
    }
    return words;
}

} // namespace

std::vector<std::string> SplitTutorialWords(std::string_view value)
{
    return Split(value, " \t:");
}

std::vector<std::string> SplitLibraryList(std::string_view value)
{
    return Split(value, ";");
}

bool IsPathBelow(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    // Only a whole part counts: "a..b" passes, while "a/../b" is refused although it would stay
    // below.
    for (const std::string &part : Split(path, "/"))
        if (part == "..")
            return false;
    return true;
}

