// quondelctl end to end: the built tool run in a temporary HOME, XDG_CONFIG_HOME, TDIR and
// working directory.

#include <filesystem>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <quondelversion.h>

#include "tests/framework/scratch.h"
#include "tests/tools/ctlprocess.h"


namespace {

// What one finished run of the tool left behind. A status of -1 means that it did not start or did
// not exit by itself, a value no exit status can have, as those are 0 to 255.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Base of the tests here: a private directory tree, and helpers that run the built tool in it. Run
// is Start followed by Wait, and Ok is Run with status 0 expected. Tests that need several tools
// at once, or another program in front of the tool, use Start or Wait directly.
class QuondelctlTest : public ::testing::Test {
protected:
    ScratchDir dir;

    void SetUp() override
    {
        // These have to exist before the first run, as work is the working directory of the
        // started process. The config directory stays empty, so a test begins with no active
        // project recorded.
        for (const char *sub : {"home", "config", "tdir", "work"})
            std::filesystem::create_directory(dir / sub);
        // The suite's search-order template.
        WriteFileBytes(dir / "tdir/plotvane.ini", "; suite template\nwindow=1\ndir [p] template\n");
    }

    // An empty name gives the directory without a trailing slash. That matters because the result
    // is compared with paths the tool prints.
    std::string Work(const std::string &name = "") const { return name.empty() ? dir / "work" : dir / ("work/" + name); }

    // Keeps the process together with the files that receive its output, so that several runs can
    // be under way and be waited for one by one.
    struct Started {
        pid_t pid = -1;
        std::string outPath, errPath;
    };

    // Runs the tool in the work directory with the test's own environment.
    // asOther: as uid and gid 65534 (through that user's copy of the tool) when the tests
    // run as the superuser.
    Result Run(const std::vector<std::string> &args, const OtherUserProgram *asOther = nullptr) const
    {
        // With the empty tag successive runs share the files stdout and stderr. That works because
        // Wait has read both back before the next run can start.
        return Wait(Start(args, "", asOther));
    }

    // Starts the tool without waiting; tag names its output files.
    Started Start(const std::vector<std::string> &args, const std::string &tag = "",
                  const OtherUserProgram *asOther = nullptr) const
    {
        Started started;
        // With tag "7" the output goes to stdout7 and stderr7. Runs that overlap need different
        // tags, or they would write into the same files.
        started.outPath = dir / ("stdout" + tag);
        started.errPath = dir / ("stderr" + tag);
        std::vector<std::string> env = CtlEnvironment(dir.Path());
        // The other user's copy of the tool may need its shared libraries from another place,
        // which the loader is told through the environment.
        if (asOther != nullptr && !asOther->LibraryDirectory().empty())
            env.push_back("LD_LIBRARY_PATH=" + asOther->LibraryDirectory());
        started.pid = StartCtl(args, env, Work(), started.outPath, started.errPath, asOther != nullptr,
                               asOther != nullptr ? asOther->Path() : QUONDELCTL_PATH);
        return started;
    }

