// Error objects and chains, their texts in both styles, severities and contexts, and what a
// report shows and logs for each severity.
#include <kvlib/kverr.h>

#include "kvlogdirenv.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvtest::LogDirEnvironment;

// Follows error objects from creation through formatting and chaining to the report that shows and
// logs them. The formatting tests compare texts directly, while the report tests capture standard
// error and compare the log before and after. For message boxes, ScopedBox installs recordBox,
// which leaves its findings in the two globals here because the routine receives nothing but the
// text. Since the box routine and the log are shared by the whole process, a test has to restore
// the routine and look only at what it added to the log.
std::string boxText;
int boxCalls = 0;

void recordBox(const char *text)
{
    boxText = text;
    ++boxCalls;
}

// Installs the recording message box for the scope.
struct ScopedBox {
    // The record is cleared before the routine is installed, so counts start at zero for each
    // scope and no text of an earlier test can satisfy a check.
    ScopedBox()
    {
        boxText.clear();
        boxCalls = 0;
        kvSetMessageBoxRoutine(recordBox);
    }
    // Without this reset, later tests that capture standard error would find it empty, because
    // messages would still go to recordBox.
    ~ScopedBox() { kvSetMessageBoxRoutine(nullptr); }
};

TEST(KvErr, SeverityNamesLettersAndTheirInverse)
{
    struct Case {
        int value;
        const char *name;
        char letter;
    } cases[] = {
        {0, "Error", 'E'},   {1, "Status", 'S'},         {2, "Note", 'I'},      {3, "Warning", 'W'},
        {4, "Fatal", 'F'},   {5, "Internal Error", 'Z'}, {6, "Disabled", 'D'},  {7, "Error", 'E'},
        {-1, "Error", 'E'},
    };
    for (const Case &c : cases) {
        // 7 and -1 lie outside the known severities and must come out as Error rather than index
        // past a table.
        auto s = static_cast<kvErrSevT>(c.value);
        EXPECT_STREQ(kvErrSevName(s), c.name) << c.value;
        EXPECT_EQ(kvErrSevLetter(s), c.letter) << c.value;
        // The inverse holds only for 0 to 6. The values 7 and -1 also give 'E', but 'E' leads back
        // to 0, so the round trip would fail for them.
        if (c.value >= 0 && c.value <= 6) {
            EXPECT_EQ(kvErrSevFromLetter(c.letter), s) << c.letter;
            EXPECT_EQ(kvErrSevFromLetter(c.letter + ('a' - 'A')), s) << c.letter;
        }
    }
    // Unknown characters, the null character included, fall back to Error; 'e' arrives there as
    // the lower case of a real letter.
    for (int c : {'x', '?', '\0', 'e'})
        EXPECT_EQ(kvErrSevFromLetter(c), kvErrSevT::Error) << c;
}

TEST(KvErr, TextsInBothStylesAndByDestination)
{
    struct Case {
        const char *context;
        const char *facility;
        int number;
        kvErrSevT severity;
        const char *message;
        const char *terse;
        const char *verbose;
    } cases[] = {
        {nullptr, "kvRegexp", 0, kvErrSevT::Error, "unmatched ()", "kvRegexp-E: unmatched ()",
         "kvRegexp: Error: unmatched ()"},
        {nullptr, "kvErrLog", 1120, kvErrSevT::Warning, "text", "kvErrLog-W-1120: text",
         "kvErrLog: Warning 1120: text"},
        {"in call to routine f()", "kvlib", 7, kvErrSevT::Internal, "m",
         "kvlib-Z-7: in call to routine f(): m", "kvlib: Internal Error 7: in call to routine f(): m"},
        {"", "kvMem", 0, kvErrSevT::Note, "empty context left out", "kvMem-I: empty context left out",
         "kvMem: Note: empty context left out"},
        {"ctx", "kvMem", -3, kvErrSevT::Disabled, nullptr, "kvMem-D--3: ctx: ", "kvMem: Disabled -3: ctx: "},
    };
    for (const Case &c : cases) {
        kvErrT *e = kvErrCreate(c.context, c.facility, c.number, c.severity, c.message);
        // In the terse style a number of 0 is left out together with its dash, as in
        // "kvRegexp-E:", while -3 keeps its sign behind the dash and gives "D--3". A null message
        // counts as empty, so that text ends in "ctx: ".
        EXPECT_STREQ(kvErrFormat(e, 0), c.terse);
        EXPECT_STREQ(kvErrFormat(e, 1), c.verbose);
        EXPECT_STREQ(kvErrText(e, kvErrCntxT::StatusLine), c.terse);
        EXPECT_STREQ(kvErrText(e, kvErrCntxT::AlertBox), c.terse);
        // The destination picks the style: status line and alert box get the terse text, standard
        // error and log file the verbose one.
        EXPECT_STREQ(kvErrText(e, kvErrCntxT::Stderr), c.verbose);
        EXPECT_STREQ(kvErrText(e, kvErrCntxT::LogFile), c.verbose);
        EXPECT_STREQ(kvErrFacility(e), c.facility);
        EXPECT_EQ(kvErrNumber(e), c.number);
        EXPECT_EQ(kvErrSeverity(e), c.severity);
        kvErrRelease(e);
    }
}

