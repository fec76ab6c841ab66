// The block transfer under kvFileCopy.
#include <kslib/ksxfer.h>

#include "kvtestenv.h"

#include <string>

using kvtest::readFile;
using kvtest::writeFile;

namespace {

// Transfers the bytes from one real file to another and returns the result.
int transfer(const ScratchDir &tmp, const std::string &bytes, std::string *copied)
{
    writeFile(tmp / "in", bytes);
    FILE *in = std::fopen((tmp / "in").c_str(), "rb");
    FILE *out = std::fopen((tmp / "out").c_str(), "wb");
    EXPECT_TRUE(in && out);
    int rc = ksXfer(in, out);
    std::fclose(in);
    // Closing flushes the buffered output, so it has to come before the copy is read back.
    std::fclose(out);
    *copied = readFile(tmp / "out");
    return rc;
}

} // namespace

TEST(KsXfer, CopiesEveryByteAcrossBlockBoundaries)
{
    ScratchDir tmp;
    // The sizes sit on and beside multiples of this block. The last one, 100007, is three whole
    // blocks (98301 bytes) and a partial one of 1706.
    const size_t block = 32767;
    for (size_t size : {size_t(0), size_t(1), block - 1, block, block + 1, 3 * block, 100000 + size_t(7)}) {
        std::string bytes(size, '\0');
        // The i / 977 term keeps the pattern from repeating every 256 bytes, so that a misplaced
        // stretch of data shows.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 977) % 256);
        std::string copied;
        EXPECT_EQ(transfer(tmp, bytes, &copied), 0) << size;
        EXPECT_EQ(copied, bytes) << size;
    }
}

TEST(KsXfer, MissingStreamGivesBadArgument)
{
    EXPECT_EQ(ksXfer(nullptr, stdout), 2);
    EXPECT_EQ(ksXfer(stdin, nullptr), 2);
}

TEST(KsXfer, ShortWriteGivesWriteFailed)
{
    // On Linux this device fails every write with "no space left", which gives a write error
    // without filling a disk.
    FILE *full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    ScratchDir tmp;
    writeFile(tmp / "in", std::string(100000, 'x'));
    FILE *in = std::fopen((tmp / "in").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    setvbuf(full, nullptr, _IONBF, 0); // each block reaches the device at once
    EXPECT_EQ(ksXfer(in, full), 3);
    std::fclose(in);
    std::fclose(full);
}
