// quondelctl diff end to end: two project files compared, the output held against golden
// files, and the exit status telling same from different.

#include <filesystem>

#include <gtest/gtest.h>

#include "project/kpjfile.h"
#include "tests/tools/ctlgolden.h"

namespace {

// Puts two project files into the scratch directory which between them hold each kind of change
// the text and JSON output must tell apart. The golden files depend on these exact entries and
// their order.
class CtlDiffTest : public ::testing::Test {
protected:
    CtlScratch scratch;

    void SetUp() override
    {
        // The braces fill the list of libraries first and the primary directory second. None of
        // these paths has to exist, since plain diff is expected to compare only what the files
        // say.
        Write("first.kpj", {{{"/lib/std", "std", LibReadonly},
                             {"/lib/old", "old", LibReadonly},
                             {"/lib/work", "", LibWriteable},
                             {"/lib/mega", "m", LibMegafile},
                             {"/lib/io", "io", LibReadonly}},
                            "/designs/alu"});
        // io taken to the top, old gone, work read-only now, mega renamed, new added.
        Write("second.kpj", {{{"/lib/io", "io", LibReadonly},
                              {"/lib/std", "std", LibReadonly},
                              {"/lib/work", "", LibReadonly},
                              {"/lib/mega", "mega", LibMegafile},
                              {"/lib/new", "new", LibReadonly}},
                             "/designs/alu2"});
    }

    void Write(const std::string &name, const KpjProject &project) const
    {
        // Written with the project's own writer, so the tests do not depend on the details of the
        // file format.
        WriteFileBytes(scratch.Work(name), KpjWrite(project));
    }
};

} // namespace

TEST_F(CtlDiffTest, EveryKindOfDifferenceIsOneLineAndTheStatusIsOne)
{
    const CtlResult result = scratch.Run({"diff", "first.kpj", "second.kpj"});
    // Status 1 means "different" here, as with the usual diff, and is no failure; the empty
    // standard error below confirms that.
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, scratch.Golden("diff.txt"));
    EXPECT_EQ(result.err, "");
}

TEST_F(CtlDiffTest, JsonNamesBothSidesOfEveryDifference)
{
    const CtlResult result = scratch.Run({"diff", "--json", "first.kpj", "second.kpj"});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, scratch.Golden("diff.json"));
}

TEST_F(CtlDiffTest, AProjectAgainstItselfIsTheSameWithStatusZero)
{
    CtlResult result = scratch.Run({"diff", "first.kpj", "first.kpj"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The option stands after the operands here and before them in the test above: both places
    // have to work.
    result = scratch.Run({"diff", "first.kpj", "first.kpj", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The text form of "no difference" is empty, but JSON still gives a complete object, with null
    // for the primary directory and an empty list, so that a program reading it finds the same
    // keys. The files are named by their full paths although they were given as relative ones.
    EXPECT_EQ(result.out, "{\n  \"first\": \"" + scratch.Work("first.kpj") + "\",\n  \"second\": \""
                              + scratch.Work("first.kpj")
                              + "\",\n  \"same\": true,\n  \"primaryDirectory\": null,\n  \"libraries\": []\n}\n");
}

TEST_F(CtlDiffTest, AFileThatCannotBeReadSaysWhichAndWhy)
{
    WriteFileBytes(scratch.Work("broken.kpj"), "not a project");
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"diff", "first.kpj", "gone.kpj"}, scratch.Work("gone.kpj")},
        {{"diff", "broken.kpj", "first.kpj"}, scratch.Work("broken.kpj")},
    };
    for (const auto &c : cases) {
        const CtlResult result = scratch.Run(c.args);
        // The same status as for a difference. What tells a failure apart is the empty output
        // together with the message on standard error.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // rfind with position 0 can only match at the start, so this is a test for a prefix; the
        // reason after the last colon is left open.
        EXPECT_EQ(result.err.rfind("quondelctl diff: error: cannot read " + c.named + ": ", 0), 0u) << result.err;
    }
    // A missing operand is an error of usage and has its own status, 2.
    EXPECT_EQ(scratch.Run({"diff", "first.kpj"}).status, 2);
}

// Two projects over the same libraries in another order, with another primary directory and
// one library less: the names that come from another place now.
TEST(CtlDiffNames, NamesThatResolveElsewhereAreListedAfterTheLibraries)
{
    CtlScratch scratch;
    for (const char *dir : {"p1", "p2/sym", "std/sym", "std/sch", "own/sym", "extra/sym"})
        std::filesystem::create_directories(scratch.Work(dir));
    // The files are empty because only their names and places count. res.sym is in std and own,
    // cap.sym in own and p2, only.sym in extra alone, and Gate.sym and gate.sym differ in nothing
    // but case.
    for (const char *file : {"p2/sym/cap.sym", "std/sym/res.sym", "std/sym/Gate.sym", "std/sch/top", "own/sym/res.sym",
                             "own/sym/cap.sym", "own/sym/gate.sym", "extra/sym/only.sym"})
        WriteFileBytes(scratch.Work(file), "");
    const std::string std_ = scratch.Work("std");
    const std::string own = scratch.Work("own");
    const std::string extra = scratch.Work("extra");
    WriteFileBytes(scratch.Work("first.kpj"),
                   KpjWrite({{{std_, "std", LibReadonly}, {own, "", LibReadonly}, {extra, "", LibReadonly}},
                             scratch.Work("p1")}));
    // Three changes at once: own now comes before std, extra is gone and the primary directory is
    // p2. So res.sym, only.sym and cap.sym each have a different reason to be affected.
    WriteFileBytes(scratch.Work("second.kpj"),
                   KpjWrite({{{own, "", LibReadonly}, {std_, "std", LibReadonly}}, scratch.Work("p2")}));

    CtlResult result = scratch.Run({"diff", "first.kpj", "second.kpj", "--names"});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, scratch.Golden("diff-names.txt"));
    EXPECT_EQ(result.err, "");
    result = scratch.Run({"diff", "first.kpj", "second.kpj", "--names", "--json"});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, scratch.Golden("diff-names.json"));

    // The same libraries in another order that sends no name elsewhere: only the move.
    WriteFileBytes(scratch.Work("third.kpj"),
                   KpjWrite({{{extra, "", LibReadonly}, {std_, "std", LibReadonly}, {own, "", LibReadonly}},
                             scratch.Work("p1")}));
    result = scratch.Run({"diff", "first.kpj", "third.kpj", "--names"});
    // Positions count from 0: extra went from 2 to 0. std and own each slid down by one but kept
    // their order, so they are not reported as moved, and res.sym, which both hold, is found in
    // the same place as before. The last field is the empty name.
    EXPECT_EQ(result.out, "moved\t2\t0\tr\t" + extra + "\t\n");
    result = scratch.Run({"diff", "first.kpj", "first.kpj", "--names"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
}

TEST(CtlDiffHelp, DiffAndRelocateAreListedWithTheirSynopses)
{
    CtlScratch scratch;
    const CtlResult tool = scratch.Run({"--help"});
    // The spaces around the names match the lines of the command list and not a mention of the
    // word elsewhere in the help.
    for (const char *name : {"  diff ", "  relocate "})
        EXPECT_NE(tool.out.find(name), std::string::npos) << name;
    EXPECT_NE(scratch.Run({"diff", "--help"}).out.find("Usage: quondelctl diff FIRST SECOND [--json] [--names]\n"),
              std::string::npos);
    EXPECT_NE(scratch.Run({"relocate", "--help"})
                  .out.find("Usage: quondelctl relocate FILE --from OLD --to NEW [--dry-run] [--create-primary]\n"),
              std::string::npos);
}
