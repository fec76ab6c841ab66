// Line reads: CR LF becomes LF, and kvReadLine returns lines of any length.
#include <kvlib/kvfile.h>

#include "kvtestenv.h"

#include <string>
#include <vector>

using kvtest::writeFile;

namespace {

// A stream over the given bytes, read from a real file.
class Input {
public:
    explicit Input(const std::string &bytes)
    {
        writeFile(tmp_ / "input", bytes);
        // Binary mode keeps the C library from translating CR LF itself, which would hide the
        // conversion under test.
        stream_ = std::fopen((tmp_ / "input").c_str(), "rb");
        EXPECT_NE(stream_, nullptr);
    }
    ~Input()
    {
        // The stream is closed in the destructor's body, before the member tmp_ is destroyed. The
        // check covers a failed open, which the constructor reports without stopping the test.
        if (stream_)
            std::fclose(stream_);
    }
    Input(const Input &) = delete;
    Input &operator=(const Input &) = delete;
    FILE *stream() const { return stream_; }

private:
    ScratchDir tmp_;
    FILE *stream_ = nullptr;
};

std::vector<std::string> readAllLines(const std::string &bytes)
{
    Input in(bytes);
    std::vector<std::string> lines;
    // Each line is copied into a string before the next read, so the result does not depend on how
    // long the returned pointer stays valid.
    for (const char *line; (line = kvReadLine(in.stream()));)
        lines.emplace_back(line);
    EXPECT_EQ(kvReadLine(in.stream()), nullptr); // the end stays the end
    return lines;
}

std::vector<std::string> fgetsAll(const std::string &bytes, int n)
{
    Input in(bytes);
    std::vector<std::string> pieces;
    // One byte more than kvFgets is told about: the 'Z' at index n must survive each call, the
    // terminating null included.
    std::vector<char> buf(static_cast<size_t>(n) + 1, 'Z');
    while (kvFgets(buf.data(), n, in.stream())) {
        pieces.emplace_back(buf.data());
        EXPECT_EQ(buf[static_cast<size_t>(n)], 'Z') << "wrote past n bytes";
    }
    return pieces;
}

} // namespace

TEST(KvReadLine, ReturnsWholeLinesOfAnyLength)
{
    using Lines = std::vector<std::string>;
    // 98 characters and a CR make 99, which fill a 100-byte buffer together with the terminating
    // null, so the LF has to come from the next read.
    const std::string s250(250, 'a'), s98(98, 'b'), s196(196, 'c'), s5000(5000, 'd');
    struct Case {
        std::string name, bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"250-character line", s250 + "\n", {s250 + "\n"}},
        {"CR LF inside", std::string("a\r\nb"), {"a\n", "b"}},
        {"empty input", "", {}},
        {"empty lines", "\n\n", {"\n", "\n"}},
        {"long last line without LF", s5000, {s5000}},
        {"long then short", s5000 + "\nx\n", {s5000 + "\n", "x\n"}},
        // CR at the end of the first and second buffer fills, with and without its LF.
        {"CR LF across the first fill", s98 + "\r\nz\n", {s98 + "\n", "z\n"}},
        {"CR LF across the second fill", s196 + "\r\n", {s196 + "\n"}},
        {"lone CR at a fill", s98 + "\rx\n", {s98 + "\rx\n"}},
        {"lone CR at the end", "ab\r", {"ab\r"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readAllLines(c.bytes), c.lines) << c.name;
}

TEST(KvReadLine, NoStreamGivesNone)
{
    EXPECT_EQ(kvReadLine(nullptr), nullptr);
}

TEST(KvFgets, TurnsCarriageReturnLineFeedIntoLineFeed)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string bytes;
        int n;
        Pieces pieces;
    };
    // In the second case the first CR is kept, as another CR follows it, and only the second one
    // merges with the LF. With n = 4 three characters fit: "abc" leaves CR LF for the next call,
    // which returns "\n", while "ab" and a CR fill the buffer and the CR becomes the LF that
    // follows.
    const Case cases[] = {
        {"a\r\nb\n", 10, {"a\n", "b\n"}},
        {"\r\r\n", 10, {"\r\n"}},
        {"abc\r\n", 4, {"abc", "\n"}},
        // The buffer fills on a CR: its LF is taken when it follows, else left for later.
        {"ab\r\nc", 4, {"ab\n", "c"}},
        {"ab\rc", 4, {"ab\r", "c"}},
        {"ab\r", 4, {"ab\r"}},
        {"\r\n", 2, {"\n"}},
        {"xy", 2, {"x", "y"}},
        {"", 10, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fgetsAll(c.bytes, c.n), c.pieces) << c.bytes << " n=" << c.n;
}

TEST(KvFgets, RefusesBuffersWithoutRoom)
{
    Input in("text\n");
    char buf[8] = "kept";
    // A size of 1 has room for the terminating null only and is refused like 0, rather than giving
    // an empty string that a loop would take for progress.
    EXPECT_EQ(kvFgets(buf, 1, in.stream()), nullptr);
    EXPECT_EQ(kvFgets(buf, 0, in.stream()), nullptr);
    EXPECT_EQ(kvFgets(nullptr, 8, in.stream()), nullptr);
    EXPECT_EQ(kvFgets(buf, 8, nullptr), nullptr);
    EXPECT_STREQ(buf, "kept");
    // The whole text is still there, so the refused calls consumed nothing from the stream.
    EXPECT_STREQ(kvFgets(buf, 8, in.stream()), "text\n");
}
