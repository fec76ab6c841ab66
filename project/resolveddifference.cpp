/*
 * Walks the names held by the read places of both indexes, asks each index which source wins, and
 * records the names whose winners differ. A source number counts only within its own index, so
 * SameWinner compares the directories behind the numbers, not the numbers. The records are sorted
 * at the end, because the walk yields them in source order.
 */
#include "project/resolveddifference.h"

#include <algorithm>
#include <unordered_set>

#include "project/libraryrules.h"

namespace {

// The directory a winning source names: as read when it was read, else as the project says.
const std::string *WinningDirectory(const ResolutionIndex &index, int source)
{
    if (source < 0)
        return nullptr;
    const ResolutionSource &place = index.Source(source);
    return place.names ? &place.names->directory : &place.path;
}

bool SameWinner(const ResolutionIndex &first, int a, const ResolutionIndex &second, int b)
{
    const std::string *x = WinningDirectory(first, a);
    const std::string *y = WinningDirectory(second, b);
    // Two missing winners count as the same, one missing winner as a difference. The directories
    // are compared as exact text.
    return x == nullptr || y == nullptr ? x == y : *x == *y;
}

} // namespace

std::vector<ResolvedNameDifference> DiffResolvedNames(const ResolutionIndex &first, const ResolutionIndex &second)
{
    std::vector<ResolvedNameDifference> differences;
    for (int k = 0; k < kNameKinds; ++k) {
        const NameKind kind = static_cast<NameKind>(k);
        // Each name once however many places hold it, in either project.
        std::unordered_set<std::string> seen;
        for (const ResolutionIndex *index : {&first, &second}) {
            for (const ResolutionSource &source : index->Sources()) {
                if (!source.names)
                    continue;
                const NameSet &names = source.names->names[static_cast<size_t>(k)];
                for (int i = 0; i < names.Count(); ++i) {
                    const std::string_view name = names.At(i);
                    // The key is shared by both indexes but not by the kinds: "Amp" in the first
                    // and "amp" in the second are compared once, under the spelling "Amp".
                    if (!seen.insert(CaseFoldedText(name)).second)
                        continue;
                    const int a = first.Winner(name, kind);
                    const int b = second.Winner(name, kind);
                    if (SameWinner(first, a, second, b))
                        continue;
                    // Asked only for names already known to differ; doubt on one side is enough.
                    const bool uncertain = first.Resolve(name, kind).uncertain || second.Resolve(name, kind).uncertain;
                    differences.push_back({kind, std::string(name), a, b, uncertain});
                }
            }
        }
    }
    std::stable_sort(differences.begin(), differences.end(), [](const auto &x, const auto &y) {
        if (x.kind != y.kind)
            return x.kind < y.kind;
        return CaseFoldedText(x.name) < CaseFoldedText(y.name);
    });
    return differences;
}
