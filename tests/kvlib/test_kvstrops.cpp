// Text operations: copies, case, comparison, keyword lookup, tokenizers, trimming, quoting.
// The process keeps the "C" locale, so letters and white space are those of ASCII.
#include <kvlib/kvstr.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Exercises the kvlib text helpers, mostly by tables: each row holds the arguments and the exact
// result, and a loop runs the helper over the rows. Destinations are filled with '#' beforehand,
// so an unwritten byte can be told from a written terminator. Null arguments have defined results
// here and appear in the tables beside ordinary text. Tokenizers are checked for the returned
// position as well as the copied token, because callers feed that position into the next call. The
// last test joins quoting and parsing and demands that one undo the other.
TEST(KvStrCopyN, CopiesAtMostNMinusOneCharactersAndPadsWithTerminators)
{
    struct Case {
        const char *src;
        int n;
        const char *expected; // nullptr: the destination is left alone
        int zeroed;           // bytes from the start that must be terminators after the text
    };
    const Case cases[] = {
        {"abc", 8, "abc", 8},   {"abcdef", 4, "abc", 4}, {"abc", 4, "abc", 4},
        {"abc", 1, "", 1},      {nullptr, 5, "", 1},      {"abc", 0, nullptr, 0},
        {"abc", -3, nullptr, 0},
    };
    for (const Case &c : cases) {
        // Ten bytes exceed the largest n in the table, 8, so dst[n] stays inside the array for the
        // overrun check.
        char dst[10];
        std::memset(dst, '#', sizeof dst);
        EXPECT_EQ(kvStrCopyN(dst, c.src, c.n), dst);
        if (!c.expected) {
            EXPECT_EQ(dst[0], '#') << c.n;
            continue;
        }
        EXPECT_STREQ(dst, c.expected) << (c.src ? c.src : "(none)") << ' ' << c.n;
        // For {"abc", 8} this checks bytes 3 to 7, the padding up to n. The null source asks only
        // for byte 0, so padding is not pinned down there.
        for (int i = static_cast<int>(std::strlen(c.expected)); i < c.zeroed; ++i)
            EXPECT_EQ(dst[i], 0) << i;
        EXPECT_EQ(dst[c.n > 0 ? c.n : 0], '#') << "wrote past n";
    }
}

TEST(KvStrCase, ConvertsLettersInPlace)
{
    // The byte \xc9 is outside ASCII and must come through both conversions unchanged, as must the
    // digits and signs.
    char text[] = "MiXeD 1!_z\xc9";
    EXPECT_EQ(kvStrLower(text), text);
    EXPECT_STREQ(text, "mixed 1!_z\xc9");
    EXPECT_EQ(kvStrUpper(text), text);
    EXPECT_STREQ(text, "MIXED 1!_Z\xc9");
    EXPECT_EQ(kvStrLower(nullptr), nullptr);
    EXPECT_EQ(kvStrUpper(nullptr), nullptr);
}

// The exact difference is compared, not just its sign. Null sorts before the empty string and
// equals only null. "abc" against "ab" meets the terminator at the third byte, giving 'C' - 0 =
// 67. Folding to upper case matters for '_': 95 - 65 = 30, where folding to lower case would give
// 95 - 97 = -2.
TEST(KvStrCaseCmp, ReturnsTheDifferenceOfUpperCasedBytes)
{
    struct Case {
        const char *a;
        const char *b;
        int expected;
    };
    const Case cases[] = {
        {"Dir", "dir", 0},
        {nullptr, "", -1},
        {"", nullptr, 1},
        {nullptr, nullptr, 0},
        {"abc", "ABD", 'C' - 'D'},
        {"abc", "ab", 'C'},
        {"a", "B", 'A' - 'B'},
        {"_", "a", '_' - 'A'},          // '_' lies between the upper and the lower letters
        {"\xe9", "a", 0xe9 - 'A'},      // bytes compare unsigned
        {"", "", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kvStrCaseCmp(c.a, c.b), c.expected)
            << (c.a ? c.a : "(none)") << " / " << (c.b ? c.b : "(none)");
        // Equality runs on the same rows, so the two functions cannot drift apart, null arguments
        // included.
        EXPECT_EQ(kvStrCaseEqual(c.a, c.b), c.expected == 0);
    }
    const char *same = "x";
    EXPECT_EQ(kvStrCaseCmp(same, same), 0);
}

