/*
 * Groups the hidden copies an index reports by the place that hides them and makes one finding of
 * each group. AddShadowedNameFindings builds that index from the project and merges the findings
 * into the caller's list, which stays untouched when the build is stopped.
 */
#include "project/shadowednames.h"

#include <algorithm>
#include <climits>
#include <map>

std::vector<ProjectFinding> ShadowedNameFindings(const ResolutionIndex &index)
{
    // The map is walked in ascending key order, which puts the findings in order of the winner's
    // source number.
    std::map<int, std::vector<ProjectFinding::HiddenName>> byWinner;
    std::vector<ShadowedCopy> copies = index.ShadowedCopies();
    // Sorted before grouping, since each group keeps the order in which its copies are appended.
    std::stable_sort(copies.begin(), copies.end(), [&](const ShadowedCopy &a, const ShadowedCopy &b) {
        if (a.source != b.source)
            return a.source < b.source;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return index.Name(a.source, a.kind, a.nameIndex) < index.Name(b.source, b.kind, b.nameIndex);
    });
    for (const ShadowedCopy &copy : copies)
        byWinner[copy.winner].push_back({NameKindWord(copy.kind), std::string(index.Name(copy.source, copy.kind, copy.nameIndex)),
                                         index.Source(copy.source).entry});
    std::vector<ProjectFinding> findings;
    for (auto &[winner, hidden] : byWinner) {
        // The count is taken here, before the list is moved into the finding.
        ProjectFinding finding{ProjectFinding::ShadowedNames, index.Source(winner).entry, -1,
                               UserMessage(kShadowedNamesFormat, {std::to_string(hidden.size())})};
        finding.hidden = std::move(hidden);
        findings.push_back(std::move(finding));
    }
    return findings;
}

bool AddShadowedNameFindings(const KpjProject &project, const std::function<bool(int)> &proceed, int done,
                             std::vector<ProjectFinding> &findings)
{
    ResolutionBuildControl control;
    // The build's own two numbers are dropped: the caller is told the same done value each time.
    if (proceed)
        control.proceed = [&](int, int) { return proceed(done); };
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project, control);
    if (!index)
        return false;
    for (ProjectFinding &finding : ShadowedNameFindings(*index))
        findings.push_back(std::move(finding));
    // The findings are in list order with the primary directory's last; a stable sort on
    // that order puts each new one after the others of its place.
    std::stable_sort(findings.begin(), findings.end(), [](const ProjectFinding &a, const ProjectFinding &b) {
        // A negative entry sorts as the largest number: 2, -1, 0 becomes 0, 2, -1.
        return (a.entry < 0 ? INT_MAX : a.entry) < (b.entry < 0 ? INT_MAX : b.entry);
    });
    return true;
}
