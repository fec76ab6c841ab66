// quondelctl relocate end to end: a project whose libraries moved from old/ to new/, the
// changes and notes held against golden files, the file saved only when something changed.

#include <filesystem>

#include <gtest/gtest.h>

#include "project/kpjfile.h"
#include "tests/tools/ctlgolden.h"

namespace {

// Fixture of five libraries, picked so that a relocation from old to new meets different states on
// disk. Only std and the megafile have symbols waiting under new/. For oldish/x there is
// newish/x/sym, which a plain text replacement of "old" by "new" would wrongly find.
class CtlRelocateTest : public ::testing::Test {
protected:
    CtlScratch scratch;
    // Must stay declared after scratch: members are initialised in declaration order, and this
    // initialiser calls scratch.Work().
    std::string file = scratch.Work("board.kpj");

    void SetUp() override
    {
        for (const char *dir : {"new/std/sym", "new/gone", "new/mega", "old/here", "newish/x/sym"})
            std::filesystem::create_directories(scratch.Work(dir));
        WriteFileBytes(scratch.Work("new/mega/sym.lib"), "");
        // The project is written straight from KpjWrite, so the setup does not depend on the tool
        // under test.
        WriteFileBytes(file, KpjWrite({{{scratch.Work("old/std"), "std", LibReadonly},
                                        {scratch.Work("old/gone"), "", LibReadonly},
                                        {scratch.Work("oldish/x"), "", LibReadonly},
                                        {scratch.Work("old/mega"), "", LibMegafile},
                                        {scratch.Work("old/here"), "here", LibWriteable}},
                                       scratch.Work()}));
    }
};

} // namespace

TEST_F(CtlRelocateTest, EachLibraryFoundAgainIsChangedAndPrinted)
{
    // The trailing slash of "new/" is deliberate. The dry run passes "new" and is held to the same
    // golden files, so the slash may not show in the output.
    const CtlResult result = scratch.Run({"relocate", "board.kpj", "--from", "old", "--to", "new/"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, scratch.Golden("relocate.txt"));
    EXPECT_EQ(result.err, scratch.Golden("relocate-notes.txt"));
    EXPECT_EQ(scratch.Run({"show", "board.kpj"}).out, scratch.Golden("relocate-show.txt"));
}

TEST_F(CtlRelocateTest, DryRunPrintsTheSameChangesAndWritesNothing)
{
    const std::string before = ReadFileBytes(file);
    const CtlResult result = scratch.Run({"relocate", "board.kpj", "--dry-run", "--from", "old", "--to", "new"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, scratch.Golden("relocate.txt"));
    EXPECT_EQ(result.err, scratch.Golden("relocate-notes.txt"));
    EXPECT_EQ(ReadFileBytes(file), before);
}

TEST_F(CtlRelocateTest, NothingToChangeLeavesTheFileAlone)
{
    // The time is kept besides the bytes, since saving identical content again would pass a
    // comparison of bytes alone.
    const auto written = std::filesystem::last_write_time(file);
    const std::string before = ReadFileBytes(file);
    // "old/he" is not a prefix of old/here's components; new/here does not exist.
    for (const auto &[from, to] : {std::pair{"old/he", "new/he"}, std::pair{"elsewhere", "new"}}) {
        const CtlResult result = scratch.Run({"relocate", "board.kpj", "--from", from, "--to", to});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

TEST_F(CtlRelocateTest, WrongUsageChangesNothing)
{
    const std::string before = ReadFileBytes(file);
    // Each of these lacks a required argument or gives an empty --from, which is a usage error,
    // status 2. The well-formed command on a missing project further down ends with 1 instead.
    const std::vector<std::vector<std::string>> cases = {
        {"relocate", "board.kpj", "--from", "old"},
        {"relocate", "board.kpj", "--to", "new"},
        {"relocate", "board.kpj", "--from", "", "--to", "new"},
        {"relocate", "--from", "old", "--to", "new"},
    };
    for (const auto &args : cases)
        EXPECT_EQ(scratch.Run(args).status, 2) << args.size();
    const CtlResult gone = scratch.Run({"relocate", "gone.kpj", "--from", "old", "--to", "new"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(ReadFileBytes(file), before);
}
