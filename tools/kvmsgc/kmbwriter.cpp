// Writing a compiled message file (.kmb), on this machine's sizes and byte order.
//
// Layout (offsets count from the first byte after the prologue):
//   prologue  1, 0x84 (format 1; long 4, int 4, short 2, float 4, double 8; same byte order)
//   0         header, 15 longs: magic 66051, major, minor, patch, index offset, 0,
//             product offset, version offset (0: none), 7 x 0
//   60        product string, then version string: a short n, then n bytes with the NUL
//             the texts, each with its NUL
//             index: a long count, then count x (number, offset, length with the NUL),
//             sorted by number
#include "kmbwriter.h"

#include <climits>
#include <cstring>

namespace kvmsgc {

namespace {

constexpr int32_t kMagic = 66051;
constexpr int kHeaderLongs = 15;

void putLong(std::string &out, int32_t v)
{
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

void putShort(std::string &out, int16_t v)
{
    char b[2];
    std::memcpy(b, &v, 2);
    out.append(b, 2);
}

void setLong(std::string &out, std::size_t at, int32_t v)
{
    std::memcpy(&out[at], &v, 4);
}

} // namespace

std::string kmbImage(const MsgSource &source)
{
    const std::size_t prologue = 2;
    std::string out("\x01\x84", prologue);
    auto offset = [&] { return static_cast<long long>(out.size() - prologue); };
    for (int i = 0; i < kHeaderLongs; ++i)
        putLong(out, 0);

    auto putString = [&](const std::optional<std::string> &s, int slot) {
        if (!s)
            return;
        setLong(out, prologue + 4 * slot, static_cast<int32_t>(offset()));
        putShort(out, static_cast<int16_t>(s->size() + 1));
        out.append(s->c_str(), s->size() + 1);
    };
    putString(source.product, 6);
    putString(source.version, 7);

    std::vector<std::pair<long long, long long>> places;
    for (const Message &m : source.messages) {
        places.emplace_back(offset(), static_cast<long long>(m.text.size() + 1));
        out.append(m.text.c_str(), m.text.size() + 1);
    }
    long long index = offset();
    if (index + 4 + 12 * static_cast<long long>(source.messages.size()) > INT32_MAX)
        return std::string();

    setLong(out, prologue, kMagic);
    setLong(out, prologue + 4, source.major);
    setLong(out, prologue + 8, source.minor);
    setLong(out, prologue + 12, source.patch);
    setLong(out, prologue + 16, static_cast<int32_t>(index));
    putLong(out, static_cast<int32_t>(source.messages.size()));
    for (std::size_t i = 0; i < source.messages.size(); ++i) {
        putLong(out, source.messages[i].number);
        putLong(out, static_cast<int32_t>(places[i].first));
        putLong(out, static_cast<int32_t>(places[i].second));
    }
    return out;
}

std::string headerText(const std::string &sourceText, const std::string &sourceName,
                       const std::string &guard)
{
    std::string out = "/* Made by kvmsgc from " + sourceName + ": edit the source, not this file. */\n";
    out += "#ifndef " + guard + "\n#define " + guard + "\n\n";
    out += sourceText;
    if (!sourceText.empty() && sourceText.back() != '\n')
        out += "\n";
    out += "\n#endif\n";
    return out;
}

} // namespace kvmsgc
