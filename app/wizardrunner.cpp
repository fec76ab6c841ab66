/*
 * Runs the project wizard on the stack and reduces its result to Finished or Cancelled; without a
 * document it is Cancelled at once. The start kind picks the first page, and the application's
 * directory chooser is lent to the wizard for the run.
 */
#include "app/wizardrunner.h"

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "libedit/cselectdirchooser.h"
#include "project/cquondeldoc.h"
#include "wizard/cwizard.h"

IDialogRunners::WizardEnd RunWizardSheet(CQuondelApp &app, const std::string &title,
                                         IDialogRunners::WizardStart start, const std::string &tutorial)
{
    CQuondelDoc *document = app.Document();
    if (document == nullptr)
        return IDialogRunners::WizardEnd::Cancelled;
    const int startPage =
        start == IDialogRunners::WizardStart::Tutorial ? CWizard::kTutorialStartPage : CWizard::kProjectStartPage;
    CWizard wizard(title, app.MainFrame(), startPage,
                   {*document, app.DirectoryChooser(), app.HelpService(), [&app] { return app.MayReplaceDocument(); }});
    wizard.m_strTutorialName = tutorial;
    // The Select Directory dialog opens over the wizard while it runs.
    auto *chooser = dynamic_cast<CSelectDirChooser *>(&app.DirectoryChooser());
    if (chooser != nullptr)
        chooser->SetParent(&wizard);
    const int result = wizard.exec();
    // The chooser belongs to the application and outlives this wizard, so its parent is put back
    // before the wizard is destroyed.
    if (chooser != nullptr)
        chooser->SetParent(app.MainFrame());
    return result == CWizard::kFinished ? IDialogRunners::WizardEnd::Finished : IDialogRunners::WizardEnd::Cancelled;
}
