/*
 * Turns a stream into length-limited words or lines of words. Both readers pull bytes one at a
 * time from a CFpgaByteSource, whose -1 stands for the real end as well as for a size or text
 * stop, so each reader asks Stop() after its byte loop to tell them apart. Once a reader has
 * answered anything other than Token, it keeps that answer and repeats it on later calls without
 * touching the stream.
 */
#include "libedit/fpgatokenreader.h"

#include <strings.h>


namespace {

// Bytes from 0x80 up pass, so names in UTF-8 or another 8-bit encoding are accepted. Below 0x20
// only the separators pass, and 0x7F is refused.
bool IsText(int byte)
{
    return byte >= 0x20 ? byte != 0x7F : IsFpgaSeparator(byte);
}

bool IsLineEnd(int byte)
{
    return byte == '\n' || byte == '\r';
}

} // namespace

bool IsFpgaSeparator(int byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' || byte == '\v';
}

bool IsFpgaKeyword(const std::string &token, const char *keyword)
{
    return strcasecmp(token.c_str(), keyword) == 0;
}

UserMessage FpgaStopMessage(FpgaRead stop, const std::string &path)
{
    static constexpr MessageId kTooLong{
        "Libedit", QT_TRANSLATE_NOOP("Libedit", "Error while parsing FPGA vendor file: %s\nA word or line is too long "
                                                "(at most 1024 characters a word, 4096 a line).")};
    static constexpr MessageId kTooLarge{
        "Libedit", QT_TRANSLATE_NOOP("Libedit", "Error while parsing FPGA vendor file: %s\nThe file is larger than 1 MiB.")};
    static constexpr MessageId kNotText{
        "Libedit",
        QT_TRANSLATE_NOOP("Libedit", "Error while parsing FPGA vendor file: %s\nThe file holds bytes that are not text.")};
    static constexpr MessageId kCutOff{
        "Libedit", QT_TRANSLATE_NOOP("Libedit", "Error while parsing FPGA vendor file: %s\nThe file ends inside a statement.")};
    switch (stop) {
    case FpgaRead::TooLong: return UserMessage(kTooLong, {path});
    case FpgaRead::TooLarge: return UserMessage(kTooLarge, {path});
    case FpgaRead::NotText: return UserMessage(kNotText, {path});
    // CutOff shares the return below the switch with Token and End, which are not stops and should
    // not be passed in.
    case FpgaRead::CutOff:
    case FpgaRead::Token:
    case FpgaRead::End: break;
    }
    return UserMessage(kCutOff, {path});
}

int CFpgaByteSource::Get()
{
    if (m_stop != FpgaRead::End)
        return -1;
    const int byte = m_in.get();
    // At the real end m_stop stays End, which is how the readers tell it from a limit.
    if (byte == std::char_traits<char>::eof())
        return -1;
    // The count rises before the test, so a file of exactly 1048576 bytes is read whole and the
    // stop comes at the byte after it.
    if (++m_count > kMaxFpgaFileBytes) {
        m_stop = FpgaRead::TooLarge;
        return -1;
    }
    if (!IsText(byte)) {
        m_stop = FpgaRead::NotText;
        return -1;
    }
    return byte;
}

FpgaRead CFpgaTokenReader::Next(std::string &token)
{
    token.clear();
    if (m_bStopped)
        return m_stop;
    int byte = m_bytes.Get();
    while (byte != -1 && IsFpgaSeparator(byte))
        byte = m_bytes.Get();
    while (byte != -1 && !IsFpgaSeparator(byte)) {
        // Tested before the append: a word of 1024 characters passes, and the 1025th character
        // ends the reading.
        if (token.size() == kMaxFpgaToken) {
            m_bStopped = true;
            m_stop = FpgaRead::TooLong;
            token.clear();
            return m_stop;
        }
        token.push_back(static_cast<char>(byte));
        byte = m_bytes.Get();
    }
    // A stop inside the file ends the reading even when a word came just before it: the
    // word may be cut short.
    if (m_bytes.Stop() != FpgaRead::End) {
        m_bStopped = true;
        m_stop = m_bytes.Stop();
        token.clear();
        return m_stop;
    }
    // A last word with no separator after it has still been given as Token; the call after that
    // finds no word and answers End here.
    if (token.empty()) {
        m_bStopped = true;
        return m_stop;
    }
    return FpgaRead::Token;
}

FpgaRead CFpgaLineReader::Next(std::vector<std::string> &words)
{
    words.clear();
    if (m_bStopped)
        return m_stop;
    for (;;) {
        std::size_t length = 0;
        std::string word;
        int byte = m_bytes.Get();
        while (byte != -1 && !IsLineEnd(byte)) {
            // Separators count too, so a line of 4097 blanks is too long although it holds no
            // word.
            if (++length > kMaxFpgaLine) {
                m_bStopped = true;
                m_stop = FpgaRead::TooLong;
                words.clear();
                return m_stop;
            }
            if (IsFpgaSeparator(byte)) {
                if (!word.empty())
                    words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is emptied before the next
                // word starts.
                word.clear();
            } else {
                word.push_back(static_cast<char>(byte));
            }
            byte = m_bytes.Get();
        }
        if (!word.empty())
            words.push_back(std::move(word));
        if (m_bytes.Stop() != FpgaRead::End) {
            m_bStopped = true;
            m_stop = m_bytes.Stop();
            words.clear();
            return m_stop;
        }
        // In a "\r\n" pair the carriage return ends the line and the line feed then ends an empty
        // one, which the loop passes over.
        if (!words.empty())
            return FpgaRead::Token;
        if (byte == -1) {
            m_bStopped = true;
            return m_stop;
        }
    }
}
