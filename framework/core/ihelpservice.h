#pragma once
// Opening help: the program's commands name a help file and what to show of it; the
// service finds the file along TDIR and starts the viewer. Tests install a recording one.

#include <string>

enum class HelpCommand {
    Contents, // the contents and index of the file
    HelpOnHelp
};

class IHelpService {
public:
    virtual ~IHelpService() = default;
    // False when the file was not found or the viewer could not be started (the service
    // has told the user).
    virtual bool ShowHelp(const std::string &helpFile, HelpCommand command) = 0;
    // The part of the file about one subject (a dialog, a window); false as for ShowHelp.
    virtual bool ShowTopic(const std::string &helpFile, const std::string &topic) = 0;
    // Starts the viewer on a help file at a keyword ("winhlp32 -k<keyword> <file>"), without
    // waiting and without a word to the user: the file is looked for in the program's
    // directory, the current directory, along TDIR and along PATH. False when it was not
    // found or the viewer did not start.
    virtual bool StartKeywordHelp(const std::string &helpFile, const std::string &keyword) = 0;
};

// The program's own help, which the Help commands and every dialog's Help button open.
inline constexpr const char *kProgramHelpFile = "quondel.html";
