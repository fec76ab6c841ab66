#pragma once
// Small path steps shared by the atomic writer and the file lock.

#include <string>

// The file a symbolic link names (the file atomic saves replace, and the one locked);
// any other path as given.
std::string ResolveSymlinkTarget(const std::string &path);

// The directory part of a path: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string &path);

// The last part of a path (the whole path when it has no '/').
std::string FileNameOf(const std::string &path);
