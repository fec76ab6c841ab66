// Which library rows a new index changes: a table of list edits between two indexes of one
// sandbox (each with the rows it must name), and a directory read again.

#include <algorithm>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "project/resolutionindex.h"
#include "project/resolutionrowchanges.h"
#include "projecttest.h"

namespace {

class ResolutionRowChangesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // a and c share x.sym; b is missing; d holds only its own name; e holds y.sym.
        WriteFile(m_box / "a/sym/x.sym", "");
        WriteFile(m_box / "c/sym/x.sym", "");
        WriteFile(m_box / "d/sym/d.sym", "");
        WriteFile(m_box / "e/sym/y.sym", "");
        fs::create_directories(m_box / "primary");
        m_project = {{Entry("a"), Entry("b"), Entry("c"), Entry("d")}, m_box / "primary"};
    }
    KpjEntry Entry(const char *name) const { return {m_box / name, "", LibReadonly}; }
    ResolutionIndex Build(const KpjProject &project, const ResolutionIndex *reuse = nullptr) const
    {
        ResolutionBuildControl control;
        if (reuse)
            control.known = reuse->DirectoryReads();
        std::optional<ResolutionIndex> index = BuildResolutionIndex(project, control);
        EXPECT_TRUE(index.has_value());
        return std::move(*index);
    }
    // The list indexes of the changed sources.
    static std::vector<int> ChangedEntries(const ResolutionRowChanges &changes)
    {
        std::vector<int> entries;
        for (const int source : changes.changed)
            entries.push_back(source - 1);
        return entries;
    }

    Sandbox m_box;
    KpjProject m_project;
};

} // namespace