    // Reads the output files after waitpid has returned, since before that the tool could still be
    // writing. It must be called once per started process: a second waitpid would find no such
    // child and leave the status at -1.
    static Result Wait(const Started &started)
    {
        Result result;
        int status = 0;
        // The check for a positive pid comes first because waitpid(-1) would wait for any child
        // and could take the result of another run. A tool that exits with 2 gives 2 here, while
        // one killed by a signal fails WIFEXITED and keeps -1.
        if (started.pid > 0 && waitpid(started.pid, &status, 0) == started.pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.out = ReadFileBytes(started.outPath);
        result.err = ReadFileBytes(started.errPath);
        return result;
    }

    // Runs a command that must succeed.
    Result Ok(const std::vector<std::string> &args) const
    {
        Result result = Run(args);
        // A non-fatal expectation, since a fatal one cannot be used in a function that returns a
        // value. The caller therefore goes on with the result even when the command failed.
        EXPECT_EQ(result.status, 0) << args[0] << ": " << result.err;
        return result;
    }
};

// Builds the text expected from show --json. The strings go in as they are, so paths must need no
// JSON escaping, and libraries holds complete objects already in their final form.
std::string ShowJson(const std::string &file, const std::string &primary,
                     const std::vector<std::string> &libraries)
{
    std::string json = "{\n  \"projectFile\": \"" + file + "\",\n  \"primaryDirectory\": \"" + primary
                       + "\",\n  \"libraries\": [";
    // The first object is preceded by a line break alone, the later ones by a comma as well.
    // Without libraries the loop adds nothing and the list closes on the same line as "[]".
    for (size_t i = 0; i < libraries.size(); ++i)
        json += (i == 0 ? "\n    " : ",\n    ") + libraries[i];
    return json + (libraries.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace

// Follows one project through its whole life. The steps build on each other: the indexes used by
// move and remove, and the files that activate finds, come from the commands before them.
TEST_F(QuondelctlTest, ProjectIsCreatedEditedAndMadeActive)
{
    std::filesystem::create_directories(Work("libs/std/sym"));
    std::filesystem::create_directories(Work("libs/work"));
    const std::string file = Work("board.kpj");
    const std::string primary = Work("board");
    const std::string std_ = Work("libs/std");
    const std::string work = Work("libs/work");
    // This directory is never created, so show has to report it as not present, while add accepts
    // it all the same.
    const std::string gone = Work("libs/gone");

    // Relative arguments are recorded absolute.
    Ok({"new", "board.kpj", "--primary", "board/", "--create-primary"});
    EXPECT_TRUE(std::filesystem::is_directory(primary));
    Ok({"add", "board.kpj", "libs/std", "--alias", "std"});
    // Position 0 puts work in front of std, and gone is appended after them, so the indexes are
    // work 0, std 1 and gone 2. The file is named with "./" here to show that the spelling of its
    // path makes no difference.
    Ok({"add", "./board.kpj", "libs/work", "--type", "w", "--at", "0"});
    // The alias holds what JSON must treat specially: quotes and a backslash, which come out
    // escaped, and the byte FF, which is not valid UTF-8 and comes out as the replacement
    // character EF BF BD.
    Ok({"add", "board.kpj", "libs/gone", "--type=rm", "--alias=old \"mega\" \\ \xff"});

    Result shown = Ok({"show", "board.kpj", "--json"});
    EXPECT_EQ(shown.out,
              ShowJson(file, primary,
                       {"{\"index\": 0, \"type\": \"w\", \"typeCode\": 1, \"path\": \"" + work
                            + "\", \"alias\": \"\", \"present\": true}",
                        "{\"index\": 1, \"type\": \"r\", \"typeCode\": 0, \"path\": \"" + std_
                            + "\", \"alias\": \"std\", \"present\": true}",
                        "{\"index\": 2, \"type\": \"rm\", \"typeCode\": 2, \"path\": \"" + gone
                            + "\", \"alias\": \"old \\\"mega\\\" \\\\ \xef\xbf\xbd\", \"present\": false}"}));

    // Moving to -1 means to the end: work, std, gone becomes std, gone, work. Index 1 is then
    // gone, and removing it leaves std, work, as the next output shows.
    Ok({"move", "board.kpj", "0", "-1"});
    Ok({"remove", "board.kpj", "1"});
    shown = Ok({"show", "board.kpj"});
    EXPECT_EQ(shown.out, "Project file: " + file + "\nPrimary directory: " + primary + "\n0\tr\t" + std_
                             + "\tstd\tpresent\n1\tw\t" + work + "\t\tpresent\n");

    std::filesystem::create_directory(Work("elsewhere"));
    Ok({"primary", "board.kpj", "elsewhere"});
    const std::string elsewhere = Work("elsewhere");
    // The project's own plotvane.ini is the template and becomes plotvane.bak.
    WriteFileBytes(elsewhere + "/plotvane.ini", "; mine\nzoom=2\nDIR [r] /old\nafter=dropped\n");
    Ok({"activate", "board.kpj"});
    // What stood before the first dir line is kept, and the rest of the old file is replaced by
    // the project's own entries. The old line is written DIR, so the match may not depend on
    // letter case; after=dropped goes because it follows that line.
    EXPECT_EQ(ReadFileBytes(elsewhere + "/plotvane.ini"), "; mine\nzoom=2\ndir [p] " + elsewhere + "\ndir [r] "
                                                              + std_ + " (std)\ndir [w] " + work + "\n");
    EXPECT_EQ(ReadFileBytes(elsewhere + "/plotvane.bak"), "; mine\nzoom=2\nDIR [r] /old\nafter=dropped\n");
    // The record holds the directory set by the primary command, not the one the project was
    // created with.
    EXPECT_EQ(ReadFileBytes(dir / "config/Korvalent/office.ini"),
              "[ActiveProject]\nProjectFile=" + file + "\nPrimaryDirectory=" + elsewhere + "\n");

    shown = Ok({"active"});
    EXPECT_EQ(shown.out, "Project file: " + file + "\nPrimary directory: " + elsewhere + "\n");
    shown = Ok({"active", "--json"});
    EXPECT_EQ(shown.out, "{\n  \"projectFile\": \"" + file + "\",\n  \"primaryDirectory\": \"" + elsewhere + "\"\n}\n");
}

// Whether a library is present is looked up only by show, which reports it: an edit
// names no library already in the list to the file system. (The tool is run under strace,
// which lists every system call that takes a file name.)
TEST_F(QuondelctlTest, EditsLookUpNoLibraryOnDiskAndShowLooksUpEach)
{
    const std::string strace = "/usr/bin/strace";
    if (!std::filesystem::exists(strace))
        GTEST_SKIP() << "strace is not installed";
    // Five libraries, of which 0, 2 and 4 get a sym directory and 1 and 3 do not, so that both
    // outcomes of a look-up occur in the list.
    const int count = 5;
    Ok({"new", "board.kpj", "--primary", "board", "--create-primary"});
    for (int i = 0; i < count; ++i) {
        std::filesystem::create_directories(Work("shelf/old" + std::to_string(i) + (i % 2 == 0 ? "/sym" : "")));
        Ok({"add", "board.kpj", "shelf/old" + std::to_string(i)});
    }
    // The look-ups of the libraries in the list while the tool runs args.
    const auto lookUps = [&](const std::vector<std::string> &args) {
        const std::string trace = dir / "trace";
        // strace writes to a file of its own, so the trace does not mix with the tool's error
        // output. With -f it also follows child processes, whose look-ups would otherwise go
        // unseen.
        std::vector<std::string> traced{"-f", "-qq", "-o", trace, "-e", "trace=%file", QUONDELCTL_PATH};
        traced.insert(traced.end(), args.begin(), args.end());
        // LeakSanitizer cannot run under a tracer: a sanitized build's tool would end with its
        // fatal error instead of its work.
        std::vector<std::string> env = CtlEnvironment(dir.Path());
        // An existing entry is removed before the new one is added. With two entries of the same
        // name it would be uncertain which of them the tool sees.
        std::erase_if(env, [](const std::string &entry) { return entry.rfind("ASAN_OPTIONS=", 0) == 0; });
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        // strace is the program started here and the tool is its argument. strace ends with the
        // status of the program it traced, so the check of the status below still speaks for the
        // tool.
        Result result = Wait(Started{StartCtl(traced, env, Work(), dir / "stdout",
                                              dir / "stderr", false, strace),
                                     dir / "stdout", dir / "stderr"});
        EXPECT_EQ(result.status, 0) << args[0] << ": " << result.err;
        const std::string calls = ReadFileBytes(trace);
        // Guards the counts of 0 below: an empty trace would give 0 as well and let the test pass
        // without having looked at anything.
        EXPECT_NE(calls.find("board.kpj"), std::string::npos) << "the trace sees the tool's calls";
        int found = 0;
        // Counts every mention of a path below shelf/old, so one library can count more than once,
        // for example for itself and for its sym directory.
        for (size_t at = calls.find(Work("shelf/old")); at != std::string::npos;
             at = calls.find(Work("shelf/old"), at + 1))
            ++found;
        return found;
    };
    // The added library is called new rather than old, so a look-up of the library being added
    // does not enter the count. Only those already in the list do.
    EXPECT_EQ(lookUps({"add", "board.kpj", "shelf/new"}), 0);
    EXPECT_EQ(lookUps({"move", "board.kpj", "0", "-1"}), 0);
    EXPECT_EQ(lookUps({"remove", "board.kpj", "0"}), 0);
    // A lower bound, as show may need more than one call for a library. After the add, five old
    // libraries were left beside the new one, and the remove took one of them: 5 - 1 = 4.
    EXPECT_GE(lookUps({"show", "board.kpj"}), count - 1); // the one removed is gone
}

// Covers an activation where the primary directory has no plotvane.ini yet, and then a second one
// where it has.
TEST_F(QuondelctlTest, ActivationWithoutAProjectIniUsesTheSuiteTemplate)
{
    Ok({"new", "p.kpj", "--primary", "prim", "--create-primary"});
    Ok({"add", "p.kpj", "/lib/x"});
    Ok({"activate", "p.kpj"});
    EXPECT_EQ(ReadFileBytes(Work("prim/plotvane.ini")),
              "; suite template\nwindow=1\ndir [p] " + Work("prim") + "\ndir [r] /lib/x\n");
    // There was no earlier file in the directory, so there is nothing to keep as a backup.
    EXPECT_FALSE(std::filesystem::exists(Work("prim/plotvane.bak")));
    // The second run finds the file written by the first, keeps it as plotvane.bak and produces
    // the same content from it again. Equal files show that repeated activation does not pile up
    // dir lines.
    Ok({"activate", "p.kpj"});
    EXPECT_EQ(ReadFileBytes(Work("prim/plotvane.bak")), ReadFileBytes(Work("prim/plotvane.ini")));
}

// Pins the format on disk against a stored file. A mistake made alike in writing and reading would
// go unnoticed in tests that only read back what the tool wrote.
TEST_F(QuondelctlTest, SavedProjectHasTheBytesOfTheFixture)
{
    // The primary directory does not exist and is not created: the No answer saves anyway.
    const Result created = Ok({"new", "fixture.kpj", "--primary", "/quondel-fixture/primary"});
    EXPECT_NE(created.err.find("Primary directory '/quondel-fixture/primary' does not exist, create it? No"),
              std::string::npos)
        << created.err;
    EXPECT_FALSE(std::filesystem::exists("/quondel-fixture"));
    Ok({"add", "fixture.kpj", "/quondel-fixture/lib/std", "--alias", "std"});
    Ok({"add", "fixture.kpj", "/quondel-fixture/lib/mega", "--type", "rm"});
    // Inserted at 0 after the other two, so the order saved is work, std, mega. The order of these
    // commands matters, since the bytes are compared as a whole.
    Ok({"add", "fixture.kpj", "/quondel-fixture/lib/work", "--type", "w", "--at", "0"});
    EXPECT_EQ(ReadFileBytes(Work("fixture.kpj")),
              ReadFileBytes(std::string(QUONDEL_SOURCE_DIR) + "/tests/tools/fixtures/three-libraries.kpj"));
}

// Mistakes in the command line end with 2 and point to --help, which sets them apart from commands
// that were understood but refused, which end with 1.
TEST_F(QuondelctlTest, UsageErrorsExitWithTwoAndChangeNothing)
{
    Ok({"new", "p.kpj", "--primary", "prim", "--create-primary"});
    const std::string before = ReadFileBytes(Work("p.kpj"));
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The text in says is a fragment that the error output must contain. 99999999999 does not fit
    // 32 bits and is refused like a word. The path of 260 letters after a slash has 261
    // characters, past the limit of 254.
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"show"}, "missing FILE"},
        {{"show", "p.kpj", "extra"}, "unexpected argument 'extra'"},
        {{"show", "p.kpj", "--verbose"}, "unknown option '--verbose'"},
        {{"show", "p.kpj", "-v"}, "unknown option '-v'"},
        {{"show", "p.kpj", "--json=yes"}, "option '--json' takes no value"},
        {{"add", "p.kpj", "/lib", "--type", "x"}, "unknown library type 'x'"},
        {{"add", "p.kpj", "/lib", "--at", "two"}, "--at must be a whole number, not 'two'"},
        {{"add", "p.kpj", "/lib", "--at", "99999999999"}, "--at must be a whole number"},
        {{"add", "p.kpj", "/lib", "--alias"}, "option '--alias' needs a value (A)"},
        {{"add", "p.kpj", "/lib", "--alias", "a", "--alias", "b"}, "option '--alias' given twice"},
        {{"remove", "p.kpj", "1x"}, "INDEX must be a whole number, not '1x'"},
        {{"move", "p.kpj", "0"}, "missing TO"},
        {{"primary", "p.kpj", ""}, "an empty path is not allowed"},
        {{"add", "p.kpj", "/" + std::string(260, 'd')}, "longer than 254 characters"},
        {{"primary", "p.kpj", " \t "}, "a blank primary directory is not allowed"},
        {{"new", "q.kpj", "--primary", "  "}, "a blank primary directory is not allowed"},
        {{"active", "extra"}, "unexpected argument 'extra'"},
    };
    for (const Case &c : cases) {
        const Result result = Run(c.args);
        // The first case has no arguments at all, so args[0] may not be read without this check.
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(result.status, 2) << shown << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("--help' for more information"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(ReadFileBytes(Work("p.kpj")), before);
}

// These commands are well formed but cannot be carried out on the project or file they name. Each
// has to say why, exit with 1 and leave p.kpj byte for byte as it was.
TEST_F(QuondelctlTest, RefusalsExitWithOneSayWhatAndWhereAndKeepTheFile)
{
    Ok({"new", "p.kpj", "--primary", "prim", "--create-primary"});
    // With a single library the valid indexes are 0 to 0 and the valid positions for add are 0 to
    // 1. The numbers in the cases below depend on this.
    Ok({"add", "p.kpj", "/lib/a"});
    const std::string file = Work("p.kpj");
    const std::string before = ReadFileBytes(file);
    WriteFileBytes(Work("empty.kpj"), "");
    // The length is given because the data contains zero bytes: built from the plain literal, the
    // string would end before the first of them and hold one byte instead of 13.
    WriteFileBytes(Work("bad.kpj"), std::string("\x01\x00\xff\xff\x00\x00\x05\x00Wrong", 13));
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // -1 stands for the end where a position is given, as in move and --at, but remove refuses it
    // as an index. That it is reported as out of range also shows that it is not taken for an
    // option.
    const Case cases[] = {
        {{"remove", "p.kpj", "1"}, "quondelctl remove: error: cannot remove library 1 from " + file
                                       + ": out of range (valid: 0 to 0)"},
        {{"remove", "p.kpj", "-1"}, "out of range"},
        {{"move", "p.kpj", "0", "3"}, "cannot move library 0 to 3 in " + file + ": TO is out of range"},
        {{"move", "p.kpj", "4", "0"}, "FROM is out of range"},
        {{"add", "p.kpj", "/lib/b", "--at", "5"}, "position 5 is out of range (0 to 1, or -1 to append)"},
        {{"add", "p.kpj", "/lib/b", "--alias", "two\nlines"}, "line break or another control character"},
        {{"new", "p.kpj"}, file + " already exists (--force replaces it)"},
        {{"show", "missing.kpj"}, "quondelctl show: error: The project file " + Work("missing.kpj") + " does not exist"},
        {{"add", "empty.kpj", "/lib"}, "The project file " + Work("empty.kpj") + " is empty"},
        {{"show", "bad.kpj"}, "Unable to open the project file " + Work("bad.kpj") + ": "},
        {{"activate", "missing.kpj"}, "does not exist"},
    };
    for (const Case &c : cases) {
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, 1) << c.args[0] << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileBytes(file), before) << c.args[0];
    }
    // The activation of the missing project was refused before anything was recorded.
    EXPECT_FALSE(std::filesystem::exists(dir / "config/Korvalent/office.ini"));
}

// add holds an alias to the rules of the Library Search Order dialog, with its messages:
// stored trimmed and without parentheses; refused when it then starts with a digit, when
// the project holds the same path, alias and type already, and, unless --allow-other-type
// is given, when it holds them with another type.
TEST_F(QuondelctlTest, AddAppliesTheDialogsAliasRules)
{
    Ok({"new", "p.kpj", "--primary", "prim", "--create-primary"});
    // Stored as std, without the blanks and parentheses, and a(b) in the next command is stored as
    // ab. The duplicates tried below are compared with these stored forms.
    Ok({"add", "p.kpj", "/lib/std", "--alias", " (std) "});
    Ok({"add", "p.kpj", "/lib/parts", "--alias", "a(b)"});
    Ok({"add", "p.kpj", "/lib/long", "--alias", "tutparts"});
    const std::string file = Work("p.kpj");
    const std::string before = ReadFileBytes(file);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string prefix = "quondelctl add: error: cannot add ";
    // The cases show that the alias is cleaned before it is judged: (7) becomes 7 and is refused
    // for its digit, and (std) becomes std and is a duplicate. /LIB/STD counts as the same path as
    // /lib/std, so letter case does not make a library different.
    const Case cases[] = {
        {{"add", "p.kpj", "/lib/n", "--alias", "12"}, prefix + "/lib/n to " + file + ": Alias strings may not start with the digits 0-9."},
        {{"add", "p.kpj", "/lib/n", "--alias", "(7)"}, "Alias strings may not start with the digits 0-9."},
        {{"add", "p.kpj", "/LIB/STD", "--alias", "std"}, prefix + "/LIB/STD to " + file + ": Duplicate library entry, ignored."},
        {{"add", "p.kpj", "/lib/std", "--alias", "(std)"}, "Duplicate library entry, ignored."},
        {{"add", "p.kpj", "/lib/parts", "--alias", "ab"}, "Duplicate library entry, ignored."},
        {{"add", "p.kpj", "/lib/std", "--alias", "std", "--type", "w"},
         "Library entry is duplicated with different access types (--allow-other-type adds it all the same)"},
        {{"add", "p.kpj", "/lib/n", "--alias", "a\tb"}, "A library path or alias may not hold a line break or another control character."},
    };
    for (const Case &c : cases) {
        const Result result = Run(c.args);
        // In these cases args[4] is the alias, which tells the cases apart in a failure message.
        EXPECT_EQ(result.status, 1) << c.args[4] << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileBytes(file), before) << c.args[4];
    }
    Ok({"add", "p.kpj", "/lib/std", "--alias", "std", "--type", "w", "--allow-other-type"});
    const Result shown = Ok({"show", "p.kpj"});
    // The lines end at the tab before the last column, because whether /lib/std exists depends on
    // the machine that runs the test.
    const std::string expected[] = {"0\tr\t/lib/std\tstd\t", "1\tr\t/lib/parts\tab\t", "2\tr\t/lib/long\ttutparts\t",
                                    "3\tw\t/lib/std\tstd\t"};
    for (const std::string &line : expected)
        EXPECT_NE(shown.out.find(line), std::string::npos) << shown.out;
}

