#pragma once
// Replacing a file so that a crash or a full disk never leaves half of it: the bytes go to
// a temporary file in the same directory (without a name until it is complete, where the
// file system allows), are flushed to disk, and the temporary file is renamed over the
// target. The directory is opened once and every step works relative to it, and the file
// in the target's place is checked to be the one looked at first right before the rename,
// so that a link or directory swapped meanwhile cannot move the write elsewhere. An existing target's permissions are kept, and a target we may not write to is
// refused as writing in place would refuse it. The save holds the target's
// advisory lock (CFileLock) and, under it, removes the temporary files that earlier saves
// of the same file left behind when they were killed.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "framework/core/filepaths.h"
#include "framework/core/messageid.h"
#include "framework/core/reason.h"

// Why a replacement failed: the reason's identity and its arguments (the path, then the
// system's reason where there is one).
using FileWriteReason = Reason;

inline constexpr MessageId kWriteNoFileName{"Framework", QT_TRANSLATE_NOOP("Framework", "no file name given")};
inline constexpr MessageId kWriteNoTemporary{"Framework",
                                             QT_TRANSLATE_NOOP("Framework", "cannot create a temporary file in %s: %s")};
inline constexpr MessageId kWriteNotRegular{"Framework",
                                            QT_TRANSLATE_NOOP("Framework", "cannot replace %s: not a regular file")};
inline constexpr MessageId kWriteReplacedMeanwhile{
    "Framework",
    QT_TRANSLATE_NOOP("Framework", "cannot replace %s: another program replaced it while it was being saved")};
inline constexpr MessageId kWriteNotReplaceable{"Framework", QT_TRANSLATE_NOOP("Framework", "cannot replace %s: %s")};
inline constexpr MessageId kWritePermissionsFailed{
    "Framework", QT_TRANSLATE_NOOP("Framework", "cannot set the permissions of %s: %s")};
inline constexpr MessageId kWriteFailed{"Framework", QT_TRANSLATE_NOOP("Framework", "cannot write %s: %s")};
inline constexpr MessageId kWriteFlushFailed{"Framework", QT_TRANSLATE_NOOP("Framework", "cannot flush %s: %s")};
inline constexpr MessageId kWriteNamingFailed{"Framework", QT_TRANSLATE_NOOP("Framework", "cannot name %s: %s")};

// Returns false and a one-line reason (without trailing period) in error when it fails;
// the target is then unchanged.
bool WriteFileAtomically(const std::string &path, std::string_view bytes, std::string &error);

// The mode, owner and group a replacement is to have.
struct FilePermissions {
    mode_t mode;
    uid_t uid;
    gid_t gid;
};

struct AtomicWriteOptions {
    // true: a symbolic link at the path is followed where the kernel would follow it
    // (FollowLinkAsKernelWould: the file it names is replaced, the link stays), and refused
    // with the reason where it would not. false: the link itself is replaced by the new
    // file, so that a link planted in a directory others may write to never makes us write
    // anywhere else.
    bool followSymlink = true;
    // The file the caller checked (a document's comparison with what it read): the save
    // fails, with nothing written, when another file is in its place right before the
    // rename.
    std::optional<FileIdentity> expected;
    // The new file's mode, and owner and group where we may set them, instead of those of
    // the file replaced (a backup takes those of the file it copies).
    std::optional<FilePermissions> permissions;
};

bool WriteFileAtomically(const std::string &path, std::string_view bytes, const AtomicWriteOptions &options,
                         std::string &error);

// Writes the new file's contents to fd (open for writing, at its start), for contents too
// large to hold in memory; false with its reason (or with none, the system's reason in
// errno) when it cannot. Nothing is replaced then.
using AtomicContentWriter = std::function<bool(int fd, std::optional<Reason> &reason)>;

// The same with the contents made by write: it runs while the target's lock is held.
bool WriteFileAtomically(const std::string &path, const AtomicContentWriter &write, const AtomicWriteOptions &options,
                         std::string &error);

// The same with the reason by identity.
bool WriteFileAtomically(const std::string &path, std::string_view bytes, const AtomicWriteOptions &options,
                         std::optional<FileWriteReason> &reason);
bool WriteFileAtomically(const std::string &path, const AtomicContentWriter &write, const AtomicWriteOptions &options,
                         std::optional<FileWriteReason> &reason);

// Removes the abandoned temporary files of target: named target + ".tmp-" and six letters
// or digits, regular files (links are not followed) owned by this user. Call it holding the
// target's lock: every save holds it from creating its temporary file until that file is
// renamed (and a save's file has a name only in the last instant before the rename), so
// any such file found under the lock was left by a save that was killed. Returns how many
// were removed.
int RemoveStaleTemporaries(const std::string &target);

// The same for other writers' temporary files: removes, in directory, the regular files (links
// are not followed) owned by this user that are named prefix and six letters or digits (the
// names mkstemp gives to "XXXXXX") and were last written at least minimumAge ago. For a
// writer that holds no lock while it writes: a file that is still being written has been
// written to lately. Returns how many were removed.
int RemoveStaleTemporaries(const std::string &directory, const std::string &prefix, std::chrono::seconds minimumAge);
