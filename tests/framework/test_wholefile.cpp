// Reading a file whole: the caller's cap, links that are not followed, and the system's
// error number for a file that is not there.

#include <cerrno>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "framework/core/wholefile.h"
#include "scratch.h"

TEST(WholeFile, ReadsUpToTheCapAndRefusesMore)
{
    ScratchDir dir;
    WriteFileBytes(dir / "f", std::string("ab\0c", 4));
    WholeFileOptions options;
    options.maxBytes = 4;
    WholeFile file;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(dir / "f", options, file, error)) << error;
    EXPECT_EQ(file.bytes, std::string("ab\0c", 4));
    EXPECT_EQ(file.status.st_size, 4);

    options.maxBytes = 3;
    std::optional<FileReadReason> reason;
    EXPECT_FALSE(ReadWholeFile(dir / "f", options, file, reason));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->English(), "the file is larger than 3 bytes");
    EXPECT_TRUE(file.bytes.empty());
    EXPECT_EQ(reason->systemError, 0);
}

TEST(WholeFile, MissingFilesLinksAndDirectories)
{
    ScratchDir dir;
    WriteFileBytes(dir / "target", "x");
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link").c_str()), 0);
    WholeFileOptions options;
    options.maxBytes = 100;
    WholeFile file;
    std::string error;

    std::optional<FileReadReason> reason;
    EXPECT_FALSE(ReadWholeFile(dir / "absent", options, file, reason));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->systemError, ENOENT);
    EXPECT_EQ(reason->English(), "No such file or directory");
    EXPECT_FALSE(ReadWholeFile(dir / "absent", options, file, error));
    EXPECT_EQ(error, "No such file or directory");

    EXPECT_TRUE(ReadWholeFile(dir / "link", options, file, reason));
    EXPECT_FALSE(reason);
    EXPECT_EQ(file.bytes, "x");
    options.followSymlink = false;
    EXPECT_FALSE(ReadWholeFile(dir / "link", options, file, reason));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->systemError, ELOOP);
    EXPECT_TRUE(file.bytes.empty());

    EXPECT_FALSE(ReadWholeFile(dir.Path(), options, file, reason));
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->Is(kReadNotRegular));
    EXPECT_EQ(reason->English(), "not a regular file");
    EXPECT_EQ(reason->systemError, 0);
}
