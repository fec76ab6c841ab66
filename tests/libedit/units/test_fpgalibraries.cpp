// The library entry lists FPGA libraries are carried in, the catalogue's vendors with their
// case-insensitive library lookup, and the token-stream statements of libs.lst as the
// wizard and the catalogue read them, and the catalogue from libs.lst along TDIR.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <kvlib/kvtdir.h>

#include "libedit/cfpgavendor.h"
#include "libedit/clibentrylist.h"
#include "libedit/fpgacatalogue.h"
#include "tests/support/otheruser.h"
#include "libedit/fpgastatements.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/scratch.h"

namespace {

// The null first argument leaves these entries without a group, which the copy test later sees as
// GetGroup() == nullptr. The type defaults to LibReadonly, shown by the letter "r", so a test
// names a type only where it matters.
CPlotvaneLibrary Entry(const std::string &path, const std::string &alias, LibraryType type = LibReadonly)
{
    return CPlotvaneLibrary(nullptr, type, path, alias);
}

// Keeps the list's order, so one comparison of vectors checks type, path, alias and position
// together. An entry with path /opt/x/a and alias a becomes "r /opt/x/a (a)".
std::vector<std::string> Labels(const CLibEntryList &list)
{
    std::vector<std::string> labels;
    for (const auto &entry : list.Entries())
        labels.push_back(std::string(entry->GetTypeLetter()) + " " + entry->GetLabel());
    return labels;
}

// What a reading reported, one line per statement.
class CRecordingSink : public IFpgaStatementSink {
public:
    void OnVendor(const std::string &name, const std::string &variable, const std::string &value) override
    {
        // The value comes last, so a variable that is not set shows as a line ending in "=".
        m_log.push_back("vendor " + name + " " + variable + "=" + value);
    }
    void OnLibrary(const std::string &name) override { m_log.push_back("library " + name); }
    void OnEntry(const CPlotvaneLibrary &entry) override
    {
        // Path and alias are logged as they are, not through GetLabel(), which puts its own
        // parentheses around an alias. Parentheses the reading failed to remove would therefore
        // show here.
        m_log.push_back(std::string("entry ") + entry.GetTypeLetter() + " " + entry.GetPath() + " " + entry.GetAlias());
    }
    // The three callbacks share one log, so a test checks the order in which vendors, libraries
    // and entries arrive, not just that they arrive.
    std::vector<std::string> m_log;
};

} // namespace

TEST(LibEntryList, CopiesOwnsAndTestsItsEntries)
{
    ScratchDir scratch;
    // "one" is the sole directory created; "gone" stays absent, and that is what turns AllExist()
    // to false below.
    std::filesystem::create_directories(scratch / "one");
    CLibEntryList list;
    EXPECT_TRUE(list.AllExist()) << "an empty list";
    // The entry passed in is a temporary that dies at the end of this statement, so the list has
    // to hold a copy.
    list.AddCopy(Entry(scratch / "one", "one"));
    EXPECT_TRUE(list.AllExist());
    list.AddCopy(Entry(scratch / "gone", "", LibMegafile));
    EXPECT_FALSE(list.AllExist());

    const CLibEntryList copy(list);
    EXPECT_EQ(Labels(copy), Labels(list));
    // Separate addresses are what let the list be emptied at the end of the test while the copy
    // still has its two entries.
    EXPECT_NE(&copy.At(0), &list.At(0)) << "the copy has entries of its own";
    EXPECT_EQ(copy.At(0).GetGroup(), nullptr);
    EXPECT_TRUE(copy.At(1).IsMissing()) << "the picture index is tested anew";

    CLibEntryList other;
    // Gives the target an entry beforehand: an Assign that appended would end with three labels
    // instead of two.
    other.AddCopy(Entry("/x", ""));
    other.Assign(&list);
    EXPECT_EQ(Labels(other), Labels(list)) << "Assign replaces what was there";
    // An Assign that cleared the target before copying from the source would lose both entries
    // here, as the two are the same list.
    other.Assign(&other);
    EXPECT_EQ(other.GetCount(), 2) << "assigned to itself, a list keeps its entries";
    // A null source is a valid argument and empties the list.
    other.Assign(nullptr);
    EXPECT_TRUE(other.IsEmpty());
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 2);
}

