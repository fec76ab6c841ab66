#pragma once
// The program's command line as one text, and its readers. The text is built from the
// argument vector: the program name and the embedding and automation switches are left
// out, and an argument with a blank or a tab is put in double quotes so that a file name
// with blanks stays one name.

#include <optional>
#include <string>
#include <vector>

// The words a command line may hold as switches (letter case ignored, a longer word that
// begins with one counts as it): Tutorial [name], EditLibraries, Wizard, Command <program>,
// Automation, Embedding; each after '-' or '/'.
// The text --help prints.
const char *UsageText();
// The first argument that is an option the program does not know, or none: one beginning
// with "--" other than --help and --version, or with '-' and a word that begins with none of
// the switches (an argument that names an existing file, or has a '/' after its first
// character, is a file). Everything after a Command switch belongs to the command.
std::optional<std::string> UnknownOption(const std::vector<std::string> &args);

class CCommandLine {
public:
    CCommandLine() = default;
    explicit CCommandLine(std::string text) : m_strText(std::move(text)) {}
    // args: the arguments after the program name.
    static CCommandLine FromArguments(const std::vector<std::string> &args);

    const std::string &Text() const { return m_strText; }
    bool IsEmpty() const { return m_strText.empty(); }
    // Whether an embedding or automation switch was left out.
    bool HadAutomationSwitch() const { return m_bAutomation; }

    // True when a word of the command line begins with '-' or '/' immediately followed by
    // text beginning with word (letter case ignored): /wizard and -WIZARDS both count as
    // Wizard. A path never counts: a word with a further '/' after its first character,
    // or one that names an existing file or directory, is not a switch.
    bool HasSwitch(const char *word) const;
    // The text right after the word of the first such switch (usually beginning with a
    // blank), or nothing.
    std::optional<std::string> SwitchArgument(const char *word) const;
    // The token after the first "/Tutorial" (tokens split at blank, tab, ':' and '='), when
    // there is one and it does not begin with '-' or '/'; otherwise "".
    std::string GetTutorialName() const;
    // The project file the command line names: the text after a leading double quote up
    // to the next one (or to the end), or else the whole text.
    std::string FileName() const;

private:
    // The position of the switch character of the first matching word, or npos.
    size_t FindSwitch(const char *word) const;

    std::string m_strText;
    bool m_bAutomation = false;
};
