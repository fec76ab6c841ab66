// The preview of library edits: the names whose winning place would change, checked
// against an index built anew from the list after the edits (and the comparison of the two
// indexes), over random edit lists; and that it reads no directory twice.

#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "framework/core/cleantext.h"
#include "project/resolutionpreview.h"
#include "projecttest.h"

namespace {

// The list after the edits, run as the document runs them (stopping at the first refused).
std::vector<KpjEntry> RunEdits(std::vector<KpjEntry> list, const std::vector<LibraryEdit> &edits, int &run)
{
    run = 0;
    for (const LibraryEdit &edit : edits) {
        // Taken again for each edit, because an index refers to the list as the edits before it
        // left it.
        const int count = static_cast<int>(list.size());
        if (edit.kind == LibraryEdit::Add) {
            // Both -1 and count mean the end here. With 8 entries, -1 to 8 are accepted and 9
            // stops the run, keeping what the earlier edits did.
            if (edit.index < -1 || edit.index > count || !IsCleanText(edit.path))
                break;
            list.insert(edit.index < 0 ? list.end() : list.begin() + edit.index, {edit.path, edit.alias, edit.type});
        } else if (edit.kind == LibraryEdit::Delete) {
            if (edit.index < 0 || edit.index >= count)
                break;
            list.erase(list.begin() + edit.index);
        } else {
            // The target is a position in the list once the entry has been taken out, so the
            // highest is count - 1. With 8 entries, a target of 7 and a target of -1 both put the
            // entry last.
            if (edit.index < 0 || edit.index >= count || edit.to < -1 || edit.to > count - 1)
                break;
            // A copy, not a reference: the erase below shifts the later entries down, and a
            // reference would then no longer stand for the entry being moved.
            KpjEntry entry = list[static_cast<std::size_t>(edit.index)];
            list.erase(list.begin() + edit.index);
            list.insert(edit.to < 0 ? list.end() : list.begin() + edit.to, entry);
        }
        // A refused edit breaks out before this, so run is the number of edits applied ahead of
        // it.
        ++run;
    }
    return list;
}

// "kind name: from -> to" for every name whose winning directory differs between the two
// indexes, entries as each list numbers them.
std::set<std::string> Differences(const ResolutionIndex &before, const ResolutionIndex &after)
{
    std::set<std::string> lines;
    // The union of both indexes' names, since a name that only one of them holds has also changed.
    // Folding makes Name3 and name3 one name, and the kind in the pair keeps a symbol and a
    // schematic of the same name apart.
    std::set<std::pair<int, std::string>> names;
    for (const ResolutionIndex *index : {&before, &after})
        for (int s = 0; s < index->SourceCount(); ++s)
            for (int k = 0; k < kNameKinds; ++k) {
                const NameSet &set = index->Source(s).names->names[k];
                for (int i = 0; i < set.Count(); ++i)
                    names.emplace(k, CaseFoldedText(set.At(i)));
            }
    for (const auto &[k, name] : names) {
        const NameKind kind = static_cast<NameKind>(k);
        const int a = before.Winner(name, kind);
        const int b = after.Winner(name, kind);
        // Directories are compared rather than entry numbers: deleting entry 0 renumbers every
        // later library, yet their names still come from the same place. The numbers go only into
        // the text.
        const std::string dirA = a >= 0 ? before.Source(a).names->directory : "";
        const std::string dirB = b >= 0 ? after.Source(b).names->directory : "";
        if (dirA != dirB)
            lines.insert(std::string(NameKindWord(kind)) + " " + name + ": "
                         + (a >= 0 ? std::to_string(before.Source(a).entry) : "none") + " -> "
                         + (b >= 0 ? std::to_string(after.Source(b).entry) : "none"));
    }
    return lines;
}

// Puts the preview's changes into the same text as Differences, so the two sets can be compared
// directly. Names are folded because a change carries the spelling of a file, and a null place
// stands for a name that has no winner on that side.
std::set<std::string> Lines(const PreviewResult &result)
{
    std::set<std::string> lines;
    for (const NameChange &change : result.changes) {
        const PreviewPlace *from = result.From(change);
        const PreviewPlace *to = result.To(change);
        lines.insert(std::string(NameKindWord(change.kind)) + " " + CaseFoldedText(change.name) + ": "
                     + (from ? std::to_string(from->entry) : "none") + " -> " + (to ? std::to_string(to->entry) : "none"));
    }
    return lines;
}

} // namespace

