// Errors built from message files: severity from the tag, facility from the file's name,
// the tag errors 1101-1107 and the chains they lead, the stop for kvlib's own malformed
// messages, raising with a class, and library errors in a translated kvlib.kmb.
#include <kvlib/kvdufsb.h>
#include <kvlib/kverr.h>
#include <kvlib/kvmsg.h>
#include <kvlib/kvtdir.h>

#include "kvlogdirenv.h"
#include "kvmsgtest.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using kvtest::Caught;
using kvtest::catchIn;
using kvtest::KmbFile;

// Builds errors from small message files written for each case and compares the text of the
// resulting chain. kvErrBuild takes the severity from the tag, formats the rest, and for a bad tag
// puts one of the library's own messages in front of the error. If that message is malformed too,
// the fixed text here ends the chain instead of a further lookup. Cases that need an altered
// kvlib.kmb run in child processes, because a process opens that file only once.
const char kInternal[] = "kvlib-E: in call to routine kvErrBuildVa(): Problem building internal "
                         "Error Handling message.  Perhaps someone should not have alterned the "
                         "kvlib message file.";

// The text as a regular expression that matches it exactly.
std::string literally(const std::string &text)
{
    // Each character with a meaning in a pattern gets a backslash, so "f()" becomes "f\(\)";
    // without it the brackets in the fixed text would form a group and not match themselves.
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// Takes over the error: the text is copied into a string before the release, so the caller must
// not use e afterwards.
std::string terse(kvErrT *e)
{
    std::string text = kvErrText(e, kvErrCntxT::StatusLine);
    kvErrRelease(e);
    return text;
}

class KvErrBuild : public testing::Test {
protected:
    // tdir_ is set up from the path of dir, so dir has to stay declared before it. Members are
    // built in order of declaration and destroyed in reverse, so the directory also outlasts
    // tdir_.
    KvErrBuild() : tdir_(dir.Path()) {}

    std::string fresh()
    {
        // The counter is static because each test gets a new fixture object; with a plain member,
        // names would repeat from test to test within the process.
        static int serial = 0;
        return "build" + std::to_string(++serial);
    }
    // A file whose message 10 has exactly the given text.
    kvMsgFileT *withText(const std::string &text)
    {
        KmbFile k;
        // Texts are stored with their terminating null, which std::string does not count and which
        // is therefore added by hand.
        k.texts.push_back({10, text + '\0'});
        std::string name = fresh();
        kvtest::writeFile(dir / (name + ".kmb"), k.bytes());
        // The file is opened by its bare name without ".kmb", and that name later appears as the
        // facility of the errors.
        return kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    }

    ScratchDir dir;

private:
    kvtest::LibMessagesOnTdir tdir_;
};

TEST_F(KvErrBuild, TagGivesTheSeverityAndTheRestIsTheMessage)
{
    struct Case {
        std::string text;
        kvErrSevT severity;
        std::string message;
    } cases[] = {
        {"[E]failed %s", kvErrSevT::Error, "failed arg"},
        {"[S]status %s", kvErrSevT::Status, "status arg"},
        {"[I]note", kvErrSevT::Note, "note"},
        {"[W]careful", kvErrSevT::Warning, "careful"},
        {"[F]gone", kvErrSevT::Fatal, "gone"},
        {"[Z]broken", kvErrSevT::Internal, "broken"},
        {"[D]quiet", kvErrSevT::Disabled, "quiet"},
        {"[w]lower case", kvErrSevT::Warning, "lower case"},
        {"[  W ]blanks in the tag", kvErrSevT::Warning, "blanks in the tag"},
        {"[]W]bracket after the opening one", kvErrSevT::Warning, "bracket after the opening one"},
        {"[Q]unknown letter", kvErrSevT::Error, "unknown letter"},
        {"[W]]", kvErrSevT::Warning, "]"},
    };
    // A bracket directly after the opening one does not close the tag, so "[]W]" is read as W,
    // whereas "[W]]" closes at its first bracket and leaves "]" as the message. Blanks and case
    // are ignored, and an unknown letter counts as Error.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        kvMsgFileT *f = withText(c.text);
        // The argument is passed for every case; texts without %s simply do not use it.
        kvErrT *e = kvErrBuild("in call to routine t()", f, 10, "arg");
        EXPECT_EQ(kvErrSeverity(e), c.severity);
        EXPECT_STREQ(kvErrFacility(e), kvMsgGetFilename(f));
        EXPECT_EQ(kvErrNumber(e), 10);
        std::string expected = std::string(kvMsgGetFilename(f)) + "-" +
                               kvErrSevLetter(c.severity) + "-10: in call to routine t(): " + c.message;
        // This has to be the last check on e, since terse releases it.
        EXPECT_EQ(terse(e), expected);
        kvMsgFileClose(f);
    }
}

