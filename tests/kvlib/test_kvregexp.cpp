// Regular expressions: syntax, groups and positions, the shortcuts, every compile error text
// and the end of the process for an error that nothing catches.
#include <kvlib/kverr.h>
#include <kvlib/kvregexp.h>

#include "kvlogdirenv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compiles the pattern; the terse text of a raised error, or "" when it compiled.
std::string compileError(const char *pattern)
{
    std::string text;
    // Runs the first function and, if an error is raised in it, the second one with the error
    // chain. A pattern that compiles never reaches the second, and text stays empty.
    kvErrProtect(
        kvErrClassAll,
        [&] {
            kvRegexpT *re = kvRegcomp(pattern);
            // Reached only when the pattern compiled, since a raised error leaves the function at
            // the line above.
            kvRegfree(re);
        },
        [&](kvErrT *chain, int mask) {
            EXPECT_EQ(mask, kvErrClassData);
            // The text has to be copied before the chain is released on the next line.
            text = kvErrText(chain, kvErrCntxT::StatusLine);
            kvErrRelease(chain);
        });
    return text;
}

// The whole match and groups 1-9 as texts, "-" for a group that took no part.
struct Match {
    bool matched = false;
    std::string groups[10];
};

// Compiles, matches once and frees the program. The groups are copied into strings, so the result
// does not depend on the text or the program afterwards.
Match run(const char *pattern, const char *text)
{
    Match m;
    kvRegexpT *re = kvRegcomp(pattern);
    const char *positions[20];
    for (auto &p : positions)
        p = text; // anything stale must be cleared
    m.matched = kvRegexec(re, positions, text) == 1;
    // Entry g holds the start of group g and entry 10 + g its end, with the whole match as group
    // 0. A group that matched nothing but took part has equal start and end, and so gives "" and
    // not "-".
    for (int g = 0; g < 10; ++g) {
        if (!positions[g] || !positions[10 + g])
            m.groups[g] = "-";
        else
            m.groups[g].assign(positions[g], positions[10 + g]);
    }
    kvRegfree(re);
    return m;
}

TEST(KvRegexp, MatchesTheSyntaxLeftmostAndGreedy)
{
    // A failed match expects "-" for the whole, so these rows also check that the stale positions
    // were cleared. ']' directly after '[' and '-' at either end of a set are ordinary characters,
    // and '.' also matches a newline. In "(a|b)*abb" the loop first takes all of "babaabb" and
    // must then give three characters back.
    struct Case {
        const char *pattern;
        const char *text;
        bool matched;
        const char *whole;
    } cases[] = {
        {"abc", "xxabcxx", true, "abc"},
        {"abc", "ab", false, "-"},
        {"a.c", "a-c", true, "a-c"},
        {"a*", "aaab", true, "aaa"},
        {"ba*", "xbaab", true, "baa"},
        {"a+", "bcd", false, "-"},
        {"ab?c", "ac", true, "ac"},
        {"ab?c", "abc", true, "abc"},
        {"x|y|z", "--z-", true, "z"},
        {"^ab", "ab", true, "ab"},
        {"^ab", "cab", false, "-"},
        {"ab$", "abab", true, "ab"},
        {"^$", "", true, ""},
        {"[a-c]+", "xxbcaz", true, "bca"},
        {"[^a-c]+", "abxyzc", true, "xyz"},
        {"[]x]+", "a]x]b", true, "]x]"},
        {"[-a]+", "b-a-", true, "-a-"},
        {"[a-]+", "b-a-", true, "-a-"},
        {"a\\.b", "axb a.b", true, "a.b"},
        {"\\*+", "a**", true, "**"},
        {"(ab)*c", "xababc", true, "ababc"},
        {"(ab)+c", "xc abc", true, "abc"},
        {"(a|b)*abb", "babaabb", true, "babaabb"},
        {".*x", "abxcdx", true, "abxcdx"},
        {"a.*b", "a\nb", true, "a\nb"},
    };
    for (const Case &c : cases) {
        Match m = run(c.pattern, c.text);
        EXPECT_EQ(m.matched, c.matched) << c.pattern << " on " << c.text;
        EXPECT_EQ(m.groups[0], c.whole) << c.pattern << " on " << c.text;
    }
}

