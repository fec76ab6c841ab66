// The initialisation-file reader and writer: the platform's reading rules, and writes that
// change one line and keep every other byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "framework/core/inifile.h"
#include "framework/core/wholefile.h"
#include "tests/support/scratch.h"

namespace {

// A case's name as a test name: letters and digits, '_' for the rest.
template <class Info>
std::string CaseName(const Info &info)
{
    // GoogleTest accepts only letters, digits and underscores here and no name twice in a suite,
    // so two cases whose names differ only in punctuation would clash.
    std::string name;
    for (const char *p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

struct ReadCase {
    const char *name;
    const char *file;
    const char *section;
    const char *key;
    // std::nullopt means the key is not found; an empty string means it is there with nothing
    // after its equals sign.
    std::optional<std::string> value;
};

// The first match wins, for keys and for sections alike. Blanks around a value are dropped, and so
// is a matching pair of quotes, while a lone opening quote stays. A key that stands before any
// valid header belongs to no section and is not found.
const ReadCase kReadCases[] = {
    {"plain", "[Installed]\nProject1=tut\n", "Installed", "Project1", "tut"},
    {"section and key ignore case", "[INSTALLED]\nproject1=tut\n", "installed", "PROJECT1", "tut"},
    {"CR LF lines", "[Installed]\r\nProject1=tut\r\nTitle1=A\r\n", "Installed", "Title1", "A"},
    {"blanks around key and value", "[ Installed ]\n  Project1 \t=  tut one  \n", "Installed", "Project1",
     "tut one"},
    {"quotes removed", "[s]\nk=\"a b\"\n", "s", "k", "a b"},
    {"single quotes removed", "[s]\nk='a'\n", "s", "k", "a"},
    {"unmatched quote kept", "[s]\nk=\"a\n", "s", "k", "\"a"},
    {"first key counts", "[s]\nk=1\nK=2\n", "s", "k", "1"},
    {"first section counts", "[s]\nk=1\n[s]\nk=2\n", "s", "k", "1"},
    {"key of another section", "[a]\nk=1\n[b]\nj=2\n", "b", "k", std::nullopt},
    {"comment is no key", "[s]\n;k=1\n", "s", ";k", std::nullopt},
    {"line without equals", "[s]\nk\n", "s", "k", std::nullopt},
    {"empty value", "[s]\nk=\n", "s", "k", ""},
    {"equals in value", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"no section", "k=1\n", "s", "k", std::nullopt},
    {"last line without break", "[s]\nk=1", "s", "k", "1"},
    {"header with text after it", "[s] ; note\nk=1\n", "s", "k", "1"},
    {"unclosed header is no header", "[s\nk=1\n", "s", "k", std::nullopt},
    {"UTF-8 bytes kept", "[s]\nk=Gr\xc3\xbc\xc3\x9f""e\n", "s", "k", "Gr\xc3\xbc\xc3\x9f""e"},
};

// A case shows by its name (in the test's name and in its failures), not as raw bytes.
void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.name;
}

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValue)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(CIniFile(c.file).Find(c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::ValuesIn(kReadCases), CaseName<testing::TestParamInfo<ReadCase>>);

TEST(IniFile, ValuesAreReadThroughThe512ByteBuffer)
{
    // 600 is past the 511 bytes that a 512-byte buffer holds beside its terminating zero, so
    // GetString returns the first 511 while Find returns all 600. The value of j sits exactly on
    // the limit and must come back uncut.
    const std::string longValue(600, 'x');
    const CIniFile ini("[s]\nk=" + longValue + "\nj=" + std::string(511, 'y') + "\n");
    EXPECT_EQ(ini.GetString("s", "k"), std::string(511, 'x'));
    EXPECT_EQ(ini.Find("s", "k"), longValue);
    EXPECT_EQ(ini.GetString("s", "j"), std::string(511, 'y'));
    EXPECT_EQ(ini.GetString("s", "missing", "fallback"), "fallback");
}

struct WriteCase {
    const char *name;
    const char *before;
    const char *section;
    const char *key;
    const char *value;
    const char *after;
};

// A replacement keeps the line up to its equals sign and drops the blanks around the old value, so
// "  k = old  " becomes "  k =new". An added key goes after the section's last line that is not
// blank, which leaves the empty line before [b] in place. New lines end as the file's own do, and
// a last line without a break is given one first.
const WriteCase kWriteCases[] = {
    {"replace in place", "; suite\n[Working]\nProject1=old\nTitle1=T\n", "working", "PROJECT1", "new",
     "; suite\n[Working]\nProject1=new\nTitle1=T\n"},
    {"replace keeps what stands before the value", "[s]\n  k = old  \n", "s", "k", "new", "[s]\n  k =new\n"},
    {"add after the section's last line", "[a]\nk=1\n\n[b]\nj=2\n", "a", "n", "3", "[a]\nk=1\nn=3\n\n[b]\nj=2\n"},
    {"add keeps CR LF", "[a]\r\nk=1\r\n\r\n[b]\r\n", "a", "n", "3", "[a]\r\nk=1\r\nn=3\r\n\r\n[b]\r\n"},
    {"add to a last line without break", "[a]\r\nk=1", "a", "n", "3", "[a]\r\nk=1\r\nn=3\r\n"},
    {"add to an empty section at the end", "[a]\n", "a", "n", "3", "[a]\nn=3\n"},
    {"add a section", "[a]\nk=1\n", "Working", "Project1", "p", "[a]\nk=1\n[Working]\nProject1=p\n"},
    {"add a section after a last line without break", "[a]\r\nk=1", "b", "n", "3", "[a]\r\nk=1\r\n[b]\r\nn=3\r\n"},
    {"add to an empty file", "", "s", "k", "v", "[s]\nk=v\n"},
    {"comments and odd lines stay", "[s]\n;k=1\ngarbage\n k2=2\n", "s", "k", "9",
     "[s]\n;k=1\ngarbage\n k2=2\nk=9\n"},
};

void PrintTo(const WriteCase &c, std::ostream *out)
{
    *out << c.name;
}

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOneLine)
{
    const WriteCase &c = GetParam();
    CIniFile ini(c.before);
    std::string error;
    ASSERT_TRUE(ini.SetString(c.section, c.key, c.value, error)) << error;
    EXPECT_EQ(ini.Bytes(), c.after);
    // Reading the key back shows that the writer changed the line which the reader picks.
    EXPECT_EQ(ini.Find(c.section, c.key), std::string(c.value));
}

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, testing::ValuesIn(kWriteCases), CaseName<testing::TestParamInfo<WriteCase>>);

