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

// A file whose size the system does not tell (it says 0, as for the files under /proc) is
// read whole all the same, and refused when it holds more than the cap.
TEST(WholeFile, AFileLargerThanItsStatedSizeIsReadWholeUpToTheCap)
{
    const std::string path = "/proc/self/cmdline";
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || st.st_size != 0)
        GTEST_SKIP() << path << " is not there or tells its size";
    WholeFileOptions options;
    options.maxBytes = 1 << 20;
    WholeFile file;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(path, options, file, error)) << error;
    // The program's own name comes first, each argument ends with a zero byte.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").filename();
    ASSERT_FALSE(file.bytes.empty());
    EXPECT_EQ(file.bytes.back(), '\0');
    EXPECT_NE(file.bytes.substr(0, file.bytes.find('\0')).find(self), std::string::npos) << file.bytes;
    const std::string whole = file.bytes;

    options.maxBytes = static_cast<std::int64_t>(whole.size());
    ASSERT_TRUE(ReadWholeFile(path, options, file, error)) << error;
    EXPECT_EQ(file.bytes, whole);

    options.maxBytes = static_cast<std::int64_t>(whole.size()) - 1;
    std::optional<FileReadReason> reason;
    EXPECT_FALSE(ReadWholeFile(path, options, file, reason));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->English(), "the file is larger than " + std::to_string(whole.size() - 1) + " bytes");
    EXPECT_TRUE(file.bytes.empty());
}
