#include "project/resolutionrowchanges.h"

#include <string>
#include <unordered_map>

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

std::string Identity(const ResolutionSource &source)
{
    std::string key = source.path;
    key += '\0';
    key += source.alias;
    key += '\0';
    key += std::to_string(static_cast<int>(source.type));
    return key;
}

} // namespace

ResolutionRowChanges RowChangesBetween(const ResolutionIndex *before, const ResolutionIndex &after)
{
    ResolutionRowChanges changes;
    changes.shadowed = ShadowedCounts(after);
    changes.reread.assign(static_cast<std::size_t>(after.SourceCount()), 0);
    if (!before) {
        for (int source = 1; source < after.SourceCount(); ++source)
            changes.changed.push_back(source);
        return changes;
    }
    const std::vector<int> shadowedBefore = ShadowedCounts(*before);
    // Each library of the old index by its identity, equal entries in order.
    std::unordered_map<std::string, std::vector<int>> earlier;
    std::unordered_map<std::string, const LibraryNames *> readBefore;
    for (int source = 0; source < before->SourceCount(); ++source) {
        const ResolutionSource &held = before->Source(source);
        readBefore.emplace(held.names->directory, held.names.get());
        if (source > 0)
            earlier[Identity(held)].push_back(source);
    }
    std::unordered_map<std::string, std::size_t> taken;
    for (int source = 0; source < after.SourceCount(); ++source) {
        const ResolutionSource &held = after.Source(source);
        const auto read = readBefore.find(held.names->directory);
        const bool reread = read != readBefore.end() && read->second != held.names.get();
        changes.reread[static_cast<std::size_t>(source)] = reread ? 1 : 0;
        if (source == 0)
            continue;
        const std::string key = Identity(held);
        const auto found = earlier.find(key);
        std::size_t &next = taken[key];
        const int old = found != earlier.end() && next < found->second.size() ? found->second[next++] : -1;
        const bool same = old >= 0 && before->Source(old).names == held.names &&
                          shadowedBefore[static_cast<std::size_t>(old)] == changes.shadowed[static_cast<std::size_t>(source)];
        if (!same)
            changes.changed.push_back(source);
    }
    return changes;
}
