// The project check: each kind of finding with the entries it names, the alias rule the
// Library Search Order dialog shares, and why a library counts as missing.

#include <cctype>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "project/libraryrules.h"
#include "project/projectcheck.h"
#include "projecttest.h"
#include "tests/support/cscriptedprompt.h"

namespace {

// A finding as the tests write it down, with its message already in English. The indexes count
// from 0; other is -1 when no second entry is involved, and entry is -1 too for findings about the
// primary directory.
struct Expected {
    ProjectFinding::Kind kind;
    int entry;
    int other;
    std::string message;
};

// Turns the findings into one line each, so that a single string comparison covers their number,
// order, kinds, entries and messages, and a failure prints both lists in full.
std::string Describe(const std::vector<ProjectFinding> &findings)
{
    std::string text;
    for (const ProjectFinding &f : findings)
        text += std::string(FindingKindName(f.kind)) + " " + std::to_string(f.entry) + " " + std::to_string(f.other)
                + " " + f.message.English() + "\n";
    return text;
}

// Must build its lines exactly as the overload for ProjectFinding does; a difference in one blank
// would make every comparison fail.
std::string Describe(const std::vector<Expected> &expected)
{
    std::string text;
    for (const Expected &e : expected)
        text += std::string(FindingKindName(e.kind)) + " " + std::to_string(e.entry) + " " + std::to_string(e.other)
                + " " + e.message + "\n";
    return text;
}

} // namespace

