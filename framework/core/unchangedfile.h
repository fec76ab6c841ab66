#pragma once
// What a rewrite does with a file that already holds exactly what it would write (bytes,
// mode, owner and group): Rewrite replaces it all the same, so that a write that cannot be
// made is reported as such; Keep leaves it as it is and counts it as written, sparing the
// write and its flush (a start with the active project named).

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/atomicfile.h"

enum class UnchangedFile { Rewrite, Keep };

// True when path is already the file that writing bytes with permissions (none: the file's
// own) would leave, and could be replaced: a regular file, not reached through a link, with
// those bytes, mode, owner and group, that this process may write.
bool FileAlreadyHolds(const std::string &path, std::string_view bytes,
                      const std::optional<FilePermissions> &permissions = std::nullopt);
