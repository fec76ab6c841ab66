#pragma once
// Reading a file whole, the one way every file from outside is read: only a regular file,
// and none larger than the caller's cap (refused before anything is allocated for it).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "framework/core/messageid.h"
#include "framework/core/reason.h"

struct WholeFileOptions {
    std::int64_t maxBytes = 0;
    // false: a symbolic link at the path is refused rather than followed.
    bool followSymlink = true;
};

struct WholeFile {
    std::string bytes;
    struct stat status {}; // of the file read
};

// On failure file.bytes is empty and error holds the reason (one line, no trailing period):
// the system's text, "not a regular file", or "the file is larger than ...".
bool ReadWholeFile(const std::string &path, const WholeFileOptions &options, WholeFile &file, std::string &error);

// Why a file could not be read, by identity (the system's text, the file's kind, the cap),
// for a caller that shows it in the user's language.
using FileReadReason = Reason;

inline constexpr MessageId kReadSystemReason{"Framework", QT_TRANSLATE_NOOP("Framework", "%s")};
inline constexpr MessageId kReadNotRegular{"Framework", QT_TRANSLATE_NOOP("Framework", "not a regular file")};
inline constexpr MessageId kReadLargerThanMiB{"Framework",
                                              QT_TRANSLATE_NOOP("Framework", "the file is larger than %s MiB")};
inline constexpr MessageId kReadLargerThanBytes{"Framework",
                                                QT_TRANSLATE_NOOP("Framework", "the file is larger than %s bytes")};

// The same with the reason by identity.
bool ReadWholeFile(const std::string &path, const WholeFileOptions &options, WholeFile &file,
                   std::optional<FileReadReason> &reason);
