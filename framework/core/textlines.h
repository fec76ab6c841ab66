#pragma once
// Reading line-based text files in memory: the lines of a text as a file opened as text
// gives them (LF or CR LF ends a line; the last line may lack its end), and the
// delimiter-separated words of a line (runs of delimiters count as one).

#include <functional>
#include <string_view>

// Calls each for every line, without its line end.
void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)> &each);

class TextTokens {
public:
    TextTokens(std::string_view line, std::string_view delimiters) : m_rest(line), m_delimiters(delimiters) {}

    // The next word; empty once the line is used up.
    std::string_view Next();

private:
    std::string_view m_rest;
    std::string_view m_delimiters;
};
