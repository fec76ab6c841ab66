#pragma once
// What the automation server asks of the application: the modal windows that members run,
// the document's gate (see documentgate.h) and the hand-overs of second starts. The
// application implements it.

#include <functional>
#include <memory>
#include <string>

class ResolutionIndex;
struct KpjProject;

class IAutomationHost {
public:
    virtual ~IAutomationHost() = default;

    // The library search-order dialog, modally (or the open one brought forward).
    virtual void RunLibrariesDialog() = 0;
    // The project wizard, modally; true when it ended with Finish.
    virtual bool RunWizardDialog() = 0;
    // The tutorial wizard, modally.
    virtual void RunTutorialWizard(const char *name) = 0;

    // The gate: a modal window is up; someone is at the window; the save question.
    virtual bool ModalWindowOpen() const = 0;
    virtual bool PersonAtWindow() const = 0;
    virtual bool AskToSaveChanges() = 0;
    // The window's resolution index when it is current for this project, else none.
    virtual std::shared_ptr<const ResolutionIndex> CurrentResolution(const KpjProject &) const { return nullptr; }

    // A second start's command, by the name of the document member it stands for (Open,
    // EditLibraries, RunWizard, RunTutorial) and its one argument (the file, the tutorial).
    // answer gets "" when it was done, else the reason it was not; it is called once, maybe
    // later (the hand-over waits while a modal window is up, and Open for the save question).
    using HandOverAnswer = std::function<void(const std::string &error)>;
    virtual void HandOver(const std::string &member, const std::string &argument, HandOverAnswer answer) = 0;
};