TEST(FpgaVendor, LooksLibrariesUpWithoutRegardToCase)
{
    CFpgaVendor vendor("Xilinx", "FPGADIR", "/opt/x");
    EXPECT_EQ(vendor.GetName(), "Xilinx");
    // LibA and LIBA are one library to the vendor, and its entries stay in the order they were
    // added. Three AddLibrary calls therefore leave two libraries: one with two entries and libb
    // with one.
    vendor.AddLibrary("LibA", Entry("/opt/x/a", "a"));
    vendor.AddLibrary("LIBA", Entry("/opt/x/p", "prims"));
    vendor.AddLibrary("libb", Entry("/opt/x/b", "b"));
    ASSERT_NE(vendor.FindLibrary("liba"), nullptr);
    EXPECT_EQ(Labels(*vendor.FindLibrary("liba")), (std::vector<std::string>{"r /opt/x/a (a)", "r /opt/x/p (prims)"}));
    // Compares the pointers, so both spellings must lead to the very same list and not merely to
    // equal ones.
    EXPECT_EQ(vendor.FindLibrary("LiBb"), vendor.FindLibrary("LIBB"));
    EXPECT_EQ(vendor.FindLibrary("libc"), nullptr);
    EXPECT_EQ(vendor.Libraries().size(), 2u);
}

class FpgaStatementsTest : public ::testing::Test {
protected:
    // Runs one reading and gives back what the sink logged. The return value of ReadFpgaStatements
    // must be true for a text read to its end and false for one stopped by an error. A test
    // expecting a message has to call ExpectMessage before Read, since the prompt is verified in
    // here.
    std::vector<std::string> Read(const std::string &text, bool expectComplete = true)
    {
        std::istringstream in(text);
        CRecordingSink sink;
        // The statements come from the string stream; the path serves the error messages, which
        // quote it.
        EXPECT_EQ(ReadFpgaStatements(in, "/suite/libs.lst", m_prompt, sink), expectComplete);
        EXPECT_TRUE(m_prompt.Verify());
        return sink.m_log;
    }
    // Gives the path without creating it; a test that needs directories below it makes them
    // itself.
    std::string Root() const { return m_scratch / "root"; }
    ScratchDir m_scratch;
    CScriptedPrompt m_prompt;
    // The three variables start unset whatever the environment of the test run holds, so a vendor
    // has a value only where a test calls Set.
    ScopedEnv m_defined{"QUONDEL_TEST_FPGA_DEFINED", std::nullopt};
    ScopedEnv m_unset{"QUONDEL_TEST_FPGA_UNSET", std::nullopt};
    ScopedEnv m_tdir{"TDIR", std::nullopt};
};

TEST_F(FpgaStatementsTest, ReadsVendorsLibrariesAndEntriesAsOneStream)
{
    std::filesystem::create_directories(Root() + "/lib/liba");
    std::filesystem::create_directories(Root() + "/lib/mega");
    // The sch.lib file is the one difference between mega and liba, and it makes the entry's type
    // letter "rm" instead of "r".
    std::ofstream(Root() + "/lib/mega/sch.lib") << "x";
    // The value holds two roots parted by a semicolon. Nothing exists under the first, so
    // /lib/liba and /lib/mega are found under the second.
    m_defined.Set("/nowhere;" + Root());
    // Line ends only separate words: the alias libb stands on the line after its path and still
    // completes the entry. Keywords count in either case, as #DEFINE and NAME show, and the words
    // before the first #define are passed over.
    const std::vector<std::string> log = Read("free text before any vendor name\n"
                                              "#DEFINE Xilinx QUONDEL_TEST_FPGA_DEFINED NAME LIBA\n"
                                              "/lib/liba liba /lib/mega (prims)\n"
                                              "name LIBB /lib/libb\nlibb\n"
                                              "#define Other QUONDEL_TEST_FPGA_UNSET name LIBC /lib/c (c)\n");
    // The vendor line carries the variable's whole value, while each entry carries one resolved
    // path. /lib/libb exists under neither root and is given under the second. LIBC is still
    // reported as a library, though its vendor has no root to place /lib/c under.
    EXPECT_EQ(log, (std::vector<std::string>{"vendor Xilinx QUONDEL_TEST_FPGA_DEFINED=/nowhere;" + Root(),
                                             "library LIBA", "entry r " + Root() + "/lib/liba liba",
                                             "entry rm " + Root() + "/lib/mega prims", "library LIBB",
                                             "entry r " + Root() + "/lib/libb libb",
                                             "vendor Other QUONDEL_TEST_FPGA_UNSET=", "library LIBC"}))
        << "parentheses go, an unset vendor gets no entries";
}

