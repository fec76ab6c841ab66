#pragma once
// Replacing a file so that a crash or a full disk never leaves half of it: the bytes go to
// a temporary file in the same directory, are flushed to disk, and the temporary file is
// renamed over the target. An existing target's permissions are kept, and a target we may
// not write to is refused as writing in place would refuse it.

#include <string>
#include <string_view>

// Returns false and a one-line reason (without trailing period) in error when it fails;
// the target is then unchanged.
bool WriteFileAtomically(const std::string &path, std::string_view bytes, std::string &error);
