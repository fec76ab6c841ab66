#pragma once
// A 64-bit hash of a file's bytes, to tell whether the file changed while it was open. The
// value is kept only in the process that made it, never stored or sent.

#include <cstdint>
#include <string_view>

std::uint64_t ContentHash(std::string_view bytes);
