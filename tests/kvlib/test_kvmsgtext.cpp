// Fetching and formatting message texts: the lookup, the cache of 80 texts and its
// least-recently-used reuse, closed files, the growing message buffer, KV_MSGFILEDBG
// placeholders and a translated file that puts its arguments in another order.
#include <kvlib/kvmsg.h>
#include <kvlib/kvtdir.h>

#include "kvlogdirenv.h"
#include "kvmsgtest.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

using kvtest::Caught;
using kvtest::catchIn;
using kvtest::KmbFile;

// Collects the text through the callback that kvMsgText calls. The copy is made inside the
// callback, so the caller owns the result whatever becomes of the pointer t afterwards.
std::string textOf(kvMsgFileT *f, int number)
{
    std::string text;
    kvMsgText(f, number, [](void *data, const char *t) {
        *static_cast<std::string *>(data) = t;
        return 0;
    }, &text);
    return text;
}

// The variable arguments must have the types that the message's format expects, so a std::string
// has to be passed as c_str(). The result is copied before the function returns, so a later call
// that writes over the library's text cannot change one already fetched.
std::string generate(kvMsgFileT *f, int number, ...)
{
    va_list ap;
    va_start(ap, number);
    std::string text = kvMsgGenerate(f, number, ap);
    va_end(ap);
    return text;
}

// dir must stay declared ahead of tdir_: members are built in declaration order, and the
// constructor hands the path of dir to tdir_. At the end tdir_ is destroyed first, while the
// directory still exists.
class KvMsgText : public testing::Test {
protected:
    KvMsgText() : tdir_(dir.Path()) {}

    // The counter is shared by all tests of the process, so each call gives a new name: msgtext1,
    // msgtext2 and so on.
    std::string fresh()
    {
        static int serial = 0;
        return "msgtext" + std::to_string(++serial);
    }
    // A failed compile is recorded with its output but does not stop the test, so the open is
    // still tried and the caller gets whatever handle that returns.
    kvMsgFileT *openCompiled(const std::string &name, const std::string &source)
    {
        kvtest::Compiled c = kvtest::compileMessages(dir.Path(), name, source);
        EXPECT_EQ(c.status, 0) << c.output;
        return kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    }

    ScratchDir dir;

private:
    kvtest::LibMessagesOnTdir tdir_;
};

TEST_F(KvMsgText, LookupFindsEveryNumberOfALargeIndex)
{
    std::string source;
    // The step of 2 defines 1001 messages with odd numbers, so every even number in the range is a
    // gap in the index.
    for (int n = 1; n <= 2001; n += 2)
        source += "#define M" + std::to_string(n) + " " + std::to_string(n) + " /* \"[E]text " +
                  std::to_string(n) + "\" */\n";
    kvMsgFileT *f = openCompiled(fresh(), source);
    // Takes both ends of the index, their neighbours and the middle: 1001 is the 501st of the 1001
    // entries.
    for (int n : {1, 3, 999, 1001, 1999, 2001})
        EXPECT_EQ(textOf(f, n), "[E]text " + std::to_string(n));
    // 0 and -1 lie below the first entry, 2003 above the last, and 2 and 1000 between two existing
    // ones, so the search has to fail on either side as well as inside.
    for (int n : {0, 2, 1000, 2003, -1})
        EXPECT_EQ(catchIn([&] { textOf(f, n); }).number, 1021) << n;
    EXPECT_EQ(catchIn([&] { textOf(f, 1000); }).text,
              "kvlib-E-1021: in call to routine kvMsgText(): Message 1000 is not in message file `" +
                  dir / (std::string(kvMsgGetFilename(f)) + ".kmb") + "'.");
    kvMsgFileClose(f);
}

TEST_F(KvMsgText, GenerateFormatsTheTextWithItsArguments)
{
    // The second text numbers its arguments, so "one", "two" comes out as "two before one".
    kvMsgFileT *f = openCompiled(fresh(), "#define A 1 /* \"[W]%s has %d items\" */\n"
                                          "#define B 2 /* \"[E]%2$s before %1$s\" */\n");
    EXPECT_EQ(generate(f, 1, "list", 3), "[W]list has 3 items");
    EXPECT_EQ(generate(f, 2, "one", "two"), "[E]two before one");
    int answer = 0;
    // A static member function can serve as a plain callback, and the object to fill travels
    // through the data pointer. It answers 9 so that the check below can tell that kvMsgGenerateVa
    // hands the callback's answer back.
    struct Capture {
        std::string text;
        static int keep(void *data, const char *t)
        {
            static_cast<Capture *>(data)->text = t;
            return 9;
        }
    } capture;
    // kvMsgGenerateVa takes a va_list, so this variadic lambda builds one from its arguments and
    // ends it after the call.
    auto viaVa = [&](int number, ...) {
        va_list ap;
        va_start(ap, number);
        answer = kvMsgGenerateVa(f, number, Capture::keep, &capture, ap);
        va_end(ap);
    };
    viaVa(1, "set", 0);
    EXPECT_EQ(capture.text, "[W]set has 0 items");
    EXPECT_EQ(answer, 9);
    kvMsgFileClose(f);
}

