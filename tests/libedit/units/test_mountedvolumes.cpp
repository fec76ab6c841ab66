// The mount table as the Select Directory dialog reads it: the kernel's lines with their
// escapes, network sources in the network form, pseudo file systems left out, and lines
// that are not the kernel's skipped without harm.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "libedit/mountedvolumes.h"

namespace {

struct NetworkCase {
    const char *fsType;
    const char *source;
    // Empty where the source has no network form.
    const char *expected;
};

// A case shows as its mount table entry, not as raw bytes.
void PrintTo(const NetworkCase &c, std::ostream *out)
{
    *out << c.fsType << " " << c.source;
}

class NetworkNameTest : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkNameTest, GivesTheNetworkForm)
{
    // The file system's type decides how the source is read, and whether it is read as a network
    // source at all.
    EXPECT_EQ(NetworkName(GetParam().fsType, GetParam().source), GetParam().expected);
}

// For nfs and sshfs the first colon parts host from path, so fileserver:/export/libs becomes
// //fileserver/export/libs, and an empty path becomes "/". A host in brackets may hold colons
// itself; without the closing bracket there is no result. For cifs and smb3 backslashes turn into
// slashes, and the two leading ones are required. The ext4 source server:/x looks like a network
// source but gives nothing, because of its type.
INSTANTIATE_TEST_SUITE_P(Sources, NetworkNameTest,
                         ::testing::Values(NetworkCase{"nfs", "fileserver:/export/libs", "//fileserver/export/libs"},
                                           NetworkCase{"nfs4", "fileserver:/", "//fileserver/"},
                                           NetworkCase{"nfs4", "[fe80::1]:/data", "//[fe80::1]/data"},
                                           NetworkCase{"cifs", "//server/share", "//server/share"},
                                           NetworkCase{"smb3", "\\\\server\\share", "//server/share"},
                                           NetworkCase{"fuse.sshfs", "ann@build:/home/ann", "//ann@build/home/ann"},
                                           NetworkCase{"fuse.sshfs", "build:", "//build/"},
                                           NetworkCase{"nfs", "no-colon", ""},
                                           NetworkCase{"nfs", ":/export", ""},
                                           NetworkCase{"nfs4", "[fe80::1/data", ""},
                                           NetworkCase{"cifs", "share", ""},
                                           NetworkCase{"ext4", "/dev/sda1", ""},
                                           NetworkCase{"ext4", "server:/x", ""}),
                         [](const ::testing::TestParamInfo<NetworkCase> &info) {
                             // The type, and the case's number to tell cases of one type apart.
                             std::string name = info.param.fsType;
                             // Test names may hold only letters, digits and underscores, so
                             // fuse.sshfs becomes fuse_sshfs. The cast matters because isalnum is
                             // undefined for negative char values.
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             // Names must be unique within the suite, and several cases share a
                             // type; the second case is nfs4_1.
                             return name + "_" + std::to_string(info.index);
                         });

TEST(MountEscapes, DecodesOctalAndKeepsTheRest)
{
    EXPECT_EQ(DecodeMountEscapes("/mnt/my\\040disk"), "/mnt/my disk");
    EXPECT_EQ(DecodeMountEscapes("a\\011b\\012c\\134d"), "a\tb\nc\\d");
    EXPECT_EQ(DecodeMountEscapes("end\\04"), "end\\04");    // cut short
    EXPECT_EQ(DecodeMountEscapes("x\\089"), "x\\089");      // not octal
    EXPECT_EQ(DecodeMountEscapes("nul\\000"), "nul\\000");  // never a NUL byte
    EXPECT_EQ(DecodeMountEscapes("\\"), "\\");
}

