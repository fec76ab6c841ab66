#pragma once

#include <string>
#include <string_view>

// A JSON string literal for bytes that are UTF-8 by convention: quotes, backslashes and
// control characters are escaped; a byte that does not belong to a valid UTF-8 sequence
// becomes U+FFFD, so the output is always valid JSON.
std::string JsonString(std::string_view bytes);
