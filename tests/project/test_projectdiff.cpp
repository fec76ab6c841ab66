// The differences of two projects: which libraries came, went, moved or changed, with the
// fewest moves that explain a new order.

#include <gtest/gtest.h>

#include "project/cplotvanelibrary.h"
#include "project/projectdiff.h"

namespace {

// Checks DiffProjects by turning its result into text and comparing that text with a literal.
// Describe writes one line when the primary directory changed and one for each library difference
// in the order reported, with kind, both indexes and path, so a single string comparison pins
// order and content together. R and W build readonly and writeable entries to keep the table of
// cases short. A second test runs a long reversed list, where the number of moves is easy to work
// out by hand.
std::string Describe(const ProjectDifference &difference)
{
    std::string text;
    if (difference.primaryDirectory)
        text += "primary " + difference.primaryDirectory->first + " " + difference.primaryDirectory->second + "\n";
    for (const LibraryDifference &d : difference.libraries) {
        // A removed library has no after entry, so its path has to come from before; where both
        // exist the new path is printed.
        const KpjEntry &entry = d.after ? *d.after : *d.before;
        text += std::string(DifferenceKindName(d.kind)) + " " + std::to_string(d.from) + " " + std::to_string(d.to)
                + " " + entry.path;
        if (d.kind == LibraryDifference::TypeChanged)
            text += std::string(" ") + CPlotvaneLibrary::TypeLetter(d.before->type) + ">"
                    + CPlotvaneLibrary::TypeLetter(d.after->type);
        if (d.kind == LibraryDifference::AliasChanged)
            text += " " + d.before->alias + ">" + d.after->alias;
        text += "\n";
    }
    return text;
}

KpjEntry R(std::string path, std::string alias = "") { return {std::move(path), std::move(alias), LibReadonly}; }
KpjEntry W(std::string path, std::string alias = "") { return {std::move(path), std::move(alias), LibWriteable}; }

struct Case {
    const char *name;
    KpjProject first;
    KpjProject second;
    std::string expected;
};

} // namespace

TEST(ProjectDiff, EachKindOfChangeIsNamedWithItsIndexes)
{
    // An index of -1 marks the side on which the library does not exist. Unchanged relative order
    // is what counts as staying: going from a b c d to d a b c keeps a, b and c in sequence, so
    // the one line is the move of d from 3 to 0.
    const std::vector<Case> cases = {
        {"the same project", {{R("/a"), R("/b")}, "/p"}, {{R("/a"), R("/b")}, "/p"}, ""},
        {"letter case of path and alias is no change", {{R("/Lib/A", "Std")}, "/p"}, {{R("/lib/a", "std")}, "/p"},
         ""},
        {"primary directory compared byte for byte", {{}, "/p"}, {{}, "/P"}, "primary /p /P\n"},
        {"added and removed", {{R("/a"), R("/b")}, "/p"}, {{R("/b"), R("/c")}, "/p"},
         "removed 0 -1 /a\nadded -1 1 /c\n"},
        {"one library taken to the top is one move", {{R("/a"), R("/b"), R("/c"), R("/d")}, "/p"},
         {{R("/d"), R("/a"), R("/b"), R("/c")}, "/p"}, "moved 3 0 /d\n"},
        {"two swapped: one of them moved", {{R("/a"), R("/b")}, "/p"}, {{R("/b"), R("/a")}, "/p"},
         "moved 0 1 /a\n"},
        {"removal before does not move the rest", {{R("/x"), R("/a"), R("/b")}, "/p"}, {{R("/a"), R("/b")}, "/p"},
         "removed 0 -1 /x\n"},
        {"type changed", {{R("/a"), R("/b")}, "/p"}, {{R("/a"), W("/b")}, "/p"}, "type 1 1 /b r>w\n"},
        {"moved and type changed", {{R("/a"), R("/b")}, "/p"}, {{W("/b"), R("/a")}, "/p"},
         "type 1 0 /b r>w\nmoved 0 1 /a\n"},
        {"alias changed on a path there once", {{R("/a", "old")}, "/p"}, {{R("/a", "new")}, "/p"},
         "alias 0 0 /a old>new\n"},
        {"a path there twice is not guessed at", {{R("/a", "x"), R("/a", "y")}, "/p"},
         {{R("/a", "z"), R("/a", "w")}, "/p"},
         "removed 0 -1 /a\nremoved 1 -1 /a\nadded -1 0 /a\nadded -1 1 /a\n"},
        {"copies of one library pair in order", {{R("/a"), R("/b"), R("/a")}, "/p"},
         {{R("/a"), R("/a"), R("/b")}, "/p"}, "moved 1 2 /b\n"},
        {"from nothing", {{}, "/p"}, {{R("/a"), W("/b")}, "/p"}, "added -1 0 /a\nadded -1 1 /b\n"},
    };
    for (const Case &c : cases) {
        const ProjectDifference difference = DiffProjects(c.first, c.second);
        EXPECT_EQ(Describe(difference), c.expected) << c.name;
        EXPECT_EQ(difference.Same(), c.expected.empty()) << c.name;
    }
}

TEST(ProjectDiff, AReversedLongListHasOneFewerMovesThanLibraries)
{
    KpjProject first{{}, "/p"};
    KpjProject second{{}, "/p"};
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        first.entries.push_back(R("/lib/" + std::to_string(i)));
        // Inserting at the front reverses the list: library i is at index i in the first project
        // and at 1999 - i in the second.
        second.entries.insert(second.entries.begin(), R("/lib/" + std::to_string(i)));
    }
    const ProjectDifference difference = DiffProjects(first, second);
    // Any two libraries have changed their relative order, so just one can count as staying and
    // the other 1999 are moves.
    ASSERT_EQ(difference.libraries.size(), static_cast<size_t>(kCount - 1));
    for (const LibraryDifference &d : difference.libraries) {
        EXPECT_EQ(d.kind, LibraryDifference::Moved);
        // For example the library at 0 ends at 1999 and the one at 1999 ends at 0.
        EXPECT_EQ(d.to, kCount - 1 - d.from);
    }
}
