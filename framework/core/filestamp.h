#pragma once
// What a document last knew of its file: the bytes it read or wrote, remembered by size
// and hash, so that a save can tell whether another program has replaced or changed the
// file meanwhile. The bytes decide, not the modification time: the kernel stamps files
// with a clock of a few milliseconds' resolution, so two writes close together can leave
// the same time, and a file touched without a change of content loses nothing when it is
// replaced.

#include <cstdint>
#include <string>
#include <optional>
#include <string_view>

#include "framework/core/filepaths.h"

struct FileStamp {
    std::string path; // the file's canonical path (symbolic links resolved)
    std::int64_t size = -1;
    std::uint64_t hash = 0;
};

// The stamp of these bytes as the file at path.
FileStamp StampOfBytes(const std::string &path, std::string_view bytes);

// The path with symbolic links resolved; made absolute by name when it does not exist.
std::string CanonicalFilePath(const std::string &path);

enum class FileOnDisk { Same, Changed, Missing };

// Compares the file at the stamp's path with the stamp: Missing when no file is there,
// Changed when its size or bytes differ or it cannot be read to compare. A link at the path
// is not followed (the path is canonical). seen, when given, gets the file that was compared.
FileOnDisk CompareWithDisk(const FileStamp &stamp, std::optional<FileIdentity> *seen = nullptr);