TEST(ProjectCheck, FindsEachKindWithItsEntries)
{
    Sandbox box;
    const std::string lib = box / "lib";   // a Readonly library: with sym/
    const std::string own = box / "own";   // a Writeable library
    // Only sch.lib is written here, so the sound project below also shows that one of the two
    // files is enough for a Megafile library.
    const std::string mega = box / "mega"; // a Megafile library: sch.lib only
    const std::string bare = box / "bare"; // a directory without sym/ or the .lib files
    const std::string primary = box / "primary";
    fs::create_directories(lib + "/sym");
    fs::create_directories(own);
    fs::create_directories(bare);
    fs::create_directories(primary);
    WriteFile(mega + "/sch.lib", "");
    // Never created. Several cases append a letter or digit to it, which gives further missing
    // paths that are not duplicates of each other.
    const std::string gone = box / "gone";
    WriteFile(box / "file", "");

    using F = ProjectFinding;
    struct Case {
        const char *what;
        std::vector<KpjEntry> entries;
        std::string primary;
        std::vector<Expected> expected;
    };
    // Messages number the entries from 1 while the fields count from 0, so "entry 1" goes with
    // other 0. Types outside the known ones, such as 7 and 5, and LibPrimary entries bring no
    // missing library finding. For " (7up)" the digit is judged after blanks and parentheses are
    // stripped, yet the message quotes the alias as entered. Where an entry has both a shadow and
    // a duplicate, the finding about the earlier entry comes first.
    const Case cases[] = {
        {"a sound project", {{lib, "std", LibReadonly}, {own, "", LibWriteable}, {mega, "m", LibMegafile},
                             {gone, "", LibPrimary}}, primary, {}},
        {"an empty project", {}, primary, {}},
        {"missing libraries, by type",
         {{gone, "", LibReadonly}, {bare, "", LibReadonly}, {gone + "w", "", LibWriteable},
          {gone + "m", "", LibMegafile}, {gone + "7", "", static_cast<LibraryType>(7)}},
         primary,
         {{F::MissingLibrary, 0, -1, "The directory " + gone + " does not exist."},
          {F::MissingLibrary, 1, -1, "The directory " + bare + " has no sym subdirectory."},
          {F::MissingLibrary, 2, -1, "The directory " + gone + "w does not exist."},
          {F::MissingLibrary, 3, -1, "The directory " + gone + "m does not exist."}}},
        {"a Megafile directory without its files", {{bare, "", LibMegafile}}, primary,
         {{F::MegafileWithoutLibs, 0, -1, "sym.lib and sch.lib are missing in " + bare + "."}}},
        {"duplicates, letter case ignored, each naming the first earlier entry",
         {{lib, "std", LibReadonly}, {lib, "STD", LibReadonly}, {lib, "std", LibWriteable}, {own, "", LibWriteable}},
         primary,
         {{F::Duplicate, 1, 0, "Duplicates entry 1 with the same access type."},
          {F::DuplicateOtherType, 2, 0, "Duplicates entry 1 with another access type."}}},
        {"the same path under another alias is no duplicate", {{lib, "a", LibReadonly}, {lib, "b", LibReadonly}},
         primary, {}},
        {"shadowed by an earlier alias", {{lib, "std", LibReadonly}, {own, "", LibWriteable}, {own, "Std", LibWriteable}},
         primary, {{F::Shadowed, 2, 0, "Shadowed by entry 1, which has the same alias Std."}}},
        {"a duplicate of one entry and shadowed by another",
         {{lib, "x", LibReadonly}, {own, "x", LibWriteable}, {own, "x", LibWriteable}}, primary,
         {{F::Shadowed, 1, 0, "Shadowed by entry 1, which has the same alias x."},
          {F::Shadowed, 2, 0, "Shadowed by entry 1, which has the same alias x."},
          {F::Duplicate, 2, 1, "Duplicates entry 2 with the same access type."}}},
        {"aliases the dialog refuses",
         {{lib, "9lib", LibReadonly}, {own, "(std)", LibWriteable}, {mega, " (7up)", LibMegafile},
          {bare + "x", "a\tb", static_cast<LibraryType>(5)}},
         primary,
         {{F::AliasLeadingDigit, 0, -1, "The alias 9lib starts with a digit."},
          {F::AliasParentheses, 1, -1, "The alias (std) holds parentheses."},
          {F::AliasLeadingDigit, 2, -1, "The alias  (7up) starts with a digit."},
          {F::AliasParentheses, 2, -1, "The alias  (7up) holds parentheses."},
          {F::AliasControlCharacter, 3, -1, "The alias holds a line break or another control character."}}},
        {"a blank primary directory", {}, "  \t", {{F::PrimaryMissing, -1, -1, "The primary directory is blank."}}},
        {"a missing primary directory, trimmed as the document trims it", {}, " " + gone + " ",
         {{F::PrimaryMissing, -1, -1, "The primary directory " + gone + " does not exist."}}},
        {"a file as the primary directory", {}, box / "file",
         {{F::PrimaryMissing, -1, -1, "The primary directory " + (box / "file") + " is not a directory."}}},
        {"entries first, the primary directory last", {{gone, "", LibWriteable}}, gone,
         {{F::MissingLibrary, 0, -1, "The directory " + gone + " does not exist."},
          {F::PrimaryMissing, -1, -1, "The primary directory " + gone + " does not exist."}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list is compared, so a finding too many fails a case just as a missing one
        // does.
        EXPECT_EQ(Describe(CheckProject(KpjProject{c.entries, c.primary})), Describe(c.expected));
    }
}

namespace {

// The comparison of each entry with every earlier one, as the check once did it: the first
// earlier entry naming the same library, and the first with the same alias and another path.
std::vector<Expected> EarlierByWalk(const std::vector<KpjEntry> &entries)
{
    // Serves as the reference for the faster lookup: simple enough to be checked by reading, at
    // the price of comparing each entry with those before it.
    std::vector<Expected> findings;
    for (size_t index = 0; index < entries.size(); ++index) {
        const KpjEntry &entry = entries[index];
        // These two flags limit an entry to one duplicate finding and one shadow finding, each
        // naming the first earlier entry that qualifies.
        bool duplicate = false;
        bool shadowed = false;
        // The walk goes forward, so findings appear in the order of the earlier entries and not by
        // kind. It ends early once both have been found, since nothing after that could add one.
        for (size_t i = 0; i < index && !(duplicate && shadowed); ++i) {
            const KpjEntry &earlier = entries[i];
            const std::string number = std::to_string(i + 1);
            // Once a duplicate is known, another copy of the same library falls through to the
            // second branch, where its equal path keeps it from counting as a shadow.
            if (!duplicate && SameLibrary(earlier.path, earlier.alias, entry.path, entry.alias)) {
                duplicate = true;
                // The type plays no part in whether two entries name the same library; it only
                // decides which of the two duplicate kinds is reported.
                const bool sameType = earlier.type == entry.type;
                findings.push_back({sameType ? ProjectFinding::Duplicate : ProjectFinding::DuplicateOtherType,
                                    static_cast<int>(index), static_cast<int>(i),
                                    "Duplicates entry " + number + (sameType ? " with the same access type."
                                                                             : " with another access type.")});
            } else if (!shadowed && !entry.alias.empty() && SameTextIgnoringCase(earlier.alias, entry.alias)
                       && !SameTextIgnoringCase(earlier.path, entry.path)) {
                // The shadow comes from the first entry with this alias and a different path, not
                // simply the first with the alias. With /a x, /b X and then /a x again, the third
                // entry duplicates entry 1 and is shadowed by entry 2.
                shadowed = true;
                findings.push_back({ProjectFinding::Shadowed, static_cast<int>(index), static_cast<int>(i),
                                    "Shadowed by entry " + number + ", which has the same alias " + entry.alias + "."});
            }
        }
    }
    return findings;
}

// The made-up paths of these cases also bring findings about missing libraries, which the walk
// knows nothing of. Only the three kinds that compare entries are kept, in their original order.
std::vector<ProjectFinding> EarlierFindings(const std::vector<ProjectFinding> &all)
{
    std::vector<ProjectFinding> found;
    for (const ProjectFinding &f : all)
        if (f.kind == ProjectFinding::Duplicate || f.kind == ProjectFinding::DuplicateOtherType
            || f.kind == ProjectFinding::Shadowed)
            found.push_back(f);
    return found;
}

} // namespace

// The check looks the earlier entries up by their keys in one pass; it finds what a walk
// over every earlier entry finds, in the same order.
TEST(ProjectCheck, DuplicatesAndShadowsAreThoseOfAWalkOverTheEarlierEntries)
{
    struct Case {
        const char *what;
        std::vector<KpjEntry> entries;
    };
    const auto r = LibReadonly;
    const auto w = LibWriteable;
    // Each case aims at a way in which a lookup by key could differ from the walk. "/ab" with "c"
    // and "/a" with "bc" give the same text when joined, so path and alias must stay apart in a
    // key. The path with a NUL is built with an explicit length, as it would otherwise end at the
    // NUL and equal "/a"; as it stands, the entry after it is shadowed and no duplicate.
    std::vector<Case> cases = {
        {"letter case ignored in paths and aliases",
         {{"/L/Std", "STD", r}, {"/l/std", "std", r}, {"/L/STD", "Std", w}, {"/l/Std", "", r}, {"/L/std", "", w}}},
        {"shadowed by the first alias, then by a later path",
         {{"/a", "x", r}, {"/b", "X", r}, {"/a", "x", w}, {"/c", "x", r}, {"/b", "x", r}}},
        {"a duplicate found before the shadow, and after",
         {{"/b", "x", r}, {"/a", "x", r}, {"/a", "X", r}, {"/b", "x", w}, {"/c", "x", r}}},
        {"only the first path of an alias so far", {{"/a", "x", r}, {"/a", "x", r}, {"/a", "X", w}}},
        {"empty aliases never shadow", {{"/a", "", r}, {"/b", "", r}, {"/a", "", r}}},
        {"paths that differ only in length or by NUL bytes",
         {{"/ab", "c", r}, {"/a", "bc", r}, {std::string("/a\0", 3), "x", r}, {"/a", "x", r}, {"/a", "bc", r}}},
        {"no entries", {}},
    };
    // A longer list with many repeats, letter case varied.
    std::vector<KpjEntry> many;
    // A fixed seed gives the same 400 entries on every run, so a failure can be repeated.
    unsigned seed = 12345;
    const auto next = [&seed] {
        // The arithmetic is unsigned on purpose: it wraps around on overflow, which would be
        // undefined for a signed type.
        seed = seed * 1103515245u + 12345u;
        // Gives values from 0 to 32767, taken from the upper half of the seed because the low bits
        // of such a generator repeat after few steps.
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < 400; ++i) {
        // There are 23 paths, and 11 aliases or none, so at most 276 different pairs when letter
        // case is ignored. 400 entries must therefore repeat some of them.
        std::string path = "/lib/p" + std::to_string(next() % 23);
        std::string alias = next() % 4 == 0 ? "" : "a" + std::to_string(next() % 11);
        // Path and alias are raised to upper case independently, so duplicates turn up with
        // either, both or neither of them changed.
        if (next() % 2)
            for (char &c : path)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (next() % 2)
            for (char &c : alias)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        many.push_back({path, alias, next() % 2 ? r : w});
    }
    cases.push_back({"400 entries with many repeats", many});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string walked = Describe(EarlierByWalk(c.entries));
        // Both sides go through Describe, so the order of the findings is compared along with
        // their content.
        EXPECT_EQ(Describe(EarlierFindings(CheckProject(KpjProject{c.entries, "/"}))), walked);
        // Without this, two empty results would pass as agreement. The case with no entries is the
        // only one shorter than three, and there an empty text is right.
        if (c.entries.size() > 2)
            EXPECT_NE(walked, ""); // each case has something to find
    }
}

TEST(ProjectCheck, ReadsTheDocumentsListAndDirectory)
{
    Sandbox box;
    CScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc(prompt, host);
    // Neither this directory nor the library added next exists in the sandbox, so each of them has
    // to yield one finding.
    doc.SetPrimaryDirectory((box / "nowhere").c_str());
    ASSERT_TRUE(doc.AddLib((box / "gone").c_str(), "", LibWriteable, -1));
    const auto findings = CheckProject(doc);
    // The size is asserted first because the lines after it index both findings.
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].kind, ProjectFinding::MissingLibrary);
    EXPECT_EQ(findings[0].entry, 0);
    EXPECT_EQ(findings[1].kind, ProjectFinding::PrimaryMissing);
}

