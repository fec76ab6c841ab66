/*
 * Cuts text into lines or words as views into the caller's characters, which must outlive them.
 */
#include "framework/core/textlines.h"

void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)> &each)
{
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // "a\n" gives one line, as a closing line break starts no further one; "a\n\nb" gives
        // three, the middle one empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        each(line);
    }
}

std::string_view TextTokens::Next()
{
    const size_t start = m_rest.find_first_not_of(m_delimiters);
    // An empty view can only mean the end, since a found word has at least one character.
    if (start == std::string_view::npos) {
        m_rest = {};
        return {};
    }
    m_rest.remove_prefix(start);
    const size_t end = m_rest.find_first_of(m_delimiters);
    const std::string_view word = m_rest.substr(0, end);
    m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end);
    return word;
}