// A string that ends inside the n characters gives plain -1 or 1, unlike kvStrCaseCmp, which
// returns the byte difference: "abc" against "ab" is 1 here for n = 3. With n of 0 or less two
// strings are equal, but a null argument is still told apart, as {nullptr, "x", 0} gives -1.
TEST(KvStrNCaseCmp, ComparesAtMostNCharacters)
{
    struct Case {
        const char *a;
        const char *b;
        int n;
        int expected;
    };
    const Case cases[] = {
        {"ab", "abc", 3, -1},     {"ab", "abc", 2, 0},     {"abc", "ab", 3, 1},
        {"ABX", "abY", 3, 'X' - 'Y'}, {"abc", "abd", 2, 0}, {"ab", "ab", 10, 0},
        {"x", "y", 0, 0},         {"x", "y", -1, 0},       {nullptr, "x", 0, -1},
        {"x", nullptr, 3, 1},     {"", "", 1, 0},          {"", "a", 1, -1},
        {"ZZ", "zz", 2, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvStrNCaseCmp(c.a, c.b, c.n), c.expected)
            << (c.a ? c.a : "(none)") << " / " << (c.b ? c.b : "(none)") << " n=" << c.n;
}

// The result is the keyword's index, -1 for no match or -2 for an ambiguous prefix. "re" fits both
// "read" and "remove" and gives -2, but with count 1 only "read" is looked at and the result is 0.
// Case is ignored, and the empty word is a prefix of all three keywords, hence -2.
TEST(KvStrLookup, FindsAKeywordByExactNameOrUniquePrefix)
{
    const char *const keywords[] = {"read", "write", "remove"};
    // "in" is a whole keyword and also a prefix of the other two; the exact match must win over
    // the ambiguity.
    const char *const nested[] = {"in", "inside", "into"};
    // A null entry ends the table early: "wr" is not found although "write" stands behind it, and
    // "r" fits "read" alone.
    const char *const holed[] = {"read", nullptr, "write"};
    struct Case {
        const char *word;
        const char *const *table;
        int count;
        int expected;
    };
    const Case cases[] = {
        {"re", keywords, 3, -2},    {"wr", keywords, 3, 1},     {"remove", keywords, 3, 2},
        {"x", keywords, 3, -1},     {"WR", keywords, 3, 1},     {"READ", keywords, 3, 0},
        {"rem", keywords, 3, 2},    {"", keywords, 3, -2},      {nullptr, keywords, 3, -1},
        {"wr", keywords, 1, -1},    {"re", keywords, 1, 0},     {"writer", keywords, 3, -1},
        {"in", nested, 3, 0},       {"ins", nested, 3, 1},      {"int", nested, 3, 2},
        {"wr", holed, 3, -1},       {"r", holed, 3, 0},         {"re", nullptr, 3, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kvStrLookup(c.word, c.table, c.count), c.expected)
            << (c.word ? c.word : "(none)") << " count " << c.count;
}

TEST(KvStrSearch, FindsCharactersAndComparesBytes)
{
    const char *text = " \t\nword;rest";
    EXPECT_EQ(kvStrSkipSpace(text), text + 3);
    const char *blanks = "   ";
    EXPECT_EQ(kvStrSkipSpace(blanks), blanks + 3);
    EXPECT_EQ(kvStrSkipSpace(nullptr), nullptr);

    // The earliest position in the text counts, not the order of the set: 'd' at offset 6 comes
    // before ';' at 7.
    EXPECT_EQ(kvStrFindAny(text, ";d"), text + 6);
    EXPECT_EQ(kvStrFindAny(text, "xyz"), nullptr);
    EXPECT_EQ(kvStrFindAny(text, ""), nullptr);
    EXPECT_EQ(kvStrFindAny(nullptr, ";"), nullptr);

    EXPECT_EQ(kvStrChr(text, ';'), text + 7);
    // Searching for 0 finds the terminator itself, as strchr does.
    EXPECT_EQ(kvStrChr(text, 0), text + std::strlen(text));
    EXPECT_EQ(kvStrChr(text, 'q'), nullptr);
    EXPECT_EQ(kvStrChr(nullptr, 'a'), nullptr);

    EXPECT_TRUE(kvStrInSet(';', " ;"));
    // Where char is signed, '\xe9' arrives as -23 and 0xe9 as 233; both must match the same byte
    // of the set.
    EXPECT_TRUE(kvStrInSet('\xe9', "a\xe9"));
    EXPECT_TRUE(kvStrInSet(0xe9, "a\xe9"));
    // The terminator that ends the set is not a member of it.
    EXPECT_FALSE(kvStrInSet(0, " ;"));
    EXPECT_FALSE(kvStrInSet('x', " ;"));
    EXPECT_FALSE(kvStrInSet('x', nullptr));

    const char *same = "same";
    EXPECT_TRUE(kvStrEqual(same, same));
    EXPECT_TRUE(kvStrEqual(nullptr, nullptr));
    // The copy has another address, so equality must come from the bytes and not from the
    // pointers.
    EXPECT_TRUE(kvStrEqual("ab", std::string("ab").c_str()));
    EXPECT_FALSE(kvStrEqual("ab", "AB"));
    EXPECT_FALSE(kvStrEqual("ab", nullptr));
    EXPECT_FALSE(kvStrEqual(nullptr, ""));
}

TEST(KvStrToken, SplitsOnRunsOfDelimiters)
{
    struct Case {
        const char *src;
        int n;
        const char *tokens[4]; // expected tokens in order, nullptr after the last
    };
    const Case cases[] = {
        {"  a;b", 10, {"a", "b", nullptr}},
        {"abc;d", 2, {"a", "d", nullptr}},
        {";;one  two;", 10, {"one", "two", nullptr}},
        {" padded token ", 10, {"padded", "token", nullptr}},
        {"", 10, {nullptr}},
        {" ; ;", 10, {nullptr}},
    };
    for (const Case &c : cases) {
        const char *p = c.src;
        char dst[10];
        for (const char *expected : c.tokens) {
            // Refilled before each call, so the empty string expected at the end must have been
            // written by that very call.
            std::memset(dst, '#', sizeof dst);
            p = kvStrToken(p, dst, c.n, " ;");
            if (!expected) {
                EXPECT_EQ(p, nullptr) << c.src;
                EXPECT_STREQ(dst, "") << c.src;
                break;
            }
            // The loop hands p to the next call, so a null here has to stop the test.
            ASSERT_NE(p, nullptr) << c.src;
            EXPECT_STREQ(dst, expected) << c.src;
        }
    }

    // A cut token is skipped whole: the next call starts at the character that ended it.
    const char *src = "abc;d";
    char dst[2];
    EXPECT_EQ(kvStrToken(src, dst, 2, ";"), src + 3);
    EXPECT_EQ(kvStrToken(nullptr, dst, 2, ";"), nullptr);
    // No room at all: the token is skipped and nothing is written.
    const char *words = "ab cd";
    char untouched[1] = {'#'};
    EXPECT_EQ(kvStrToken(words, untouched, 0, " "), words + 2);
    EXPECT_EQ(untouched[0], '#');
}

TEST(KvStrTrim, OverwritesTrailingSpaceAndSkipsLeadingSpace)
{
    char text[] = "  x  ";
    EXPECT_EQ(kvStrTrim(text), text + 2);
    // The literal's five characters and its own terminator make six bytes: both trailing blanks
    // must be zero, not just the first.
    EXPECT_EQ(std::memcmp(text, "  x\0\0", 6), 0);

    char blanks[] = "   ";
    // Overwriting stops at index 1, so the result is empty because the leading blank is skipped,
    // not because it was cleared.
    char *trimmed = kvStrTrim(blanks);
    EXPECT_STREQ(trimmed, "");
    EXPECT_EQ(blanks[0], ' '); // the first character is never overwritten

    char inner[] = "\tx y\n";
    EXPECT_STREQ(kvStrTrim(inner), "x y");
    char empty[] = "";
    EXPECT_EQ(kvStrTrim(empty), empty);
    EXPECT_EQ(kvStrTrim(nullptr), nullptr);
}

// The returned position lies past the delimiters after the token: "  a  b" gives 5, the offset of
// 'b'. A token at the end returns the terminator's position, and null means that no token was
// found, which tells "\"\"" from "". A backslash is dropped only before a quote or another
// backslash.
TEST(KvStrParseToken, ReadsQuotedAndEscapedTokens)
{
    struct Case {
        const char *src;
        const char *set;
        const char *token;
        int rest; // offset of the returned position, -1 for none
    };
    const Case cases[] = {
        {"\"a b\" c", " ", "a b", 6},
        {"a\\x", " ", "a\\x", 3},
        {"a\\\"b", " ", "a\"b", 4},
        {"a\\\\b", " ", "a\\b", 4},
        {"a\\", " ", "a\\", 2},
        {"a\\ b", " ", "a\\", 3},         // a delimiter ends the token even after a backslash
        {"  a  b", " ", "a", 5},
        {"\"a;b\";c", ";", "a;b", 6},
        {"\"a\\\"b\"", " ", "a\"b", 6},
        {"\"abc", " ", "abc", 4},         // an unclosed quote runs to the end
        {"\"\"", " ", "", 2},
        {"ab\"c d", " ", "ab\"c", 5},     // a quote inside a word is an ordinary character
        {"   ", " ", "", -1},
        {"", " ", "", -1},
        {"x", nullptr, "x", 1},
    };
    for (const Case &c : cases) {
        // The function is given no size, so the token of a new row must fit here with its
        // terminator.
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        const char *rest = kvStrParseToken(c.src, buf, c.set);
        EXPECT_STREQ(buf, c.token) << c.src;
        if (c.rest < 0)
            EXPECT_EQ(rest, nullptr) << c.src;
        else
            EXPECT_EQ(rest, c.src + c.rest) << c.src;
    }
    char buf[4] = "###";
    EXPECT_EQ(kvStrParseToken(nullptr, buf, " "), nullptr);
    EXPECT_STREQ(buf, "");
}

// kvQuoteString escapes quotes and backslashes, and adds surrounding quotes only when the text is
// empty or holds a special character. kvQuoteDollar doubles each '$'. With neither flag the text
// goes through as it is.
TEST(KvStrQuote, QuotesAndEscapesByFlags)
{
    struct Case {
        const char *text;
        int flags;
        const char *special;
        const char *expected;
    };
    const Case cases[] = {
        {"", kvQuoteString, " ", "\"\""},
        {nullptr, kvQuoteString, " ", "\"\""},
        {"a\"b", kvQuoteString, " ", "a\\\"b"},
        {"a$b", kvQuoteDollar, " ", "a$$b"},
        {"a b", kvQuoteString, " ", "\"a b\""},
        {"a\\b", kvQuoteString, "", "a\\\\b"},
        {"a$b", kvQuoteString | kvQuoteDollar, "$", "\"a$$b\""},
        {"a$b", kvQuoteString, " ", "a$b"},
        {"a \"b\"", 0, " ", "a \"b\""},
        {"", 0, " ", ""},
        {"x", kvQuoteString, nullptr, "x"},
    };
    for (const Case &c : cases) {
        kvStrBufT *buf = kvStrBufNew(2);
        // The prefix must survive, since quoting appends to the buffer.
        kvStrBufAppend(buf, "pre:");
        kvStrQuote(c.text, buf, c.flags, c.special);
        EXPECT_EQ(std::string(kvStrBufText(buf)), std::string("pre:") + c.expected)
            << (c.text ? c.text : "(none)") << " flags " << c.flags;
        kvStrBufFree(buf);
    }
}

TEST(KvStrQuote, QuotedTextParsesBackToItself)
{
    const char *texts[] = {"plain", "two words", "", "say \"hi\"", "back\\slash", "end\\",
                           "\"lead", "tab\there", "a;b"};
    for (const char *text : texts) {
        kvStrBufT *buf = kvStrBufNew(0);
        // The same set must go to both calls: a delimiter in the text forces the quotes that keep
        // the parser from splitting there.
        kvStrQuote(text, buf, kvQuoteString, " \t;");
        // Text behind the token proves that parsing stops where the quoted part ends. An empty
        // text written without quotes would make "next" the token.
        kvStrBufAppend(buf, " next");
        char token[64];
        const char *rest = kvStrParseToken(kvStrBufText(buf), token, " \t;");
        EXPECT_STREQ(token, text) << kvStrBufText(buf);
        EXPECT_STREQ(rest, "next") << kvStrBufText(buf);
        kvStrBufFree(buf);
    }
}

} // namespace
