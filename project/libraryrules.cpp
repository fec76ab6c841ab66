/*
 * Holds library entries to the text rules and tests them on disk. JudgeNewLibrary checks the path
 * and alias first, then scans the list with SameLibrary; its vector overload only wraps the list
 * in a callback for the general one. TestLibraryOnDisk finds the cause of an absence and
 * AbsenceMessage words it. Letter case is folded for ASCII alone, so comparisons do not vary with
 * the locale.
 */
#include "project/libraryrules.h"

#include <algorithm>
#include <cctype>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>

#include "framework/core/cleantext.h"
#include "framework/core/filepaths.h"
#include "framework/core/textformat.h"

namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// dir/base[.ext] of the given kind exists; a name over the path limit does not.
bool Exists(const std::string &dir, const char *base, const char *ext, int kind)
{
    char path[kvPathBufSize];
    // A NUL inside dir would end the C string early and test another path, so such a name counts
    // as absent.
    if (dir.find('\0') != std::string::npos || kvPathMake(path, nullptr, dir.c_str(), base, ext) != kvOk)
        return false;
    return kvFileTest(path, kind) == kvOk;
}

// A directory that kvPathMake joins with a name as it is, unchanged by its trimming.
bool ComposesAsItStands(const std::string &dir)
{
    // The cast is needed because isspace is undefined for negative char values.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    return !dir.empty() && !space(dir.front()) && !space(dir.back());
}

} // namespace

std::string NormalizeAlias(std::string_view alias)
{
    // Trimming comes before the parentheses go, so blanks just inside them are kept.
    std::string normalized(TrimmedText(alias));
    std::erase_if(normalized, [](char c) { return c == '(' || c == ')'; });
    return normalized;
}

AliasVerdict JudgeAlias(std::string_view alias)
{
    AliasVerdict verdict;
    // Each flag looks at a different form: control characters at the trimmed alias, parentheses at
    // the raw one, the digit at the normalized one. "(1a)" therefore sets both parentheses and
    // leadingDigit.
    verdict.controlCharacter = !IsCleanText(TrimmedText(alias));
    verdict.parentheses = alias.find_first_of("()") != std::string_view::npos;
    const std::string normalized = NormalizeAlias(alias);
    verdict.leadingDigit = !normalized.empty() && normalized[0] >= '0' && normalized[0] <= '9';
    return verdict;
}

LibraryEntryVerdict JudgeNewLibrary(const std::vector<KpjEntry> &list, std::string_view path, std::string_view alias,
                                    int type)
{
    return JudgeNewLibrary(
        list.size(),
        [&list](size_t i) {
            // The views borrow the list's strings, which outlive the call.
            return LibraryEntryView{list[i].path, list[i].alias, static_cast<int>(list[i].type)};
        },
        path, alias, type);
}

LibraryEntryVerdict JudgeNewLibrary(size_t count, const std::function<LibraryEntryView(size_t)> &entryAt,
                                    std::string_view path, std::string_view alias, int type)
{
    LibraryEntryVerdict verdict;
    const AliasVerdict judged = JudgeAlias(alias);
    verdict.alias = NormalizeAlias(alias);
    // The verdict keeps only a pointer, so message must have static storage, as the constants in
    // the header do.
    const auto refuse = [&verdict](const MessageId &message) {
        verdict.kind = LibraryEntryVerdict::Refused;
        verdict.message = &message;
        return verdict;
    };
    if (!IsCleanText(path) || judged.controlCharacter)
        return refuse(kControlCharacterMessage);
    if (judged.leadingDigit)
        return refuse(kLeadingDigitMessage);
    for (size_t i = 0; i < count; ++i) {
        const LibraryEntryView entry = entryAt(i);
        // Stored aliases are compared as they stand; only the new one has been normalized.
        if (!SameLibrary(entry.path, entry.alias, path, verdict.alias))
            continue;
        if (entry.type == type)
            return refuse(kDuplicateEntryMessage);
        // The scan goes on, since a later entry may still have the same type. With types 0 and 1
        // listed, adding type 1 first lands here and is then refused.
        verdict.kind = LibraryEntryVerdict::DuplicateOtherType;
    }
    return verdict;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    // Given both ends, std::equal returns false for unequal lengths and does not read past the
    // shorter text.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string CaseFoldedText(std::string_view text)
{
    std::string folded(text);
    // Must fold with the same Lower as SameTextIgnoringCase, or hash keys and comparisons would
    // disagree.
    std::transform(folded.begin(), folded.end(), folded.begin(), Lower);
    return folded;
}

bool SameLibrary(std::string_view pathA, std::string_view aliasA, std::string_view pathB, std::string_view aliasB)
{
    return SameTextIgnoringCase(pathA, pathB) && SameTextIgnoringCase(aliasA, aliasB);
}

LibraryAbsence TestLibraryOnDisk(LibraryType type, const std::string &path)
{
    switch (type) {
    case LibReadonly:
        // One test for a library that is there: sym/ is found only inside a directory, where
        // the path names the directory as it stands (composing a path trims its ends).
        if (ComposesAsItStands(path) && Exists(path, "sym", nullptr, kvKindDir))
            return LibraryAbsence::Present;
        if (!IsDirectory(path))
            return LibraryAbsence::NoDirectory;
        // Still needed for a path with blanks at its ends, which skipped the first test.
        return Exists(path, "sym", nullptr, kvKindDir) ? LibraryAbsence::Present : LibraryAbsence::NoSymDirectory;
    case LibWriteable:
        return IsDirectory(path) ? LibraryAbsence::Present : LibraryAbsence::NoDirectory;
    case LibMegafile:
        if (Exists(path, "sym", "lib", kvKindFile) || Exists(path, "sch", "lib", kvKindFile))
            return LibraryAbsence::Present;
        // Missing either way; the sentence names the more telling cause.
        return IsDirectory(path) ? LibraryAbsence::NoMegafiles : LibraryAbsence::NoDirectory;
    default:
        // Unknown codes from a file land here too and count as present.
        return LibraryAbsence::Present;
    }
}

std::optional<UserMessage> AbsenceMessage(LibraryAbsence absence, const std::string &path)
{
    switch (absence) {
    case LibraryAbsence::NoDirectory: return UserMessage(kNoDirectoryFormat, {path});
    case LibraryAbsence::NoSymDirectory: return UserMessage(kNoSymDirectoryFormat, {path});
    case LibraryAbsence::NoMegafiles: return UserMessage(kNoMegafilesFormat, {path});
    case LibraryAbsence::Present: break;
    }
    return std::nullopt;
}