TEST_F(FpgaStatementsTest, ParseErrorStopsTheReading)
{
    m_prompt.ExpectMessage(
        "Error while parsing FPGA vendor file: /suite/libs.lst\nExpecting token 'name', received: LIBA",
        PromptIcon::Error);
    // The vendor is reported as soon as its variable is read, so it is in the log before the
    // missing 'name' is noticed. Nothing after LIBA is taken, not even the well-formed "name
    // LIBB".
    EXPECT_EQ(Read("#define Xilinx V LIBA /x x name LIBB", false),
              (std::vector<std::string>{"vendor Xilinx V="}));
    m_prompt.ExpectMessage(
        "Error while parsing FPGA vendor file: /suite/libs.lst\nExpecting token 'name', received: #define",
        PromptIcon::Error);
    // A #define is no way out of an unfinished vendor: it is refused like any other word where
    // 'name' has to come, and B is never reported.
    EXPECT_EQ(Read("#define A V #define B W", false), (std::vector<std::string>{"vendor A V="}));
}

TEST_F(FpgaStatementsTest, StatementCutOffAtTheEndIsReportedAndNotHalfTaken)
{
    m_defined.Set(Root());
    const std::string cutOff = "Error while parsing FPGA vendor file: /suite/libs.lst\nThe file ends inside a statement.";
    // The texts end after the vendor's name, after the keyword 'name', and after a path that has
    // no alias yet.
    for (const char *text : {"#define Xilinx", "#define Xilinx QUONDEL_TEST_FPGA_DEFINED name",
                             "#define Xilinx QUONDEL_TEST_FPGA_DEFINED name L /lib/x"}) {
        // Set anew for each text, because Read verifies the prompt every time.
        m_prompt.ExpectMessage(cutOff, PromptIcon::Error);
        const std::vector<std::string> log = Read(text, false);
        // The first text logs nothing, as its vendor lacks a variable. The others may log a vendor
        // or a library, but the last line must not start with "entry", since a path without its
        // alias is no entry.
        EXPECT_TRUE(log.empty() || log.back().rfind("entry", 0) != 0) << text;
    }
    m_prompt.ExpectMessage(
        "Error while parsing FPGA vendor file: /suite/libs.lst\nThe file holds bytes that are not text.",
        PromptIcon::Error);
    // The explicit length carries the string past the NUL, where a plain C string would end. The
    // NUL touches the word V, so that word is never delivered and the vendor is not reported
    // either.
    EXPECT_EQ(Read(std::string("#define A V\0name", 15), false), (std::vector<std::string>{}))
        << "junk inside a statement stops it";
}

TEST(FpgaStatements, EnclosingParenthesesOnly)
{
    // Both ends must match before anything is removed, and an empty pair leaves an empty string.
    EXPECT_EQ(WithoutEnclosingParentheses("(prims)"), "prims");
    EXPECT_EQ(WithoutEnclosingParentheses("()"), "");
    EXPECT_EQ(WithoutEnclosingParentheses("(a"), "(a");
    EXPECT_EQ(WithoutEnclosingParentheses("a)"), "a)");
    EXPECT_EQ(WithoutEnclosingParentheses(")"), ")");
}

