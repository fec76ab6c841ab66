#pragma once
// The mounted volumes the Select Directory dialog offers as roots, read from the kernel's
// mount table (/proc/self/mountinfo). The table is read as untrusted text: lines that do
// not have the kernel's form are skipped, over-long lines and tables are cut off.

#include <string>
#include <string_view>
#include <vector>

struct MountedVolume {
    std::string mountPoint;  // where the volume is mounted, escapes decoded
    std::string fsType;      // e.g. "ext4", "nfs4", "fuse.sshfs"
    std::string source;      // the mount source, escapes decoded
    std::string networkName; // "//server/share" for a network volume, otherwise empty
};

// Decodes the kernel's octal escapes ("\040" for a blank); anything else is kept as it is.
std::string DecodeMountEscapes(std::string_view field);

// True for the file systems that hold no user's files (proc, sysfs, tmpfs, cgroup, ...).
bool IsPseudoFileSystem(std::string_view fsType);

// The network form of a network volume's source: NFS "server:/export" and SSHFS
// "user@host:dir" become "//server/export" and "//user@host/dir", SMB/CIFS keep their
// "//server/share"; empty when the volume is not a network volume.
std::string NetworkName(std::string_view fsType, std::string_view source);

// The volumes of a mountinfo text, in table order, pseudo file systems left out.
std::vector<MountedVolume> ParseMountInfo(std::string_view text);

// The volumes of the running system (an empty list when the table cannot be read).
std::vector<MountedVolume> ReadMountedVolumes(const std::string &path = "/proc/self/mountinfo");
