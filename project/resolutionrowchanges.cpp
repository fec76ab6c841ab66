#include "project/resolutionrowchanges.h"

#include <functional>
#include <string_view>

namespace {

// Shadowed names of every source: a source's names less those it wins, in one pass over
// the distinct names; a directory with case twins is counted by the index itself.
std::vector<int> ShadowedCounts(const ResolutionIndex &index)
{
    std::vector<int> wins(static_cast<std::size_t>(index.SourceCount()), 0);
    for (const NameKind kind : {NameKind::Symbol, NameKind::Schematic})
        index.ForEachWinner(kind, [&wins](std::string_view, int winner) { ++wins[static_cast<std::size_t>(winner)]; });
    std::vector<int> shadowed(wins.size(), 0);
    for (int source = 0; source < index.SourceCount(); ++source) {
        const auto &sets = index.Source(source).names->names;
        const auto s = static_cast<std::size_t>(source);
        shadowed[s] = sets[0].HasCaseTwins() || sets[1].HasCaseTwins()
                          ? index.ShadowedCount(source)
                          : sets[0].Count() + sets[1].Count() - wins[s];
    }
    return shadowed;
}

// A library's identity between two indexes: its path, alias and type.
bool SameIdentity(const ResolutionSource &a, const ResolutionSource &b)
{
    return a.type == b.type && a.path == b.path && a.alias == b.alias;
}

std::size_t IdentityHash(const ResolutionSource &source)
{
    const std::hash<std::string_view> hash;
    std::size_t h = hash(source.path);
    h ^= hash(source.alias) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ (static_cast<std::size_t>(source.type) * 0x9e3779b97f4a7c15ULL);
}

std::size_t CellCount(std::size_t items)
{
    std::size_t cells = 8;
    while (cells < items * 2)
        cells *= 2;
    return cells;
}

// The old index's libraries from `first` on by identity, equal ones in order: each look-up
// of an identity takes the next of its equal entries, so that the k-th of equal entries of
// the new index meets the k-th of the old one. Cells and links are plain numbers: no
// allocation per library.
class IdentityQueue {
public:
    IdentityQueue(const ResolutionIndex &index, int first) : m_index(index)
    {
        const auto count = static_cast<std::size_t>(std::max(0, index.SourceCount() - first));
        m_cells.assign(CellCount(count), -1);
        m_next.assign(static_cast<std::size_t>(index.SourceCount()), -1);
        m_tail.assign(static_cast<std::size_t>(index.SourceCount()), -1);
        const std::size_t mask = m_cells.size() - 1;
        for (int source = first; source < index.SourceCount(); ++source) {
            const ResolutionSource &held = index.Source(source);
            std::size_t slot = IdentityHash(held) & mask;
            while (m_cells[slot] >= 0 && !SameIdentity(index.Source(m_cells[slot]), held))
                slot = (slot + 1) & mask;
            if (m_cells[slot] < 0) {
                m_cells[slot] = source;
                m_tail[static_cast<std::size_t>(source)] = source;
            } else {
                int &tail = m_tail[static_cast<std::size_t>(m_cells[slot])];
                m_next[static_cast<std::size_t>(tail)] = source;
                tail = source;
            }
        }
    }

