#include "project/projectdiff.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "project/libraryrules.h"

namespace {

constexpr int kUnpaired = -1;

std::string LibraryKey(const KpjEntry &entry)
{
    // A path holds no NUL byte, so the key cannot be made from two other texts.
    return CaseFoldedText(entry.path) + '\0' + CaseFoldedText(entry.alias);
}

// Pairs each library of first with the same library of second, the n-th copy of a library
// with the n-th copy on the other side. pairOf[i] is the index in second, or kUnpaired.
std::vector<int> PairSameLibraries(const KpjProject &first, const KpjProject &second)
{
    std::unordered_map<std::string, std::deque<int>> waiting;
    for (size_t j = 0; j < second.entries.size(); ++j)
        waiting[LibraryKey(second.entries[j])].push_back(static_cast<int>(j));
    std::vector<int> pairOf(first.entries.size(), kUnpaired);
    for (size_t i = 0; i < first.entries.size(); ++i) {
        const auto found = waiting.find(LibraryKey(first.entries[i]));
        if (found == waiting.end() || found->second.empty())
            continue;
        pairOf[i] = found->second.front();
        found->second.pop_front();
    }
    return pairOf;
}

// Pairs the libraries left over whose path is there exactly once among the left-over ones
// on each side: the same directory under another alias. Marks them in aliasPaired.
void PairByPath(const KpjProject &first, const KpjProject &second, std::vector<int> &pairOf,
                std::vector<bool> &aliasPaired)
{
    std::vector<bool> pairedInSecond(second.entries.size(), false);
    for (const int j : pairOf)
        if (j != kUnpaired)
            pairedInSecond[static_cast<size_t>(j)] = true;
    struct Count {
        int firstIndex = kUnpaired, firstCount = 0;
        int secondIndex = kUnpaired, secondCount = 0;
    };
    std::unordered_map<std::string, Count> byPath;
    for (size_t i = 0; i < first.entries.size(); ++i) {
        if (pairOf[i] != kUnpaired)
            continue;
        Count &count = byPath[CaseFoldedText(first.entries[i].path)];
        count.firstIndex = static_cast<int>(i);
        ++count.firstCount;
    }
    for (size_t j = 0; j < second.entries.size(); ++j) {
        if (pairedInSecond[j])
            continue;
        const auto found = byPath.find(CaseFoldedText(second.entries[j].path));
        if (found == byPath.end())
            continue;
        found->second.secondIndex = static_cast<int>(j);
        ++found->second.secondCount;
    }
    for (const auto &[path, count] : byPath) {
        if (count.firstCount != 1 || count.secondCount != 1)
            continue;
        pairOf[static_cast<size_t>(count.firstIndex)] = count.secondIndex;
        aliasPaired[static_cast<size_t>(count.firstIndex)] = true;
    }
}

// Of the paired libraries in the first project's order, those whose indexes in second
// form the longest increasing run (patience sorting, n log n); stays[i] for each of them.
std::vector<bool> LongestKeptOrder(const std::vector<int> &pairOf)
{
    std::vector<int> paired; // indexes into first, in order
    for (size_t i = 0; i < pairOf.size(); ++i)
        if (pairOf[i] != kUnpaired)
            paired.push_back(static_cast<int>(i));
    // tails[k]: the position in paired of the smallest tail of a run of length k + 1.
    std::vector<int> tails;
    std::vector<int> previous(paired.size(), -1);
    for (size_t p = 0; p < paired.size(); ++p) {
        const int value = pairOf[static_cast<size_t>(paired[p])];
        const auto at = std::lower_bound(tails.begin(), tails.end(), value, [&](int tail, int v) {
            return pairOf[static_cast<size_t>(paired[static_cast<size_t>(tail)])] < v;
        });
        if (at != tails.begin())
            previous[p] = *(at - 1);
        if (at == tails.end())
            tails.push_back(static_cast<int>(p));
        else
            *at = static_cast<int>(p);
    }
    std::vector<bool> stays(pairOf.size(), false);
    for (int p = tails.empty() ? -1 : tails.back(); p >= 0; p = previous[static_cast<size_t>(p)])
        stays[static_cast<size_t>(paired[static_cast<size_t>(p)])] = true;
    return stays;
}

} // namespace

ProjectDifference DiffProjects(const KpjProject &first, const KpjProject &second)
{
    ProjectDifference difference;
    if (first.primaryDirectory != second.primaryDirectory)
        difference.primaryDirectory = std::make_pair(first.primaryDirectory, second.primaryDirectory);

    std::vector<int> pairOf = PairSameLibraries(first, second);
    std::vector<bool> aliasPaired(first.entries.size(), false);
    PairByPath(first, second, pairOf, aliasPaired);
    const std::vector<bool> stays = LongestKeptOrder(pairOf);

    std::vector<int> pairedFrom(second.entries.size(), kUnpaired);
    for (size_t i = 0; i < first.entries.size(); ++i) {
        if (pairOf[i] != kUnpaired) {
            pairedFrom[static_cast<size_t>(pairOf[i])] = static_cast<int>(i);
            continue;
        }
        difference.libraries.push_back(
            {LibraryDifference::Removed, static_cast<int>(i), -1, first.entries[i], std::nullopt});
    }
    for (size_t j = 0; j < second.entries.size(); ++j) {
        const int i = pairedFrom[j];
        const KpjEntry &after = second.entries[j];
        if (i == kUnpaired) {
            difference.libraries.push_back({LibraryDifference::Added, -1, static_cast<int>(j), std::nullopt, after});
            continue;
        }
        const auto from = static_cast<size_t>(i);
        const KpjEntry &before = first.entries[from];
        const auto add = [&](LibraryDifference::Kind kind) {
            difference.libraries.push_back({kind, i, static_cast<int>(j), before, after});
        };
        if (!stays[from])
            add(LibraryDifference::Moved);
        if (before.type != after.type)
            add(LibraryDifference::TypeChanged);
        if (aliasPaired[from])
            add(LibraryDifference::AliasChanged);
    }
    return difference;
}

const char *DifferenceKindName(LibraryDifference::Kind kind)
{
    switch (kind) {
    case LibraryDifference::Removed: return "removed";
    case LibraryDifference::Added: return "added";
    case LibraryDifference::Moved: return "moved";
    case LibraryDifference::TypeChanged: return "type";
    case LibraryDifference::AliasChanged: return "alias";
    }
    return "?";
}
