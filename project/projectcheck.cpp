/*
 * Collects findings by walking the entries once and appending to one vector that the helpers
 * share. Each entry goes through the disk test, the comparison with the entries before it and the
 * alias test; the primary directory follows after the loop. The helpers only append, so the call
 * order in CheckProject sets the order of these groups. A document is first turned into a record
 * and then takes the same path.
 */
#include "project/projectcheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/cleantext.h"
#include "framework/core/textformat.h"
#include "project/cquondeldoc.h"
#include "project/libraryrules.h"

namespace {

void CheckDisk(const KpjEntry &entry, int index, std::vector<ProjectFinding> &findings)
{
    const LibraryAbsence absence = TestLibraryOnDisk(entry.type, entry.path);
    if (absence == LibraryAbsence::Present)
        return;
    // NoDirectory and NoSymDirectory share one kind and differ only in the message, so a Megafile
    // library whose directory is absent is a MissingLibrary too.
    const auto kind =
        absence == LibraryAbsence::NoMegafiles ? ProjectFinding::MegafileWithoutLibs : ProjectFinding::MissingLibrary;
    findings.push_back({kind, index, -1, AbsenceText(absence, entry.path)});
}

// Against the earlier entries: the first that names the same library, and the first that
// has the same alias with another path (the tools find that one under the alias first).
void CheckEarlier(const std::vector<KpjEntry> &entries, int index, std::vector<ProjectFinding> &findings)
{
    const KpjEntry &entry = entries[static_cast<size_t>(index)];
    bool duplicate = false;
    bool shadowed = false;
    // Both can hold for one entry: with 0 = /a X, 1 = /b X and 2 = /b x, entry 2 is shadowed by 0
    // and duplicates 1. Only the first match of each sort is reported.
    for (int i = 0; i < index && !(duplicate && shadowed); ++i) {
        const KpjEntry &earlier = entries[static_cast<size_t>(i)];
        const std::string number = std::to_string(i);
        if (!duplicate && SameLibrary(earlier.path, earlier.alias, entry.path, entry.alias)) {
            duplicate = true;
            const bool sameType = earlier.type == entry.type;
            findings.push_back({sameType ? ProjectFinding::Duplicate : ProjectFinding::DuplicateOtherType, index, i,
                                FormatText(sameType ? kDuplicateFormat : kDuplicateOtherTypeFormat, {number})});
        } else if (!shadowed && !entry.alias.empty() && SameTextIgnoringCase(earlier.alias, entry.alias)
                   && !SameTextIgnoringCase(earlier.path, entry.path)) {
            // A second copy of a library also reaches this test once duplicate is set; the path
            // comparison keeps it from counting as shadowed. Entries without an alias never shadow
            // one another.
            shadowed = true;
            findings.push_back(
                {ProjectFinding::Shadowed, index, i, FormatText(kShadowedFormat, {number, entry.alias})});
        }
    }
}

void CheckAlias(const KpjEntry &entry, int index, std::vector<ProjectFinding> &findings)
{
    // The flags are independent, so an alias such as "(7A)" yields two findings, both quoting it
    // as stored.
    const AliasVerdict verdict = JudgeAlias(entry.alias);
    if (verdict.leadingDigit)
        findings.push_back(
            {ProjectFinding::AliasLeadingDigit, index, -1, FormatText(kAliasLeadingDigitFormat, {entry.alias})});
    if (verdict.parentheses)
        findings.push_back(
            {ProjectFinding::AliasParentheses, index, -1, FormatText(kAliasParenthesesFormat, {entry.alias})});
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
    // stat follows symbolic links, so a link to a directory passes. The branches below read st
    // only after stat has filled it.
    if (dir.find('\0') != std::string::npos || stat(dir.c_str(), &st) != 0) {
        findings.push_back({ProjectFinding::PrimaryMissing, -1, -1, FormatText(kPrimaryMissingFormat, {dir})});
    } else if (!S_ISDIR(st.st_mode)) {
        findings.push_back({ProjectFinding::PrimaryMissing, -1, -1, FormatText(kPrimaryNotDirectoryFormat, {dir})});
    } else if (access(dir.c_str(), W_OK | X_OK) != 0) {
        // Creating a file in a directory needs write and search permission, so lacking either one
        // leads here.
        findings.push_back(
            {ProjectFinding::PrimaryNotWritable, -1, -1, FormatText(kPrimaryNotWritableFormat, {dir})});
    }
}

} // namespace

std::vector<ProjectFinding> CheckProject(const KpjProject &project)
{
    std::vector<ProjectFinding> findings;
    const int count = static_cast<int>(project.entries.size());
    for (int i = 0; i < count; ++i) {
        const KpjEntry &entry = project.entries[static_cast<size_t>(i)];
        CheckDisk(entry, i, findings);
        CheckEarlier(project.entries, i, findings);
        CheckAlias(entry, i, findings);
    }
    CheckPrimaryDirectory(project.primaryDirectory, findings);
    return findings;
}

std::vector<ProjectFinding> CheckProject(const CQuondelDoc &document)
{
    return CheckProject(document.ToRecord());
}

const char *FindingKindName(ProjectFinding::Kind kind)
{
    // Without a default case, a compiler that checks enum switches can point out a new Kind that
    // has no name; the return below serves values outside the enum.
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
    }
    return "unknown";
}