// A followed check: its own disk test answers for each entry (and nothing else reaches the
// disk for them), proceed is asked before each entry and before the primary directory with
// the entries done, and a false stops it at once with no findings.
TEST(ProjectCheck, AFollowedCheckUsesItsDiskTestAndStopsWhereProceedSaysSo)
{
    Sandbox box;
    fs::create_directories(box / "primary");
    // The /stand/in paths are not expected on the disk, so a check that went there itself would
    // report entry 0 as missing. The third entry repeats the first to show that comparing entries
    // works along with a replaced disk test.
    const KpjProject project{{{"/stand/in/a", "a", LibReadonly}, {"/stand/in/b", "b", LibMegafile},
                              {"/stand/in/a", "a", LibReadonly}},
                             box / "primary"};
    std::vector<std::string> tested;
    std::vector<int> asked;
    ProjectCheckControl control;
    // Records each path before answering, so the test can tell which entries were asked about and
    // in which order.
    control.testOnDisk = [&tested](LibraryType, const std::string &path) {
        tested.push_back(path);
        return path == "/stand/in/b" ? LibraryAbsence::NoMegafiles : LibraryAbsence::Present;
    };
    // Receives the number of entries already done and always lets the check go on.
    control.proceed = [&asked](int done) {
        asked.push_back(done);
        return true;
    };
    const auto findings = CheckProject(project, control);
    // With a control the result is optional: a value, even an empty list, means the check ran to
    // its end. It is asserted before it is dereferenced.
    ASSERT_TRUE(findings.has_value());
    EXPECT_EQ(Describe(*findings),
              Describe(std::vector<Expected>{
                  {ProjectFinding::MegafileWithoutLibs, 1, -1, AbsenceMessage(LibraryAbsence::NoMegafiles, "/stand/in/b")->English()},
                  {ProjectFinding::Duplicate, 2, 0, "Duplicates entry 1 with the same access type."}}));
    // /stand/in/a appears twice: the disk test is called for each entry, even when its path was
    // tested before.
    EXPECT_EQ(tested, (std::vector<std::string>{"/stand/in/a", "/stand/in/b", "/stand/in/a"}));
    // Three entries give four questions: 0, 1 and 2 before the entries, and 3 before the primary
    // directory.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3}));

    // Stopped before each point in turn: nothing after it is tested, nothing is found.
    for (int stop = 0; stop <= 3; ++stop) {
        SCOPED_TRACE(stop);
        tested.clear();
        // With stop at 2 the answers are true, true, false, so two entries are tested. With stop
        // at 3 all the entries are tested and only the primary directory is refused, yet the
        // findings gathered so far are still not returned.
        control.proceed = [stop](int done) { return done < stop; };
        EXPECT_FALSE(CheckProject(project, control).has_value());
        EXPECT_EQ(static_cast<int>(tested.size()), stop);
    }
}

