// Replacing a path prefix for the libraries it finds again: whole components only, and only
// for libraries that it turns from missing into present.

#include <set>

#include <gtest/gtest.h>

#include "project/libraryrelocation.h"

TEST(LibraryRelocation, APrefixIsReplacedOnlyAsWholeComponents)
{
    const struct {
        std::string path, from, to;
        std::optional<std::string> expected;
    } cases[] = {
        {"/mnt/a/lib", "/mnt/a", "/srv/b", "/srv/b/lib"},
        {"/mnt/a", "/mnt/a", "/srv/b", "/srv/b"},
        {"/mnt/ab/lib", "/mnt/a", "/srv/b", std::nullopt},
        {"/mnt/a/lib", "/mnt/a/", "/srv/b/", "/srv/b/lib"},
        {"/MNT/A/lib", "/mnt/a", "/srv/b", "/srv/b/lib"},
        {"/other/a/lib", "/mnt/a", "/srv/b", std::nullopt},
        {"/mnt", "/mnt/a", "/srv/b", std::nullopt},
        {"/mnt/a/lib", "/", "/new", "/new/mnt/a/lib"},
        {"/new/lib", "/new", "/", "/lib"},
        {"/new", "/new", "/", "/"},
        {"lib/std", "lib", "libs", "libs/std"},
        {"/mnt/a/lib", "", "/x", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplacePathPrefix(c.path, c.from, c.to), c.expected) << c.path << " " << c.from << " " << c.to;
}

TEST(LibraryRelocation, OnlyLibrariesTurnedFromMissingIntoPresentChange)
{
    const std::set<std::string> present = {"/old/here", "/new/moved", "/new/mega", "/new/taken", "/new/twin"};
    const LibraryDiskTest disk = [&](LibraryType, const std::string &path) {
        return present.count(path) ? LibraryAbsence::Present : LibraryAbsence::NoDirectory;
    };
    const std::vector<KpjEntry> entries = {
        {"/old/here", "", LibReadonly},     // 0: present where it is: left alone
        {"/old/moved", "m", LibReadonly},   // 1: found again
        {"/elsewhere/x", "", LibReadonly},  // 2: not under the prefix
        {"/old/gone", "", LibReadonly},     // 3: missing at the new place too
        {"/old/mega", "", LibMegafile},     // 4: found again
        {"/new/taken", "t", LibReadonly},   // 5: present already
        {"/old/taken", "t", LibReadonly},   // 6: would be entry 5
        {"/old/twin", "", LibWriteable},    // 7: found again
        {"/OLD/twin", "", LibWriteable},    // 8: would be entry 7 as it will be
        {"/old/" + std::string(260, 'x'), "", LibReadonly}, // 9: too long at the new place
    };
    const RelocationPlan plan = PlanRelocation(entries, "/old", "/new", disk);
    std::string changes;
    for (const LibraryRelocation &r : plan.changes)
        changes += std::to_string(r.index) + " " + r.from + " " + r.to + "\n";
    EXPECT_EQ(changes, "1 /old/moved /new/moved\n4 /old/mega /new/mega\n7 /old/twin /new/twin\n");
    std::string left;
    for (const LibraryLeftAlone &l : plan.leftAlone)
        left += std::to_string(l.index) + " " + std::to_string(l.reason) + " " + std::to_string(l.other) + "\n";
    EXPECT_EQ(left, "3 0 -1\n6 2 5\n8 2 7\n9 1 -1\n");
}