TEST_F(ResolutionRowChangesTest, TheFirstIndexChangesEveryRowAndCountsItsShadowedNames)
{
    const ResolutionIndex index = Build(m_project);
    const ResolutionRowChanges changes = RowChangesBetween(nullptr, index);
    EXPECT_EQ(ChangedEntries(changes), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(changes.shadowed.size(), 5u);
    for (int source = 0; source < index.SourceCount(); ++source)
        EXPECT_EQ(changes.shadowed[static_cast<std::size_t>(source)], index.ShadowedCount(source)) << source;
    EXPECT_EQ(changes.shadowed[3], 1); // c's x.sym, hidden by a's
}

TEST_F(ResolutionRowChangesTest, AListEditChangesOnlyTheRowsWhoseNamesPlaceChanged)
{
    struct Case {
        const char *edit;
        std::function<void(std::vector<KpjEntry> &)> apply;
        std::vector<int> changed; // list indexes after the edit
    };
    const Case cases[] = {
        {"the last deleted", [](auto &list) { list.pop_back(); }, {}},
        {"one added at the end", [this](auto &list) { list.push_back(Entry("e")); }, {4}},
        {"one moved past the others without changing a winner",
         [](auto &list) { std::rotate(list.begin() + 1, list.begin() + 2, list.begin() + 3); }, {}},
        {"the winner of x.sym moved after its copy",
         [](auto &list) { std::rotate(list.begin(), list.begin() + 1, list.begin() + 3); }, {1, 2}},
        // Equal entries are matched in order: the first c now wins, and the second is the
        // one that is new.
        {"a copy of x.sym added in front", [this](auto &list) { list.insert(list.begin(), Entry("c")); }, {0, 1, 3}},
        {"the winner of x.sym deleted", [](auto &list) { list.erase(list.begin()); }, {1}},
    };
    const ResolutionIndex before = Build(m_project);
    for (const Case &c : cases) {
        KpjProject after = m_project;
        c.apply(after.entries);
        const ResolutionIndex index = Build(after, &before);
        EXPECT_EQ(ChangedEntries(RowChangesBetween(&before, index)), c.changed) << c.edit;
    }
}

TEST_F(ResolutionRowChangesTest, ADirectoryReadAgainChangesItsRowsAndSaysSo)
{
    const ResolutionIndex before = Build(m_project);
    WriteFile(m_box / "d/sym/new.sym", "");
    // Everything but d taken over from the last index.
    ResolutionBuildControl control;
    for (const auto &read : before.DirectoryReads())
        if (read->directory != m_box / "d")
            control.known.push_back(read);
    const std::optional<ResolutionIndex> after = BuildResolutionIndex(m_project, control);
    ASSERT_TRUE(after);
    const ResolutionRowChanges changes = RowChangesBetween(&before, *after);
    EXPECT_EQ(ChangedEntries(changes), (std::vector<int>{3}));
    EXPECT_EQ(changes.reread, (std::vector<char>{0, 0, 0, 0, 1}));
}

namespace {

// The rows' matching stated plainly: the k-th library of an identity (path, alias, type) in
// the new index meets the k-th in the old one; a row changes unless it met one with the same
// reading and as many shadowed names.
std::vector<int> ChangedByPlainMatching(const ResolutionIndex &before, const ResolutionIndex &after)
{
    const auto same = [](const ResolutionSource &a, const ResolutionSource &b) {
        return a.path == b.path && a.alias == b.alias && a.type == b.type;
    };
    std::vector<bool> taken(static_cast<std::size_t>(before.SourceCount()), false);
    std::vector<int> changed;
    for (int source = 1; source < after.SourceCount(); ++source) {
        int old = -1;
        for (int s = 1; s < before.SourceCount() && old < 0; ++s)
            if (!taken[static_cast<std::size_t>(s)] && same(before.Source(s), after.Source(source)))
                old = s;
        if (old >= 0)
            taken[static_cast<std::size_t>(old)] = true;
        if (old < 0 || before.Source(old).names != after.Source(source).names ||
            before.ShadowedCount(old) != after.ShadowedCount(source))
            changed.push_back(source);
    }
    return changed;
}

} // namespace

TEST_F(ResolutionRowChangesTest, RandomEditsOfAListWithEqualEntriesNameTheRowsThatPlainMatchingNames)
{
    // Equal entries, an alias and a second type make identities that differ in one part only.
    const std::vector<KpjEntry> pool = {Entry("a"), Entry("b"), Entry("c"), Entry("d"), Entry("e"),
                                        {m_box / "a", "al", LibReadonly}, {m_box / "c", "", LibWriteable}};
    std::mt19937 random(23);
    KpjProject project = m_project;
    std::shared_ptr<const ResolutionIndex> before = std::make_shared<const ResolutionIndex>(Build(project));
    ResolutionRowChanges rows = RowChangesBetween(nullptr, *before);
    for (int round = 0; round < 400; ++round) {
        std::vector<KpjEntry> &list = project.entries;
        const auto size = static_cast<int>(list.size());
        const int kind = size == 0 ? 0 : static_cast<int>(random() % 3);
        if (kind == 0 || size < 2)
            list.insert(list.begin() + static_cast<int>(random() % static_cast<unsigned>(size + 1)),
                        pool[random() % pool.size()]);
        else if (kind == 1 || size > 12)
            list.erase(list.begin() + static_cast<int>(random() % static_cast<unsigned>(size)));
        else {
            const int from = static_cast<int>(random() % static_cast<unsigned>(size));
            KpjEntry moved = list[static_cast<std::size_t>(from)];
            list.erase(list.begin() + from);
            list.insert(list.begin() + static_cast<int>(random() % static_cast<unsigned>(size)), moved);
        }
        auto after = std::make_shared<const ResolutionIndex>(Build(project, before.get()));
        const std::vector<int> expected = ChangedByPlainMatching(*before, *after);
        // With the old counts carried over, as the watcher does, and counted afresh.
        const ResolutionRowChanges carried = RowChangesBetween(before.get(), *after, &rows.shadowed);
        const ResolutionRowChanges counted = RowChangesBetween(before.get(), *after);
        ASSERT_EQ(carried.changed, expected) << "round " << round;
        ASSERT_EQ(counted.changed, expected) << "round " << round;
        for (int source = 0; source < after->SourceCount(); ++source)
            ASSERT_EQ(carried.shadowed[static_cast<std::size_t>(source)], after->ShadowedCount(source)) << round;
        rows = carried;
        before = after;
    }
}
