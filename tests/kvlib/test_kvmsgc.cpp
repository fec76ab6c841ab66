// The message compiler: the layout of the file it writes, its unquoting, the header, and
// the sources it refuses.
#include "kvmsgtest.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

using kvtest::compileMessages;

// Reads the long items of a compiled file; offsets count after the two-byte prologue.
struct Kmb {
    std::string bytes;
    // An item that would end past the last byte reads as 0, so a file cut short shows up as a
    // failed comparison. memcpy is used because the two-byte prologue can leave the items
    // unaligned.
    int32_t at(std::size_t offset) const
    {
        int32_t v = 0;
        if (offset + 2 + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + offset + 2, 4);
        return v;
    }
    // substr cuts n down to what is left of the file, but throws std::out_of_range when the start
    // itself lies past the end.
    std::string raw(std::size_t offset, std::size_t n) const { return bytes.substr(offset + 2, n); }
    // The text of index entry i (without its NUL) and its stored length.
    std::string text(int i, int32_t *number = nullptr) const
    {
        // The item at 16 holds the offset of the index: a 4-byte count, then 12 bytes per entry
        // for number, text offset and text length. Entry 2 therefore starts 4 + 24 = 28 bytes into
        // the index.
        std::size_t entry = at(16) + 4 + 12 * i;
        if (number)
            *number = at(entry);
        return raw(at(entry + 4), at(entry + 8) - 1);
    }
};

class KvMsgc : public testing::Test {
protected:
    // Compiles source as m.msg and returns the bytes of m.kmb. A second call in one test
    // overwrites the files on disk, while a Kmb returned earlier keeps its own copy.
    Kmb compile(const std::string &source)
    {
        kvtest::Compiled c = compileMessages(dir.Path(), "m", source);
        // ASSERT_EQ cannot be used in a function that returns a value, so after a failed compile
        // the test runs on with whatever readFile returns.
        EXPECT_EQ(c.status, 0) << c.output;
        return Kmb{kvtest::readFile(dir / "m.kmb")};
    }
    ScratchDir dir;
};

TEST_F(KvMsgc, WritesTheLayoutOfAMessageFileOnThisMachinesSizes)
{
    // The numbers stand in the order 900, 7, 42 so that the sorting shows, and the T_EARLY line
    // has blanks around the # and at its end that must be accepted.
    Kmb k = compile("// a comment\n"
                    "#define T_PRODUCT -2 /* \"testprod\" */\n"
                    "#define T_VERSION -1 /* \"1.20.3\" */\n"
                    "\n"
                    "#define T_LATE 900 /* \"[W]late\" */\n"
                    "  #  define T_EARLY 7 /* \"[E]early %s\" */  \n"
                    "/* another comment */\n"
                    "#define T_MIDDLE 42 /* \"[I]middle\" */\n");
    // 62 bytes are the two-byte prologue and the 60-byte header; without them the checks below
    // would mean nothing.
    ASSERT_GE(k.bytes.size(), 62u);
    EXPECT_EQ(k.bytes.substr(0, 2), std::string("\x01\x84", 2));
    EXPECT_EQ(k.at(0), 66051);
    EXPECT_EQ(k.at(4), 1);
    EXPECT_EQ(k.at(8), 20);
    EXPECT_EQ(k.at(12), 3);
    EXPECT_EQ(k.at(24), 60) << "the product string follows the header";
    int16_t n = 0;
    std::memcpy(&n, k.bytes.data() + 2 + 60, 2);
    // Strings of the header are stored as a 16-bit length and then the bytes. The length counts
    // the NUL, so the 8 letters of testprod give 9 and the text starts at 60 + 2 = 62.
    EXPECT_EQ(n, 9);
    EXPECT_EQ(k.raw(62, 9), std::string("testprod", 9));
    // The version string has no fixed place: it is reached through the offset stored at 28.
    std::memcpy(&n, k.bytes.data() + 2 + k.at(28), 2);
    EXPECT_EQ(k.raw(k.at(28) + 2, n), std::string("1.20.3", 7));

    std::size_t index = k.at(16);
    EXPECT_EQ(k.at(index), 3);
    // Offsets leave out the prologue but the file size includes it, hence the - 2.
    EXPECT_EQ(index + 4 + 3 * 12, k.bytes.size() - 2) << "the index ends the file";
    struct Entry {
        int32_t number;
        const char *text;
    } expected[] = {{7, "[E]early %s"}, {42, "[I]middle"}, {900, "[W]late"}};
    for (int i = 0; i < 3; ++i) {
        int32_t number;
        EXPECT_EQ(k.text(i, &number), expected[i].text);
        EXPECT_EQ(number, expected[i].number) << "sorted by number";
        std::size_t entry = index + 4 + 12 * i;
        EXPECT_EQ(k.raw(k.at(entry + 4) + k.at(entry + 8) - 1, 1), std::string(1, '\0'))
            << "the length counts the terminating NUL";
    }
}

