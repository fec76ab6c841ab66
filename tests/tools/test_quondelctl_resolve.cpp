// quondelctl resolve, shadowed and the check's shadowed-names finding against golden outputs: a project whose libraries share
// names, in letter cases of their own, with a Megafile between them and one library the
// tool cannot read as a whole. The outputs name the work directory as @WORK@.

#include <filesystem>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/framework/scratch.h"
#include "tests/tools/ctlprocess.h"

namespace {

// What one run of the tool left behind, with both streams already passed through Golden. The
// status stays -1 when the process could not be started or did not exit normally, so such a run
// never matches an expected 0, 1 or 2.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so each one has its own scratch directory and
// project, and a file added by one test cannot change another's golden output.
class QuondelctlResolveTest : public ::testing::Test {
protected:
    ScratchDir dir;

    void SetUp() override
    {
        for (const char *sub : {"home", "config", "tdir", "work"})
            std::filesystem::create_directory(dir / sub);
        WriteFileBytes(dir / "tdir/plotvane.ini", "dir [p] template\n");
        // The files are empty, so the expected rows rest on names and places alone. RES.sym and
        // res.sym, like top.sch and TOP.SCH, differ only in letter case and still have to shadow
        // each other. cap.sym is only in std and led.sym only in own.
        for (const char *file : {"primary/sch/top.sch", "std/sym/RES.sym", "std/sym/cap.sym", "std/sch/top.sch",
                                 "mega/sym.lib", "own/sym/res.sym", "own/sym/led.sym", "own/sch/TOP.SCH"}) {
            std::filesystem::create_directories(std::filesystem::path(Work(file)).parent_path());
            WriteFileBytes(Work(file), "");
        }
        WriteFileBytes(Work("own/sym/odd\nname"), "");
        WriteFileBytes(Work("std/sym/odd\nname"), "");
        std::filesystem::create_directories(Work("primary/sym"));
        // The order of the add commands fixes the entry numbers in the goldens: std is 0, mega 1,
        // own 2 and gone 3. The primary directory has no number and appears as - or null. The
        // directory gone is never created, yet adding it must succeed, because the check case
        // needs it for its missing-library finding.
        for (const std::vector<std::string> &args :
             std::vector<std::vector<std::string>>{{"new", "board.kpj", "--primary", "primary"},
                                                   {"add", "board.kpj", "std", "--alias", "std"},
                                                   {"add", "board.kpj", "mega", "--type", "rm"},
                                                   {"add", "board.kpj", "own", "--type", "w"},
                                                   {"add", "board.kpj", "gone"}})
            EXPECT_EQ(Run(args).status, 0) << args[0];
    }

    // Without a name the result is the work directory with no slash at its end. Golden relies on
    // that, since the goldens continue with a slash, as in @WORK@/std.
    std::string Work(const std::string &name = "") const { return name.empty() ? dir / "work" : dir / ("work/" + name); }

    Result Run(const std::vector<std::string> &args) const
    {
        const std::string outPath = dir / "stdout";
        const std::string errPath = dir / "stderr";
        const pid_t pid = StartCtl(args, CtlEnvironment(dir.Path()), Work(), outPath, errPath);
        Result result;
        int status = 0;
        // The test for a positive pid comes first because waitpid with -1 would wait for any
        // child. The output files are read only after this wait, when the tool has finished
        // writing them.
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.out = Golden(ReadFileBytes(outPath));
        result.err = Golden(ReadFileBytes(errPath));
        return result;
    }

    std::string Golden(std::string text) const
    {
        const std::string work = Work();
        // The replacement does not contain the searched path, so going on from the same position
        // always ends.
        for (std::size_t at = text.find(work); at != std::string::npos; at = text.find(work, at))
            text.replace(at, work.size(), "@WORK@");
        return text;
    }
};

struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

} // namespace