TEST_F(KvMsgText, MessageBufferGrowsForLongTexts)
{
    kvMsgFileT *f = openCompiled(fresh(), "#define A 1 /* \"[E]<%s>\" */\n");
    // The finished text has n + 5 characters: 250 gives 255, which is 256 bytes with the
    // terminator, and 252 already goes past that. The sizes rise, so each text needs more room
    // than the one before.
    for (std::size_t n : {250u, 252u, 253u, 256u, 600u, 5000u}) {
        std::string arg(n, 'x');
        EXPECT_EQ(generate(f, 1, arg.c_str()), "[E]<" + arg + ">") << n;
    }
    EXPECT_EQ(generate(f, 1, "short"), "[E]<short>") << "and serves short ones after";
    kvMsgFileClose(f);
}

TEST_F(KvMsgText, InvalidFormatInAMessageRaisesTheFormatterError)
{
    kvMsgFileT *f = openCompiled(fresh(), "#define A 1 /* \"[E]%y\" */\n");
    // The format is only interpreted when the text is generated, which is why textOf below can
    // still return it.
    EXPECT_EQ(catchIn([&] { generate(f, 1); }).number, 1600);
    EXPECT_EQ(textOf(f, 1), "[E]%y") << "the raw text is still served";
    kvMsgFileClose(f);
}

// The cache is observed by rewriting the file in place: a cached text is served as it was,
// a text read again shows the new bytes. The texts lie far apart, so that the stream's own
// buffer never holds one that is looked for.
TEST_F(KvMsgText, CacheKeepsTheEightyTextsUsedLast)
{
    auto image = [](const char *word) {
        KmbFile k;
        k.gap = 9000;
        // Adding 1000 keeps every number at four digits, and "old" and "new" are equally long.
        // Both images therefore place each text at the same offset with the same length, and what
        // was learned about the file at its open still fits after the rewrite.
        for (int n = 1; n <= 100; ++n)
            k.texts.push_back({n, std::string("[E]") + word + " " + std::to_string(1000 + n) + '\0'});
        return k.bytes();
    };
    std::string name = fresh();
    std::string path = dir / (name + ".kmb");
    kvtest::writeFile(path, image("old"));
    kvMsgFileT *f = kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    // Fills the cache with 1 to 80 in order, which leaves 1 as the least recently used. The later
    // steps depend on this state, so a failure ends the test here.
    for (int n = 1; n <= 80; ++n)
        ASSERT_EQ(textOf(f, n), "[E]old " + std::to_string(1000 + n));

    std::string fresher = image("new");
    // Mode "r+b" overwrites the existing file without truncating it, so the file that f has open
    // receives the new bytes. Closing the stream flushes them before the next lookup.
    FILE *inPlace = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(inPlace, nullptr);
    ASSERT_EQ(std::fwrite(fresher.data(), 1, fresher.size(), inPlace), fresher.size());
    std::fclose(inPlace);

    // The rows depend on each other and must run in this order. Using 1 leaves 2 as the oldest, 81
    // then takes the entry of 2, and 2 that of 3. Using 4 moves it away from the old end, so 3
    // takes 5.
    struct Step {
        int number;
        const char *word;
        const char *why;
    } steps[] = {
        {1, "old", "cached; now the most recently used"},
        {81, "new", "not cached: takes the least recently used entry, 2"},
        {2, "new", "2 was reused; takes 3"},
        {4, "old", "still cached"},
        {3, "new", "3 was reused; takes 5"},
        {5, "new", "5 was reused"},
        {1, "old", "kept all along by its use"},
    };
    for (const Step &s : steps)
        EXPECT_EQ(textOf(f, s.number), std::string("[E]") + s.word + " " + std::to_string(1000 + s.number))
            << s.number << ": " << s.why;
    kvMsgFileClose(f);
}

