// The names two projects resolve differently, with the uncertainty a Megafile before the
// winner brings.

#include <gtest/gtest.h>

#include "project/resolveddifference.h"
#include "projecttest.h"

TEST(ResolvedDifference, OnlyNamesWithAnotherWinningDirectoryAreListed)
{
    Sandbox box;
    for (const char *file : {"std/sym/res.sym", "std/sym/and.sym", "own/sym/RES.sym", "own/sch/top", "mega/sym.lib"})
        WriteFile(box / file, "");
    fs::create_directories(box / "p");
    const KpjProject first{{{box / "std", "", LibReadonly}, {box / "own", "", LibReadonly}}, box / "p"};
    const KpjProject second{{{box / "mega", "", LibMegafile}, {box / "own", "", LibReadonly}, {box / "std", "", LibReadonly}},
                            box / "p"};
    const auto a = BuildResolutionIndex(first);
    const auto b = BuildResolutionIndex(second);
    ASSERT_TRUE(a && b);
    const std::vector<ResolvedNameDifference> differences = DiffResolvedNames(*a, *b);
    // res.sym now comes from own (and the Megafile before it may hide it); and.sym and top
    // come from where they came from.
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].kind, NameKind::Symbol);
    EXPECT_EQ(differences[0].name, "res.sym");
    EXPECT_EQ(a->Source(differences[0].firstWinner).path, box / "std");
    EXPECT_EQ(b->Source(differences[0].secondWinner).path, box / "own");
    EXPECT_TRUE(differences[0].uncertain);
    EXPECT_TRUE(DiffResolvedNames(*a, *a).empty());
}
