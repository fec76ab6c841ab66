#pragma once
// Copying a directory tree: the tutorial's working copy. Symbolic links are copied as
// links and never followed, so a link to a directory above the tree cannot make the copy
// endless; a destination inside the source (after resolving links) is refused. Files of
// the same name at the destination are replaced; other files there stay. Devices, pipes
// and sockets are not copied. The holes of a sparse file stay holes. The copy can report each file and the bytes done, and can
// be cancelled: it then stops between two blocks and removes what it had created.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/reason.h"

struct TreeCopyOptions {
    // Called with each file's source path as its copy starts.
    std::function<void(const std::string &source)> fileStarted;
    // Called with the bytes copied so far, after each block.
    std::function<void(std::uint64_t done)> bytesCopied;
    // Set (from any thread) to stop the copy.
    const std::atomic<bool> *cancel = nullptr;
};

enum class TreeCopyEnd { Copied, Cancelled, Failed };

// Why a file or directory the copy had made could not be removed (the path, the system's
// text).
inline constexpr MessageId kTreeCopyNotRemoved{"Tutorial", QT_TRANSLATE_NOOP("Tutorial", "%s: %s")};

struct TreeCopyResult {
    TreeCopyEnd end = TreeCopyEnd::Failed;
    // Failed: the system's reason (its error number in systemError), and the path it
    // concerns.
    std::optional<Reason> failure;
    std::string failedPath;
    // Cancelled: none when what the copy created has been removed; otherwise the first
    // thing that was left, and why.
    std::optional<Reason> cleanupFailure;
};

// What a tree holds: its files (links included) and their bytes, links not followed. For
// the measure of a progress bar; unreadable parts count as empty.
struct TreeSize {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};
TreeSize MeasureTree(const std::string &source);

// True when destination is the source or lies inside it once links in both are resolved
// (a destination that does not exist yet is resolved as far as it exists).
bool DestinationInsideSource(const std::string &source, const std::string &destination);

// Copies the tree below source into destination, which is created (one level) when it is
// missing. On a failure the copy stops; what was copied so far remains, except a file cut
// off half-way.
TreeCopyResult CopyDirectoryTree(const std::string &source, const std::string &destination,
                                 const TreeCopyOptions &options = {});