TEST_F(KvMsgc, WithoutVersionOrProductTheHeaderSaysNone)
{
    Kmb k = compile("#define ONE 1 /* \"[E]one\" */\n");
    EXPECT_EQ(k.at(4), 0);
    EXPECT_EQ(k.at(8), 0);
    EXPECT_EQ(k.at(12), 0);
    // 0 can stand for "no string" because the header occupies that offset; a real string starts at
    // 60 or later.
    EXPECT_EQ(k.at(24), 0);
    EXPECT_EQ(k.at(28), 0);
    Kmb two = compile("#define V -1 /* \"5.0\" */\n#define ONE 1 /* \"[E]one\" */\n");
    EXPECT_EQ(two.at(4), 5);
    EXPECT_EQ(two.at(8), 0);
    EXPECT_EQ(two.at(12), 0) << "a version without patch counts patch 0";
}

TEST_F(KvMsgc, TextsAreUnquotedWithTheEscapesOfTheLibrary)
{
    // quoted is the text as it stands in the source file, text what must be stored. \101 is 65,
    // 'A', and \60 is 48, '0'. In \777 the first two digits give 63, '?', and a third would make
    // 511, so the 7 stays a character. \1234 stops after three digits: 83, 'S', then '4'. An
    // unknown escape such as \q loses only its backslash.
    struct Case {
        const char *quoted;
        std::string text;
    } cases[] = {
        {"[E]a\\nb\\tc", "[E]a\nb\tc"},
        {"[E]\\r\\f\\v\\b", "[E]\r\f\v\b"},
        {"[E]\\101\\60x", "[E]A0x"},
        {"[E]\\777", "[E]?7"}, // a third digit only while the value stays below 256
        {"[E]\\1234", "[E]S4"},
        {"[E]say \\\"hi\\\" \\\\ \\q", "[E]say \"hi\" \\ q"},
        {"[E]first \\\nsecond", "[E]first second"}, // continued on the next line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quoted);
        Kmb k = compile(std::string("#define X 5 /* \"") + c.quoted + "\" */\n");
        EXPECT_EQ(k.text(0), c.text);
    }
}

TEST_F(KvMsgc, HeaderIsTheSourceInsideAnIncludeGuard)
{
    // The continued text checks that the source is copied verbatim, with its backslash and line
    // break, and not in unquoted form.
    std::string source = "// numbers\n#define T_VERSION -1 /* \"2.0.1\" */\n"
                         "#define T_ONE 1 /* \"[E]one \\\n   continued\" */\n";
    compile(source);
    std::string header = kvtest::readFile(dir / "m.h");
    EXPECT_NE(header.find("#ifndef KVMSGC_M_H\n#define KVMSGC_M_H\n"), std::string::npos);
    EXPECT_NE(header.find(source), std::string::npos);
    EXPECT_EQ(header.substr(header.size() - 7), "#endif\n");
}

