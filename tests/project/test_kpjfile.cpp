// The project file's bytes: the layout the suite's tools read, and refusal of anything
// else without crashing or allocating beyond the file.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "project/clibrarygroup.h"
#include "project/kpjfile.h"
#include "projecttest.h"

namespace {

// Builds project files by hand from small byte helpers and compares them with what KpjWrite
// produces and KpjRead accepts. A file is a count, then for each library a class tag, path, alias
// and 32-bit type, then the primary directory. U16, U32 and Str assemble the expected bytes,
// KpjBytes writes a group, and ReadBytes reads bytes back into a group while checking that a
// refusal changed nothing. The tests cover the short and long forms of counts and strings, round
// trips, malformed input and trailing bytes.
const std::string kClassRecord = std::string("\xFF\xFF\x00\x00\x10\x00", 6) + "CPlotvaneLibrary";
// The tag of every library after the first: 0x8001, low byte first, which is the high bit plus
// class index 1. The first library carries kClassRecord instead: tag 0xFFFF, schema 0, name length
// 0x10 and the 16 letters of the name.
const std::string kClassRef("\x01\x80", 2);

// Low byte first whatever the machine's own order: 0x8002 becomes 02 80.
std::string U16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string U32(uint32_t v)
{
    return U16(static_cast<uint16_t>(v & 0xFFFF)) + U16(static_cast<uint16_t>(v >> 16));
}
// Only for strings of up to 254 bytes: the length is a single byte, and 0xFF there announces a
// longer form.
std::string Str(const std::string &s) { return std::string(1, static_cast<char>(s.size())) + s; }

// Entries without touching the disk for their pictures.
void Fill(CLibraryGroup &group, int count)
{
    // Odd entries get an alias and even ones none, and the types run through 0 to 3, so
    // neighbouring entries differ in each field.
    std::vector<LibraryPtr> entries;
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<CPlotvaneLibrary>();
        entry->SetPath("/lib/l" + std::to_string(i));
        entry->SetAlias(i % 2 ? "a" + std::to_string(i) : "");
        entry->SetType(static_cast<LibraryType>(i % 4));
        entries.push_back(std::move(entry));
    }
    group.Adopt(std::move(entries));
}

struct Read {
    bool ok;
    // Stays in place when the file is refused, so a test can see that no directory was taken over.
    std::string directory = "(unchanged)";
    std::string error;
};

// Reads into a record that holds the group's libraries; a refusal must leave that record
// as it was, and what is accepted replaces the group's libraries as the document does.
Read ReadBytes(const std::string &bytes, CLibraryGroup &group)
{
    Read r;
    KpjProject project;
    for (const auto &entry : group.Entries())
        project.entries.push_back(KpjEntry{entry->GetPath(), entry->GetAlias(), entry->GetType()});
    project.primaryDirectory = r.directory;
    // The record starts out filled, not empty; otherwise a reader that cleared it before refusing
    // would go unnoticed.
    const KpjProject before = project;
    r.ok = KpjRead(bytes, project, r.error);
    if (!r.ok) {
        EXPECT_EQ(project.primaryDirectory, before.primaryDirectory);
        EXPECT_EQ(project.entries.size(), before.entries.size());
        return r;
    }
    std::vector<LibraryPtr> entries;
    for (const KpjEntry &record : project.entries) {
        entries.push_back(std::make_unique<CPlotvaneLibrary>());
        entries.back()->SetPath(record.path);
        entries.back()->SetAlias(record.alias);
        entries.back()->SetType(record.type);
    }
    // Reached only for accepted bytes, so a refused file leaves the group's libraries untouched.
    group.Adopt(std::move(entries));
    r.directory = project.primaryDirectory;
    return r;
}

} // namespace

TEST(KpjFile, EmptyProjectIsCountZeroThenDirectory)
{
    CLibraryGroup group;
    const std::string bytes = KpjBytes(group, "/home/u/proj");
    // Without a library there is no class record either: the directory follows the two count bytes
    // directly.
    EXPECT_EQ(bytes, std::string("\x00\x00", 2) + Str("/home/u/proj"));

    // Gives the group two libraries, so the count of 0 below shows that reading an empty project
    // replaces them instead of adding nothing.
    Fill(group, 2);
    const Read r = ReadBytes(bytes, group);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(r.directory, "/home/u/proj");
}

TEST(KpjFile, ThreeLibrariesHaveOneClassRecordAndTwoReferences)
{
    CLibraryGroup group;
    group.Add(LibReadonly, "/lib/std", "std");
    group.Add(LibWriteable, "/w", "");
    group.Add(LibMegafile, "/m", "mega");
    // The class is spelled out once, with the first library. An empty alias is still written, as a
    // length byte of 0, and the types appear as the numbers 0, 1 and 2.
    const std::string expected = U16(3) +
                                 kClassRecord + Str("/lib/std") + Str("std") + U32(0) +
                                 kClassRef + Str("/w") + Str("") + U32(1) +
                                 kClassRef + Str("/m") + Str("mega") + U32(2) +
                                 Str("/p");
    EXPECT_EQ(KpjBytes(group, "/p"), expected);

    CLibraryGroup loaded;
    const Read r = ReadBytes(expected, loaded);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetAt(0)->GetPath(), "/lib/std");
    EXPECT_EQ(loaded.GetAt(0)->GetAlias(), "std");
    EXPECT_EQ(loaded.GetAt(2)->GetType(), LibMegafile);
}

