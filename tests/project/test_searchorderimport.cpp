// Importing the libraries of an old search order: the tag table, the token limits, the
// lines that are skipped, and the document's side (AddLib, the modified flag, the message).

#include <gtest/gtest.h>

#include "project/searchorderimport.h"
#include "projecttest.h"
#include "tests/support/cscriptedprompt.h"

namespace {

// One input line with the result it should give. A row with imported false leaves path, alias and
// type at their defaults, because the test does not look at them then.
struct LineCase {
    const char *line;
    bool imported;
    const char *path = "";
    const char *alias = "";
    LibraryType type = LibReadonly;
};

const std::string kLongPath = "/" + std::string(254, 'p'); // 255 characters: the most a path token holds

// Tags match in either case: [r] is read-only, [rm] and [m] are megafiles, [w] is writeable. A [p]
// or [pw] line counts as a library, and a writeable one, when it has an alias; without one it is
// skipped. Parentheses inside an alias are dropped, so ((x)y) gives xy, and text after the closing
// one is ignored.
const LineCase kLineCases[] = {
    {"dir [r] /lib/a (a)", true, "/lib/a", "a", LibReadonly},
    {"DIR\t[R]\t/lib/a", true, "/lib/a", "", LibReadonly},
    {"dir [RM] /lib/mega", true, "/lib/mega", "", LibMegafile},
    {"dir [m] /lib/mega (m)", true, "/lib/mega", "m", LibMegafile},
    {"dir [W] /lib/w", true, "/lib/w", "", LibWriteable},
    {"dir [pw] /mine (mine)", true, "/mine", "mine", LibWriteable},
    {"dir [P] /mine ((x)y)", true, "/mine", "xy", LibWriteable},
    {"  dir [r] /lib/a (a) anything after the alias", true, "/lib/a", "a", LibReadonly},
    {"dir [p] /work", false},           // the primary directory's line
    {"dir [pw] /work", false},
    {"dir [x] /lib/a", false},          // no such tag
    {"dir [rmx] /lib/a", false},        // a tag over 4 characters
    {"dir [r]", false},                 // no path
    {"dir [r] /lib/a\x01 (a)", false},  // a control character in the path
    {"dir [r] /lib/a (a\x7f)", false},  // and in the alias
};

TEST(SearchOrderImportLines, TagsLimitsAndSkippedLines)
{
    for (const LineCase &c : kLineCases) {
        SCOPED_TRACE(c.line);
        const SearchOrderLines lines = ParseSearchOrder(std::string(c.line) + "\n");
        if (!c.imported) {
            EXPECT_TRUE(lines.libraries.empty());
            EXPECT_EQ(lines.skipped, 1);
            continue;
        }
        // An ASSERT, because the checks below index libraries[0].
        ASSERT_EQ(lines.libraries.size(), 1u);
        EXPECT_EQ(lines.libraries[0].path, c.path);
        EXPECT_EQ(lines.libraries[0].alias, c.alias);
        EXPECT_EQ(lines.libraries[0].type, c.type);
    }
}

TEST(SearchOrderImportLines, TokensAtTheirLimitsAreTakenAndLongerOnesSkipTheLine)
{
    // The parentheses count towards the alias token: substr(2) leaves 253 letters, which with "("
    // and ")" make 255, the same length as kLongPath.
    const std::string longAlias(255, 'a');
    SearchOrderLines lines = ParseSearchOrder("dir [r] " + kLongPath + " (" + longAlias.substr(2) + ")\n");
    ASSERT_EQ(lines.libraries.size(), 1u);
    EXPECT_EQ(lines.libraries[0].path, kLongPath);
    EXPECT_EQ(lines.libraries[0].alias, longAlias.substr(2));

    // Now the path has 256 characters, and the 255 letters of the alias make 257 with the
    // parentheses. Neither is cut to fit; each costs its whole line.
    lines = ParseSearchOrder("dir [r] " + kLongPath + "p\ndir [r] /a (" + longAlias + ")\n");
    EXPECT_TRUE(lines.libraries.empty());
    EXPECT_EQ(lines.skipped, 2);
}

TEST(SearchOrderImportLines, OtherLinesAreIgnoredAndCrLfEndsALine)
{
    // The section header, the comment, the blank line and "directory", which merely starts with
    // dir, are passed over without being counted as skipped. The last line has no line end and
    // must still be read.
    const SearchOrderLines lines =
        ParseSearchOrder("[Plotvane]\r\n; dir [r] /no\r\n\r\ndirectory [r] /no\r\ndir [r] /yes (y)\r\ndir [w] /last");
    ASSERT_EQ(lines.libraries.size(), 2u);
    EXPECT_EQ(lines.libraries[0].path, "/yes");
    EXPECT_EQ(lines.libraries[0].alias, "y");
    EXPECT_EQ(lines.libraries[1].path, "/last");
    EXPECT_EQ(lines.skipped, 0);
}

// m_doc holds on to the prompt and the host, so it is declared after them: it is built last and
// destroyed first.
class SearchOrderImport : public ::testing::Test {
protected:
    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CQuondelDoc m_doc{m_prompt, m_host};
};

TEST_F(SearchOrderImport, TheThreeLineFileAddsTwoLibrariesAfterThoseThereAre)
{
    ASSERT_TRUE(m_doc.AddLib("/lib/std", "std", LibReadonly, -1));
    // Cleared so that the check at the end shows that the import itself set the flag.
    m_doc.SetModifiedFlag(false);
    const std::string ini = m_box / "old/plotvane.ini";
    WriteFile(ini, "dir [p] /work\ndir [r] /lib/a (a)\ndir [pw] /mine (mine)\n");
    SearchOrderLines added;
    EXPECT_TRUE(ImportSearchOrder(m_doc, ini.c_str(), &added));
    // /lib/std keeps position 0, and the imported libraries follow in file order at 1 and 2.
    ASSERT_EQ(m_doc.GetNumLibraries(), 3);
    EXPECT_EQ(m_doc.GetLibraryPath(1), "/lib/a");
    EXPECT_EQ(m_doc.GetLibraryAlias(1), "a");
    EXPECT_EQ(m_doc.GetLibraryType(1), LibReadonly);
    EXPECT_EQ(m_doc.GetLibraryPath(2), "/mine");
    EXPECT_EQ(m_doc.GetLibraryAlias(2), "mine");
    EXPECT_EQ(m_doc.GetLibraryType(2), LibWriteable);
    EXPECT_EQ(added.libraries.size(), 2u);
    EXPECT_EQ(added.skipped, 1); // the primary directory's line
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(SearchOrderImport, ABadLineIsSkippedAndTheImportGoesOn)
{
    const std::string ini = m_box / "plotvane.ini";
    // The first path holds an escape character and the second has 257 characters; the good line
    // after them must still be added.
    WriteFile(ini, "dir [r] /lib/bad\x1b[31m\ndir [r] " + kLongPath + "xx\ndir [w] /lib/good\n");
    EXPECT_TRUE(ImportSearchOrder(m_doc, ini.c_str()));
    ASSERT_EQ(m_doc.GetNumLibraries(), 1);
    EXPECT_EQ(m_doc.GetLibraryPath(0), "/lib/good");
}

TEST_F(SearchOrderImport, AnUnreadableFileIsReportedAndStillMarksTheDocumentModified)
{
    // The text names plotvane.ini although the file asked for is missing.ini: the message is fixed
    // and not built from the path. It has to be queued before the import runs.
    m_prompt.ExpectMessage("Unable to read plotvane.ini", PromptIcon::Error);
    EXPECT_FALSE(ImportSearchOrder(m_doc, (m_box / "missing.ini").c_str()));
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    EXPECT_TRUE(m_doc.IsModified());
}

} // namespace
