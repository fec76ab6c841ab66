#include "framework/core/cleantext.h"

#include <cstdint>
#include <cstring>

bool IsCleanText(std::string_view text)
{
    // Eight bytes at a time: paths are short, lists long. For a word x, (x - 0x20..) & ~x
    // & 0x80.. is non-zero exactly when some byte is below 0x20, and the same test of
    // x ^ 0x7F.. with 0x01.. when some byte is 0x7F.
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const char *p = text.data();
    size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        const uint64_t del = x ^ (0x7F * kOnes);
        if ((((x - 0x20 * kOnes) & ~x) | ((del - kOnes) & ~del)) & kHighs)
            return false;
    }
    for (; n > 0; ++p, --n) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

std::string_view TrimmedText(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
