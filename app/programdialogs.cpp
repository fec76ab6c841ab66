#include "app/programdialogs.h"

#include "app/oldprojectrunners.h"
#include "app/searchorderrunner.h"
#include "app/wizardrunner.h"

IDialogRunners::WizardEnd CProgramDialogs::RunWizard(const std::string &title, WizardStart start,
                                                     const std::string &tutorial)
{
    return RunWizardSheet(m_app, title, start, tutorial);
}

bool CProgramDialogs::RunLibraries(QPointer<QDialog> &open)
{
    return RunSearchOrderDialog(m_app, open);
}

void CProgramDialogs::RunImport()
{
    RunSearchOrderImport(m_app);
}

void CProgramDialogs::RunMigrate(const std::string &projectList)
{
    RunProjectMigration(m_app, projectList);
}