TEST(KvErr, ChainTextPutsTheNewerErrorFirst)
{
    kvErrT *older = kvErrCreateText("kvA", kvErrSevT::Warning, "first");
    kvErrT *newer = kvErrCreate("ctx", "kvB", 12, kvErrSevT::Error, "second");
    kvErrT *third = kvErrCreateText("kvC", kvErrSevT::Note, "third");
    // Append hands back the head of the chain, so the result is the same pointer as the first
    // argument. After the next call the order is newer, older, third.
    EXPECT_EQ(kvErrAppend(newer, older), newer);
    EXPECT_EQ(kvErrAppend(newer, third), newer) << "appended behind the last";
    // Appending null changes nothing, so callers need not test for an empty chain first.
    EXPECT_EQ(kvErrAppend(newer, nullptr), newer);
    EXPECT_STREQ(kvErrFormat(newer, 0), "kvB-E-12: ctx: second\n+kvA-W: first\n+kvC-I: third");
    EXPECT_STREQ(kvErrFormat(newer, 1),
                 "kvB: Error 12: ctx: second\n+kvA: Warning: first\n+kvC: Note: third");
    // A chain linked behind a part of itself would loop for ever: refused.
    EXPECT_EQ(kvErrAppend(older, newer), older);
    // third is already the last link of this chain, so linking it again would make it follow
    // itself; the text below proves that the chain is unchanged.
    EXPECT_EQ(kvErrAppend(newer, third), newer);
    EXPECT_STREQ(kvErrFormat(newer, 0), "kvB-E-12: ctx: second\n+kvA-W: first\n+kvC-I: third");
    // One release of the head is enough: older and third now belong to its chain and must not be
    // released separately.
    kvErrRelease(newer);
}

TEST(KvErr, ContextsShareOneBoundedBuffer)
{
    EXPECT_STREQ(kvErrRoutineContext("kvFileOpen"), "in call to routine kvFileOpen()");
    // An empty or null name gives a null context, which the formatter leaves out, rather than "in
    // call to routine ()".
    EXPECT_EQ(kvErrRoutineContext(""), nullptr);
    EXPECT_EQ(kvErrRoutineContext(nullptr), nullptr);
    EXPECT_STREQ(kvErrPlainContext("while reading x"), "while reading x");
    EXPECT_EQ(kvErrPlainContext(""), nullptr);
    EXPECT_EQ(kvErrPlainContext(nullptr), nullptr);
    std::string longName(2000, 'r');
    // The opening words take 19 characters and the brackets 2, so 2021 characters are cut to 511
    // and the closing "()" is lost.
    EXPECT_EQ(std::string(kvErrRoutineContext(longName.c_str())).size(), 511u);
    EXPECT_EQ(std::string(kvErrPlainContext(longName.c_str())), longName.substr(0, 511));
    // The object keeps its own copy.
    kvErrT *e = kvErrCreate(kvErrRoutineContext("a"), "kv", 0, kvErrSevT::Error, "m");
    // This call overwrites the shared buffer that the context of e came from; the text below must
    // still name routine a.
    kvErrRoutineContext("b");
    EXPECT_STREQ(kvErrFormat(e, 0), "kv-E: in call to routine a(): m");
    kvErrRelease(e);
}

// Reports an error; what went to standard error and what the log gained.
struct Reported {
    std::string shown;
    std::string logged;
};

