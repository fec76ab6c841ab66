#pragma once
// Small path steps: the atomic writer's and the file lock's, and the one form of each
// everyday step (absolute path, directory test, joining a name) that the program shares.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "framework/core/messageid.h"
#include "framework/core/reason.h"

// Which file a path named when it was looked at: a save checks that it replaces that file.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity &) const = default;
};

// The file a symbolic link at path names, following links only where the kernel's
// protection of links in shared directories (fs.protected_symlinks) would: a link is
// followed when it belongs to this user, or to the owner of the directory that holds it, or
// when that directory is not both sticky and world-writable. Otherwise a link planted by
// another user in /tmp or a shared project directory could make us replace a file of ours
// that it names. Links that name further links are followed one at a time under the same
// rule. True with target: path itself when no link is there, the link's final file (its
// directory resolved, so a later change of a link cannot move it) when one is, or path
// when the link names no file (the link itself is then replaced); false with the reason.
bool FollowLinkAsKernelWould(const std::string &path, std::string &target, std::string &error);

// Why a link is not followed: the identity and its arguments, for a caller that shows it in
// the user's language.
using LinkReason = Reason;

inline constexpr MessageId kLinkLoop{"Framework", QT_TRANSLATE_NOOP("Framework", "%s: %s")};
inline constexpr MessageId kLinkDirectoryUnreadable{"Framework", QT_TRANSLATE_NOOP("Framework", "cannot look at %s: %s")};
inline constexpr MessageId kLinkOfAnotherUser{
    "Framework", QT_TRANSLATE_NOOP("Framework", "%s is a symbolic link of another user in the shared directory %s "
                                                "(sticky and writable by everyone), which is not followed")};
inline constexpr MessageId kLinkUnreadable{"Framework",
                                           QT_TRANSLATE_NOOP("Framework", "cannot read the symbolic link %s: %s")};

// The same with the reason by identity.
bool FollowLinkAsKernelWould(const std::string &path, std::string &target, std::optional<LinkReason> &reason);

// The same, answering path itself where a link may not be followed (the file lock, which
// then guards the link's directory).
std::string ResolveSymlinkTarget(const std::string &path);

// The directory part of a path: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string &path);

// The last part of a path (the whole path when it has no '/').
std::string FileNameOf(const std::string &path);

// "Absolute" has two meanings here, one a name, because paths come from two places:
//
// A path as a user or a suite setting writes it: the suite's rule (kvPathFull): "~" is the
// home directory, '\\' separates like '/', blanks around a name are dropped, "." and ".."
// are resolved against the current directory. A closing separator stays only where the
// path had one ("" is the current directory itself). Nothing when it cannot be made (longer
// than the suite's limit, "~name", a NUL byte, no current directory or home).
std::optional<std::string> FullPath(const std::string &path);

// A file name as the system hands it over (a file chooser, a command line, a project file's
// own entry): its bytes kept, no "~" and no trimming, made absolute against base (the
// current directory when base is empty), "." and ".." resolved lexically. Empty stays empty;
// when the current directory is gone the path stays relative.
std::string AbsoluteFileName(const std::string &path, const std::string &base = {});

// Whether path names a directory, by the suite's rule of names (as FullPath; a path over
// the suite's limit, or with a NUL byte, names none).
bool IsDirectory(const std::string &path);

// name in directory, one '/' between them; an empty directory is the root ("/name").
std::string JoinPath(std::string_view directory, std::string_view name);
