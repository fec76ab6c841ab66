/*
 * Splits the text in one pass, with an index that the quote and backslash branches advance
 * themselves. Bare and quoted pieces collect in one word until a blank outside quotes ends it, so
 * a"b c"'d' is the single word ab cd.
 */
#include "framework/core/commandwords.h"

std::optional<std::vector<std::string>> SplitCommandWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // a word has begun (an empty quoted word counts)
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has no specified value, so it is emptied before the next word.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (++i == text.size())
                return std::nullopt;
            if (text[i] != '\n') // a backslash before a line end joins the lines
                word += text[i];
        } else if (c == '\'') {
            const size_t close = text.find('\'', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            word.append(text.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '"') {
            // Stops on the closing quote; the outer loop then steps past it.
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"')
                    break;
                if (text[i] == '\\' && i + 1 < text.size() &&
                    std::string_view("$`\"\\\n").find(text[i + 1]) != std::string_view::npos) {
                    if (text[++i] != '\n')
                        word += text[i];
                } else {
                    // Before any other character the backslash itself is kept: "a\b" in double
                    // quotes stays a\b.
                    word += text[i];
                }
            }
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}
