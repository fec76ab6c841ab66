// Reads any bytes as libs.lst, as one stream of words and as lines of words: no crash, and
// every reading comes to an end. Each word is non-empty, within its limit and free of
// separators and of bytes that are not text; each line's words fit the line limit; a
// reader that has stopped stays stopped.
#include "libedit/fpgatokenreader.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckWord(const std::string &word, std::size_t limit)
{
    Check(!word.empty() && word.size() <= limit);
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        Check(!IsFpgaSeparator(byte) && byte >= 0x20 && byte != 0x7F);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    {
        std::istringstream in(text);
        CFpgaTokenReader reader(in);
        std::string token;
        FpgaRead read;
        std::size_t count = 0;
        while ((read = reader.Next(token)) == FpgaRead::Token) {
            CheckWord(token, kMaxFpgaToken);
            Check(++count <= size);
        }
        Check(reader.Next(token) == read && token.empty());
        Check(!FpgaStopMessage(read, "libs.lst").English().empty());
    }
    {
        std::istringstream in(text);
        CFpgaLineReader reader(in);
        std::vector<std::string> words;
        FpgaRead read;
        std::size_t count = 0;
        while ((read = reader.Next(words)) == FpgaRead::Token) {
            Check(!words.empty());
            std::size_t length = 0;
            for (const std::string &word : words) {
                CheckWord(word, kMaxFpgaLine);
                length += word.size();
            }
            Check(length <= kMaxFpgaLine);
            Check(++count <= size);
        }
        Check(reader.Next(words) == read && words.empty());
    }
    return 0;
}
