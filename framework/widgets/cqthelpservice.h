#pragma once
// The help service of the running program: the help file is looked up like every suite
// file (current directory, then along TDIR), in the language of the program's texts first
// (quondel.DEU.html beside quondel.html when the texts are German), then shown by winhlp32
// when it is on PATH, otherwise by the desktop's opener. The viewer is started from an
// argument vector, never through a shell, and the program does not wait for it; when it
// fails after it started (the opener finds no browser), the user is told why, with the
// page's path.

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ihelpservice.h"
#include "framework/core/childprogram.h"
#include "framework/core/usermessage.h"

class IUserPrompt;

class CQtHelpService : public IHelpService {
public:
    // Starts a program without waiting for it and calls ended when it has ended; false with
    // the reason when it could not be started. Replaceable for tests.
    using Starter = std::function<bool(const std::string &program, const std::vector<std::string> &args,
                                       ProgramEnded ended, std::optional<Reason> &reason)>;

    explicit CQtHelpService(IUserPrompt &prompt, Starter starter = {});

    // The three-letter abbreviation of the language of the program's texts ("DEU"), or ""
    // for its own English: a help file NAME.EXT is looked for as NAME.ABBREVIATION.EXT first.
    void SetLanguage(std::string abbreviation) { m_strLanguage = std::move(abbreviation); }
    // The name of a help file in a language: "quondel.html", "DEU" -> "quondel.DEU.html".
    static std::string LocalizedName(const std::string &helpFile, const std::string &abbreviation);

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

    static constexpr MessageId kNotFound{
        "Framework", QT_TRANSLATE_NOOP("Framework", "Unable to find the help file %s.")};
    // Neither viewer is on PATH.
    static constexpr MessageId kNoViewer{
        "Framework", QT_TRANSLATE_NOOP("Framework", "Unable to start the help viewer for %s: no program to open it was "
                                                    "found: install xdg-utils, or put winhlp32 on PATH.")};
    // The viewer found did not start (the second %s is the viewer).
    static constexpr MessageId kCannotStart{
        "Framework", QT_TRANSLATE_NOOP("Framework", "Unable to start the help viewer for %s: %s could not be started.")};
    // ... and the system said why (the first %s is the page's path, the third the reason).
    static constexpr MessageId kCannotStartBecause{
        "Framework", QT_TRANSLATE_NOOP("Framework", "Unable to start the help viewer for %s: %s could not be started: %s.")};
    // The viewer started and then failed; the first %s is the page's path, the second the
    // viewer. The desktop's opener ends with status 3 when it finds no program for the page.
    static constexpr MessageId kViewerFoundNoBrowser{
        "Framework", QT_TRANSLATE_NOOP("Framework", "Unable to show the help page %s: %s found no program to show it "
                                                    "(status 3). Install a web browser.")};
    static constexpr MessageId kViewerFailed{
        "Framework", QT_TRANSLATE_NOOP("Framework", "Unable to show the help page %s: %s ended with status %s.")};
    static constexpr MessageId kViewerKilled{
        "Framework", QT_TRANSLATE_NOOP("Framework", "Unable to show the help page %s: %s was stopped by signal %s.")};

private:
    // Finds the file and starts the viewer for it; topic empty: the whole file.
    bool Show(const std::string &helpFile, const std::string &topic);
    // Tells the user how a viewer that started on the page at path failed; nothing when it
    // ended well.
    void ReportEnd(const std::string &path, const std::string &program, const ProgramEnd &end);

    IUserPrompt &m_prompt;
    Starter m_starter;
    std::string m_strLanguage;
    // The parent of the watches of viewers still running; they go with the service.
    QObject m_viewers;
};
