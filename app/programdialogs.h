#pragma once
// The program's dialogs over the application's document (each in its own file: the wizard
// sheet, the Library Search Order dialog, the import and the migration), all offered.

#include "app/idialogrunners.h"

class CQuondelApp;

class CProgramDialogs : public IDialogRunners {
public:
    explicit CProgramDialogs(CQuondelApp &app) : m_app(app) {}

    bool Offers(Dialog) const override { return true; }
    WizardEnd RunWizard(const std::string &title, WizardStart start, const std::string &tutorial) override;
    bool RunLibraries(QPointer<QDialog> &open) override;
    bool RunImport() override;
    bool RunMigrate(const std::string &projectList) override;

private:
    CQuondelApp &m_app;
};
