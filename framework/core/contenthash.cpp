#include "framework/core/contenthash.h"

#include <bit>
#include <cstring>

namespace {

// Four independent lanes of multiply-rotate rounds over 32 bytes at a time, so that a file
// of megabytes hashes at memory speed rather than at one multiply chain's; then the lanes,
// the length and the tail folded together and the result mixed so that every input bit
// reaches every output bit.
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9u;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63u;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5u;

std::uint64_t Load64(const char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t Load32(const char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t Round(std::uint64_t lane, std::uint64_t input)
{
    return std::rotl(lane + input * kPrime2, 31) * kPrime1;
}

std::uint64_t Merge(std::uint64_t hash, std::uint64_t lane)
{
    return (hash ^ Round(0, lane)) * kPrime1 + kPrime4;
}

} // namespace

std::uint64_t ContentHash(std::string_view bytes)
{
    const char *p = bytes.data();
    size_t n = bytes.size();
    std::uint64_t hash;
    if (n >= 32) {
        std::uint64_t a = kPrime1 + kPrime2, b = kPrime2, c = 0, d = 0 - kPrime1;
        for (; n >= 32; p += 32, n -= 32) {
            a = Round(a, Load64(p));
            b = Round(b, Load64(p + 8));
            c = Round(c, Load64(p + 16));
            d = Round(d, Load64(p + 24));
        }
        hash = std::rotl(a, 1) + std::rotl(b, 7) + std::rotl(c, 12) + std::rotl(d, 18);
        hash = Merge(Merge(Merge(Merge(hash, a), b), c), d);
    } else {
        hash = kPrime5;
    }
    hash += bytes.size();
    for (; n >= 8; p += 8, n -= 8)
        hash = std::rotl(hash ^ Round(0, Load64(p)), 27) * kPrime1 + kPrime4;
    if (n >= 4) {
        hash = std::rotl(hash ^ (Load32(p) * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
        n -= 4;
    }
    for (; n > 0; ++p, --n)
        hash = std::rotl(hash ^ (static_cast<unsigned char>(*p) * kPrime5), 11) * kPrime1;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return hash;
}
