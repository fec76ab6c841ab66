#include "app/wizardrunner.h"

#include "app/cmainframe.h"
#include "libedit/cselectdirchooser.h"
#include "project/cquondeldoc.h"
#include "wizard/cwizard.h"

CQuondelApp::WizardRunner MakeWizardRunner(CQuondelApp &app)
{
    return [&app](const std::string &title, int mode, const std::string &tutorial) {
        CQuondelDoc *document = app.Document();
        if (document == nullptr)
            return CWizard::kCancelled;
        CWizard wizard(title, app.MainFrame(),
                       mode, {*document, app.DirectoryChooser(), app.HelpService(), [&app] { return app.MayReplaceDocument(); }});
        wizard.m_strTutorialName = tutorial;
        // The Select Directory dialog opens over the wizard while it runs.
        auto *chooser = dynamic_cast<CSelectDirChooser *>(&app.DirectoryChooser());
        if (chooser != nullptr)
            chooser->SetParent(&wizard);
        const int result = wizard.exec();
        if (chooser != nullptr)
            chooser->SetParent(app.MainFrame());
        return result;
    };
}