TEST(IniFile, NamesAndValuesThatWouldBreakTheLineAreRefused)
{
    // The first value would add a second key, b, to the file. A blank at the edge of a name would
    // be lost on reading, and a key that starts with ; or [ would turn its line into a comment or
    // a header. The length 3 is given because a string built from the literal alone would end at
    // its zero byte.
    const struct {
        std::string section, key, value;
    } refused[] = {
        {"s", "k", "a\nb=1"}, {"s", "k", "a\rb"}, {"s", "k", std::string("a\0b", 3)},
        {"s]", "k", "v"},     {"", "k", "v"},     {" s", "k", "v"},
        {"s", "k=x", "v"},    {"s", ";k", "v"},   {"s", "[k", "v"},
        {"s", "", "v"},       {"s", "k ", "v"},   {"s\n[t", "k", "v"},
    };
    for (const auto &c : refused) {
        CIniFile ini("[s]\nk=1\n");
        std::string error;
        EXPECT_FALSE(ini.SetString(c.section, c.key, c.value, error)) << c.section << "/" << c.key;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ini.Bytes(), "[s]\nk=1\n");
    }
}

TEST(IniFile, LoadAndSaveKeepTheBytesAndReplaceTheFileAtomically)
{
    ScratchDir dir;
    const std::string path = dir / "tutors.ini";
    CIniFile ini;
    std::string error;
    ASSERT_TRUE(ini.Load(path, error)) << "a missing file is an empty one: " << error;
    EXPECT_EQ(ini.Bytes(), "");

    // These are bytes that parsing and rewriting could lose: a byte order mark, blanks around a
    // value, empty lines, and %41 and a backslash with n, which must stay undecoded.
    const std::string original = "\xef\xbb\xbf; Installed by the suite\r\n[Installed]\r\nProject1=tut\r\n"
                                 "Title1=  Getting Started  \r\n\r\n[Other]\r\nx=%41\\n\r\n";
    {
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(original.data(), 1, original.size(), f);
        std::fclose(f);
    }
    // New files are commonly created as 0600 or 0644, so 0640 at the end shows that the old file's
    // mode was carried over.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ini.Load(path, error)) << error;
    ASSERT_TRUE(ini.SetString("Working", "Project1", "tut", error));
    std::optional<FileWriteReason> failure;
    ASSERT_TRUE(ini.Save(path, failure)) << failure->English();

    WholeFile file;
    ASSERT_TRUE(ReadWholeFile(path, {1 << 20, true}, file, error)) << error;
    EXPECT_EQ(file.bytes, original + "[Working]\r\nProject1=tut\r\n");
    EXPECT_EQ(file.status.st_mode & 0777, 0640u);
}

