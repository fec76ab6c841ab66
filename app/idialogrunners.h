#pragma once
// The dialogs the application runs modally over its document, handed to it as one object:
// the wizard sheet, the Library Search Order dialog, the import of a search order from a
// plotvane.ini and the migration of old projects. A dialog the object does not offer keeps
// its commands disabled (and the start-up's migration question unasked).

#include <QPointer>

#include <string>

class QDialog;

class IDialogRunners {
public:
    enum class Dialog { Wizard, Libraries, Import, Migrate };
    // The page the wizard sheet starts on.
    enum class WizardStart { Project, Tutorial };
    // How a run of the wizard sheet ended.
    enum class WizardEnd { Finished, Cancelled };

    virtual ~IDialogRunners() = default;

    virtual bool Offers(Dialog dialog) const = 0;
    // The wizard sheet with its title; tutorial: the tutorial to select first ("": none).
    virtual WizardEnd RunWizard(const std::string &title, WizardStart start, const std::string &tutorial) = 0;
    // The Library Search Order dialog; open points at it while it runs. True when it ended
    // with OK.
    virtual bool RunLibraries(QPointer<QDialog> &open) = 0;
    // The import of a search order; true when one was imported (false: cancelled, or the
    // failure was shown).
    virtual bool RunImport() = 0;
    // The migration; projectList "": the list is asked for. True when the list was read
    // (false: cancelled, or the failure was shown).
    virtual bool RunMigrate(const std::string &projectList) = 0;
};