// Every round edits the same starting list and compares with the same first index, so rounds don't
// build on one another. What does carry over is the preview object and the directories it has
// read.
TEST(ResolutionPreview, AgreesWithARebuildOverRandomEdits)
{
    Sandbox box;
    // The fixed seed repeats the same edits on every run, so the round named in a failure can be
    // reached again.
    std::mt19937 random(20270102);
    // Eight libraries (and three more to add) drawing from twelve names of each kind, in
    // random letter case; one is a Megafile, one is missing.
    const int libraries = 11;
    std::vector<std::string> dirs;
    for (int l = 0; l < libraries; ++l) {
        const std::string dir = box / ("lib" + std::to_string(l));
        dirs.push_back(dir);
        if (l == 9)
            continue; // missing
        fs::create_directories(dir);
        for (int n = 0; n < 12; ++n)
            for (const char *kind : {"sym", "sch"})
                if (random() % 3 == 0) {
                    std::string name = "name" + std::to_string(n);
                    if (random() % 2)
                        name[0] = 'N';
                    WriteFile(dir + "/" + kind + "/" + name, "");
                }
    }
    // This directory may also hold sym and sch subdirectories, so what it offers depends on the
    // type it is listed with. The edits below add it only as a directory library.
    WriteFile(dirs[3] + "/sym.lib", "");
    fs::create_directories(box / "primary/sym");
    WriteFile(box / "primary/sym/name0", "");

    KpjProject project;
    project.primaryDirectory = box / "primary";
    // Directories 8, 9 and 10 stay out of the starting list, so only an added entry can bring them
    // in.
    for (int l = 0; l < 8; ++l)
        project.entries.push_back({dirs[static_cast<std::size_t>(l)], "", l == 3 ? LibMegafile : LibReadonly});
    auto index = std::make_shared<const ResolutionIndex>(*BuildResolutionIndex(project));
    // Made once, outside the loop: the count of directories read at the end covers all the rounds
    // together.
    ResolutionPreview preview(index);

    for (int round = 0; round < 400; ++round) {
        std::vector<LibraryEdit> edits;
        // Follows the length the list will have as edits are drawn, so that later indexes fit it.
        // It can drift only after a refused edit, where the run has ended anyway.
        int count = static_cast<int>(project.entries.size());
        const int length = 1 + static_cast<int>(random() % 5);
        for (int e = 0; e < length; ++e) {
            const int choice = static_cast<int>(random() % 3);
            // Now and then an index one beyond the list, which stops the run.
            const int slack = random() % 10 == 0 ? 1 : 0;
            if (choice == 0) {
                // Drawn from all the directories, so a library already listed can be added a
                // second time.
                const std::string &dir = dirs[random() % dirs.size()];
                const LibraryType type = random() % 4 == 0 ? LibWriteable : LibReadonly;
                // With count 8 and no slack this gives -1 to 8, all valid; slack makes 9 possible.
                edits.push_back(LibraryEdit::Adding(dir, "", type, static_cast<int>(random() % (count + 2 + slack)) - 1));
                ++count;
            } else if (choice == 1 && count > 0) {
                edits.push_back(LibraryEdit::Deleting(static_cast<int>(random() % (count + slack))));
                --count;
            } else if (count > 0) {
                edits.push_back(LibraryEdit::Moving(static_cast<int>(random() % (count + slack)),
                                                    static_cast<int>(random() % (count + 1 + slack)) - 1));
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        int run = 0;
        KpjProject after{RunEdits(project.entries, edits, run), project.primaryDirectory};
        const std::optional<ResolutionIndex> rebuilt = BuildResolutionIndex(after);
        // Ends the test here if the build gave nothing, as the lines below dereference the result.
        ASSERT_TRUE(rebuilt);
        const PreviewResult result = preview.Preview(edits);
        EXPECT_EQ(result.editsRun, run);
        const std::set<std::string> expected = Differences(*index, *rebuilt);
        EXPECT_EQ(Lines(result), expected);
        // The comparison of two indexes says the same.
        std::set<std::string> compared;
        for (const ResolutionDifference &d : CompareResolutions(*index, *rebuilt))
            compared.insert(std::string(NameKindWord(d.kind)) + " " + CaseFoldedText(d.name) + ": "
                            + (d.before >= 0 ? std::to_string(index->Source(d.before).entry) : "none") + " -> "
                            + (d.after >= 0 ? std::to_string(rebuilt->Source(d.after).entry) : "none"));
        EXPECT_EQ(compared, expected);
        // One more than the entries, because the primary directory stands first with entry -1;
        // library i is therefore at i + 1.
        ASSERT_EQ(result.after.size(), after.entries.size() + 1);
        EXPECT_EQ(result.after[0].entry, -1);
        for (std::size_t i = 0; i < after.entries.size(); ++i) {
            EXPECT_EQ(result.after[i + 1].path, after.entries[i].path);
            EXPECT_EQ(result.after[i + 1].entry, static_cast<int>(i));
        }
    }
    // Each directory added by an edit was read once, however often it was added: the three
    // libraries not in the list, and the Megafile's directory read as a directory library.
    EXPECT_EQ(preview.DirectoriesRead(), 4);
}

TEST(ResolutionPreview, NamesThePlacesOfAMoveAndFlagsAMegafile)
{
    Sandbox box;
    WriteFile(box / "a/sym/res.sym", "");
    WriteFile(box / "b/sym/RES.sym", "");
    WriteFile(box / "b/sym/cap.sym", "");
    WriteFile(box / "m/sym.lib", "");
    KpjProject project{{{box / "a", "std", LibReadonly}, {box / "b", "", LibReadonly}, {box / "m", "", LibMegafile}},
                       box / "primary"};
    ResolutionPreview preview(std::make_shared<const ResolutionIndex>(*BuildResolutionIndex(project)));

    // Puts b ahead of a. The name res.sym, the same in both but for case, passes from a to b,
    // while cap.sym stays in b and is no change although b's number falls from 1 to 0.
    PreviewResult result = preview.Preview({LibraryEdit::Moving(1, 0)});
    ASSERT_EQ(result.changes.size(), 1u);
    EXPECT_EQ(result.changes[0].name, "RES.sym");
    const PreviewPlace *from = result.From(result.changes[0]);
    const PreviewPlace *to = result.To(result.changes[0]);
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->Label(), box / "a" + " (std)");
    // Each place is numbered in its own list, from before the edits and after them, so two
    // different libraries can both be 0.
    EXPECT_EQ(from->entry, 0);
    EXPECT_EQ(to->entry, 0);
    EXPECT_EQ(to->path, box / "b");
    EXPECT_FALSE(result.megafileTouched);

    // Moving the Megafile changes no name here, so the list of changes alone would not show that
    // one was touched.
    result = preview.Preview({LibraryEdit::Moving(2, 0)});
    EXPECT_TRUE(result.changes.empty());
    EXPECT_TRUE(result.megafileTouched);

    // The second delete acts on the list left by the first, so it removes b. The lines still give
    // b as 1, its number before both edits.
    result = preview.Preview({LibraryEdit::Deleting(0), LibraryEdit::Deleting(0)});
    EXPECT_EQ(Lines(result), (std::set<std::string>{"sym cap.sym: 1 -> none", "sym res.sym: 0 -> none"}));
    // None of these edits adds a library, so the names already in the index are enough.
    EXPECT_EQ(preview.DirectoriesRead(), 0);
}