TEST(IniFile, AnUnreadableOrOversizedFileIsAnError)
{
    ScratchDir dir;
    std::string error;
    CIniFile ini("[s]\nk=1\n");
    ASSERT_EQ(mkdir((dir / "adir").c_str(), 0700), 0);
    EXPECT_FALSE(ini.Load(dir / "adir", error));
    EXPECT_FALSE(error.empty());

    const std::string big = dir / "big.ini";
    FILE *f = std::fopen(big.c_str(), "wb");
    // This sets the length, one byte over the limit, without writing any data.
    ASSERT_EQ(ftruncate(fileno(f), CIniFile::kMaxFileBytes + 1), 0);
    std::fclose(f);
    // The failed load of the directory left its text here; without this the search below could
    // look at a stale error.
    error.clear();
    EXPECT_FALSE(ini.Load(big, error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
}

// The line view a record that rewrites the file by its own rule reads: values as they stand
// (no trimming, no quotes removed), names without their blanks, each line's bytes kept.
TEST(IniLines, EachLineIsAHeaderAKeyLineOrOther)
{
    using Kind = IniLine::Kind;
    struct Expected {
        Kind kind;
        std::string whole;
        std::string name;
        std::string value;
    };
    // Lines are split at LF, so a CR stays in whole but not in value: the Key line's value keeps
    // its quotes and both blanks and loses only the CR. The comment is Other in spite of its
    // equals sign, and the last line counts although no LF ends it.
    const std::string bytes = " [ Active ] \r\n  Key = \"v\" \r\n;Key=comment\n\nno equals\n[open\nlast=x\r";
    const std::vector<Expected> expected = {
        {Kind::Header, " [ Active ] \r", "Active", ""},
        {Kind::Key, "  Key = \"v\" \r", "Key", " \"v\" "},
        {Kind::Other, ";Key=comment", "", ""},
        {Kind::Other, "", "", ""},
        {Kind::Other, "no equals", "", ""},
        {Kind::Other, "[open", "", ""},
        {Kind::Key, "last=x\r", "last", "x"},
    };
    const std::vector<IniLine> lines = SplitIniLines(bytes);
    // This has to end the test on a mismatch, since the loop indexes expected by the number of
    // lines.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].kind, expected[i].kind) << i;
        EXPECT_EQ(lines[i].whole, expected[i].whole) << i;
        EXPECT_EQ(lines[i].name, expected[i].name) << i;
        EXPECT_EQ(lines[i].value, expected[i].value) << i;
    }
}

} // namespace
