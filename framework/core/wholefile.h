#pragma once
// Reading a file whole, the one way every file from outside is read: only a regular file,
// and none larger than the caller's cap (refused before anything is allocated for it).

#include <cstdint>
#include <string>

#include <sys/stat.h>

struct WholeFileOptions {
    std::int64_t maxBytes = 0;
    // false: a symbolic link at the path is refused rather than followed.
    bool followSymlink = true;
};

struct WholeFile {
    std::string bytes;
    struct stat status {}; // of the file read
    // The system's error number when the file could not be opened, queried or read (ENOENT
    // for a missing file); 0 when it was read or refused for what it is.
    int errorNumber = 0;
};

// On failure file.bytes is empty and error holds the reason (one line, no trailing period):
// the system's text, "not a regular file", or "the file is larger than ...".
bool ReadWholeFile(const std::string &path, const WholeFileOptions &options, WholeFile &file, std::string &error);
