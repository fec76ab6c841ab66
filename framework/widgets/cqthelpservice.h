#pragma once
// The help service of the running program: the help file is looked up like every suite
// file (current directory, then along TDIR), then shown by winhlp32 when it is on PATH,
// otherwise by the desktop's opener. The viewer is started from an argument vector, never
// through a shell, and the program does not wait for it.

#include <functional>
#include <string>
#include <vector>

#include "framework/core/ihelpservice.h"

class IUserPrompt;

class CQtHelpService : public IHelpService {
public:
    // Starts a program detached; true when it started. Replaceable for tests.
    using Starter = std::function<bool(const std::string &program, const std::vector<std::string> &args)>;

    explicit CQtHelpService(IUserPrompt &prompt, Starter starter = {});

    bool ShowHelp(const std::string &helpFile, HelpCommand command) override;
    // winhlp32 is given the topic as its keyword (-k<topic>); the desktop's opener is given
    // the file's URL with the topic as its fragment, the anchor of the HTML help.
    bool ShowTopic(const std::string &helpFile, const std::string &topic) override;
    bool StartKeywordHelp(const std::string &helpFile, const std::string &keyword) override;

    // Where StartKeywordHelp finds a help file: the program's directory, the current
    // directory, along TDIR, then along PATH. "" when it is in none of them.
    static std::string FindKeywordHelpFile(const std::string &helpFile);
    // The viewer and its arguments for a found file at a keyword: winhlp32 -k<keyword>
    // <file> when winhlp32 is on PATH, otherwise xdg-open <file>; empty program for neither.
    static std::pair<std::string, std::vector<std::string>> KeywordViewerFor(const std::string &path,
                                                                             const std::string &keyword);

    // The viewer and its arguments for a found file: winhlp32 <file> when winhlp32 is on
    // PATH, otherwise xdg-open <file>. Empty program when neither is on PATH.
    static std::pair<std::string, std::vector<std::string>> ViewerFor(const std::string &path);

    static constexpr const char *kNotFound = "Unable to find the help file %s.";
    // Neither viewer is on PATH.
    static constexpr const char *kNoViewer = "Unable to start the help viewer for %s: no program to open it was "
                                             "found: install xdg-utils, or put winhlp32 on PATH.";
    // The viewer found did not start (the second %s is the viewer).
    static constexpr const char *kCannotStart = "Unable to start the help viewer for %s: %s could not be started.";

private:
    // Finds the file and starts the viewer for it; topic empty: the whole file.
    bool Show(const std::string &helpFile, const std::string &topic);

    IUserPrompt &m_prompt;
    Starter m_starter;
};
