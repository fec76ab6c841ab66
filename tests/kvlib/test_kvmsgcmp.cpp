// Version texts and unquoting: kvMsgParseVersion on plain and header-line texts, kvUnquote's
// escapes and limits, and the compiler storing texts exactly as kvUnquote reads them.
#include <kvlib/kvmsg.h>
#include <kvlib/kvtdir.h>

#include "kvlogdirenv.h"
#include "kvmsgtest.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(KvMsgParseVersion, ReadsThreePartsOfPlainTextsAndHeaderLines)
{
    // Failure sets all three parts to -1, also when some could be read: "5.0" gives no major 5.
    // The compiler is less strict and takes "5.0" as a version. In "00012.000001.9" leading zeros
    // count among the five digits, so the middle part is read as 00000.
    struct Case {
        const char *text;
        int major, minor, patch;
    } cases[] = {
        {"5.0.0", 5, 0, 0},
        {"1.22.333", 1, 22, 333},
        {"123456.7.8", 12345, 7, 8}, // the first five digits of a part
        {"00012.000001.9", 12, 0, 9},
        {"\"2.4.6\"", 2, 4, 6},
        {"'2.4.6'", 2, 4, 6},
        {"#define KV_VERSION -1 /* \"3.1.4\" */", 3, 1, 4},
        {"#  define KV_PRODUCT_2\t-2\t/*\t\"7.0.1\" */", 7, 0, 1},
        {"#define KV_MSG 42 /* \"8.8.8\" */", 8, 8, 8},
        {"#define KV_MSG -3 /* \"8.8.8\" */", -1, -1, -1}, // not a header line; read whole
        {"5.0", -1, -1, -1},
        {"5.0.0.1", -1, -1, -1},
        {"v5.0.0", -1, -1, -1},
        {"5.0.0 ", -1, -1, -1},
        {"", -1, -1, -1},
        {nullptr, -1, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(none)");
        // Starts at 0, so the -1 of an unreadable text must be written by the call.
        int major = 0, minor = 0, patch = 0;
        kvMsgParseVersion(c.text, &major, &minor, &patch);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(patch, c.patch);
    }
}

TEST(KvUnquote, RemovesQuotesAndEscapesWithinTheSize)
{
    // The size counts the NUL: 4 leaves room for "abc", and 1 for an empty string. A text that
    // opens with a quote ends at the matching one and the rest is ignored; without an opening
    // quote, inner quotes are kept. \0601 takes three digits, giving '0' and then a plain 1.
    struct Case {
        const char *text;
        int size;
        std::string out;
    } cases[] = {
        {"\"plain\"", 64, "plain"},
        {"'single' rest", 64, "single"},
        {"\"stops\" here", 64, "stops"},
        {"unquoted \"inner\"", 64, "unquoted \"inner\""},
        {"\"a\\n\\t\\r\\f\\v\\bz\"", 64, "a\n\t\r\f\v\bz"},
        {"\"\\101\\0601\\7777\"", 64, "A01?77"},
        {"\"\\\"\\'\\\\\\q\"", 64, "\"'\\q"},
        {"\"joined \\\nline\"", 64, "joined line"},
        {"\"open to the end", 64, "open to the end"},
        {"trailing\\", 64, "trailing\\"},
        {"\"abcdef\"", 4, "abc"},
        {"\"abcdef\"", 1, ""},
        {"\"\"", 8, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        char out[64];
        // Filled with X so that a forgotten NUL shows up as extra characters in the comparison.
        std::memset(out, 'X', sizeof out);
        kvUnquote(c.text, out, c.size);
        EXPECT_EQ(std::string(out), c.out);
    }
    // Starts with "zz", so a null text must write an empty string and not leave the buffer alone.
    char out[4] = "zz";
    kvUnquote(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "");
}

// What the compiler stores is what kvUnquote makes of the quoted source text.
TEST(KvUnquote, AgreesWithTheCompiledTexts)
{
    ScratchDir dir;
    kvtest::LibMessagesOnTdir tdir(dir.Path());
    const char *texts[] = {
        "[E]tab\\there", "[W]\\101\\102\\103", "[I]\\777 and \\1234", "[E]quote \\\" backslash \\\\",
        "[E]unknown \\q \\x41", "[S]continued \\\n over a line",
    };
    // Builds one source with the messages numbered 1 to 6; counting from 0 would be refused as out
    // of range.
    std::string source;
    for (int i = 0; i < 6; ++i)
        source += "#define T" + std::to_string(i) + " " + std::to_string(i + 1) + " /* \"" + texts[i] + "\" */\n";
    kvtest::Compiled c = kvtest::compileMessages(dir.Path(), "agree", source);
    ASSERT_EQ(c.status, 0) << c.output;
    kvMsgFileT *f = kvMsgFileOpen("agree", nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(texts[i]);
        char expected[128];
        // The double quotes are put back because the list holds only what stands between them, and
        // kvUnquote should read the same quoted form as the compiler.
        kvUnquote((std::string("\"") + texts[i] + "\"").c_str(), expected, sizeof expected);
        std::string stored;
        kvMsgText(f, i + 1, [](void *data, const char *t) {
            *static_cast<std::string *>(data) = t;
            return 0;
        }, &stored);
        // Both sides must agree with each other; what each escape yields is pinned down by the
        // tests with fixed results.
        EXPECT_EQ(stored, expected);
    }
    kvMsgFileClose(f);
}

} // namespace
