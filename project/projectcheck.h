#pragma once
// The project check: what in a project's library list and primary directory would make the
// suite's tools search the wrong place or fail, each finding tied to the entry it concerns.
// It only looks (at the list and the disk); it changes nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/usermessage.h"
#include "project/kpjfile.h"
#include "project/libraryrules.h"

class CQuondelDoc;

struct ProjectFinding {
    enum Kind {
        MissingLibrary,      // the type's directory test fails
        MegafileWithoutLibs, // a Megafile directory without sym.lib and sch.lib
        Duplicate,           // the same path and alias as an earlier entry, same type
        DuplicateOtherType,  // the same path and alias as an earlier entry, another type
        Shadowed,            // the alias of an earlier entry with another path
        AliasLeadingDigit,   // an alias the Library Search Order dialog refuses
        AliasParentheses,    // an alias the dialog would not store as it is
        AliasControlCharacter,
        PrimaryMissing,      // the primary directory is blank, missing or not a directory
        PrimaryNotWritable,
        ShadowedNames,       // names of this place hide same-named files of later libraries
    };
    // A copy a ShadowedNames finding's place hides: kind "sym" or "sch", the name as the
    // hidden copy spells it, the entry whose copy it is.
    struct HiddenName {
        std::string kind;
        std::string name;
        int entry = -1;
    };
    Kind kind;
    int entry = -1; // the entry's index in the list; -1 for the primary directory
    int other = -1; // the earlier entry a duplicate or shadowed entry refers to, else -1
    UserMessage message;
    std::vector<HiddenName> hidden{}; // ShadowedNames: every copy hidden, by entry, kind, name
};

// The findings in list order (each entry's in the order of Kind), the primary directory's
// last. Empty for a sound project.
std::vector<ProjectFinding> CheckProject(const KpjProject &project);
std::vector<ProjectFinding> CheckProject(const CQuondelDoc &document);

// What a check that can be followed and stopped (the window's, on a worker thread) runs with.
struct ProjectCheckControl {
    // The type's test on disk; none: TestLibraryOnDisk. Called on the checking thread.
    std::function<LibraryAbsence(LibraryType, const std::string &)> testOnDisk;
    // Asked before each entry and before the primary directory's test, with the number of
    // entries done so far (and, with the count of entries, while the libraries' names are
    // read); false stops the check there. None: the check runs to its end.
    std::function<bool(int done)> proceed;
};
// The ShadowedNames findings come from the libraries' names on disk; a check with a
// stand-in testOnDisk reads no names and has none.
// The same findings as above; none when proceed stopped the check.
std::optional<std::vector<ProjectFinding>> CheckProject(const KpjProject &project, const ProjectCheckControl &control);

// A stable name for scripts ("missing-library", "duplicate", ...).
const char *FindingKindName(ProjectFinding::Kind kind);

// The message formats of the findings (beside those of AbsenceMessage); an entry's number in
// them counts from 1, as a person reads the list.
inline constexpr MessageId kShadowedNamesFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "Hides %s same-named symbols or schematics of later libraries.")};
inline constexpr MessageId kDuplicateFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "Duplicates entry %s with the same access type.")};
inline constexpr MessageId kDuplicateOtherTypeFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "Duplicates entry %s with another access type.")};
inline constexpr MessageId kShadowedFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "Shadowed by entry %s, which has the same alias %s.")};
inline constexpr MessageId kAliasLeadingDigitFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The alias %s starts with a digit.")};
inline constexpr MessageId kAliasParenthesesFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The alias %s holds parentheses.")};
inline constexpr MessageId kAliasControlCharacterText{
    "Project", QT_TRANSLATE_NOOP("Project", "The alias holds a line break or another control character.")};
inline constexpr MessageId kPrimaryBlankText{
    "Project", QT_TRANSLATE_NOOP("Project", "The primary directory is blank.")};
inline constexpr MessageId kPrimaryMissingFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The primary directory %s does not exist.")};
inline constexpr MessageId kPrimaryNotDirectoryFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The primary directory %s is not a directory.")};
inline constexpr MessageId kPrimaryNotWritableFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The primary directory %s is not writable.")};