TEST_F(QuondelctlResolveTest, ResolveAndShadowedPrintEveryPlaceInSearchOrder)
{
    // Rows are ordered by search place, not by role: led.sym lists mega (entry 1) as possible
    // before own (entry 2) as used. For res.SYM, std at entry 0 comes before mega, so no possible
    // row appears. A possible place alone does not count as found: top.sch as a sym prints the
    // mega row and still exits with 1. Status 2 is kept for wrong usage. The check names the
    // hiding library, so std hides two names of entry 2, and the primary, with a null entry, hides
    // two more.
    const std::vector<Case> cases = {
        {{"resolve", "board.kpj", "res.SYM"}, 0,
         "sym\tused\t0\tr\t@WORK@/std\tstd\n"
         "sym\tshadowed\t2\tw\t@WORK@/own\t\n",
         ""},
        {{"resolve", "board.kpj", "led.sym"}, 0,
         "sym\tpossible\t1\trm\t@WORK@/mega\t\n"
         "sym\tused\t2\tw\t@WORK@/own\t\n",
         ""},
        {{"resolve", "board.kpj", "top.sch", "--kind", "sch"}, 0,
         "sch\tused\t-\tp\t@WORK@/primary\t\n"
         "sch\tshadowed\t0\tr\t@WORK@/std\tstd\n"
         "sch\tshadowed\t2\tw\t@WORK@/own\t\n",
         ""},
        {{"resolve", "board.kpj", "top.sch", "--kind", "sym"}, 1, "sym\tpossible\t1\trm\t@WORK@/mega\t\n",
         "quondelctl resolve: top.sch is found nowhere\n"},
        {{"resolve", "board.kpj", "nothing"}, 1, "sym\tpossible\t1\trm\t@WORK@/mega\t\n",
         "quondelctl resolve: nothing is found nowhere\n"},
        {{"resolve", "board.kpj", "odd\nname"}, 0,
         "sym\tused\t0\tr\t@WORK@/std\tstd\n"
         "sym\tshadowed\t2\tw\t@WORK@/own\t\n",
         ""},
        {{"resolve", "board.kpj", "led.sym", "--kind", "sym", "--json"}, 0,
         "{\n  \"projectFile\": \"@WORK@/board.kpj\",\n  \"name\": \"led.sym\",\n  \"found\": true,\n  \"kinds\": [\n"
         "    {\"kind\": \"sym\", \"found\": true, \"uncertain\": true, \"places\": [\n"
         "        {\"role\": \"possible\", \"entry\": 1, \"type\": \"rm\", \"path\": \"@WORK@/mega\", \"alias\": \"\"},\n"
         "        {\"role\": \"used\", \"entry\": 2, \"type\": \"w\", \"path\": \"@WORK@/own\", \"alias\": \"\"}\n"
         "      ]}\n  ],\n  \"unreadable\": []\n}\n",
         ""},
        {{"resolve", "board.kpj", "x", "--kind", "pcb"}, 2, "",
         "quondelctl resolve: --kind must be sym or sch\nUsage: quondelctl resolve FILE NAME [--kind K] [--json]\n"
         "Try 'quondelctl resolve --help' for more information.\n"},
        {{"shadowed", "board.kpj"}, 0,
         "sch\ttop.sch\t0\t@WORK@/std\t-\t@WORK@/primary\n"
         "sym\todd\\x0aname\t2\t@WORK@/own\t0\t@WORK@/std\n"
         "sym\tres.sym\t2\t@WORK@/own\t0\t@WORK@/std\n"
         "sch\tTOP.SCH\t2\t@WORK@/own\t-\t@WORK@/primary\n",
         ""},
        {{"shadowed", "board.kpj", "--json"}, 0,
         "{\n  \"projectFile\": \"@WORK@/board.kpj\",\n  \"shadowed\": [\n"
         "    {\"kind\": \"sch\", \"name\": \"top.sch\", \"entry\": 0, \"path\": \"@WORK@/std\", \"hiddenByEntry\": null, "
         "\"hiddenByPath\": \"@WORK@/primary\", \"mayBeHiddenByEntry\": null},\n"
         "    {\"kind\": \"sym\", \"name\": \"odd\\u000aname\", \"entry\": 2, \"path\": \"@WORK@/own\", \"hiddenByEntry\": 0, "
         "\"hiddenByPath\": \"@WORK@/std\", \"mayBeHiddenByEntry\": null},\n"
         "    {\"kind\": \"sym\", \"name\": \"res.sym\", \"entry\": 2, \"path\": \"@WORK@/own\", \"hiddenByEntry\": 0, "
         "\"hiddenByPath\": \"@WORK@/std\", \"mayBeHiddenByEntry\": null},\n"
         "    {\"kind\": \"sch\", \"name\": \"TOP.SCH\", \"entry\": 2, \"path\": \"@WORK@/own\", \"hiddenByEntry\": null, "
         "\"hiddenByPath\": \"@WORK@/primary\", \"mayBeHiddenByEntry\": null}\n"
         "  ],\n  \"unreadable\": []\n}\n",
         ""},
        {{"shadowed", "missing.kpj"}, 1, "", ""},
        {{"check", "board.kpj", "--json"}, 1,
         "{\n  \"projectFile\": \"@WORK@/board.kpj\",\n  \"sound\": false,\n  \"findings\": [\n"
         "    {\"kind\": \"shadowed-names\", \"entry\": 0, \"other\": null, \"message\": \"Hides 2 same-named "
         "symbols or schematics of later libraries.\", \"hidden\": [{\"kind\": \"sym\", \"name\": \"odd\\u000aname\", "
         "\"entry\": 2}, {\"kind\": \"sym\", \"name\": \"res.sym\", \"entry\": 2}]},\n"
         "    {\"kind\": \"missing-library\", \"entry\": 3, \"other\": null, \"message\": \"The directory @WORK@/gone "
         "does not exist.\"},\n"
         "    {\"kind\": \"shadowed-names\", \"entry\": null, \"other\": null, \"message\": \"Hides 2 same-named "
         "symbols or schematics of later libraries.\", \"hidden\": [{\"kind\": \"sch\", \"name\": \"top.sch\", "
         "\"entry\": 0}, {\"kind\": \"sch\", \"name\": \"TOP.SCH\", \"entry\": 2}]}\n  ]\n}\n",
         ""},
    };
    for (const Case &c : cases) {
        // The label takes the third argument if there is one, otherwise the second, as in
        // "shadowed board.kpj". Each case therefore needs at least two arguments.
        SCOPED_TRACE(c.args[0] + " " + c.args[2 < c.args.size() ? 2 : 1]);
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        // Status 1 with an empty err means that the error text is left open, as for missing.kpj. A
        // case that expects an error message gives it in full and has it compared.
        if (c.status != 1 || !c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        }
    }
}

TEST_F(QuondelctlResolveTest, ALinkThatLoopsIsReportedAndTheRestResolved)
{
    // The relative target is looked up in the link's own directory, so the link points to itself
    // and following it fails with ELOOP.
    ASSERT_EQ(symlink("loop", Work("std/sym/loop").c_str()), 0);
    // cap.sym lies in the same directory as the looping link, so finding it shows that one bad
    // entry does not cost the rest of its library.
    const Result result = Run({"resolve", "board.kpj", "cap.sym", "--json"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("\"unreadable\": [{\"entry\": 0, \"path\": \"@WORK@/std/sym/loop\", \"reason\": "
                              "\"Too many levels of symbolic links\"}]"),
              std::string::npos)
        << result.out;
    // The whole error stream is compared, so the link must be warned about exactly once, while the
    // status above stays 0.
    EXPECT_EQ(result.err, "quondelctl resolve: warning: @WORK@/std/sym/loop could not be read: Too many levels of "
                          "symbolic links\n");
}