class FpgaCatalogueTest : public ::testing::Test {
protected:
    // Runs after the members are built, so TDIR already points at the scratch directory when the
    // lookup is reset. TearDown resets it again before the members restore anything.
    void SetUp() override
    {
        std::filesystem::create_directories(m_scratch / "root/lib/liba");
        kvTdirReset();
    }
    void TearDown() override { kvTdirReset(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // catalogue is read.
    void Write(const std::string &text) { std::ofstream(m_scratch / "libs.lst", std::ios::binary) << text; }
    // Has to stay ahead of m_tdir and m_xilinx: members are initialised in the order they are
    // declared, and both take their values from this path.
    ScratchDir m_scratch;
    CScriptedPrompt m_prompt;
    ScopedEnv m_tdir{"TDIR", m_scratch.Path()};
    ScopedEnv m_xilinx{"QUONDEL_TEST_XILINX", m_scratch / "root"};
    // Set but empty, unlike the unset variable of the statement tests; neither gives a vendor any
    // entries.
    ScopedEnv m_actel{"QUONDEL_TEST_ACTEL", ""};
};

TEST_F(FpgaCatalogueTest, GivesTheVendorsInFileOrderWithTheirLibraries)
{
    Write("Suite libraries\n"
          "#define Xilinx QUONDEL_TEST_XILINX\nname LibA\n/lib/liba (liba)\n/lib/gone gone\n"
          "#define Actel QUONDEL_TEST_ACTEL\nname A54\n/lib/a54 a54\n");
    const FpgaVendorList vendors = ReadFpgaCatalogue(m_prompt);
    ASSERT_EQ(vendors.size(), 2u);
    EXPECT_EQ(vendors[0]->GetName(), "Xilinx");
    EXPECT_EQ(vendors[0]->m_strVariable, "QUONDEL_TEST_XILINX");
    // The vendor keeps the variable's value as well as the paths made from it.
    EXPECT_EQ(vendors[0]->m_strValue, m_scratch / "root");
    const CLibEntryList *liba = vendors[0]->FindLibrary("LIBA");
    ASSERT_NE(liba, nullptr) << "looked up without regard to case";
    // The file writes one alias as (liba) and the other as gone, yet both labels have a single
    // pair of parentheses, the one GetLabel() adds.
    EXPECT_EQ(Labels(*liba), (std::vector<std::string>{"r " + (m_scratch / "root/lib/liba") + " (liba)",
                                                       "r " + (m_scratch / "root/lib/gone") + " (gone)"}))
        << "parentheses removed; a directory found nowhere is kept";
    EXPECT_EQ(vendors[1]->GetName(), "Actel");
    EXPECT_EQ(vendors[1]->m_strValue, "");
    // The file does name a library A54, but a vendor's library comes into being with its first
    // entry, so none is listed.
    EXPECT_TRUE(vendors[1]->Libraries().empty()) << "an empty variable gives no entries";
}

TEST_F(FpgaCatalogueTest, MissingFileIsReportedAndGivesNothing)
{
    // No Write comes before this, so TDIR leads to a directory without libs.lst.
    m_prompt.ExpectMessage("Unable to locate the file libs.lst\nCheck your TDIR environment variable.",
                           PromptIcon::Error);
    EXPECT_TRUE(ReadFpgaCatalogue(m_prompt).empty());
}

// A catalogue that is there but cannot be read is told, not taken for one without vendors
// (as the superuser, who reads every file, the reading runs as another user).
TEST_F(FpgaCatalogueTest, UnreadableFileIsReportedAndGivesNothing)
{
    // The text itself is well formed, so an empty result can only come from the file's
    // permissions.
    Write("#define Xilinx QUONDEL_TEST_XILINX name L1 /lib/liba a\n");
    const std::string path = m_scratch / "libs.lst";
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const std::string expected = "Unable to read file: " + path;
    // Without superuser rights mode 0 shuts out even the owner, and the check can run in this
    // process.
    if (::geteuid() != 0) {
        m_prompt.ExpectMessage(expected, PromptIcon::Error);
        EXPECT_TRUE(ReadFpgaCatalogue(m_prompt).empty());
        return;
    }
    // That user finds the catalogue (it may enter the scratch directories) but cannot read it.
    ::chmod(std::filesystem::path(m_scratch.Path()).parent_path().c_str(), 0711);
    ::chmod(m_scratch.Path().c_str(), 0755);
    // The other user must be able to pass through the directory; otherwise the file would not be
    // found at all and a different message would come. The test is then skipped with the reason.
    if (const std::string why = OtherUserCannotReach(m_scratch.Path(), X_OK); !why.empty())
        GTEST_SKIP() << why;
    // Collects the messages instead of checking them against a script, as the child process can
    // report only through its exit status.
    struct CRecordingPrompt : IUserPrompt {
        std::vector<std::string> shown;
        PromptAnswer Show(const UserMessage &message, PromptIcon, PromptButtons) override
        {
            const std::string text = message.English();
            shown.push_back(text);
            return PromptAnswer::Ok;
        }
        std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return std::nullopt; }
        std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return std::nullopt; }
    };
    // The change of user happens in a child, so the test process keeps its own rights. The child
    // inherits TDIR, and leaves by _exit so that it runs neither the fixture's teardown nor the
    // remaining tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Status 2 means the user could not be changed, 1 a wrong result and 0 success.
        if (!BecomeOtherUser())
            ::_exit(2);
        CRecordingPrompt prompt;
        // Success needs both an empty catalogue and exactly one message with the expected text; a
        // repeated message fails too.
        const bool empty = ReadFpgaCatalogue(prompt).empty();
        ::_exit(empty && prompt.shown == std::vector<std::string>{expected} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unreadable catalogue was not told once, or gave vendors";
}

TEST_F(FpgaCatalogueTest, ParseErrorKeepsWhatCameBefore)
{
    Write("#define Xilinx QUONDEL_TEST_XILINX name L1 /lib/liba a\n#define Actel QUONDEL_TEST_ACTEL L2 /x x\n"
          "#define Lucent QUONDEL_TEST_XILINX name L3 /lib/liba b\n");
    m_prompt.ExpectMessage("Error while parsing FPGA vendor file: " + (m_scratch / "libs.lst") +
                               "\nExpecting token 'name', received: L2",
                           PromptIcon::Error);
    const FpgaVendorList vendors = ReadFpgaCatalogue(m_prompt);
    // Actel counts although it has no library, because its #define was complete before L2 was met.
    // Lucent comes after the error and is not read.
    ASSERT_EQ(vendors.size(), 2u);
    EXPECT_NE(vendors[0]->FindLibrary("l1"), nullptr);
    EXPECT_EQ(vendors[1]->GetName(), "Actel");
}
