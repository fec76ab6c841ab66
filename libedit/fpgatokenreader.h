#pragma once
// Reading libs.lst, the suite's description of the FPGA vendors' libraries, as untrusted
// text. Tokens are separated by blanks, tabs and line ends. Every reading makes its own
// reader, so nothing of an earlier, interrupted reading is carried into the next one.
//
// The readers are bounded: a word, a line and the whole file have upper limits, and bytes
// that are not text (control characters other than white space) end the reading. Each such
// stop has its message, in the form of the parse error.

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "framework/core/usermessage.h"

// Words and lines longer than these, and files larger than this, are not read on.
constexpr std::size_t kMaxFpgaToken = 1024;
constexpr std::size_t kMaxFpgaLine = 4096;
constexpr std::size_t kMaxFpgaFileBytes = 1024 * 1024;

constexpr const char *kLibsLstName = "libs.lst";
inline constexpr MessageId kLibsLstNotFoundMessage{
    "Libedit", QT_TRANSLATE_NOOP("Libedit", "Unable to locate the file libs.lst\nCheck your TDIR environment variable.")};
inline constexpr MessageId kFpgaUnreadableMessage{"Libedit", QT_TRANSLATE_NOOP("Libedit", "Unable to read file: %s")};
// Places: the file's path and the token received.
inline constexpr MessageId kFpgaExpectingNameMessage{
    "Libedit", QT_TRANSLATE_NOOP("Libedit", "Error while parsing FPGA vendor file: %s\nExpecting token 'name', received: %s")};

// What a reader gives next.
enum class FpgaRead {
    Token,     // a word (or a line of words)
    End,       // the end of the file
    TooLong,   // a word or line past its limit
    TooLarge,  // the file goes on past kMaxFpgaFileBytes
    NotText,   // a byte that is not text
    CutOff     // the file ends inside a statement (given by the statement readers)
};

// The message of a stop other than Token and End, with the file's path in it.
UserMessage FpgaStopMessage(FpgaRead stop, const std::string &path);

// The bytes of one reading, with the file-size limit and the check for text.
class CFpgaByteSource {
public:
    explicit CFpgaByteSource(std::istream &in) : m_in(in) {}
    // The next byte (0..255), or -1 at the end; m_stop tells why a reading stopped early.
    int Get();
    FpgaRead Stop() const { return m_stop; }

private:
    std::istream &m_in;
    std::size_t m_count = 0;
    FpgaRead m_stop = FpgaRead::End;
};

// One stream of tokens: lines do not matter.
class CFpgaTokenReader {
public:
    explicit CFpgaTokenReader(std::istream &in) : m_bytes(in) {}
    // Token: token holds the next word. Any other answer ends the reading.
    FpgaRead Next(std::string &token);

private:
    CFpgaByteSource m_bytes;
    bool m_bStopped = false;
    FpgaRead m_stop = FpgaRead::End;
};

// Lines split into their words; lines without words are skipped.
class CFpgaLineReader {
public:
    explicit CFpgaLineReader(std::istream &in) : m_bytes(in) {}
    // Token: words holds the next line's words (at least one). Any other answer ends it.
    FpgaRead Next(std::vector<std::string> &words);

private:
    CFpgaByteSource m_bytes;
    bool m_bStopped = false;
    FpgaRead m_stop = FpgaRead::End;
};

// True for the separators of the file: blank, tab, line ends, form feed, vertical tab.
bool IsFpgaSeparator(int byte);
// Keywords are compared without regard to letter case.
bool IsFpgaKeyword(const std::string &token, const char *keyword);
