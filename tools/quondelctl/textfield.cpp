/*
 * Escapes text for tab-separated rows; doubling the backslash keeps an escape distinct from the
 * same characters in a name.
 */
#include "tools/quondelctl/textfield.h"

#include <cstdio>

std::string TextField(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (u < 0x20 || u == 0x7f) {
            // Room for backslash, x, two digits and the terminating null: a tab becomes \x09.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", u);
            text += escape;
        } else {
            text += c;
        }
    }
    return text;
}
