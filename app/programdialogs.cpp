/*
 * Passes each dialog request on to the free function that runs it, adding the application this
 * object was built with; the results come back unchanged and nothing is kept between calls.
 */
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

bool CProgramDialogs::RunImport()
{
    return RunSearchOrderImport(m_app);
}

bool CProgramDialogs::RunMigrate(const std::string &projectList)
{
    return RunProjectMigration(m_app, projectList);
}
