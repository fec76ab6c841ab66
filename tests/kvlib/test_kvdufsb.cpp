// The typed data file reader: the prologue, conversion of every item type to this machine's
// sizes and byte order, sign fill, seeking past the prologue, modes and the module's errors.
#include <kvlib/kvdufsb.h>
#include <kvlib/kverr.h>
#include <kvlib/kvmsg.h>

#include "kvlogdirenv.h"
#include "kvmsgtest.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>

namespace {

using kvtest::Caught;
using kvtest::catchIn;

// Takes ints so that values such as 0x84 can be listed without a narrowing error where char is
// signed. Zero bytes are kept, as each value is appended by itself.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// The count includes the "." and ".." entries and the descriptor that opendir itself holds. These
// are the same in each call, so only the difference between two counts has a meaning.
int openDescriptors()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

// Gives each test a scratch directory and a TDIR that leads to the library's message file, from
// which raised errors take their texts. path holds the file a test last chose, because the
// expected error texts quote it. A test that opens a handle closes it itself; the fixture does
// not.
class KvDufsB : public testing::Test {
protected:
    // Writes the bytes to a file of the given name and opens it for reading.
    kvDufsBT *openWith(const std::string &content, const std::string &name = "data.bin")
    {
        path = dir / name;
        kvtest::writeFile(path, content);
        return kvDufsBFopen(path.c_str(), "r");
    }