TEST_F(KvMsgText, TextsOfAClosedFileAreNeverServedAgain)
{
    std::string name = fresh();
    kvMsgFileT *f = openCompiled(name, "#define A 5 /* \"[E]first\" */\n");
    EXPECT_EQ(textOf(f, 5), "[E]first");
    kvMsgFileClose(f);
    // Text 5 was cached a moment ago, yet the closed handle must raise 1020 instead of being
    // answered from the cache.
    EXPECT_EQ(catchIn([&] { textOf(f, 5); }).number, 1020);

    // Opened again, the record may well lie where the old one did.
    kvMsgFileT *again = openCompiled(name, "#define A 5 /* \"[E]second\" */\n");
    // A cache entry that survived the close and was matched by record address and number alone
    // would give "[E]first" here.
    EXPECT_EQ(textOf(again, 5), "[E]second");
    kvMsgFileClose(again);
}

TEST_F(KvMsgText, PlaceholderForAMissingMessageWithKvMsgFileDbg)
{
    std::string name = fresh();
    kvMsgFileT *f = nullptr;
    {
        // The variable is set only for this block, so the lookups below run without it and depend
        // on what the open found.
        ScopedEnv debug("KV_MSGFILEDBG", "1");
        f = openCompiled(name, "#define A 5 /* \"[E]five\" */\n");
    }
    std::string path = dir / (name + ".kmb");
    EXPECT_EQ(textOf(f, 77), "KVLIB Error 1021: Can't find message #77 in message file " + path + "!\n");
    EXPECT_EQ(generate(f, 77), "KVLIB Error 1021: Can't find message #77 in message file " + path + "!\n");

    // The switch is read at every open, for all files: off after an open without it.
    std::string other = fresh();
    // This open runs without the variable and so turns the placeholder off for f too, although f
    // was opened with it.
    kvMsgFileT *g = openCompiled(other, "#define A 5 /* \"[E]five\" */\n");
    EXPECT_EQ(catchIn([&] { textOf(f, 77); }).number, 1021);
    // Never for the library's own file.
    {
        ScopedEnv debug("KV_MSGFILEDBG", "1");
        // Opening and closing any file is enough to turn the switch on again. A missing number in
        // the library's own file then still raises an error, which carries the placeholder as its
        // text.
        kvMsgFileClose(openCompiled(fresh(), "#define A 5 /* \"[E]five\" */\n"));
        EXPECT_EQ(catchIn([] { textOf(kvMsgLibFile(), 77); }).text,
                  "kvlib-F: KVLIB Error 1021: Can't find message #77 in message file kvlib.kmb!\n");
    }
    kvMsgFileClose(g);
    kvMsgFileClose(f);
}

TEST_F(KvMsgText, TranslatedFileTakesTheSameArgumentsInItsOwnOrder)
{
    kvtest::Compiled c = kvtest::runCompiler(
        kvtest::shellQuote(std::string(QUONDEL_SOURCE_DIR) + "/tests/kvlib/data/kvlib_deu.msg") +
        " " + kvtest::shellQuote(dir / "kvlib_deu.kmb"));
    ASSERT_EQ(c.status, 0) << c.output;
    kvMsgFileT *german = kvMsgFileOpen("kvlib_deu", "kvlib", "5.0", "5.0.0", nullptr);
    // This handle comes from the library and is not closed here; only the German file was opened
    // by the test.
    kvMsgFileT *english = kvMsgLibFile();
    // Holds the expected texts only. The arguments stay in the calls below because their types
    // differ: 1021 takes an int and a string, 1306 takes two strings.
    struct Case {
        int number;
        std::string english, german;
    } cases[] = {
        {1021, "[E]Message 7 is not in message file `x.kmb'.",
         "[E]In der Meldungsdatei `x.kmb' fehlt die Meldung 7."},
        {1306, "[E]Typed data file `x.kmb' cannot be opened in mode `r+'.",
         "[E]Im Modus `r+' lässt sich die Typdatei `x.kmb' nicht öffnen."},
    };
    EXPECT_EQ(generate(english, cases[0].number, 7, "x.kmb"), cases[0].english);
    EXPECT_EQ(generate(german, cases[0].number, 7, "x.kmb"), cases[0].german);
    EXPECT_EQ(generate(english, cases[1].number, "x.kmb", "r+"), cases[1].english);
    EXPECT_EQ(generate(german, cases[1].number, "x.kmb", "r+"), cases[1].german);
    // The arguments arrive as file, 8, 4 and are printed as 4, 8, file, the exact reverse.
    EXPECT_EQ(generate(german, 1320, "x.kmb", 8, 4),
              "[E]In 4 Bytes passt der Wert aus 8 Bytes der Typdatei `x.kmb' nicht.");
    kvMsgFileClose(german);
}

} // namespace