// The superuser may write anywhere, so the directory is tested as another user.
TEST(ProjectCheck, APrimaryDirectoryThatCannotBeWrittenIsFound)
{
    Sandbox box;
    const std::string primary = box / "locked";
    fs::create_directories(primary);
    // The child may run as a different user, who has to be able to pass through the sandbox's
    // root. Otherwise it could not reach the directory inside, and the finding would not be about
    // writing.
    ASSERT_EQ(::chmod(box.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(primary.c_str(), 0555), 0);
    // The change of user is made in a child process because it cannot be undone; the parent keeps
    // its rights for the rest of the tests.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to change before the user, since the right to change it is lost with the
        // superuser's identity. Any other user skips both calls, being already subject to the mode
        // bits. Exit code 99 tells a failed switch apart from a wrong finding.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        const auto findings = CheckProject(KpjProject{{}, primary});
        // The child cannot report through the parent's test results, so its verdict travels as the
        // exit code. It leaves by _exit, which runs no destructors or exit handlers, so the child
        // neither cleans up the sandbox the parent still uses nor goes on with the test run.
        const bool found = findings.size() == 1 && findings[0].kind == ProjectFinding::PrimaryNotWritable
                           && findings[0].message.English() == "The primary directory " + primary + " is not writable.";
        ::_exit(found ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit code, so this is settled before the code is read.
    // After that, 0 means the expected finding, 1 any other result and 99 that the user could not
    // be changed.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::chmod(primary.c_str(), 0755);
}

TEST(LibraryRules, AliasAsTheDialogTakesIt)
{
    struct Case {
        std::string alias;
        std::string normalized;
        bool control, parentheses, digit;
    };
    // The three flags are independent and not all judged on the same text. Parentheses count as
    // entered, although normalizing removes them. The leading digit is judged on what remains:
    // "(9)lib" is stored as "9lib" and sets both flags. A control character counts only if it
    // survives the trimming.
    const Case cases[] = {
        {"std", "std", false, false, false},
        {"", "", false, false, false},
        {"  (std) ", "std", false, true, false},
        {"9lib", "9lib", false, false, true},
        {"(9)lib", "9lib", false, true, true},
        {"lib9", "lib9", false, false, false},
        {" 0", "0", false, false, true},
        {"a\nb", "a\nb", true, false, false},
        {"lib\n", "lib", false, false, false}, // trimmed away before it is stored
        {"a\x7f", "a\x7f", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alias);
        EXPECT_EQ(NormalizeAlias(c.alias), c.normalized);
        const AliasVerdict verdict = JudgeAlias(c.alias);
        EXPECT_EQ(verdict.controlCharacter, c.control);
        EXPECT_EQ(verdict.parentheses, c.parentheses);
        EXPECT_EQ(verdict.leadingDigit, c.digit);
    }
}

TEST(LibraryRules, SameLibraryIgnoresLetterCaseButNotOtherBytes)
{
    // Letter case is ignored in the path and in the alias alike.
    EXPECT_TRUE(SameLibrary("/Lib/STD", "Std", "/lib/std", "std"));
    // A trailing blank makes another alias here: the comparison does no trimming, so callers have
    // to normalize first.
    EXPECT_FALSE(SameLibrary("/lib/std", "std", "/lib/std", "std "));
    EXPECT_FALSE(SameLibrary("/lib/std", "", "/lib/st", ""));
    // The paths differ only after a NUL byte. The comparison has to cover the full length, because
    // one that stopped at the NUL would find both equal to "/a".
    EXPECT_FALSE(SameLibrary(std::string("/a\0b", 4), "", std::string("/a\0c", 4), ""));
}

// A Readonly library is there when its path is a directory that holds sym/, blanks at the
// path's ends trimmed as the file tests trim them, whichever test answers first.
TEST(LibraryRules, AReadonlyLibraryIsADirectoryWithSym)
{
    Sandbox box;
    fs::create_directories(box / "lib/sym");
    fs::create_directories(box / "bare");
    WriteFile(box / "file", "");
    // A file in the library's place counts as no directory, the same answer as for a path that
    // does not exist. The last path ends in a NUL byte and must not be taken for /lib, as it would
    // be if the text were cut off there.
    const struct {
        std::string path;
        LibraryAbsence absence;
    } cases[] = {
        {box / "lib", LibraryAbsence::Present},
        {box / "lib" + "/", LibraryAbsence::Present},
        {box / "bare", LibraryAbsence::NoSymDirectory},
        {box / "gone", LibraryAbsence::NoDirectory},
        {box / "file", LibraryAbsence::NoDirectory},
        {" " + box / "lib", LibraryAbsence::Present},
        {box / "lib" + " ", LibraryAbsence::Present},
        {" " + box / "bare" + " ", LibraryAbsence::NoSymDirectory},
        {std::string(box / "lib") + std::string(1, '\0'), LibraryAbsence::NoDirectory},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TestLibraryOnDisk(LibReadonly, c.path), c.absence);
    }
}

// A new library against the project's entries: the first rule broken decides, the alias as
// it is stored comes back, and the same path and alias with another type is the question.
TEST(LibraryRules, ANewLibraryIsJudgedAgainstTheEntriesWithTheDialogsMessages)
{
    // One entry with an alias and one without, so duplicates can be tried both ways, including two
    // empty aliases on the same path.
    const std::vector<KpjEntry> list = {{"/lib/std", "std", LibReadonly}, {"/lib/w", "", LibWriteable}};
    struct Case {
        std::string path;
        std::string alias;
        int type;
        LibraryEntryVerdict::Kind kind;
        // Null where no message belongs to the verdict: when the library is accepted, and when the
        // same library is there with another type.
        const MessageId *message;
        std::string stored;
    };
    // Parentheses alone are no reason to refuse: " (parts) " is accepted and stored as "parts".
    // Stripping them can uncover a digit, though, so "(7)" becomes "7" and is refused. "(Std) " on
    // /LIB/STD is also normalized first and then found to duplicate the first entry. The path is
    // tested for control characters as well as the alias.
    const Case cases[] = {
        {"/lib/new", " (parts) ", 0, LibraryEntryVerdict::Accepted, nullptr, "parts"},
        {"/lib/new", "tutparts", 0, LibraryEntryVerdict::Accepted, nullptr, "tutparts"},
        {"/lib/new", "std", 0, LibraryEntryVerdict::Accepted, nullptr, "std"}, // another path: shadowing, allowed
        {"/lib/new", "12", 0, LibraryEntryVerdict::Refused, &kLeadingDigitMessage, "12"},
        {"/lib/new", "(7)", 0, LibraryEntryVerdict::Refused, &kLeadingDigitMessage, "7"},
        {"/lib/new", "a\nb", 0, LibraryEntryVerdict::Refused, &kControlCharacterMessage, "a\nb"},
        {"/lib/\tnew", "", 0, LibraryEntryVerdict::Refused, &kControlCharacterMessage, ""},
        {"/LIB/STD", "(Std) ", 0, LibraryEntryVerdict::Refused, &kDuplicateEntryMessage, "Std"},
        {"/lib/std", "std", 1, LibraryEntryVerdict::DuplicateOtherType, nullptr, "std"},
        {"/lib/w", "", 1, LibraryEntryVerdict::Refused, &kDuplicateEntryMessage, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path + " | " + c.alias);
        const LibraryEntryVerdict verdict = JudgeNewLibrary(list, c.path, c.alias, c.type);
        EXPECT_EQ(verdict.kind, c.kind);
        // Compares the wording, so a failure prints both messages. Null is turned into an empty
        // text first, since it has no text to read.
        EXPECT_EQ(verdict.message == nullptr ? std::string() : std::string(verdict.message->text),
                  c.message == nullptr ? std::string() : std::string(c.message->text));
        // The stored form is checked for refused libraries as well, because the verdict carries it
        // whatever the outcome.
        EXPECT_EQ(verdict.alias, c.stored);
    }
}