TEST(MountInfo, KeepsVolumesLeavesOutPseudoFileSystemsAndJunk)
{
    // The mount point is the fifth field. Between the mount options and the single "-" stand none,
    // one or two optional fields here, such as shared:7 master:2, so type and source can be found
    // only by looking for the "-", not by counting from the start.
    const std::string table =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "23 22 0:5 / /proc rw,nosuid shared:12 - proc proc rw\n"
        "24 22 0:21 / /sys rw - sysfs sysfs rw\n"
        "25 22 0:22 / /run rw shared:5 - tmpfs tmpfs rw,size=100k\n"
        "26 22 0:23 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
        "30 22 8:2 / /mnt/my\\040disk rw shared:7 master:2 - ext4 /dev/sda2 rw\n"
        "31 22 0:40 / /net/libs rw - nfs4 fileserver:/export/libs rw,vers=4.2\n"
        "32 22 0:41 / /mnt/share rw - cifs //winsrv/eda rw\n"
        "33 22 0:42 / /home/ann/remote rw - fuse.sshfs ann@build:/home/ann rw\n"
        "garbage line\n"
        "\n"
        "40 22 8:3 / relative rw - ext4 /dev/sda3 rw\n"          // not a path
        "41 22 8:3 / /no/dash rw shared:1 ext4 /dev/sda3 rw x\n" // no separator
        "42 22 8:3 / /short rw - ext4\n"                         // fields missing
        + std::string(70000, 'x') + "\n"
        "50 22 8:4 / /last rw - xfs /dev/sdb1 rw";                // no line end
    // The line of 70000 letters is passed over without ending the reading: /last comes after it
    // and is still found, although it has no line end.
    const std::vector<MountedVolume> volumes = ParseMountInfo(table);
    std::vector<std::string> points;
    for (const MountedVolume &volume : volumes)
        points.push_back(volume.mountPoint);
    // proc, sysfs, tmpfs and cgroup2 are left out by their type. The escaped blank in
    // /mnt/my\040disk is decoded only after the line is split, or it would break the field in two.
    EXPECT_EQ(points, (std::vector<std::string>{"/", "/mnt/my disk", "/net/libs", "/mnt/share", "/home/ann/remote",
                                                "/last"}));
    // Guards the indexing below, which goes up to 5.
    ASSERT_EQ(volumes.size(), 6u);
    EXPECT_EQ(volumes[0].networkName, "");
    EXPECT_EQ(volumes[1].source, "/dev/sda2");
    EXPECT_EQ(volumes[2].networkName, "//fileserver/export/libs");
    EXPECT_EQ(volumes[3].networkName, "//winsrv/eda");
    EXPECT_EQ(volumes[4].networkName, "//ann@build/home/ann");
    EXPECT_EQ(volumes[5].fsType, "xfs");
}

TEST(MountInfo, JunkNeverCrashes)
{
    EXPECT_TRUE(ParseMountInfo("").empty());
    // One line of 1048576 backslashes without a line end, none of them starting a complete escape.
    EXPECT_TRUE(ParseMountInfo(std::string(1 << 20, '\\')).empty());
    // sizeof gives the literal's full size past the NUL inside it, and the 1 taken off is the
    // terminator. The NUL sits where the mount point should begin, so the line yields no volume.
    EXPECT_TRUE(ParseMountInfo(std::string("1 2 3 4 \0/x 6 - ext4 s o\n", sizeof "1 2 3 4 \0/x 6 - ext4 s o\n" - 1)).empty());
    // The separator's character fills every field, including the mount point, which does not start
    // with "/".
    EXPECT_TRUE(ParseMountInfo("- - - - - - - - - -\n").empty());
    EXPECT_TRUE(ParseMountInfo("1 2 3 4 /a\\000 6 - ext4 s o\n").size() == 1); // "\000" stays as text
}

TEST(MountInfo, ReadsTheRunningSystemsTable)
{
    // The table of this process holds at least the root file system.
    EXPECT_TRUE(ReadMountedVolumes("/no/such/mountinfo").empty());
    // Which volumes exist depends on the machine, so only what holds for each of them is checked:
    // no pseudo file system, and a mount point that is an absolute path.
    const std::vector<MountedVolume> volumes = ReadMountedVolumes();
    for (const MountedVolume &volume : volumes) {
        EXPECT_FALSE(IsPseudoFileSystem(volume.fsType)) << volume.fsType;
        EXPECT_EQ(volume.mountPoint.front(), '/');
    }
}

} // namespace