TEST_F(KvMsgc, BadSourcesAreRefusedWithTheLineAndNothingIsWritten)
{
    struct Case {
        std::string source;
        std::string message;
    } cases[] = {
        {"#define A 1 /* \"[E]a\" */\n\n#define B 1 /* \"[E]b\" */\n",
         "m.msg:3: message 1 is already defined at line 1"},
        {"#define A 1 /* \"[E]a\" */\n#define A 2 /* \"[E]b\" */\n",
         "m.msg:2: the name A is already defined at line 1"},
        {"#define A 1 /* \"no tag\" */\n", "m.msg:1: the text of message 1 must begin with a severity tag"},
        {"#define A 1 /* \"[X]bad letter\" */\n", "m.msg:1: the text of message 1 must begin"},
        {"#define A 1 /* \"[e]lower case\" */\n", "m.msg:1: the text of message 1 must begin"},
        {"#define A 1 /* \"[W]\" */\n", "m.msg:1: the text of message 1 must begin"},
        {"#define A 1 /* \"[EE]two\" */\n", "m.msg:1: the text of message 1 must begin"},
        {"#define A 0 /* \"[E]zero\" */\n", "m.msg:1: the number 0 of A is out of range"},
        {"#define A -3 /* \"[E]minus\" */\n", "m.msg:1: the number -3 of A is out of range"},
        {"#define A 2147483648 /* \"[E]big\" */\n", "m.msg:1: the number 2147483648 of A is out of range"},
        {"#define A 010 /* \"[E]octal\" */\n", "m.msg:1: the number 010 of A is out of range"},
        {"#define A 1 /* \"[E]a */ b\" */\n", "m.msg:1: the text holds */"},
        {"#define A 1 /* \"[E]a\\0b\" */\n", "m.msg:1: the text of A holds a NUL byte"},
        {"#define A 1 /* \"[E]open */\n", "m.msg:1: the text has no closing double quote"},
        {"\n\nmessage 1 is this\n", "m.msg:3: expected a #define line or a comment"},
        {"#define A 1 \"[E]no comment\"\n", "m.msg:1: expected the text as /* \"text\" */"},
        {"#define A 1 /* \"[E]a\" */ junk\n", "m.msg:1: unexpected characters after */"},
        {"#define V -1 /* \"5\" */\n", "m.msg:1: the version string must read MAJOR.MINOR"},
        {"#define V -1 /* \"123456.0.0\" */\n", "m.msg:1: the version string must read"},
        {"#define P -2 /* \"a\" */\n#define Q -2 /* \"b\" */\n",
         "m.msg:2: the product string is already defined at line 1"},
        {"/* open comment\n", "m.msg:1: a /* comment must close at the end of its line"},
        {"#define A 1 /* \"[E]a \\\n b\" */\n#define A 2 /* \"[E]c\" */\n",
         "m.msg:3: the name A is already defined at line 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        // Clears what an earlier case may have written by mistake, so that the check for m.kmb
        // below speaks of this case alone. The result is ignored because the file is normally
        // absent.
        std::remove((dir / "m.kmb").c_str());
        kvtest::Compiled r = compileMessages(dir.Path(), "m", c.source);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(kvtest::exists(dir / "m.kmb"));
    }
}

TEST_F(KvMsgc, FailedCompileLeavesThePreviousOutputAlone)
{
    compile("#define A 1 /* \"[E]a\" */\n");
    std::string before = kvtest::readFile(dir / "m.kmb");
    // If nothing had been read here, the comparison at the end could pass with two empty strings.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(compileMessages(dir.Path(), "m", "#define A 1 /* \"bad\" */\n").status, 1);
    EXPECT_EQ(kvtest::readFile(dir / "m.kmb"), before);
}

// Status 2 means that the compiler could not do its work at all, through bad arguments or files; a
// source it read and refused gives 1, as the tests above expect.
TEST_F(KvMsgc, UsageAndFileErrorsExitWithTwo)
{
    EXPECT_EQ(kvtest::runCompiler("").status, 2);
    EXPECT_EQ(kvtest::runCompiler("--bogus a b").status, 2);
    kvtest::Compiled r = kvtest::runCompiler(kvtest::shellQuote(dir / "none.msg") + " " +
                                             kvtest::shellQuote(dir / "out.kmb"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;
    // The source is valid and readable, so the missing directory nodir is the only reason left for
    // the next run to fail.
    kvtest::writeFile(dir / "ok.msg", "#define A 1 /* \"[E]a\" */\n");
    r = kvtest::runCompiler(kvtest::shellQuote(dir / "ok.msg") + " " +
                            kvtest::shellQuote(dir / "nodir/out.kmb"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
}

// The outputs are replaced as every saved file is (through the atomic writer): a file
// replaced keeps its mode, and no temporary file is left beside it.
TEST_F(KvMsgc, ARecompiledOutputKeepsTheModeOfTheFileItReplaces)
{
    compile("#define A 1 /* \"[E]a\" */\n");
    // 0604 is a mode that a newly created file would not get under the common umask 022, which
    // gives 0644, so finding it again shows that it was carried over.
    ASSERT_EQ(chmod((dir / "m.kmb").c_str(), 0604), 0);
    compile("#define A 1 /* \"[E]b\" */\n");
    struct stat st {};
    ASSERT_EQ(stat((dir / "m.kmb").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // Searches for ".kmb." with a second dot, which matches a temporary name formed by adding a
    // suffix to m.kmb but not m.kmb itself.
    for (const auto &entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".kmb."), std::string::npos) << entry.path();
}

} // namespace