TEST_F(KvErrBuild, MalformedTagLeadsAChainWithTheLibrarysTagMessage)
{
    struct Case {
        std::string text;
        std::string lead; // the library's message at the head of the chain
        char letter;      // of the bad error behind it
    } cases[] = {
        {"no tag at all", "kvlib-E-1101: A message text does not begin with a severity tag.", 'E'},
        {" [W]blank first", "kvlib-E-1101: A message text does not begin with a severity tag.", 'E'},
        {"[W no bracket", "kvlib-E-1104: The severity tag of a message text has no closing `]'.", 'E'},
        {"[", "kvlib-E-1104: The severity tag of a message text has no closing `]'.", 'E'},
        {"[]", "kvlib-E-1104: The severity tag of a message text has no closing `]'.", 'E'},
        {"[ ]blank tag", "kvlib-E-1106: The severity tag of a message text is empty.", 'E'},
        {"[W]", "kvlib-E-1107: A message text holds nothing after its severity tag.", 'W'},
    };
    // "[]" is reported as unclosed (1104), not as empty (1106), because its bracket stands right
    // after the opening one; only a closed tag made of blanks, "[ ]", is empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        kvMsgFileT *f = withText(c.text);
        std::string name = kvMsgGetFilename(f);
        // The bad error keeps its whole text, tag included, and stands behind the library's
        // message. Its letter is E where no severity could be read, but "[W]" has a sound tag and
        // only lacks a text, so it stays W.
        EXPECT_EQ(terse(kvErrBuild("ctx", f, 10)),
                  c.lead + "\n+" + name + "-" + c.letter + "-10: ctx: " + c.text);
        kvMsgFileClose(f);
    }
}

TEST_F(KvErrBuild, ThrowRaisesTheBuiltErrorWithTheClass)
{
    kvMsgFileT *f = withText("[W]disk %s is full");
    // The class passed to the raise is independent of the severity in the tag: a warning arrives
    // here with the data class, and below the same message arrives with the usage class.
    Caught e = catchIn([&] { kvErrThrowMsg(kvErrClassData, "ctx", f, 10, "d1"); });
    EXPECT_EQ(e.text, std::string(kvMsgGetFilename(f)) + "-W-10: ctx: disk d1 is full");
    EXPECT_EQ(e.mask, kvErrClassData);
    // With a null context the text goes straight from the number to the message, without an empty
    // "ctx: " part.
    e = catchIn([&] { kvErrThrowMsg(kvErrClassUsage, nullptr, f, 10, "d2"); });
    EXPECT_EQ(e.text, std::string(kvMsgGetFilename(f)) + "-W-10: disk d2 is full");
    EXPECT_EQ(e.mask, kvErrClassUsage);
    kvMsgFileClose(f);
}

TEST_F(KvErrBuild, ContextFromTheSharedBufferSurvivesTheBuild)
{
    kvMsgFileT *f = withText("[E]plain");
    // The context points into the shared context buffer, so the build must not reuse that buffer
    // before it has copied the text.
    EXPECT_EQ(terse(kvErrBuild(kvErrRoutineContext("outer"), f, 10)),
              std::string(kvMsgGetFilename(f)) + "-E-10: in call to routine outer(): plain");
    kvMsgFileClose(f);
}