    kvtest::LibMessagesOnTdir messages;
    ScratchDir dir;
    std::string path;
};

TEST_F(KvDufsB, NativeFileReadsEveryItemTypeAsStored)
{
    float f = 1.5f;
    double d = -2.25;
    // After the two bytes of the prologue come a short and two 4-byte integers, each with its low
    // byte first: 34 12 is 0x1234, and FB FF FF FF is -5.
    std::string content = bytes({1, 0x84, 0x34, 0x12, 4, 3, 2, 1, 0xFB, 0xFF, 0xFF, 0xFF});
    // The float and the double are copied from memory, so they have this machine's own layout.
    content.append(reinterpret_cast<const char *>(&f), 4);
    content.append(reinterpret_cast<const char *>(&d), 8);
    // A counted string is one length byte and then that many characters. The raw "ab" before it
    // has no length, so the reader must be told to take two bytes.
    content += "ab" + bytes({3}) + "xyz";
    kvDufsBT *h = openWith(content);
    ASSERT_NE(h, nullptr);
    // The prologue is not part of the size: this file of 30 bytes reports 28.
    EXPECT_EQ(kvDufsBSize(h), static_cast<long>(content.size()) - 2);

    int16_t s = 0;
    int32_t i = 0, l = 0;
    float rf = 0;
    double rd = 0;
    // Only two of the three bytes are read into; the zero left in the third ends the string for
    // the comparison.
    char raw[3] = {};
    // Room for the 255 characters that one length byte can announce, and for the NUL that the
    // reader puts after them.
    char str[256];
    // The reads must keep to the order of the items above, since the file does not say which type
    // comes next.
    EXPECT_EQ(kvDufsBRead(h, &s, 1, kvDufsBShort, 1), 1);
    EXPECT_EQ(kvDufsBRead(h, &i, 1, kvDufsBInt, 1), 1);
    EXPECT_EQ(kvDufsBRead(h, &l, 1, kvDufsBLong, 1), 1);
    EXPECT_EQ(kvDufsBRead(h, &rf, 1, kvDufsBFloat, 0), 1);
    EXPECT_EQ(kvDufsBRead(h, &rd, 1, kvDufsBDouble, 0), 1);
    EXPECT_EQ(kvDufsBRead(h, raw, 2, kvDufsBRaw, 0), 2);
    EXPECT_EQ(kvDufsBRead(h, str, 1, kvDufsBString, 0), 1);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(rf, 1.5f);
    EXPECT_EQ(rd, -2.25);
    EXPECT_STREQ(raw, "ab");
    EXPECT_STREQ(str, "xyz");
    kvDufsBClose(h);
}

TEST_F(KvDufsB, ByteReversedFileReversesEveryItemButRawBytes)
{
    float f = 1.5f;
    std::string fr(reinterpret_cast<const char *>(&f), 4);
    // Reversed by hand to match flags 0x85, whose lowest bit marks the items as byte-reversed.
    fr = std::string(fr.rbegin(), fr.rend());
    kvDufsBT *h = openWith(bytes({1, 0x85, 0x12, 0x34, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFB}) + fr +
                           "ab");
    ASSERT_NE(h, nullptr);
    int16_t s = 0;
    int32_t items[2] = {};
    float rf = 0;
    char raw[3] = {};
    EXPECT_EQ(kvDufsBRead(h, &s, 1, kvDufsBShort, 1), 1);
    // kvDufsBInt2 goes by the file's int size, as kvDufsBInt does: four bytes here, two under
    // flags 0x80 in the next test.
    EXPECT_EQ(kvDufsBRead(h, &items[0], 1, kvDufsBInt2, 1), 1);
    EXPECT_EQ(kvDufsBRead(h, &items[1], 1, kvDufsBLong, 1), 1);
    EXPECT_EQ(kvDufsBRead(h, &rf, 1, kvDufsBFloat, 0), 1);
    EXPECT_EQ(kvDufsBRead(h, raw, 2, kvDufsBRaw, 0), 2);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(items[0], 0x01020304);
    EXPECT_EQ(items[1], -5);
    EXPECT_EQ(rf, 1.5f);
    EXPECT_STREQ(raw, "ab");
    kvDufsBClose(h);
}

// Items of another size than this machine's, converted one at a time.
TEST_F(KvDufsB, ItemsOfOtherSizesAreWidenedWithTheSignFillOrNarrowed)
{
    // The flags set the item sizes in the file: in this table 0x80 goes with 2-byte ints, 0x8C
    // with 16-byte ints, 0x86 with 8-byte longs and 0x94 with 4-byte shorts. isSigned chooses the
    // fill when an item is widened: FF FF becomes -1 with it and 0xFFFF without.
    struct Case {
        int flags;
        int type;
        std::string item;
        int isSigned;
        int64_t expected; // read back at the native size of the type
        const char *what;
    } cases[] = {
        {0x80, kvDufsBInt, bytes({0xFF, 0xFF}), 1, -1, "2-byte int, signed"},
        {0x80, kvDufsBInt, bytes({0xFF, 0xFF}), 0, 0xFFFF, "2-byte int, unsigned"},
        {0x80, kvDufsBInt, bytes({0x01, 0x00}), 1, 1, "2-byte int one"},
        {0x80, kvDufsBInt2, bytes({0x00, 0x80}), 1, -32768, "2-byte int, lowest"},
        {0x81, kvDufsBInt, bytes({0xFF, 0xFE}), 1, -2, "2-byte int, byte-reversed"},
        {0x86, kvDufsBLong, bytes({5, 0, 0, 0, 0, 0, 0, 0}), 1, 5, "8-byte long"},
        {0x86, kvDufsBLong, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 1, -1,
         "8-byte long minus one"},
        {0x86, kvDufsBLong, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), 0, 0xFFFFFFFF,
         "8-byte long, unsigned high value"},
        {0x87, kvDufsBLong, bytes({0, 0, 0, 0, 0, 0, 0, 7}), 1, 7, "8-byte long, byte-reversed"},
        {0x94, kvDufsBShort, bytes({0xFE, 0xFF, 0xFF, 0xFF}), 1, -2, "4-byte short"},
        {0x8C, kvDufsBInt, bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1, 9,
         "16-byte int"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The item is written twice and both are read by one call, which checks the step to the
        // next item in the file and in the output array.
        kvDufsBT *h = openWith(bytes({1, c.flags}) + c.item + c.item);
        ASSERT_NE(h, nullptr);
        // A short is stored in two bytes and the other types here in four. The array must have
        // that width, or the second element would be looked for in the wrong place.
        if (c.type == kvDufsBShort) {
            int16_t out[2] = {};
            EXPECT_EQ(kvDufsBRead(h, out, 2, c.type, c.isSigned), 2);
            EXPECT_EQ(out[0], static_cast<int16_t>(c.expected));
            EXPECT_EQ(out[1], static_cast<int16_t>(c.expected));
        } else {
            // Unsigned, so that one comparison serves both kinds of value: -1 and 0xFFFFFFFF cast
            // to the same 32 bits.
            uint32_t out[2] = {};
            EXPECT_EQ(kvDufsBRead(h, out, 2, c.type, c.isSigned), 2);
            EXPECT_EQ(out[0], static_cast<uint32_t>(c.expected));
            EXPECT_EQ(out[1], static_cast<uint32_t>(c.expected));
        }
        kvDufsBClose(h);
    }
}

TEST_F(KvDufsB, ValueThatDoesNotFitItsNativeSizeRaises1320)
{
    // Narrowing works only if the upper four bytes are pure fill and, for a signed read, agree
    // with the top bit of the lower four. The fourth case is 2^31: its high part is zero, but the
    // low four bytes alone would read as -2^31. The fifth is -2^31 - 1, which fails the same way
    // from the other side.
    struct Case {
        std::string item;
        int isSigned;
        const char *what;
    } cases[] = {
        {bytes({0, 0, 0, 0, 1, 0, 0, 0}), 1, "high part not the fill"},
        {bytes({0, 0, 0, 0, 1, 0, 0, 0}), 0, "high part not zero"},
        {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0, "unsigned high part ones"},
        {bytes({0, 0, 0, 0x80, 0, 0, 0, 0}), 1, "positive value over 31 bits"},
        {bytes({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}), 1, "negative value under -2^31"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kvDufsBT *h = openWith(bytes({1, 0x86, 3, 0, 0, 0, 0, 0, 0, 0}) + c.item);
        ASSERT_NE(h, nullptr);
        int32_t out[2] = {};
        Caught e = catchIn([&] { kvDufsBRead(h, out, 2, kvDufsBLong, c.isSigned); });
        EXPECT_EQ(e.text, "kvlib-E-1320: in call to routine kvDufsBRead(): A value of 8 bytes in "
                          "typed data file `" + path + "' does not fit in 4 bytes.");
        EXPECT_EQ(e.mask, kvErrClassData);
        EXPECT_EQ(out[0], 3) << "the items before the bad one are stored";
        // The raise does not close the handle; it stays valid and is still the caller's to close.
        kvDufsBClose(h);
    }
}

TEST_F(KvDufsB, SeekFromTheStartCountsFromTheFirstByteAfterThePrologue)
{
    kvDufsBT *h = openWith(bytes({1, 0x84}) + "abcdef");
    ASSERT_NE(h, nullptr);
    char c = 0;
    ASSERT_EQ(kvDufsBSeek(h, 0, SEEK_SET), 0);
    EXPECT_EQ(kvDufsBRead(h, &c, 1, kvDufsBRaw, 0), 1);
    EXPECT_EQ(c, 'a') << "offset 0 is the third byte of the file";
    ASSERT_EQ(kvDufsBSeek(h, 3, SEEK_SET), 0);
    EXPECT_EQ(kvDufsBRead(h, &c, 1, kvDufsBRaw, 0), 1);
    EXPECT_EQ(c, 'd');
    // Reading 'd' at offset 3 left the position at 4, so one step on is offset 5, the 'f'.
    ASSERT_EQ(kvDufsBSeek(h, 1, SEEK_CUR), 0);
    EXPECT_EQ(kvDufsBRead(h, &c, 1, kvDufsBRaw, 0), 1);
    EXPECT_EQ(c, 'f');
    // The file has 8 bytes, so 6 back from its end is byte 2, the first after the prologue.
    ASSERT_EQ(kvDufsBSeek(h, -6, SEEK_END), 0);
    EXPECT_EQ(kvDufsBRead(h, &c, 1, kvDufsBRaw, 0), 1);
    EXPECT_EQ(c, 'a') << "other origins take the offset as it is";
    // A refused seek is told by a nonzero result and not by a raised error, so callers have to
    // look at it.
    EXPECT_NE(kvDufsBSeek(h, -1, SEEK_SET), 0) << "never into the prologue";
    EXPECT_NE(kvDufsBSeek(h, 0, 7), 0) << "no such origin";
    kvDufsBClose(h);
}

TEST_F(KvDufsB, PositionedReadLeavesTheSequentialPositionAlone)
{
    kvDufsBT *h = openWith(bytes({1, 0x84}) + "abcdef");
    ASSERT_NE(h, nullptr);
    char c = 0;
    char two[3] = {};
    ASSERT_EQ(kvDufsBRead(h, &c, 1, kvDufsBRaw, 0), 1);
    // This call takes a byte count and an offset but no item type, so nothing is converted.
    EXPECT_EQ(kvDufsBReadAt(h, two, 2, 3), 2);
    EXPECT_STREQ(two, "de") << "offset 3 after the prologue";
    ASSERT_EQ(kvDufsBRead(h, &c, 1, kvDufsBRaw, 0), 1);
    EXPECT_EQ(c, 'b') << "the sequential reads go on where they were";
    // Offset 5 is the last byte, so one of the two asked for arrives. Offset 6 is the end itself
    // and gives 0, which keeps -1 for calls that are refused.
    EXPECT_EQ(kvDufsBReadAt(h, two, 2, 5), 1) << "cut at the end of the file";
    EXPECT_EQ(kvDufsBReadAt(h, two, 2, 6), 0);
    EXPECT_EQ(kvDufsBReadAt(h, two, 2, -1), -1) << "never into the prologue";
    kvDufsBClose(h);
    path = dir / "out.bin";
    h = kvDufsBFopen(path.c_str(), "w");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(kvDufsBReadAt(h, two, 1, 0), -1) << "only for reading";
    kvDufsBClose(h);
}

TEST_F(KvDufsB, ShortReadsCountOnlyWholeItems)
{
    kvDufsBT *h = openWith(bytes({1, 0x84, 1, 0, 0, 0, 2, 0}));
    ASSERT_NE(h, nullptr);
    int32_t out[4] = {};
    EXPECT_EQ(kvDufsBRead(h, out, 4, kvDufsBLong, 1), 1) << "the half item is not counted";
    kvDufsBClose(h);

    // The file's longs have 8 bytes and the array's 4, so this read has to convert. Eleven bytes
    // follow the prologue: one whole item and three bytes of the next.
    h = openWith(bytes({1, 0x86, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(kvDufsBRead(h, out, 4, kvDufsBLong, 1), 1) << "converted one at a time";
    kvDufsBClose(h);

    // The length byte announces 5 characters and only two follow. The result is 0, yet those two
    // are stored and ended with a NUL.
    h = openWith(bytes({1, 0x84, 5}) + "ab");
    ASSERT_NE(h, nullptr);
    char str[256];
    EXPECT_EQ(kvDufsBRead(h, str, 1, kvDufsBString, 0), 0) << "counted string cut short";
    EXPECT_STREQ(str, "ab");
    EXPECT_EQ(kvDufsBRead(h, str, 1, kvDufsBString, 0), 0) << "no length byte";
    // Back to where there is data, so that the zeros below come from the bad type and the bad
    // count and not from the end of the file.
    EXPECT_EQ(kvDufsBSeek(h, 0, SEEK_SET), 0);
    EXPECT_EQ(kvDufsBRead(h, out, 1, 8, 0), 0) << "no such type";
    EXPECT_EQ(kvDufsBRead(h, out, -1, kvDufsBRaw, 0), 0) << "negative count";
    kvDufsBClose(h);
}

TEST_F(KvDufsB, OpenForWritingWritesThisMachinesPrologue)
{
    for (const char *mode : {"w", "w+"}) {
        SCOPED_TRACE(mode);
        path = dir / "out.bin";
        // Content from before shows that both modes empty the file first: only the two prologue
        // bytes may be left.
        kvtest::writeFile(path, "old content");
        kvDufsBT *h = kvDufsBFopen(path.c_str(), mode);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(kvDufsBSize(h), 0);
        kvDufsBClose(h);
        // Read back after the close, when the prologue has surely reached the file.
        EXPECT_EQ(kvtest::readFile(path), bytes({1, 0x84}));
    }
}

TEST_F(KvDufsB, FileThatWillNotOpenGivesNoneWithTheSystemErrorNumber)
{
    struct Case {
        std::string content; // written first unless empty name
        const char *name;
        const char *mode;
        int error;
        const char *what;
    } cases[] = {
        {"", "missing.bin", "r", ENOENT, "no such file"},
        {"", "nodir/out.bin", "w", ENOENT, "no such directory"},
        {"\x01", "short.bin", "r", 0, "one byte of prologue"},
        {"", ".", "r", EISDIR, "a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = dir / c.name;
        if (!c.content.empty())
            kvtest::writeFile(p, c.content);
        int before = openDescriptors();
        // A value no case expects, so that the 0 wanted for the short file must have been set by
        // the call and cannot be left over.
        errno = -1;
        // A file that cannot be opened, or that ends inside the prologue, gives nullptr without a
        // raise. A complete prologue with wrong values raises instead, as the next test shows.
        EXPECT_EQ(kvDufsBFopen(p.c_str(), c.mode), nullptr);
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(openDescriptors(), before) << "the stream is closed";
    }
}

TEST_F(KvDufsB, BadProloguesRaiseTheSetupErrors)
{
    // Measured against the sound pair 1 and 0x84: another version gives 1300, flags without 0x80
    // give 1301, and flags with 0x20 or 0x40 added give 1302.
    struct Case {
        int version;
        int flags;
        int number;
    } cases[] = {
        {2, 0x84, 1300}, {0, 0x84, 1300}, {1, 0x04, 1301},
        {1, 0xA4, 1302}, {1, 0xC4, 1302},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        path = dir / "bad.bin";
        kvtest::writeFile(path, bytes({c.version, c.flags, 0, 0}));
        kvMsgLibFile(); // open for good before the count: errors take their texts from it
        int before = openDescriptors();
        Caught e = catchIn([&] { kvDufsBFopen(path.c_str(), "r"); });
        EXPECT_EQ(e.number, c.number);
        EXPECT_EQ(e.facility, "kvlib");
        EXPECT_EQ(e.mask, kvErrClassData);
        // The text names the inner routine that judges the prologue, although the caller used
        // kvDufsBFopen.
        EXPECT_NE(e.text.find("in call to routine kvDufsBSetup()"), std::string::npos) << e.text;
        EXPECT_EQ(openDescriptors(), before) << "the stream is closed before the raise goes on";
        EXPECT_TRUE(kvtest::exists(path)) << "a file opened for reading is never deleted";
    }
}

TEST_F(KvDufsB, OtherModesAreRefusedBeforeTheFileIsTouched)
{
    std::string content = bytes({1, 0x84, 'x'});
    // The mode is compared whole and by case, so "rb" and "w+x" are refused although the C
    // library's fopen may accept them.
    for (const char *mode : {"r+", "a", "rb", "", "w+x", "W"}) {
        SCOPED_TRACE(mode);
        path = dir / "keep.bin";
        kvtest::writeFile(path, content);
        Caught e = catchIn([&] { kvDufsBFopen(path.c_str(), mode); });
        EXPECT_EQ(e.text, "kvlib-E-1306: in call to routine kvDufsBSetup(): Typed data file `" +
                              path + "' cannot be opened in mode `" + mode + "'.");
        EXPECT_EQ(e.mask, kvErrClassUsage);
        EXPECT_EQ(kvtest::readFile(path), content);
    }
    // Here nothing exists yet: had mode "a" reached fopen, the file would have been created.
    std::string fresh = dir / "fresh.bin";
    EXPECT_EQ(catchIn([&] { kvDufsBFopen(fresh.c_str(), "a"); }).number, 1306);
    EXPECT_FALSE(kvtest::exists(fresh));
}

TEST_F(KvDufsB, MissingArgumentsAndInvalidHandlesAreMisuse)
{
    Caught e = catchIn([] { kvDufsBFopen(nullptr, "r"); });
    EXPECT_EQ(e.text, "kvlib-E-1311: in call to routine kvDufsBFopen(): A typed data file was "
                      "opened without a path or a mode.");
    EXPECT_EQ(e.mask, kvErrClassUsage);
    EXPECT_EQ(catchIn([&] { kvDufsBFopen(path.c_str(), nullptr); }).number, 1311);

    // Real, aligned memory and not a wild pointer, since the validity check may look inside a
    // handle to find that it is not open.
    alignas(16) unsigned char junk[256] = {};
    auto *fake = reinterpret_cast<kvDufsBT *>(junk);
    int32_t out;
    for (kvDufsBT *h : {static_cast<kvDufsBT *>(nullptr), fake}) {
        e = catchIn([&] { kvDufsBIDIsValid(h); });
        EXPECT_EQ(e.text, "kvlib-E-1310: in call to routine kvDufsBIDIsValid(): The handle is not "
                          "an open typed data file.");
        EXPECT_EQ(e.mask, kvErrClassUsage);
        // The other routines report a bad handle by the same number. Close is one of them, so a
        // null handle is not let pass there as free would.
        EXPECT_EQ(catchIn([&] { kvDufsBRead(h, &out, 1, kvDufsBLong, 1); }).number, 1310);
        EXPECT_EQ(catchIn([&] { kvDufsBSeek(h, 0, SEEK_SET); }).number, 1310);
        EXPECT_EQ(catchIn([&] { kvDufsBClose(h); }).number, 1310);
    }
}

TEST_F(KvDufsB, LibraryMessageFileReportsWithTheFixedText)
{
    // Errors about the library's own message file come in this fixed wording under number 1008;
    // the number that would normally be reported, such as 1300, takes the place of %d.
    const std::string fixed = "kvlib-F: KVLIB Error 1008: Error %d occured while trying to open "
                              "or read the binary message file kvlib.kmb!\n";
    auto expected = [&](int n) {
        std::string s = fixed;
        return s.replace(s.find("%d"), 2, std::to_string(n));
    };
    // The second spelling shows that the name is matched without regard to case.
    for (const char *name : {"kvlib.kmb", "KVLIB.Kmb"}) {
        SCOPED_TRACE(name);
        path = dir / name;
        kvtest::writeFile(path, bytes({3, 0x84}));
        Caught e = catchIn([&] { kvDufsBFopen(path.c_str(), "r"); });
        EXPECT_EQ(e.text, expected(1300));
        EXPECT_EQ(e.mask, kvErrClassData);
    }
    // The prologue is sound, so the open succeeds and the error comes from the read: the item is
    // 2^32, too large for 4 bytes. The handle still counts as the library's message file then.
    kvDufsBT *h = openWith(bytes({1, 0x86, 0, 0, 0, 0, 1, 0, 0, 0}), "kvlib.kmb");
    ASSERT_NE(h, nullptr);
    int32_t out;
    EXPECT_EQ(catchIn([&] { kvDufsBRead(h, &out, 1, kvDufsBLong, 1); }).text, expected(1320));
    kvDufsBClose(h);
    // Only kvlib.kmb itself: another base name or extension reports normally.
    for (const char *name : {"kvlib.bin", "kvlib2.kmb"}) {
        path = dir / name;
        kvtest::writeFile(path, bytes({3, 0x84}));
        EXPECT_EQ(catchIn([&] { kvDufsBFopen(path.c_str(), "r"); }).facility, "kvlib") << name;
        EXPECT_EQ(catchIn([&] { kvDufsBFopen(path.c_str(), "r"); }).number, 1300) << name;
    }
}

TEST_F(KvDufsB, UncaughtErrorEndsTheProcessWithStatusThree)
{
    // In this style the child runs the test again from its start, so the lines below also run
    // there and it opens a file of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    path = dir / "kvlib.kmb";
    // Flags without 0x80 lead to error 1301, and the file's name leads to the fixed wording
    // expected below.
    kvtest::writeFile(path, bytes({1, 0x04}));
    // No catchIn here: without a handler the raise ends the process. The expected text is a
    // regular expression, hence the escaped asterisks, and it has to match only a part of standard
    // error.
    EXPECT_EXIT(kvDufsBFopen(path.c_str(), "r"), testing::ExitedWithCode(3),
                "\\*\\*\\* Fatal error encountered \\*\\*\\*\nkvlib: Fatal: KVLIB Error 1008: "
                "Error 1301 occured");
}

} // namespace
