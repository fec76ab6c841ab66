#pragma once
// The rules a library entry is held to wherever one is entered or checked: what the Library
// Search Order dialog makes of an alias and which aliases it refuses, when two entries name
// the same library, and why a library counts as missing on disk.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/usermessage.h"
#include "project/kpjfile.h"
#include "project/librarytype.h"

// The alias as the dialog stores it: blanks trimmed at both ends, every '(' and ')' removed
// (the label shows an alias in parentheses).
std::string NormalizeAlias(std::string_view alias);

// What is wrong with an alias as it was typed or stored.
struct AliasVerdict {
    bool controlCharacter = false; // a line break or another control character inside the trimmed alias
    bool parentheses = false;      // '(' or ')', which the dialog removes
    bool leadingDigit = false;     // the normalized alias starts with 0-9, which the dialog refuses
};
AliasVerdict JudgeAlias(std::string_view alias);

// The messages of the rules, as the Library Search Order dialog shows them.
inline constexpr MessageId kControlCharacterMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "A library path or alias may not hold a line break or another control character.")};
inline constexpr MessageId kDuplicateEntryMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Duplicate library entry, ignored.")};
inline constexpr MessageId kDuplicateOtherTypeQuestion{
    "Project", QT_TRANSLATE_NOOP("Project", "Library entry is duplicated with different access types\nProceed anyway?")};
// The same finding where no one can be asked.
constexpr const char *kDuplicateOtherTypeNote =
    QT_TRANSLATE_NOOP("Project", "Library entry is duplicated with different access types");
inline constexpr MessageId kLeadingDigitMessage{"Project",
                                               QT_TRANSLATE_NOOP("Project", "Alias strings may not start with the digits 0-9.")};

// What the rules make of a library about to be added to list: refused with the message, or
// accepted with its alias as it is stored (NormalizeAlias), possibly after the question
// whether to keep an entry that the list holds with another type.
struct LibraryEntryVerdict {
    enum Kind { Accepted, Refused, DuplicateOtherType };
    Kind kind = Accepted;
    const MessageId *message = nullptr; // Refused: why
    std::string alias;
};
// The rules, first broken first: a control character in the path or the alias, an alias
// that starts with a digit once normalized, an entry of the same path, alias (normalized)
// and type in the list; the same path and alias with another type asks the question.
LibraryEntryVerdict JudgeNewLibrary(const std::vector<KpjEntry> &list, std::string_view path, std::string_view alias,
                                    int type);
// The same rules over a list that is not a record: entryAt(i), i below count, gives each
// entry's path, alias and type (so a document's list is judged without a copy of it).
struct LibraryEntryView {
    std::string_view path;
    std::string_view alias;
    int type;
};
LibraryEntryVerdict JudgeNewLibrary(size_t count, const std::function<LibraryEntryView(size_t)> &entryAt,
                                    std::string_view path, std::string_view alias, int type);

// Two entries name the same library when their paths and their aliases are equal, letter
// case ignored (the type may differ).
bool SameLibrary(std::string_view pathA, std::string_view aliasA, std::string_view pathB, std::string_view aliasB);
// ASCII letter case ignored.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// The text with ASCII capitals made small: two texts are the same with letter case ignored
// when these are equal, so that they can key a hash table.
std::string CaseFoldedText(std::string_view text);

// Why a library of this type is missing on disk, by the type's test: Readonly needs the
// directory and its "sym" subdirectory, Writeable the directory, Megafile sym.lib or sch.lib
// in the directory. Primary and other codes are never missing.
enum class LibraryAbsence { Present, NoDirectory, NoSymDirectory, NoMegafiles };
LibraryAbsence TestLibraryOnDisk(LibraryType type, const std::string &path);
// One sentence for the user ("The directory /x does not exist."); nothing for Present.
std::optional<UserMessage> AbsenceMessage(LibraryAbsence absence, const std::string &path);

// The message formats of AbsenceMessage.
inline constexpr MessageId kNoDirectoryFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The directory %s does not exist.")};
inline constexpr MessageId kNoSymDirectoryFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The directory %s has no sym subdirectory.")};
inline constexpr MessageId kNoMegafilesFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "sym.lib and sch.lib are missing in %s.")};
