// libs.lst read as untrusted text: words and lines with their separators, and the bounded
// stops (a huge word or line, a huge file, bytes that are not text) that end a reading
// cleanly with their message.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "libedit/fpgatokenreader.h"

namespace {

using Words = std::vector<std::string>;

// Every word up to the stop, and the stop.
std::pair<Words, FpgaRead> AllTokens(const std::string &text)
{
    // Also asks the stopped reader once more: Next has to repeat the same result rather than go on
    // behind the place where it stopped.
    std::istringstream in(text);
    CFpgaTokenReader reader(in);
    Words words;
    std::string token;
    FpgaRead read;
    while ((read = reader.Next(token)) == FpgaRead::Token)
        words.push_back(token);
    EXPECT_EQ(reader.Next(token), read) << "a stopped reader stays stopped";
    return {words, read};
}

std::pair<std::vector<Words>, FpgaRead> AllLines(const std::string &text)
{
    // The words vector is reused without being cleared here, so Next must replace its contents for
    // each line; words left over would show up in the following line.
    std::istringstream in(text);
    CFpgaLineReader reader(in);
    std::vector<Words> lines;
    Words words;
    FpgaRead read;
    while ((read = reader.Next(words)) == FpgaRead::Token)
        lines.push_back(words);
    return {lines, read};
}

} // namespace

TEST(FpgaTokenReader, SplitsAtBlanksTabsAndLineEnds)
{
    // The carriage return is a separator too, so FPGADIR comes without it. Backslashes and
    // parentheses stay in the words, as this reader does not interpret them.
    const auto [words, read] = AllTokens("  #define\tXilinx  FPGADIR\r\nname LIBA\n\n\\lib\\liba (liba)");
    EXPECT_EQ(read, FpgaRead::End);
    EXPECT_EQ(words, (Words{"#define", "Xilinx", "FPGADIR", "name", "LIBA", "\\lib\\liba", "(liba)"}));
    EXPECT_EQ(AllTokens("").second, FpgaRead::End);
    EXPECT_TRUE(AllTokens(" \n\t ").first.empty());
}

TEST(FpgaTokenReader, KeepsEightBitText)
{
    // Bytes from 0x80 up count as text and are not checked as UTF-8: \xff\xfe is not valid there
    // and still comes through unchanged.
    const auto [words, read] = AllTokens("caf\xc3\xa9 \xff\xfe");
    EXPECT_EQ(read, FpgaRead::End);
    EXPECT_EQ(words, (Words{"caf\xc3\xa9", "\xff\xfe"}));
}

struct StopCase {
    const char *what;
    std::string text;
    // Words delivered before the stop; the word in which the reading stops is not among them.
    size_t wordsBefore;
    FpgaRead stop;
};

// Prints the case's short name in place of its text, which can be as long as the largest file
// allowed.
void PrintTo(const StopCase &stopCase, std::ostream *out)
{
    *out << stopCase.what;
}

class FpgaTokenStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(FpgaTokenStops, EndTheReadingCleanly)
{
    const auto [words, read] = AllTokens(GetParam().text);
    EXPECT_EQ(read, GetParam().stop);
    EXPECT_EQ(words.size(), GetParam().wordsBefore);
}

// Each limit is still allowed and the next byte is not: kMaxFpgaToken letters make a second word,
// one more gives TooLong after "a" alone. The NUL and DEL cases touch a word, which is then lost:
// "a b" before a NUL yields one word, "a" before DEL none. Blanks count towards the file's size,
// so the "a" behind kMaxFpgaFileBytes of them is already too much.
INSTANTIATE_TEST_SUITE_P(
    Untrusted, FpgaTokenStops,
    ::testing::Values(StopCase{"longest word", "a " + std::string(kMaxFpgaToken, 'x'), 2, FpgaRead::End},
                      StopCase{"huge word", "a " + std::string(kMaxFpgaToken + 1, 'x') + " b", 1, FpgaRead::TooLong},
                      StopCase{"NUL byte", std::string("a b\0c d", 7), 1, FpgaRead::NotText},
                      StopCase{"control byte", "a \x01 b", 1, FpgaRead::NotText},
                      StopCase{"DEL", "a\x7f", 0, FpgaRead::NotText},
                      StopCase{"huge file", std::string(kMaxFpgaFileBytes, ' ') + "a", 0, FpgaRead::TooLarge}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so "huge word" becomes
        // huge_word.
        std::string name = info.param.what;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(FpgaLineReader, GivesTheWordsOfEachLineSkippingEmptyOnes)
{
    // The empty line and the one of blanks give no result of their own, and the last line counts
    // without a line end.
    const auto [lines, read] = AllLines("free text here\n\n  \t\n#define Xilinx FPGADIR\r\nname LIBA");
    EXPECT_EQ(read, FpgaRead::End);
    EXPECT_EQ(lines, (std::vector<Words>{{"free", "text", "here"}, {"#define", "Xilinx", "FPGADIR"}, {"name", "LIBA"}}));
}

TEST(FpgaLineReader, StopsAtAHugeLineOrBinaryJunk)
{
    // Blanks count towards a line's length, so this line is too long without holding a word. With
    // exactly kMaxFpgaLine characters the line passes, and all three lines arrive.
    EXPECT_EQ(AllLines("a\n" + std::string(kMaxFpgaLine + 1, ' ') + "\nb").second, FpgaRead::TooLong);
    EXPECT_EQ(AllLines("a\n" + std::string(kMaxFpgaLine, 'y') + "\nb").first.size(), 3u);
    // The length of 6 keeps the NUL and what follows it. The line with b is dropped whole, leaving
    // just the first.
    const auto [lines, read] = AllLines(std::string("a\nb\0\nc", 6));
    EXPECT_EQ(read, FpgaRead::NotText);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(FpgaTokenReader, StopMessagesNameTheFile)
{
    for (FpgaRead stop : {FpgaRead::TooLong, FpgaRead::TooLarge, FpgaRead::NotText, FpgaRead::CutOff}) {
        const std::string message = FpgaStopMessage(stop, "/suite/libs.lst").English();
        // rfind with position 0 matches at the start only; the size check after it asks for a
        // reason behind the file's name.
        EXPECT_EQ(message.rfind("Error while parsing FPGA vendor file: /suite/libs.lst\n", 0), 0u) << message;
        EXPECT_GT(message.size(), std::string("Error while parsing FPGA vendor file: /suite/libs.lst\n").size());
    }
}