TEST(KpjFile, StringLengthForms)
{
    struct Case {
        size_t length;
        std::string prefix;
    };
    // The lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255
    // comes FF and 16 bits, so 300, which is 0x012C, gives FF 2C 01. From 0xFFFE on it is FF FF FF
    // and 32 bits, because FF FE FF is the mark of a wide string; 70000, which is 0x11170, ends in
    // 70 11 01 00.
    const Case cases[] = {
        {0, std::string("\x00", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {300, std::string("\xFF\x2C\x01", 3)},
        {0xFFFD, "\xFF\xFD\xFF"},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        CLibraryGroup group;
        const std::string directory(c.length, 'd');
        const std::string bytes = KpjBytes(group, directory);
        EXPECT_EQ(bytes, std::string("\x00\x00", 2) + c.prefix + directory);
        const Read r = ReadBytes(bytes, group);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.directory, directory);
    }
}

TEST(KpjFile, CountOf0xFFFFOrMoreUsesTheLongForm)
{
    // The last count that fits the short form, the first that does not, and one beyond 16 bits.
    // 0xFFFF itself announces the long form, so 0x10005 is written as FF FF 05 00 01 00.
    for (int count : {0xFFFE, 0xFFFF, 0x10005}) {
        SCOPED_TRACE(count);
        CLibraryGroup group;
        Fill(group, count);
        const std::string bytes = KpjBytes(group, "/p");
        const std::string expectedCount =
            count < 0xFFFF ? U16(static_cast<uint16_t>(count)) : U16(0xFFFF) + U32(count);
        EXPECT_EQ(bytes.substr(0, expectedCount.size()), expectedCount);
        EXPECT_EQ(bytes.substr(expectedCount.size(), kClassRecord.size()), kClassRecord);

        CLibraryGroup loaded;
        const Read r = ReadBytes(bytes, loaded);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(loaded.GetCount(), count);
        EXPECT_EQ(loaded.GetAt(count - 1)->GetPath(), "/lib/l" + std::to_string(count - 1));
        // Writing the loaded list again has to give the same bytes, which covers the entries that
        // are not compared one by one.
        EXPECT_EQ(KpjBytes(loaded, r.directory), bytes);
    }
}

TEST(KpjFile, RoundTripKeepsEveryField)
{
    CLibraryGroup group;
    group.Add(LibPrimary, "/prim", "");
    // Types without a name of their own must survive as plain 32-bit numbers, including negative
    // ones: -2 is stored as FE FF FF FF. The strings of 300 and 256 bytes below need the longer
    // length form, and the accented ones hold bytes above 0x7F.
    group.Add(static_cast<LibraryType>(7), "/odd type", "with blanks");
    group.Add(static_cast<LibraryType>(-2), std::string(300, 'x').c_str(), std::string(256, 'y').c_str());
    group.Add(LibReadonly, "/ümlaut", "ä");
    const std::string bytes = KpjBytes(group, "/primary dir");
    CLibraryGroup loaded;
    const Read r = ReadBytes(bytes, loaded);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(loaded.GetCount(), group.GetCount());
    for (int i = 0; i < group.GetCount(); ++i) {
        EXPECT_EQ(loaded.GetAt(i)->GetPath(), group.GetAt(i)->GetPath());
        EXPECT_EQ(loaded.GetAt(i)->GetAlias(), group.GetAt(i)->GetAlias());
        EXPECT_EQ(loaded.GetAt(i)->GetType(), group.GetAt(i)->GetType());
    }
    EXPECT_EQ(r.directory, "/primary dir");
    EXPECT_EQ(KpjBytes(loaded, r.directory), bytes);
}

TEST(KpjFile, MalformedFilesAreRefusedAndLeaveTheListAlone)
{
    // One whole library with the primary directory still missing; the cases append what goes wrong
    // after it.
    const std::string one = U16(1) + kClassRecord + Str("/a") + Str("") + U32(0);
    // Claims two libraries but holds the first alone, so whatever a case appends is read as
    // library 2.
    const std::string two = U16(2) + kClassRecord + Str("/a") + Str("") + U32(0);
    struct Case {
        const char *name;
        std::string bytes;
        const char *reason; // part of the message
    };
    // Each case breaks one rule, and its reason must appear in the message. A count is checked
    // against the bytes left: in the case of five libraries 33 bytes follow the count, while each
    // library needs at least 8 (tag 2, two length bytes, type 4). Libraries are numbered from 1 in
    // messages. Line breaks are refused because plotvane.ini gives each library and the primary
    // directory a line of its own.
    const Case cases[] = {
        {"no bytes", "", "truncated"},
        {"half a count", "\x00", "truncated"},
        {"count without directory", U16(0), "truncated"},
        {"huge count, little data", U16(0xFFFF) + U32(0xFFFFFFFFu) + std::string(10, '\0'),
         "claims 4294967295 libraries"},
        {"count too large for the data", U16(5) + kClassRecord + Str("/a") + Str("") + U32(0) + Str("/p"),
         "claims 5 libraries"},
        {"first tag is a reference", U16(1) + kClassRef + Str("/a") + Str("") + U32(0) + Str("/p"),
         "class tag 0x8001"},
        {"null object", U16(1) + U16(0) + std::string(20, 'x') + Str("/p"), "class tag 0x0000"},
        {"wrong schema",
         U16(1) + std::string("\xFF\xFF\x01\x00\x10\x00", 6) + "CPlotvaneLibrary" + Str("/a") +
             Str("") + U32(0) + Str("/p"),
         "schema 1"},
        {"other class name",
         U16(1) + std::string("\xFF\xFF\x00\x00\x10\x00", 6) + "CPlotvaneLibrarz" + Str("/a") +
             Str("") + U32(0) + Str("/p"),
         "does not name CPlotvaneLibrary"},
        {"other name length",
         U16(1) + std::string("\xFF\xFF\x00\x00\x08\x00", 6) + "CTreeNod" + Str("/a") + Str("") +
             U32(0) + Str("/p"),
         "does not name CPlotvaneLibrary"},
        {"second class record", two + kClassRecord + Str("/b") + Str("") + U32(0) + Str("/p"),
         "library 2 has the class tag 0xFFFF"},
        {"object reference", two + U16(0x0002) + Str("/p"), "library 2 has the class tag 0x0002"},
        {"other class index", two + U16(0x8002) + Str("/b") + Str("") + U32(0) + Str("/p"),
         "class tag 0x8002"},
        {"string longer than the file", one + std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7) + "abc",
         "claims 2147483647 bytes"},
        {"wide string", one + std::string("\xFF\xFE\xFF\x01", 4) + "a\0", "wide-character"},
        {"truncated in the type", U16(1) + kClassRecord + Str("/a") + Str("") + "\x00\x00", "truncated"},
        {"truncated directory", one + "\x05/p", "claims 5 bytes"},
        {"line break in a path", U16(1) + kClassRecord + Str("/a\nb") + Str("") + U32(0) + Str("/p"),
         "library 1 path holds a line break"},
        {"control character in an alias", U16(1) + kClassRecord + Str("/a") + Str("x\ry") + U32(0) + Str("/p"),
         "library 1 alias holds"},
        {"line break in the directory", one + Str("/p\ndir [w] /evil"), "primary directory holds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CLibraryGroup group;
        // Something to lose: the checks below find this library again after the refusal.
        group.Add(LibPrimary, "/old", "");
        const Read r = ReadBytes(c.bytes, group);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(group.GetCount(), 1);
        EXPECT_EQ(group.GetAt(0)->GetPath(), "/old");
        EXPECT_EQ(r.directory, "(unchanged)");
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        // The message has to stay on one line, even where the refused string itself holds a line
        // break.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(KpjFile, BytesAfterThePrimaryDirectoryAreIgnored)
{
    const std::string one = U16(1) + kClassRecord + Str("/a") + Str("al") + U32(1) + Str("/p");
    // Tails that could be mistaken for more data: a zero byte, bytes like a class tag, a second
    // whole project, and one far longer than the project itself.
    const std::string tails[] = {"x", std::string("\0", 1), std::string(3, '\xFF'),
                                 one, std::string(70000, 'z')};
    for (const std::string &tail : tails) {
        SCOPED_TRACE(tail.size());
        CLibraryGroup group;
        const Read r = ReadBytes(one + tail, group);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.directory, "/p");
        ASSERT_EQ(group.GetCount(), 1);
        EXPECT_EQ(group.GetAt(0)->GetPath(), "/a");
        EXPECT_EQ(group.GetAt(0)->GetAlias(), "al");
        EXPECT_EQ(group.GetAt(0)->GetType(), LibWriteable);
        // Written back without what followed.
        EXPECT_EQ(KpjBytes(group, r.directory), one);
    }
}

TEST(KpjFile, FuzzSeedsAreValidProjects)
{
    const fs::path corpus = fs::path(QUONDEL_SOURCE_DIR) / "fuzz/corpus/kpj";
    int seen = 0;
    for (const auto &item : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(item.path().string());
        CLibraryGroup group;
        const std::string bytes = ReadFile(item.path().string());
        // The bytes have only to be accepted; what the seeds contain is not compared.
        const Read r = ReadBytes(bytes, group);
        EXPECT_TRUE(r.ok) << r.error;
        ++seen;
    }
    // Without this an empty corpus directory would pass, since the loop would check nothing.
    EXPECT_GT(seen, 0);
}
