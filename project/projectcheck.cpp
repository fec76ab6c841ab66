#include "project/projectcheck.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <unordered_map>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/cleantext.h"
#include "framework/core/textformat.h"
#include "project/cquondeldoc.h"
#include "project/libraryrules.h"
#include "project/resolutionindex.h"

namespace {

void CheckDisk(const KpjEntry &entry, int index, const ProjectCheckControl &control,
               std::vector<ProjectFinding> &findings)
{
    const LibraryAbsence absence =
        control.testOnDisk ? control.testOnDisk(entry.type, entry.path) : TestLibraryOnDisk(entry.type, entry.path);
    if (absence == LibraryAbsence::Present)
        return;
    const auto kind =
        absence == LibraryAbsence::NoMegafiles ? ProjectFinding::MegafileWithoutLibs : ProjectFinding::MissingLibrary;
    findings.push_back({kind, index, -1, *AbsenceMessage(absence, entry.path)});
}

// The entries seen so far by the rules' keys (paths and aliases with letter case ignored),
// for the check of each entry against the earlier ones in one pass over the list.
class CEarlierEntries {
public:
    // The first earlier entry that names the same library (the same path and alias), or -1.
    int SameLibrary(const std::string &path, const std::string &alias) const
    {
        const auto found = m_libraries.find(LibraryKey(path, alias));
        return found == m_libraries.end() ? -1 : found->second;
    }

    // The first earlier entry with the same alias and another path, or -1.
    int Shadowing(const std::string &path, const std::string &alias) const
    {
        const auto found = m_aliases.find(alias);
        if (found == m_aliases.end())
            return -1;
        const AliasUse &use = found->second;
        return use.firstPath != path ? use.first : use.otherPath;
    }

    // Adds entry index (keys folded) after the earlier ones.
    void Add(int index, const std::string &path, const std::string &alias)
    {
        m_libraries.try_emplace(LibraryKey(path, alias), index);
        if (alias.empty())
            return;
        const auto [use, added] = m_aliases.try_emplace(alias, AliasUse{index, path, -1});
        if (!added && use->second.otherPath < 0 && use->second.firstPath != path)
            use->second.otherPath = index;
    }

private:
    // Unambiguous for any bytes: the path's length leads.
    static std::string LibraryKey(const std::string &path, const std::string &alias)
    {
        return std::to_string(path.size()) + ':' + path + alias;
    }

    // An alias's first entry, and the first one after it with another path: whatever the
    // path asked about, one of them is the first earlier entry with another path.
    struct AliasUse {
        int first;
        std::string firstPath;
        int otherPath;
    };

    std::unordered_map<std::string, int> m_libraries;
    std::unordered_map<std::string, AliasUse> m_aliases;
};

// Against the earlier entries: the first that names the same library, and the first that
// has the same alias with another path (the tools find that one under the alias first), in
// the order of those entries. A person reads the entries' numbers from 1.
void CheckEarlier(const std::vector<KpjEntry> &entries, int index, const CEarlierEntries &earlier,
                  const std::string &path, const std::string &alias, std::vector<ProjectFinding> &findings)
{
    const KpjEntry &entry = entries[static_cast<size_t>(index)];
    const int same = earlier.SameLibrary(path, alias);
    const int shadowing = entry.alias.empty() ? -1 : earlier.Shadowing(path, alias);
    const auto duplicate = [&] {
        const bool sameType = entries[static_cast<size_t>(same)].type == entry.type;
        findings.push_back({sameType ? ProjectFinding::Duplicate : ProjectFinding::DuplicateOtherType, index, same,
                            UserMessage(sameType ? kDuplicateFormat : kDuplicateOtherTypeFormat,
                                       {std::to_string(same + 1)})});
    };
    const auto shadowed = [&] {
        findings.push_back({ProjectFinding::Shadowed, index, shadowing,
                            UserMessage(kShadowedFormat, {std::to_string(shadowing + 1), entry.alias})});
    };
    if (same >= 0 && (shadowing < 0 || same < shadowing)) {
        duplicate();
        if (shadowing >= 0)
            shadowed();
    } else if (shadowing >= 0) {
        shadowed();
        if (same >= 0)
            duplicate();
    }
}

void CheckAlias(const KpjEntry &entry, int index, std::vector<ProjectFinding> &findings)
{
    const AliasVerdict verdict = JudgeAlias(entry.alias);
    if (verdict.leadingDigit)
        findings.push_back(
            {ProjectFinding::AliasLeadingDigit, index, -1, UserMessage(kAliasLeadingDigitFormat, {entry.alias})});
    if (verdict.parentheses)
        findings.push_back(
            {ProjectFinding::AliasParentheses, index, -1, UserMessage(kAliasParenthesesFormat, {entry.alias})});
    if (verdict.controlCharacter)
        findings.push_back({ProjectFinding::AliasControlCharacter, index, -1, kAliasControlCharacterText});
}

// The document trims the directory before it uses it; so does the check.
void CheckPrimaryDirectory(const std::string &stored, std::vector<ProjectFinding> &findings)
{
    const std::string dir(TrimmedText(stored));
    if (dir.empty()) {
        findings.push_back({ProjectFinding::PrimaryMissing, -1, -1, kPrimaryBlankText});
        return;
    }
    struct stat st;
    if (dir.find('\0') != std::string::npos || stat(dir.c_str(), &st) != 0) {
        findings.push_back({ProjectFinding::PrimaryMissing, -1, -1, UserMessage(kPrimaryMissingFormat, {dir})});
    } else if (!S_ISDIR(st.st_mode)) {
        findings.push_back({ProjectFinding::PrimaryMissing, -1, -1, UserMessage(kPrimaryNotDirectoryFormat, {dir})});
    } else if (access(dir.c_str(), W_OK | X_OK) != 0) {
        findings.push_back(
            {ProjectFinding::PrimaryNotWritable, -1, -1, UserMessage(kPrimaryNotWritableFormat, {dir})});
    }
}

// One finding for each place that hides at least one copy, in search order.
std::vector<ProjectFinding> ShadowedNameFindings(const ResolutionIndex &index)
{
    std::map<int, std::vector<ProjectFinding::HiddenName>> byWinner;
    std::vector<ShadowedCopy> copies = index.ShadowedCopies();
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
        ProjectFinding finding{ProjectFinding::ShadowedNames, index.Source(winner).entry, -1,
                               UserMessage(kShadowedNamesFormat, {std::to_string(hidden.size())})};
        finding.hidden = std::move(hidden);
        findings.push_back(std::move(finding));
    }
    return findings;
}

