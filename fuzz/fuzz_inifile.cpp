// Any bytes as an initialisation file: reading never crashes and never gives more than the
// buffer holds, and a key written can be read back while the bytes before its line stay.
// The input's first line names the section, key and value to write ("section|key|value").
#include "framework/core/inifile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t lf = input.find('\n');
    const std::string_view command = input.substr(0, lf == std::string_view::npos ? input.size() : lf);
    const std::string file(lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1));

    const std::size_t bar1 = command.find('|');
    const std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : command.find('|', bar1 + 1);
    const std::string_view section = command.substr(0, bar1);
    const std::string_view key = bar1 == std::string_view::npos ? "k" : command.substr(bar1 + 1, bar2 - bar1 - 1);
    const std::string_view value = bar2 == std::string_view::npos ? "v" : command.substr(bar2 + 1);

    CIniFile ini(file);
    if (ini.GetString(section, key).size() >= CIniFile::kValueBufferSize)
        std::abort();
    std::string error;
    if (!ini.SetString(section, key, value, error)) {
        if (ini.Bytes() != file || error.empty())
            std::abort();
        return 0;
    }
    // A value without blanks or quotes at its ends reads back as written.
    const std::string_view blanks = " \t\r\v\f";
    const bool plain = !value.empty() && blanks.find(value.front()) == std::string_view::npos
                       && blanks.find(value.back()) == std::string_view::npos && value.front() != '"'
                       && value.front() != '\'';
    if (plain && ini.Find(section, key) != std::string(value))
        std::abort();
    // Only one place changed: the written file begins with the old one's bytes up to it.
    std::size_t same = 0;
    while (same < file.size() && same < ini.Bytes().size() && file[same] == ini.Bytes()[same])
        ++same;
    std::size_t tail = 0;
    while (tail < file.size() - same && tail < ini.Bytes().size() - same
           && file[file.size() - 1 - tail] == ini.Bytes()[ini.Bytes().size() - 1 - tail])
        ++tail;
    if (same + tail < file.size() && file.substr(same, file.size() - same - tail).find('\n') != std::string::npos)
        std::abort(); // more than one line's text changed
    return 0;
}
