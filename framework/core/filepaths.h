#pragma once
// Small path steps shared by the atomic writer and the file lock.

#include <string>

#include <sys/types.h>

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

// The same, answering path itself where a link may not be followed (the file lock, which
// then guards the link's directory).
std::string ResolveSymlinkTarget(const std::string &path);

// The directory part of a path: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string &path);

// The last part of a path (the whole path when it has no '/').
std::string FileNameOf(const std::string &path);
