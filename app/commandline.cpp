/*
 * Flattens the argument vector into one text and reads switches, a tutorial name and a file name
 * back out of it. FromArguments sets the quoting that FindSwitch and FileName depend on, so the
 * three must change together. HasSwitch and SwitchArgument both rest on FindSwitch, while
 * GetTutorialName splits the text by its own rules. UnknownOption works on the separate arguments,
 * not on the joined text.
 */
#include "app/commandline.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Compares the whole word, unlike FindSwitch: "-Embeddings" is not dropped from the line.
bool IsAutomationSwitch(const std::string &arg)
{
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/'))
        return false;
    const char *name = arg.c_str() + 1;
    return strcasecmp(name, "Embedding") == 0 || strcasecmp(name, "Automation") == 0;
}

// Any failure of stat counts as "no such file", a dangling link included. Relative names depend on
// the current directory at the time of the call.
bool NamesSomething(const std::string &word)
{
    struct stat info;
    return ::stat(word.c_str(), &info) == 0;
}

constexpr const char *kSwitchWords[] = {"Tutorial", "EditLibraries", "Wizard", "Command", "Automation", "Embedding"};

} // namespace

const char *UsageText()
{
    return "Usage: quondel [PROJECT.kpj]\n"
           "       quondel -Tutorial [NAME] | -EditLibraries | -Wizard [-Command PROGRAM [ARGUMENTS]]\n"
           "       quondel -Automation | -Embedding\n"
           "       quondel --help | --version\n"
           "\n"
           "Opens the project (a relative name is taken from the current directory) in the running\n"
           "Korvalent Project Manager, or starts it. -Tutorial runs the tutorial wizard, -EditLibraries\n"
           "the Library Search Order dialog, -Wizard the project wizard (and -Command the program\n"
           "after its Finish). -Automation and -Embedding start the program for another program on\n"
           "the session bus. Switches may also begin with '/'.\n";
}

std::optional<std::string> UnknownOption(const std::vector<std::string> &args)
{
    for (const std::string &arg : args) {
        // Words beginning with '/' are never reported, since an absolute path may look the same. A
        // lone "-" passes too.
        if (arg.size() < 2 || arg[0] != '-')
            continue;
        if (arg == "--help" || arg == "--version")
            continue;
        // Decided before the file test, so "--x" is reported even where a file has that name.
        if (arg[1] == '-')
            return arg;
        if (arg.find('/', 1) != std::string::npos || NamesSomething(arg))
            continue;
        const char *word = nullptr;
        // No known word begins with another, so at most one matches and the order of the table
        // does not matter.
        for (const char *known : kSwitchWords)
            if (strncasecmp(arg.c_str() + 1, known, std::strlen(known)) == 0)
                word = known;
        if (word == nullptr)
            return arg;
        if (std::strcmp(word, "Command") == 0)
            return std::nullopt;
    }
    return std::nullopt;
}

CCommandLine CCommandLine::FromArguments(const std::vector<std::string> &args)
{
    CCommandLine line;
    for (const std::string &arg : args) {
        if (IsAutomationSwitch(arg)) {
            line.m_bAutomation = true;
            continue;
        }
        if (!line.m_strText.empty())
            line.m_strText += ' ';
        // A word that begins with a double quote is already quoted as the line wants it
        // (without its closing quote the name is the rest of the line); quoting it again
        // would end the name at once.
        const bool quote =
            arg.empty() || (arg[0] != '"' && arg.find_first_of(" \t") != std::string::npos);
        // An empty argument becomes a pair of quotes, which keeps its place in the line and makes
        // the text non-empty.
        line.m_strText += quote ? '"' + arg + '"' : arg;
    }
    return line;
}

size_t CCommandLine::FindSwitch(const char *word) const
{
    const size_t length = std::strlen(word);
    // An empty word would match whatever follows a switch character.
    if (length == 0)
        return std::string::npos;
    const std::string &text = m_strText;
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && IsBlank(text[start]))
            ++start;
        size_t end = start;
        if (end < text.size() && text[end] == '"') {
            // A quoted word is a name, never a switch.
            end = text.find('"', end + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        }
        // Text joined to a closing quote belongs to the same word: "a b"c is one item.
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        const std::string item = text.substr(start, end - start);
        if (item.size() > length && (item[0] == '-' || item[0] == '/')
            && strncasecmp(item.c_str() + 1, word, length) == 0
            && item.find('/', 1) == std::string::npos && !NamesSomething(item))
            return start;
        start = end;
    }
    return std::string::npos;
}

bool CCommandLine::HasSwitch(const char *word) const
{
    return FindSwitch(word) != std::string::npos;
}

std::optional<std::string> CCommandLine::SwitchArgument(const char *word) const
{
    const size_t at = FindSwitch(word);
    if (at == std::string::npos)
        return std::nullopt;
    // For "-Command ls -l" the position is 0 and the word has 7 characters, so the result is " ls
    // -l"; "-Commands x" gives "s x".
    return m_strText.substr(at + 1 + std::strlen(word));
}

std::string CCommandLine::GetTutorialName() const
{
    std::vector<std::string> tokens;
    std::string token;
    for (char c : m_strText) {
        if (c == ' ' || c == '\t' || c == ':' || c == '=') {
            if (!token.empty())
                tokens.push_back(std::move(token));
            // A moved-from string has no guaranteed content, so it is emptied before reuse.
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (strcasecmp(tokens[i].c_str(), "/Tutorial") != 0)
            continue;
        // Tokens are never empty, so the first character exists. "/Tutorial:Intro" gives "Intro".
        if (i + 1 < tokens.size() && tokens[i + 1][0] != '-' && tokens[i + 1][0] != '/')
            return tokens[i + 1];
        return {};
    }
    return {};
}

std::string CCommandLine::FileName() const
{
    if (m_strText.empty() || m_strText[0] != '"')
        return m_strText;
    const size_t close = m_strText.find('"', 1);
    // For "a b" in quotes the closing quote is at 4, so 3 characters are taken from position 1.
    return m_strText.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}
