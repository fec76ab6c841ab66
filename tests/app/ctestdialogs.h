/*
 * Replaces the application's dialogs with functions that a test assigns, so the code that opens a
 * window can run with nobody at the screen.
 */
#pragma once
// Dialogs for the application under test: each one a test sets is offered and runs that
// function; the others are not offered.

#include <functional>
#include <string>

#include "app/idialogrunners.h"

class CTestDialogs : public IDialogRunners {
public:
    std::function<WizardEnd(const std::string &title, WizardStart start, const std::string &tutorial)> wizard;
    std::function<bool(QPointer<QDialog> &open)> libraries;
    std::function<bool()> import;
    std::function<bool(const std::string &projectList)> migrate;

    bool Offers(Dialog dialog) const override
    {
        switch (dialog) {
        case Dialog::Wizard: return static_cast<bool>(wizard);
        case Dialog::Libraries: return static_cast<bool>(libraries);
        case Dialog::Import: return static_cast<bool>(import);
        case Dialog::Migrate: return static_cast<bool>(migrate);
        }
        // Reached only by a value outside the four cases.
        return false;
    }
    WizardEnd RunWizard(const std::string &title, WizardStart start, const std::string &tutorial) override
    {
        // An unset function throws std::bad_function_call here, so a caller has to ask Offers()
        // first; the same holds for the three below.
        return wizard(title, start, tutorial);
    }
    bool RunLibraries(QPointer<QDialog> &open) override { return libraries(open); }
    bool RunImport() override { return import(); }
    bool RunMigrate(const std::string &projectList) override { return migrate(projectList); }
};