    // The next old library of this identity, -1 when none is left.
    int Take(const ResolutionSource &held)
    {
        const std::size_t mask = m_cells.size() - 1;
        for (std::size_t slot = IdentityHash(held) & mask; m_cells[slot] != kEmpty; slot = (slot + 1) & mask) {
            const int head = m_cells[slot];
            if (head == kSpent) {
                if (m_spent[slot] != nullptr && SameIdentity(*m_spent[slot], held))
                    return -1;
                continue;
            }
            if (!SameIdentity(m_index.Source(head), held))
                continue;
            const int next = m_next[static_cast<std::size_t>(head)];
            if (next >= 0) {
                m_tail[static_cast<std::size_t>(next)] = m_tail[static_cast<std::size_t>(head)];
                m_cells[slot] = next;
            } else {
                // The cell stays taken so that the probes of other identities go on past it.
                if (m_spent.empty())
                    m_spent.assign(m_cells.size(), nullptr);
                m_spent[slot] = &m_index.Source(head);
                m_cells[slot] = kSpent;
            }
            return head;
        }
        return -1;
    }

private:
    static constexpr int kEmpty = -1;
    static constexpr int kSpent = -2;
    const ResolutionIndex &m_index;
    std::vector<int> m_cells; // the first old library left of an identity
    std::vector<int> m_next;  // the next old library of the same identity
    std::vector<int> m_tail;  // of a first library: the last of its identity
    std::vector<const ResolutionSource *> m_spent; // of a spent cell: its identity
};

// The old index's reading of each directory (the first source that read it), by directory.
class ReadsByDirectory {
public:
    explicit ReadsByDirectory(const ResolutionIndex &index) : m_index(index)
    {
        m_cells.assign(CellCount(static_cast<std::size_t>(index.SourceCount())), -1);
        const std::size_t mask = m_cells.size() - 1;
        const LibraryNames *last = nullptr;
        for (int source = 0; source < index.SourceCount(); ++source) {
            const LibraryNames *names = index.Source(source).names.get();
            if (names == last)
                continue;
            last = names;
            std::size_t slot = std::hash<std::string_view>()(names->directory) & mask;
            while (m_cells[slot] >= 0 && Directory(m_cells[slot]) != names->directory)
                slot = (slot + 1) & mask;
            if (m_cells[slot] < 0)
                m_cells[slot] = source;
        }
    }

    // The old reading of the directory, null when the old index had none.
    const LibraryNames *Find(const std::string &directory) const
    {
        const std::size_t mask = m_cells.size() - 1;
        for (std::size_t slot = std::hash<std::string_view>()(directory) & mask; m_cells[slot] >= 0;
             slot = (slot + 1) & mask)
            if (Directory(m_cells[slot]) == directory)
                return m_index.Source(m_cells[slot]).names.get();
        return nullptr;
    }

private:
    const std::string &Directory(int source) const { return m_index.Source(source).names->directory; }
    const ResolutionIndex &m_index;
    std::vector<int> m_cells;
};

} // namespace

ResolutionRowChanges RowChangesBetween(const ResolutionIndex *before, const ResolutionIndex &after,
                                       const std::vector<int> *shadowedBefore)
{
    ResolutionRowChanges changes;
    changes.shadowed = ShadowedCounts(after);
    changes.reread.assign(static_cast<std::size_t>(after.SourceCount()), 0);
    if (!before) {
        for (int source = 1; source < after.SourceCount(); ++source)
            changes.changed.push_back(source);
        return changes;
    }
    std::vector<int> counted;
    if (!shadowedBefore || shadowedBefore->size() != static_cast<std::size_t>(before->SourceCount())) {
        counted = ShadowedCounts(*before);
        shadowedBefore = &counted;
    }
    const ReadsByDirectory readBefore(*before);
    // Where both lists begin alike, the k-th of equal entries is at the same place in both;
    // only the libraries after that are matched by identity.
    int common = 1;
    const int shorter = std::min(before->SourceCount(), after.SourceCount());
    while (common < shorter && SameIdentity(before->Source(common), after.Source(common)))
        ++common;
    IdentityQueue earlier(*before, common);
    const LibraryNames *lastRead = nullptr;
    bool lastReread = false;
    for (int source = 0; source < after.SourceCount(); ++source) {
        const ResolutionSource &held = after.Source(source);
        // Neighbours often share one reading (the missing directories of one place).
        if (held.names.get() != lastRead) {
            const LibraryNames *read = readBefore.Find(held.names->directory);
            lastRead = held.names.get();
            lastReread = read != nullptr && read != lastRead;
        }
        changes.reread[static_cast<std::size_t>(source)] = lastReread ? 1 : 0;
        if (source == 0)
            continue;
        const int old = source < common ? source : earlier.Take(held);
        const bool same = old >= 0 && before->Source(old).names == held.names &&
                          (*shadowedBefore)[static_cast<std::size_t>(old)] ==
                              changes.shadowed[static_cast<std::size_t>(source)];
        if (!same)
            changes.changed.push_back(source);
    }
    return changes;
}