TEST(KvRegexp, VersionPatternFillsGroupsAndClearsPositionsOnFailure)
{
    const char *pattern = "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$";
    Match m = run(pattern, "5.0.0");
    ASSERT_TRUE(m.matched);
    EXPECT_EQ(m.groups[1], "5");
    EXPECT_EQ(m.groups[2], "0");
    EXPECT_EQ(m.groups[3], "0");
    EXPECT_EQ(m.groups[4], "-");

    // Calls kvRegexec directly because run() reports "-" as soon as one end of a group is null;
    // here all 20 entries have to be.
    kvRegexpT *re = kvRegcomp(pattern);
    const char *text = "5.0";
    const char *positions[20];
    for (auto &p : positions)
        p = text;
    EXPECT_EQ(kvRegexec(re, positions, text), 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(positions[i], nullptr) << i;
    kvRegfree(re);
}

TEST(KvRegexp, GroupsKeepTheirLastIterationAndUnusedAlternativesStayEmpty)
{
    // The outer group repeats four times over "abab" and keeps its last round, the final "b",
    // which was matched through group 2.
    Match m = run("(a|(b))+", "abab");
    ASSERT_TRUE(m.matched);
    EXPECT_EQ(m.groups[0], "abab");
    EXPECT_EQ(m.groups[1], "b");
    EXPECT_EQ(m.groups[2], "b");

    m = run("(x)|(y)", "y");
    ASSERT_TRUE(m.matched);
    EXPECT_EQ(m.groups[1], "-");
    EXPECT_EQ(m.groups[2], "y");
}

TEST(KvRegexp, FormatterGrammarSplitsAConversion)
{
    // Group 1 is the position with its '$' and group 5 the precision with its dot, so the table
    // checks 2 and 6, which hold the bare values. The pattern has no end anchor: "%2$-08.3Lx tail"
    // splits into 2, "-0", 8, 3 and "Lx", and the tail is ignored.
    const char *grammar = "^%(([1-9][0-9]?)\\$)?([-+ #0]*)?([0-9]*|\\*|\\*[1-9][0-9]?\\$)?"
                          "(\\.([0-9]*|\\*|\\*[1-9][0-9]?\\$))?([hlL]?[diouxX]|[hl]?n|l?[eEfgG]|[csp])";
    struct Case {
        const char *text;
        const char *position, *flags, *width, *precision, *conversion;
    } cases[] = {
        {"%d", "-", "", "", "-", "d"},
        {"%2$-08.3Lx tail", "2", "-0", "8", "3", "Lx"},
        {"%*.*s", "-", "", "*", "*", "s"},
        {"%1$*2$.*3$f", "1", "", "*2$", "*3$", "f"},
        {"%#.0lg", "-", "#", "", "0", "lg"},
        {"%hn", "-", "", "", "-", "hn"},
        {"%n", "-", "", "", "-", "n"},
    };
    for (const Case &c : cases) {
        Match m = run(grammar, c.text);
        ASSERT_TRUE(m.matched) << c.text;
        EXPECT_EQ(m.groups[2], c.position) << c.text;
        EXPECT_EQ(m.groups[3], c.flags) << c.text;
        EXPECT_EQ(m.groups[4], c.width) << c.text;
        EXPECT_EQ(m.groups[6], c.precision) << c.text;
        EXPECT_EQ(m.groups[7], c.conversion) << c.text;
    }
    // "%100$d" fails because a position has at most two digits, "%Ls" because 'L' goes only with
    // the integer conversions, and "%.3" because no conversion follows.
    for (const char *bad : {"%", "%y", "%Ls", "%100$d", "%.3"})
        EXPECT_FALSE(run(grammar, bad).matched) << bad;
}

TEST(KvRegexp, MustContainShortcutRejectsTextWithoutTheLiteral)
{
    // Without the shortcut this takes every position and every split of the repetition.
    std::string text(20000, 'a');
    Match m = run("a*a*a*needle", text.c_str());
    EXPECT_FALSE(m.matched);
    // With the literal present the same pattern must match the whole text, so the shortcut may
    // reject only texts that lack it.
    text += "needle";
    m = run("a*a*a*needle", text.c_str());
    EXPECT_TRUE(m.matched);
    EXPECT_EQ(m.groups[0].size(), text.size());
}

TEST(KvRegexp, PathologicalBacktrackingIsGivenUpAsNoMatch)
{
    // Exponential in the text (and without a literal for the must-contain shortcut): the
    // step budget ends it.
    std::string text(40, 'a');
    // Each 'a' fits both branches of a group, so a single loop over forty of them already has 2^40
    // ways to match.
    EXPECT_FALSE(run("(a|a)*(a|a)*(a|a)*[b]", text.c_str()).matched);
    // Deep: each iteration of a group loop nests the matcher; the depth limit ends it.
    std::string deep;
    for (int i = 0; i < 20000; ++i)
        deep += "ab";
    // This text does fit the pattern, with 20000 rounds of the loop. A result of no match can
    // therefore also mean that a limit was reached.
    EXPECT_FALSE(run("^(ab)*$", deep.c_str()).matched);
    // A moderate loop stays within both limits.
    EXPECT_TRUE(run("^(ab)*$", "abababababab").matched);
}

TEST(KvRegexp, EveryCompileErrorHasItsText)
{
    std::string large; // 30000 bytes of program
    for (int i = 0; i < 1000; ++i)
        large += "[a-z]";
    // The long pattern repeats the 30000 bytes of program three times, which goes over the limit
    // that a single copy stays below.
    struct Case {
        std::string pattern;
        const char *text;
    } cases[] = {
        {"(((((((((())))))))))", "too many ()"},
        {"(a", "unmatched ()"},
        {"a)", "unmatched ()"},
        {"a)b", "unmatched ()"},
        {"(a*)*", "*+ operand could be empty"},
        {"(a?)+", "*+ operand could be empty"},
        {"a**", "nested *?+"},
        {"a+?", "nested *?+"},
        {"*a", "?+* follows nothing"},
        {"a|+", "?+* follows nothing"},
        {"[abc", "unmatched []"},
        {"[]", "unmatched []"},
        {"[z-a]", "invalid [] range"},
        {"ab\\", "trailing \\"},
        {large + large + large, "regexp too big"},
    };
    // The pattern shown on failure is cut to 40 characters, since the largest one has 15000.
    for (const Case &c : cases)
        EXPECT_EQ(compileError(c.pattern.c_str()), std::string("kvRegexp-E: ") + c.text)
            << c.pattern.substr(0, 40);
    EXPECT_EQ(compileError(nullptr), "kvRegexp-E: NULL argument");
    // The 20 positions hold the whole match and nine groups, so a tenth group would have no place.
    EXPECT_EQ(compileError("(((((((((a)))))))))"), "") << "nine groups are allowed";
    EXPECT_EQ(compileError(large.c_str()), "") << "a large program below the limit";
}

TEST(KvRegexp, MatchCopyReportsWholeCutAndEmptyGroups)
{
    const char *text = "<0123456789>";
    const char *positions[20] = {};
    kvRegexpT *re = kvRegcomp("<([0-9]*)>(x?)");
    ASSERT_EQ(kvRegexec(re, positions, text), 1);
    char buf[16];
    // The size includes the terminator: 6 leaves room for five of the ten digits, and -1 reports
    // the cut. With 11 the group just fits, which gives 1.
    EXPECT_EQ(kvRegMatchCopy(positions, 1, buf, 6), -1);
    EXPECT_STREQ(buf, "01234");
    EXPECT_EQ(kvRegMatchCopy(positions, 1, buf, 11), 1);
    EXPECT_STREQ(buf, "0123456789");
    // Group 2 took part in the match but is empty, group 3 does not exist in the pattern and 10 is
    // beyond the last group. All three answer 0.
    EXPECT_EQ(kvRegMatchCopy(positions, 2, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(kvRegMatchCopy(positions, 3, buf, sizeof buf), 0);
    EXPECT_EQ(kvRegMatchCopy(positions, 10, buf, sizeof buf), 0);
    kvRegfree(re);
}

TEST(KvRegexpDeath, UncaughtCompileErrorEndsTheProcessWithItsText)
{
    // In this style gtest starts the program anew for the child, so the child does not inherit the
    // state of tests that ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected output is a regular expression itself, which is why the parentheses are
    // escaped. The newline ties the error text to the termination line that has to follow it.
    EXPECT_EXIT(kvRegcomp("(a"), testing::ExitedWithCode(3),
                "kvRegexp-E: unmatched \\(\\)\nAbnormal program termination");
    EXPECT_EXIT(kvRegexec(nullptr, nullptr, "x"), testing::ExitedWithCode(3),
                "kvRegexp-E: NULL parameter");
}

} // namespace
