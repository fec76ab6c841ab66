#pragma once
// The commands a second start hands over to the running instance (Open, EditLibraries,
// RunWizard, RunTutorial): each waits while a modal window is up, behind those that came
// before, and then runs with the window brought forward. Each start is answered once: ""
// when it was done (a window as it opens, not when it closes), otherwise why not, in English
// for the terminal of the start that asked.

#include <functional>
#include <string>

#include "app/iautomationhost.h"

class CDocumentGate;
class CPromptRouter;

class CHandOverQueue {
public:
    // What the hand-overs run in the application.
    struct Commands {
        std::function<void()> bringToFront;
        // Opens the file as the document (its failures shown) and brings the window up to
        // date, also for an empty path (which opens nothing); true when it was opened.
        std::function<bool(const std::string &path)> open;
        std::function<void()> editLibraries;
        std::function<void()> runWizard;
        std::function<void(const std::string &tutorial)> runTutorial;
    };

    CHandOverQueue(CDocumentGate &gate, CPromptRouter &prompts, Commands commands);

    void Queue(const std::string &member, const std::string &argument, IAutomationHost::HandOverAnswer answer);

    // The answer to a start that hands over before the document is there.
    static constexpr const char *kTooEarly = "the program is still starting";

private:
    void Run(const std::string &member, const std::string &argument, const IAutomationHost::HandOverAnswer &answer);

    CDocumentGate &m_gate;
    CPromptRouter &m_prompts;
    Commands m_commands;
};
