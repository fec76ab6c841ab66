#pragma once
// What the automation server asks of the application: the modal windows that members run.
// The application implements it.

class IAutomationHost {
public:
    virtual ~IAutomationHost() = default;

    // The library search-order dialog, modally (or the open one brought forward).
    virtual void RunLibrariesDialog() = 0;
    // The project wizard, modally; true when it ended with Finish.
    virtual bool RunWizardDialog() = 0;
    // The tutorial wizard, modally.
    virtual void RunTutorialWizard(const char *name) = 0;
};
