/*
 * JsonString walks the input from the front and lets Utf8Length judge each position: a valid
 * sequence is escaped or copied whole and skipped by its length, while a zero result costs one
 * replacement character and one byte. Each pass removes at least one byte, so the loop ends.
 */
#include "tools/quondelctl/json.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence starting at text[0], or 0.
size_t Utf8Length(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    unsigned min;
    unsigned code;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E2 82 AC gives 2, then 0x82, then 0x20AC and passes. E0 80 80 gives 0, below the minimum
    // 0x800, so the overlong form is refused, as is ED A0 80, the surrogate 0xD800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string JsonString(std::string_view bytes)
{
    std::string out = "\"";
    while (!bytes.empty()) {
        const unsigned char c = static_cast<unsigned char>(bytes.front());
        const size_t length = Utf8Length(bytes);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Reading resumes at the very next byte: E2 82 41 yields two replacements and then A.
            bytes.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    out += '"';
    return out;
}