Reported report(const char *context, kvErrSevT severity, const char *message)
{
    // The log outlives a single test, so its content is read before and after, and only the
    // difference is attributed to this report.
    std::string before = kvtest::readFile(LogDirEnvironment::log());
    testing::internal::CaptureStderr();
    if (context)
        kvErrPostText(context, "kvtest", severity, message);
    else
        kvErrReportText("kvtest", severity, message);
    Reported r;
    r.shown = testing::internal::GetCapturedStderr();
    std::string after = kvtest::readFile(LogDirEnvironment::log());
    // The first logged error of a process empties the log, so the file can shrink. If 30 bytes
    // were there before and 17 are there now, the old length is no valid offset and the whole file
    // counts as new.
    r.logged = after.size() >= before.size() ? after.substr(before.size()) : after;
    return r;
}

TEST(KvErr, ReportShowsAndLogsBySeverity)
{
    struct Case {
        kvErrSevT severity;
        const char *context;
        const char *shown;
        const char *logged;
    } cases[] = {
        {kvErrSevT::Error, nullptr, "kvtest-E: m\n", "kvtest: Error: m\n"},
        {kvErrSevT::Status, nullptr, "kvtest-S: m\n", ""},
        {kvErrSevT::Note, nullptr, "kvtest-I: m\n", "kvtest: Note: m\n"},
        {kvErrSevT::Warning, nullptr, "kvtest-W: m\n", "kvtest: Warning: m\n"},
        {kvErrSevT::Disabled, nullptr, "", "kvtest: Disabled: m\n"},
        {kvErrSevT::Error, "in call to routine g()", "kvtest-E: in call to routine g(): m\n",
         "kvtest: Error: in call to routine g(): m\n"},
    };
    for (const Case &c : cases) {
        Reported r = report(c.context, c.severity, "m");
        // Status is shown but not logged, Disabled is logged but not shown. The shown text is
        // terse and ends with an added newline; the logged one is verbose.
        EXPECT_EQ(r.shown, c.shown) << kvErrSevName(c.severity);
        EXPECT_EQ(r.logged, c.logged) << kvErrSevName(c.severity);
    }
}

TEST(KvErr, MessageBoxRoutineTakesOverFromStandardError)
{
    EXPECT_TRUE(kvHasConsole());
    {
        ScopedBox box;
        // An installed box routine counts as having no console, although standard error still
        // exists.
        EXPECT_FALSE(kvHasConsole());
        testing::internal::CaptureStderr();
        kvErrShow("no newline added for a box");
        EXPECT_EQ(boxText, "no newline added for a box");
        kvPrintMessage("%s=%d\n", "x", 5);
        EXPECT_EQ(boxText, "x=5\n");
        std::string huge(10000, 'h');
        kvPrintMessage("%s", huge.c_str());
        // The formatted text is cut to 8095 characters and still delivered as one box, not split
        // over several.
        EXPECT_EQ(boxText, huge.substr(0, 8095)) << "cut to the box's buffer";
        kvErrReportText("kvtest", kvErrSevT::Warning, "boxed");
        EXPECT_EQ(boxText, "kvtest-W: boxed");
        // One kvErrShow, two kvPrintMessage calls and one report: each leads to exactly one box.
        EXPECT_EQ(boxCalls, 4);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_TRUE(kvHasConsole());
    testing::internal::CaptureStderr();
    kvErrShow("line");
    kvErrShow("ends\n");
    kvErrShow("");
    kvPrintMessage("%d%%\n", 50);
    // Standard error gets a newline only where the text lacks one: "line" gains it, "ends\n" does
    // not, and the empty text becomes a blank line. kvPrintMessage adds none of its own here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "line\nends\n\n50%\n");
}

TEST(KvErrDeath, FatalAndInternalReportsShowTheBannerAndEnd)
{
    // In this style the child starts the test program anew and runs only this test, so it does not
    // inherit the parent's threads or library state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Unlike the milder severities, Fatal and Internal are shown in the verbose style under a
    // banner, and the report does not return: the process ends with status 3.
    EXPECT_EXIT(kvErrReportText("kvtest", kvErrSevT::Fatal, "disk gone"), testing::ExitedWithCode(3),
                "^\n\\*\\*\\* Fatal error encountered \\*\\*\\*\nkvtest: Fatal: disk gone\n"
                "Abnormal program termination\n$");
    EXPECT_EXIT(kvErrPostText("in call to routine h()", "kvMem", kvErrSevT::Internal, "broken"),
                testing::ExitedWithCode(3),
                "Fatal error encountered \\*\\*\\*\nkvMem: Internal Error: in call to routine h\\(\\): broken\n");
}

} // namespace