// kvlib.kmb is opened once a process: a doctored one is used in child processes.
class KvErrBuildDeath : public KvErrBuild {
protected:
    // A child in this style runs the test from its start and so writes its own kvlib.kmb before
    // the library first opens one. A plain fork could inherit a file that the parent had already
    // opened.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // A kvlib.kmb in the temporary directory with the given texts, found first.
    void doctoredLibrary(const std::vector<KmbFile::Text> &texts)
    {
        KmbFile k;
        k.product = "kvlib";
        k.version = "5.0";
        k.major = 5;
        k.texts = texts;
        kvtest::writeFile(dir / "kvlib.kmb", k.bytes());
    }
    // Gives a build that returns a visible result: the angle brackets mark both ends of the chain,
    // and status 0 tells this exit from the library's own, which uses 3.
    [[noreturn]] static void printAndExit(kvErrT *e)
    {
        std::fprintf(stderr, "<%s>", kvErrText(e, kvErrCntxT::StatusLine));
        std::exit(0);
    }
};

TEST_F(KvErrBuildDeath, MalformedTagMessagesOfTheLibraryStopAtTheFixedText)
{
    // The lengths count the terminating null: "lost its tag" has 12 characters, so 13 are taken.
    doctoredLibrary({{1101, std::string("lost its tag", 13)},
                     {1107, std::string("[E", 3)},
                     {1300, std::string("[W]", 4)}});
    // Message 1101 reports a missing tag but has none itself. Looking it up again would never end,
    // so the fixed text leads the chain.
    EXPECT_EXIT(printAndExit(kvErrBuild(nullptr, kvMsgLibFile(), 1101)), testing::ExitedWithCode(0),
                literally(std::string("<") + kInternal + "\n+kvlib-E-1101: lost its tag>"));
    // 1300 lacks its text, and 1107, which says so, is malformed in turn.
    EXPECT_EXIT(printAndExit(kvErrBuild(nullptr, kvMsgLibFile(), 1300)), testing::ExitedWithCode(0),
                literally(std::string("<") + kInternal + "\n+kvlib-E-1107: [E\n+kvlib-W-1300: [W]>"));
}

TEST_F(KvErrBuildDeath, InvalidFormatInTheLibrarysOwnMessage1600StillEnds)
{
    // Message 10 is an invalid format, and so is 1600, which would report it: the build
    // does not recurse but ends with the fixed text.
    doctoredLibrary({{10, std::string("[E]%q", 6)}, {1600, std::string("[E]%y `%s'", 11)}});
    // Status 3 can only come from the library here, as no printAndExit is involved: the build must
    // end the process rather than return.
    EXPECT_EXIT(kvErrBuild(nullptr, kvMsgLibFile(), 10), testing::ExitedWithCode(3),
                "Problem building internal Error Handling message");
}

TEST_F(KvErrBuildDeath, LibraryErrorsSpeakTheLanguageOfTheKvlibFileFound)
{
    kvtest::Compiled c = kvtest::runCompiler(
        kvtest::shellQuote(std::string(QUONDEL_SOURCE_DIR) + "/tests/kvlib/data/kvlib_deu.msg") +
        " " + kvtest::shellQuote(dir / "kvlib.kmb"));
    // A failed compilation would leave no translated file, and the test would then fail over the
    // language instead of showing the compiler's output.
    ASSERT_EQ(c.status, 0) << c.output;
    // Nothing creates this file, and mode "r+" requires an existing one, so the open is bound to
    // fail.
    std::string path = dir / "data.bin";
    // The directory part is left open in the pattern because the scratch directory is not known
    // beforehand; the rest must match the translated message.
    EXPECT_EXIT(kvDufsBFopen(path.c_str(), "r+"), testing::ExitedWithCode(3),
                "^kvlib-E-1306: in call to routine kvDufsBSetup\\(\\): Im Modus `r\\+' lässt sich "
                "die Typdatei `[^']*/data\\.bin' nicht öffnen\\.\nAbnormal program termination\n$");
}

} // namespace