// Creating the project succeeds even though its primary directory is missing, so the failure first
// shows when activate has to write there.
TEST_F(QuondelctlTest, ActivationThatCannotWriteThePrimaryDirectoryFails)
{
    Ok({"new", "p.kpj", "--primary", "not-there"});
    const Result result = Run({"activate", "p.kpj"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("does not exist, create it? No"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("quondelctl activate: error: Unable to create temporary plotvane.ini file\nin "
                              + Work("not-there") + ": No such file or directory.\n"),
              std::string::npos)
        << result.err;
    // The same command with the option that answers the question with Yes, which shows that the
    // missing directory was the sole obstacle.
    Ok({"activate", "p.kpj", "--create-primary"});
    EXPECT_TRUE(std::filesystem::exists(Work("not-there/plotvane.ini")));
}

// A fresh fixture has no office.ini, and the message has to name the place where it was looked
// for.
TEST_F(QuondelctlTest, NoActiveProjectIsReportedWithTheRecordPath)
{
    const Result result = Run({"active"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no active project is recorded in " + (dir / "config/Korvalent/office.ini")),
              std::string::npos)
        << result.err;
}

TEST_F(QuondelctlTest, HelpDescribesTheToolAndEveryCommand)
{
    const Result tool = Ok({"--help"});
    EXPECT_NE(tool.out.find("Usage: quondelctl COMMAND"), std::string::npos);
    // Each command with the beginning of its usage line. The line is searched for as a part of the
    // output, so the help may go on after the text given here.
    const std::pair<const char *, const char *> commands[] = {
        {"new", "quondelctl new FILE [--primary DIR] [--force] [--create-primary]"},
        {"show", "quondelctl show FILE [--json]"},
        {"add", "quondelctl add FILE PATH [--alias A] [--type T] [--at N] [--allow-other-type] [--create-primary]"},
        {"remove", "quondelctl remove FILE INDEX"},
        {"move", "quondelctl move FILE FROM TO"},
        {"primary", "quondelctl primary FILE DIR"},
        {"activate", "quondelctl activate FILE"},
        {"active", "quondelctl active [--json]"},
    };
    for (const auto &[name, synopsis] : commands) {
        // The two blanks before and the one after the name make it match as a whole entry. Without
        // the last one, "active" could be found in a longer name that starts the same way.
        EXPECT_NE(tool.out.find(std::string("  ") + name + " "), std::string::npos) << name;
        const Result help = Ok({name, "--help"});
        EXPECT_NE(help.out.find(std::string("Usage: ") + synopsis), std::string::npos) << help.out;
        EXPECT_EQ(Ok({name, "-h"}).out, help.out);
    }
}

// Changes nothing but the case of one letter. A comparison that ignores case, as add uses for
// library paths, would take this for no change and keep the old directory.
TEST_F(QuondelctlTest, PrimaryDirectoryDifferingOnlyInLetterCaseIsAnotherDirectory)
{
    Ok({"new", "p.kpj", "--primary", "/quondel-case/Primary"});
    Ok({"primary", "p.kpj", "/quondel-case/primary"});
    EXPECT_NE(Ok({"show", "p.kpj"}).out.find("Primary directory: /quondel-case/primary\n"), std::string::npos);
}

// Activates project a, then makes the activation of b fail in several ways. After each failure a
// must still be the recorded project, and the directory of b must hold what it held before.
TEST_F(QuondelctlTest, FailedActivationExitsWithOneAndKeepsThePreviousProject)
{
    Ok({"new", "a.kpj", "--primary", "a", "--create-primary"});
    Ok({"activate", "a.kpj"});
    // Taken once, before the cases, because none of the failed activations may alter the record.
    const std::string record = ReadFileBytes(dir / "config/Korvalent/office.ini");
    Ok({"new", "b.kpj", "--primary", "b", "--create-primary"});
    const std::string ini = Work("b/plotvane.ini");
    // arrange brings about the obstacle just before the run, and says is the start of the reason
    // expected. asOther marks the cases that rest on file permissions, which do not hold back the
    // superuser.
    struct Case {
        const char *what;
        std::function<void()> arrange;
        std::string says;
        bool asOther = false;
    };
    // The order counts. The last case takes away write access to the configuration directory,
    // which is given back only after the loop, so a case placed after it would meet that obstacle
    // too.
    const Case cases[] = {
        {"no template", [&] { std::filesystem::remove(dir / "tdir/plotvane.ini"); }, "Unable to read plotvane.ini"},
        {"plotvane.ini is a link",
         [&] { std::filesystem::create_symlink(dir / "victim", ini); },
         "Unable to write plotvane.ini: " + ini + " is a symbolic link, which is not followed"},
        {"read-only plotvane.ini",
         [&] {
             WriteFileBytes(ini, "mine=1\n");
             // Only the file is protected. The directory is opened to everyone just below, so it
             // cannot be the directory's permissions that cause the refusal.
             std::filesystem::permissions(ini, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                                   | std::filesystem::perms::others_read);
             // Another user must be able to reach the project and work in its directory.
             std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
             std::filesystem::permissions(Work("b"), std::filesystem::perms::all);
         },
         "Unable to write plotvane.ini: cannot replace " + ini + ": Permission denied", true},
        // Checked before plotvane.ini is touched, so that the failure changes nothing.
        {"the office record cannot be written",
         [&] {
             // Both the file and its directory lose write permission: the first bars writing into
             // the record, the second bars putting a new file in its place.
             std::filesystem::permissions(dir / "config/Korvalent/office.ini", std::filesystem::perms::owner_read
                                                                                  | std::filesystem::perms::group_read
                                                                                  | std::filesystem::perms::others_read);
             std::filesystem::permissions(dir / "config/Korvalent", std::filesystem::perms::owner_read
                                                                        | std::filesystem::perms::owner_exec
                                                                        | std::filesystem::perms::group_read
                                                                        | std::filesystem::perms::group_exec
                                                                        | std::filesystem::perms::others_read
                                                                        | std::filesystem::perms::others_exec);
             std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
             std::filesystem::permissions(Work("b"), std::filesystem::perms::all);
         },
         "Unable to set active project", true},
    };
    // The superuser may write a read-only file: that case runs as another user, who must
    // reach the tool and the project.
    const OtherUserProgram other(QUONDELCTL_PATH);
    std::string skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        if (c.asOther)
            skipped = other.Ready() ? OtherUserCannotReach(Work("b"), W_OK | X_OK) : other.Error();
        // A case that cannot be tried as the other user is passed over with its reason. The
        // clean-up below still runs, so the next case starts from the usual state.
        if (c.asOther && !skipped.empty()) {
            skipped = std::string(c.what) + " not tried: " + skipped;
        } else {
            // A missing plotvane.ini is read as empty here and again after the run, so the same
            // comparison serves the cases with and without the file.
            const std::string before = std::filesystem::exists(ini) ? ReadFileBytes(ini) : "";
            const Result result = Run({"activate", "b.kpj"}, c.asOther ? &other : nullptr);
            EXPECT_EQ(result.status, 1) << result.err;
            EXPECT_NE(result.err.find("quondelctl activate: error: " + c.says), std::string::npos) << result.err;
            EXPECT_EQ(ReadFileBytes(dir / "config/Korvalent/office.ini"), record);
            EXPECT_EQ(Ok({"active"}).out, "Project file: " + Work("a.kpj") + "\nPrimary directory: " + Work("a") + "\n");
            EXPECT_EQ(std::filesystem::exists(ini) ? ReadFileBytes(ini) : "", before);
            // The backup is part of a successful activation, so a failed one may not leave it
            // behind.
            EXPECT_FALSE(std::filesystem::exists(Work("b/plotvane.bak")));
        }
        std::error_code ec;
        // Removes what a case put in place; for the symbolic link that is the link itself, not its
        // target. The error code form keeps a failure here from throwing out of the loop.
        std::filesystem::remove(ini, ec);
        // Needed because the first case deletes the template. Without it the later cases would
        // fail for want of a template and not for the reason they test.
        WriteFileBytes(dir / "tdir/plotvane.ini", "dir [p] template\n");
    }
    // Gives the owner full access again, because removing files from a directory needs write
    // permission on it.
    std::filesystem::permissions(dir / "config/Korvalent", std::filesystem::perms::owner_all);
    // Reported at the end, since GTEST_SKIP leaves the test at once and the cases after a skipped
    // one would not be tried.
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// Trimming has to come before the path is made absolute. With " sub " the other order would put
// the leading blank into the middle of the path, where trimming can no longer reach it.
TEST_F(QuondelctlTest, PrimaryDirectoryIsTrimmedThenMadeAbsoluteAtAnyLength)
{
    // A slash and 299 letters. The limit of 254 characters that add sets for a library path does
    // not apply to the primary directory.
    const std::string longDir = "/" + std::string(299, 'd'); // 300 characters
    struct Case {
        std::string given;
        std::string stored;
    };
    // Blanks, tabs and line ends go from both ends, then a trailing slash goes as well:
    // "\t/x/y/\r\n" becomes /x/y. Blanks inside the path stay.
    const Case cases[] = {
        {"  /x  ", "/x"},
        {"\t/x/y/\r\n", "/x/y"},
        {" sub ", Work("sub")},
        {"/with inner blanks ", "/with inner blanks"},
        {longDir, longDir},
        {"  " + longDir + "/ ", longDir},
    };
    Ok({"new", "p.kpj"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        Ok({"primary", "p.kpj", c.given});
        EXPECT_NE(Ok({"show", "p.kpj"}).out.find("Primary directory: " + c.stored + "\n"), std::string::npos);
        // The same input through new, so that both commands are held to the same rule. --force is
        // needed from the second case on, when n.kpj is already there.
        Ok({"new", "n.kpj", "--force", "--primary", c.given});
        EXPECT_NE(Ok({"show", "n.kpj"}).out.find("Primary directory: " + c.stored + "\n"), std::string::npos);
    }
    // Written with the long length form, as the window writes it.
    const std::string bytes = ReadFileBytes(Work("n.kpj"));
    // n.kpj still holds the path of the last case, 300 characters long. 300 is 0x012C, stored
    // after the FF with the low byte first, as 2C 01.
    EXPECT_EQ(bytes.substr(2, 3), std::string("\xFF\x2C\x01", 3));
}

// Starts all the adds without waiting, so that they read and write the same file at the same time.
// If two of them read the same old state, the later save would drop the library of the earlier
// one.
TEST_F(QuondelctlTest, ConcurrentEditsOfOneFileAreNeverLost)
{
    Ok({"new", "p.kpj"});
    constexpr int kCommands = 20;
    std::vector<Started> started;
    // The number is used both in the path and as the tag, so every run has output files of its
    // own.
    for (int i = 0; i < kCommands; ++i)
        started.push_back(Start({"add", "p.kpj", "/lib/l" + std::to_string(i)}, std::to_string(i)));
    // Waiting in order of start is fine although the runs may end in another order: a finished
    // child keeps its status until it is waited for.
    for (int i = 0; i < kCommands; ++i) {
        const Result result = Wait(started[i]);
        EXPECT_EQ(result.status, 0) << i << ": " << result.err;
    }
    const std::string shown = Ok({"show", "p.kpj"}).out;
    int count = 0;
    // The total shows that none was lost or entered twice. The loop after it looks for each path
    // by name, since a correct total could still hide one missing and another doubled.
    for (size_t at = shown.find("\tr\t/lib/l"); at != std::string::npos; at = shown.find("\tr\t/lib/l", at + 1))
        ++count;
    EXPECT_EQ(count, kCommands) << shown;
    // The closing tab is needed: without it /lib/l1 would also be found in /lib/l10 to /lib/l19.
    for (int i = 0; i < kCommands; ++i)
        EXPECT_NE(shown.find("\t/lib/l" + std::to_string(i) + "\t"), std::string::npos) << i;
    // No temporary file is left behind.
    for (const auto &item : std::filesystem::directory_iterator(Work()))
        EXPECT_EQ(item.path().filename().string().find(".tmp-"), std::string::npos) << item.path();
}

TEST_F(QuondelctlTest, VersionNamesTheVersionAndTheCommit)
{
    const Result result = Ok({"--version"});
    EXPECT_EQ(result.out, std::string("quondelctl ") + QUONDEL_VERSION + " (commit " + QUONDEL_COMMIT + ")\n");
    // The version in the generated header has to agree with the one the build passes in, so the
    // two cannot drift apart.
    EXPECT_EQ(std::string(QUONDEL_VERSION), QUONDEL_PROJECT_VERSION);
    const std::string commit = QUONDEL_COMMIT;
    // A build that could not tell its commit says "unknown", and then there is nothing to look up.
    // Otherwise the value must be 12 lower-case hexadecimal digits.
    if (commit != "unknown") {
        EXPECT_EQ(commit.size(), 12u);
        EXPECT_EQ(commit.find_first_not_of("0123456789abcdef"), std::string::npos) << commit;
        // A commit of this source tree.
        const std::string check = "git -C '" + std::string(QUONDEL_SOURCE_DIR) + "' cat-file -e " + commit
                                  + "^{commit} 2>/dev/null";
        // cat-file -e prints nothing and exits with 0 when the object exists, and ^{commit}
        // demands that it is a commit. The check therefore needs git and the source tree's
        // repository.
        EXPECT_EQ(std::system(check.c_str()), 0) << commit;
    }
    EXPECT_EQ(Run({"--version", "extra"}).status, 2);
}

// The search order has four dir lines, and two become libraries: /lib/a, and /mine, whose code PW
// is read as type w. The [p] line and the path with a control character make up the two skipped
// lines.
TEST_F(QuondelctlTest, ImportAppendsTheLibrariesOfAnOldSearchOrder)
{
    const std::string file = Work("p.kpj");
    Ok({"new", file, "--primary", Work()});
    Ok({"add", file, "/lib/std", "--alias", "std"});
    WriteFileBytes(Work("old.ini"),
                   "dir [p] /work\r\ndir [r] /lib/a (a)\r\ndir [r] /lib/bad\x01\r\ndir [PW] /mine (mine)\r\n");
    const Result result = Ok({"import", file, "old.ini", "--json"});
    EXPECT_EQ(result.out, "{\n  \"projectFile\": \"" + file + "\",\n  \"searchOrder\": \"" + Work("old.ini")
                              + "\",\n  \"skippedLines\": 2,\n  \"added\": [\n"
                                "    {\"type\": \"r\", \"typeCode\": 0, \"path\": \"/lib/a\", \"alias\": \"a\"},\n"
                                "    {\"type\": \"w\", \"typeCode\": 1, \"path\": \"/mine\", \"alias\": \"mine\"}\n  ]\n}\n");
    // The imported libraries follow the one already there, so std keeps index 0 and the new ones
    // get 1 and 2 in the order of the file.
    const Result shown = Ok({"show", file});
    EXPECT_NE(shown.out.find("0\tr\t/lib/std\tstd\t"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("1\tr\t/lib/a\ta\t"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("2\tw\t/mine\tmine\t"), std::string::npos) << shown.out;

    // A search order that cannot be read: said, exit 1, the project as it was.
    const std::string before = ReadFileBytes(file);
    const Result missing = Run({"import", file, "gone.ini"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Unable to read plotvane.ini"), std::string::npos) << missing.err;
    EXPECT_EQ(ReadFileBytes(file), before);
    // Leaving out the search order is a usage error, unlike naming one that does not exist.
    EXPECT_EQ(Run({"import", file}).status, 2);
}

// Adds two old projects, alu and cpu, and a list that names them. Each has a plotvane.ini with one
// library named after the project, so a test can tell whose search order was used.
class QuondelctlMigrateTest : public QuondelctlTest {
protected:
    void SetUp() override
    {
        // Has to run first: it creates the work directory and the suite template on which the rest
        // relies.
        QuondelctlTest::SetUp();
        for (const char *name : {"alu", "cpu"}) {
            std::filesystem::create_directories(Work(std::string("old/") + name));
            WriteFileBytes(Work(std::string("old/") + name + "/plotvane.ini"),
                           std::string("dir [p] /elsewhere\ndir [r] /lib/") + name + " (" + name + ")\n");
        }
        std::filesystem::create_directories(Work("old/empty"));
        // The first line is the index of the current project, here 1 and so cpu. The comment line
        // between the directories is not counted; otherwise index 1 would not be cpu.
        WriteFileBytes(Work("project.lst"), "1\n" + Work("old/alu") + "\n| comment\n" + Work("old/cpu") + "\n");
    }
    // A migrated project file takes the name of its directory, so old/alu gives old/alu/alu.kpj.
    bool Written(const char *name) const
    {
        return std::filesystem::exists(Work(std::string("old/") + name + "/" + name + ".kpj"));
    }
    std::string Active() const { return Ok({"active"}).out; }
};

// Without an answer on the command line nothing is written, yet the run counts as a success. The
// JSON still lists both projects with the file each would have got.
TEST_F(QuondelctlMigrateTest, WithoutYesOrOnlyEveryProjectIsAnsweredNo)
{
    const Result result = Ok({"migrate", "project.lst", "--json"});
    EXPECT_FALSE(Written("alu"));
    EXPECT_FALSE(Written("cpu"));
    EXPECT_EQ(result.out, "{\n  \"projectList\": \"" + Work("project.lst") + "\",\n  \"currentProject\": 1,\n"
                          "  \"entries\": [\n    {\"index\": 0, \"directory\": \"" + Work("old/alu")
                              + "\", \"projectFile\": \"" + Work("old/alu/alu.kpj")
                              + "\", \"answer\": \"no\", \"written\": false},\n    {\"index\": 1, \"directory\": \""
                              + Work("old/cpu") + "\", \"projectFile\": \"" + Work("old/cpu/cpu.kpj")
                              + "\", \"answer\": \"no\", \"written\": false}\n  ],\n  \"activeProject\": null,\n"
                                "  \"activeRecorded\": false\n}\n");
    EXPECT_NE(result.err.find("Import project " + Work("old/alu") + " as " + Work("old/alu/alu.kpj") + "? No"),
              std::string::npos)
        << result.err;
    // The current project was not migrated, so none became active and the command reports that
    // with 1.
    EXPECT_EQ(Run({"active"}).status, 1);
}

TEST_F(QuondelctlMigrateTest, OnlyTheNamedProjectsAreMigratedAndTheCurrentOneBecomesActive)
{
    // The name is relative and ends with a slash, while the list holds an absolute path without
    // one. It has to be brought to the same form before the two are compared.
    const Result result = Ok({"migrate", "project.lst", "--only", "old/cpu/"});
    EXPECT_FALSE(Written("alu"));
    EXPECT_TRUE(Written("cpu"));
    EXPECT_EQ(result.out, "0\t" + Work("old/alu") + "\t" + Work("old/alu/alu.kpj") + "\tnot migrated\n1\t"
                              + Work("old/cpu") + "\t" + Work("old/cpu/cpu.kpj") + "\twritten\nActive project: "
                              + Work("old/cpu/cpu.kpj") + "\n");
    // The primary directory is the project's own, not the /elsewhere in its old search order.
    EXPECT_EQ(Active(), "Project file: " + Work("old/cpu/cpu.kpj") + "\nPrimary directory: " + Work("old/cpu") + "\n");
    // Activation rewrites plotvane.ini, and the old search order survives as the backup.
    EXPECT_EQ(ReadFileBytes(Work("old/cpu/plotvane.bak")), "dir [p] /elsewhere\ndir [r] /lib/cpu (cpu)\n");
}

TEST_F(QuondelctlMigrateTest, YesMigratesEveryProjectAndFailuresExitWithOne)
{
    Ok({"migrate", "project.lst", "--yes"});
    EXPECT_TRUE(Written("alu"));
    EXPECT_TRUE(Written("cpu"));

    // A project without its plotvane.ini gets no project file, and the run says so.
    WriteFileBytes(Work("broken.lst"), "0\n" + Work("old/empty") + "\n");
    const Result broken = Run({"migrate", "broken.lst", "--yes"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("Unable to read plotvane.ini"), std::string::npos) << broken.err;
    EXPECT_FALSE(Written("empty"));

    const Result missing = Run({"migrate", "none.lst", "--yes"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Unable to import projects from " + Work("none.lst")), std::string::npos) << missing.err;
    // The directory exists but is not in the list. That can be found out only by reading the list,
    // so it ends with 1, whereas --yes together with --only is a usage error and ends with 2.
    const Result unknown = Run({"migrate", "project.lst", "--only", "old/empty"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find(Work("old/empty") + " is not a project of "), std::string::npos) << unknown.err;
    EXPECT_EQ(Run({"migrate", "project.lst", "--yes", "--only", "old/cpu"}).status, 2);
    EXPECT_EQ(Run({"migrate"}).status, 2);
}

TEST_F(QuondelctlMigrateTest, OnlyMayNameSeveralProjects)
{
    // The option may be repeated, unlike --alias, which is refused the second time. Both ways of
    // giving a value are used, once with a relative and once with an absolute path.
    const Result result = Ok({"migrate", "project.lst", "--only=old/alu", "--only", Work("old/cpu")});
    EXPECT_TRUE(Written("alu"));
    EXPECT_TRUE(Written("cpu"));
    EXPECT_NE(result.err.find("? Yes (--only)"), std::string::npos) << result.err;
}

TEST_F(QuondelctlTest, CheckExitsWithZeroForASoundProject)
{
    // The sym directory is what lets the library pass as sound; the later check tests set up the
    // same one so that it adds no finding of its own.
    std::filesystem::create_directories(Work("lib/sym"));
    Ok({"new", "p.kpj"});
    Ok({"add", "p.kpj", "lib", "--alias", "std"});
    const Result text = Ok({"check", "p.kpj"});
    EXPECT_EQ(text.out, "");
    const Result json = Ok({"check", "p.kpj", "--json"});
    EXPECT_EQ(json.out, "{\n  \"projectFile\": \"" + Work("p.kpj") + "\",\n  \"sound\": true,\n  \"findings\": []\n}\n");
}

// Sets up one project with several faults and holds the text and the JSON to the same findings in
// the same order. An entry may have more than one: the third is missing on disk and also has a bad
// alias.
TEST_F(QuondelctlTest, CheckListsEachFindingWithItsEntryAndExitsWithOne)
{
    std::filesystem::create_directories(Work("lib/sym"));
    Ok({"new", "p.kpj"});
    Ok({"add", "p.kpj", "lib", "--alias", "std"});
    Ok({"add", "p.kpj", "lib", "--alias", "std", "--type", "w", "--allow-other-type"});
    // add refuses such an alias; an old search order brings it in.
    WriteFileBytes(Work("old.ini"), "dir [r] " + Work("gone") + " (9x)\n");
    Ok({"import", "p.kpj", "old.ini"});
    // The directory is not created, since --create-primary is not given, and the command still
    // succeeds. That leaves the finding about the primary directory, which belongs to no entry and
    // shows "-" or null.
    Ok({"primary", "p.kpj", "nowhere"});
    const std::string gone = Work("gone");
    const Result text = Run({"check", "p.kpj"});
    EXPECT_EQ(text.status, 1);
    // Counted from 1 for the reader; JSON keeps the indexes.
    EXPECT_EQ(text.out, "2\tduplicate-other-type\tDuplicates entry 1 with another access type.\n"
                        "3\tmissing-library\tThe directory " + gone + " does not exist.\n"
                        "3\talias-leading-digit\tThe alias 9x starts with a digit.\n"
                        "-\tprimary-missing\tThe primary directory " + Work("nowhere") + " does not exist.\n");
    const Result json = Run({"check", "--json", "p.kpj"});
    EXPECT_EQ(json.status, 1);
    // The duplicate is entry 1 with other 0 here, where the text says 2 and 1. The message keeps
    // counting from 1 in both forms.
    EXPECT_EQ(json.out,
              "{\n  \"projectFile\": \"" + Work("p.kpj") + "\",\n  \"sound\": false,\n  \"findings\": [\n"
              "    {\"kind\": \"duplicate-other-type\", \"entry\": 1, \"other\": 0, \"message\": \"Duplicates entry 1 "
              "with another access type.\"},\n"
              "    {\"kind\": \"missing-library\", \"entry\": 2, \"other\": null, \"message\": \"The directory " + gone
              + " does not exist.\"},\n"
              "    {\"kind\": \"alias-leading-digit\", \"entry\": 2, \"other\": null, \"message\": \"The alias 9x starts "
              "with a digit.\"},\n"
              "    {\"kind\": \"primary-missing\", \"entry\": null, \"other\": null, \"message\": \"The primary "
              "directory " + Work("nowhere") + " does not exist.\"}\n  ]\n}\n");
}

// The window refuses to open such a file; the check names the entry instead.
TEST_F(QuondelctlTest, CheckReportsAControlCharacterTheWindowWouldRefuse)
{
    std::filesystem::create_directories(Work("lib/sym"));
    const std::string lib = Work("lib");
    const std::string primary = Work();
    // The file is put together by hand, because add refuses a control character and so cannot
    // produce it. The explicit length keeps the zero bytes in the string.
    std::string bytes("\x01\x00\xFF\xFF\x00\x00\x10\x00", 8);
    bytes += "CPlotvaneLibrary";
    // The length goes into a single byte, so the path must stay shorter than 255 characters, as FF
    // introduces the long form. The same holds for the primary directory below.
    bytes += static_cast<char>(lib.size()) + lib;
    // Two literals on purpose: written as one, "\x03a" would be read as a single hexadecimal
    // escape and swallow the a. The length 3 counts a, the line break and b.
    bytes += std::string("\x03" "a\nb", 4);
    bytes += std::string(4, '\0');
    bytes += static_cast<char>(primary.size()) + primary;
    WriteFileBytes(Work("c.kpj"), bytes);
    const Result json = Run({"check", "c.kpj", "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("{\"kind\": \"alias-control-character\", \"entry\": 0,"), std::string::npos) << json.out;
}

TEST_F(QuondelctlTest, CheckOfAFileThatCannotBeReadSaysWhy)
{
    WriteFileBytes(Work("bad.kpj"), "\x01");
    const Result bad = Run({"check", "bad.kpj"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    // rfind from position 0 succeeds only if the text stands at the very start, so nothing may be
    // printed before the error line.
    EXPECT_EQ(bad.err.rfind("quondelctl check: error: cannot check " + Work("bad.kpj") + ": ", 0), 0u) << bad.err;
    const Result missing = Run({"check", "none.kpj"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.kpj"), std::string::npos);
    EXPECT_EQ(Run({"check"}).status, 2);
}

// Another program that holds the project's lock and never lets go: every command that
// changes the project gives up after the time-out of the settings, with the reason, and the
// file stays as it was.
TEST_F(QuondelctlTest, ProjectLockedElsewhereFailsEveryChangeAfterTheTimeOut)
{
    Ok({"new", "p.kpj", "--primary", "prim", "--create-primary"});
    Ok({"add", "p.kpj", "/lib/std"});
    std::filesystem::create_directories(dir / "config/Korvalent");
    // A short time-out of 30 milliseconds keeps the six refused commands below from slowing down
    // the test.
    WriteFileBytes(dir / "config/Korvalent/Korvalent Project Manager.ini", "[Files]\nLockTimeoutMilliseconds=30\n");
    const std::string file = Work("p.kpj");
    const std::string before = ReadFileBytes(file);
    // Opened for reading, which is enough for flock. The lock belongs to this open file, so it
    // conflicts with the tool's own opening. O_CLOEXEC keeps the started tools from holding on to
    // the descriptor and with it the lock.
    const int other = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    // Moving 0 to 0 would change nothing, and the search order to import does not exist. Both are
    // still refused because of the lock, so it is asked for before the command looks at its work.
    const std::vector<std::vector<std::string>> commands = {
        {"new", "p.kpj", "--force"},      {"add", "p.kpj", "/lib/more"}, {"remove", "p.kpj", "0"},
        {"move", "p.kpj", "0", "0"},      {"primary", "p.kpj", "/x"},    {"import", "p.kpj", "/nowhere/plotvane.ini"},
    };
    for (const auto &args : commands) {
        SCOPED_TRACE(args[0]);
        const Result result = Run(args);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("quondelctl " + args[0] + ": error: cannot change " + file
                                  + ": the project file is locked by another program\n"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(ReadFileBytes(file), before);
    }
    // Closing the descriptor gives up the lock. The add that failed above now succeeds, so the
    // lock was the reason for the refusal.
    close(other);
    Ok({"add", "p.kpj", "/lib/more"});
}

// Another user's link planted in a sticky world-writable directory names a file of ours:
// `new --force` refuses to write through it, with the reason, and the file stays.
TEST_F(QuondelctlTest, NewForceDoesNotWriteThroughAnotherUsersLinkInASharedDirectory)
{
    const std::string shared = dir / "shared";
    std::filesystem::create_directory(shared);
    const std::string victim = dir / "secret";
    WriteFileBytes(victim, "secret");
    const std::string link = shared + "/proj.kpj";
    std::filesystem::create_symlink(victim, link);
    // lchown changes the owner of the link itself, where chown would follow it and change the
    // target.
    if (lchown(link.c_str(), 65534, 65534) != 0)
        GTEST_SKIP() << "cannot give a link to another user here (needs the superuser)";
    // Set with chmod, since the mode given when a directory is created is cut down by the umask.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const Result result = Run({"new", link, "--force"});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_NE(result.err.find(link + " is a symbolic link of another user in the shared directory " + shared
                              + " (sticky and writable by everyone), which is not followed"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFileBytes(victim), "secret");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Not sticky: a link there is followed, as the kernel follows it.
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    Ok({"new", link, "--force"});
    // The project was written into the link's target, and the link itself is still there: the save
    // did not replace it with a regular file.
    EXPECT_NE(ReadFileBytes(victim), "secret");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}