// Reads the project's names and merges their findings into findings (each after the other
// findings of its entry, the primary directory's last); proceed(done) is asked while the
// names are read. False when proceed stopped it.
bool AddShadowedNameFindings(const KpjProject &project, const std::function<bool(int)> &proceed, int done,
                             std::vector<ProjectFinding> &findings)
{
    ResolutionBuildControl control;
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
        return (a.entry < 0 ? INT_MAX : a.entry) < (b.entry < 0 ? INT_MAX : b.entry);
    });
    return true;
}

} // namespace

std::optional<std::vector<ProjectFinding>> CheckProject(const KpjProject &project, const ProjectCheckControl &control)
{
    std::vector<ProjectFinding> findings;
    const int count = static_cast<int>(project.entries.size());
    CEarlierEntries earlier;
    for (int i = 0; i < count; ++i) {
        if (control.proceed && !control.proceed(i))
            return std::nullopt;
        const KpjEntry &entry = project.entries[static_cast<size_t>(i)];
        const std::string path = CaseFoldedText(entry.path);
        const std::string alias = CaseFoldedText(entry.alias);
        CheckDisk(entry, i, control, findings);
        CheckEarlier(project.entries, i, earlier, path, alias, findings);
        CheckAlias(entry, i, findings);
        earlier.Add(i, path, alias);
    }
    if (control.proceed && !control.proceed(count))
        return std::nullopt;
    CheckPrimaryDirectory(project.primaryDirectory, findings);
    if (!control.testOnDisk && !AddShadowedNameFindings(project, control.proceed, count, findings))
        return std::nullopt;
    return findings;
}

std::vector<ProjectFinding> CheckProject(const KpjProject &project)
{
    return *CheckProject(project, ProjectCheckControl());
}

std::vector<ProjectFinding> CheckProject(const CQuondelDoc &document)
{
    return CheckProject(document.ToRecord());
}

const char *FindingKindName(ProjectFinding::Kind kind)
{
    switch (kind) {
    case ProjectFinding::MissingLibrary: return "missing-library";
    case ProjectFinding::MegafileWithoutLibs: return "megafile-without-libs";
    case ProjectFinding::Duplicate: return "duplicate";
    case ProjectFinding::DuplicateOtherType: return "duplicate-other-type";
    case ProjectFinding::Shadowed: return "shadowed";
    case ProjectFinding::AliasLeadingDigit: return "alias-leading-digit";
    case ProjectFinding::AliasParentheses: return "alias-parentheses";
    case ProjectFinding::AliasControlCharacter: return "alias-control-character";
    case ProjectFinding::PrimaryMissing: return "primary-missing";
    case ProjectFinding::PrimaryNotWritable: return "primary-not-writable";
    case ProjectFinding::ShadowedNames: return "shadowed-names";
    }
    return "unknown";
}
