// quondel: the Korvalent Project Manager.

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/appversion.h"
#include "app/cquondelapp.h"
#include "app/librarymessages.h"
#include "app/oldprojectrunners.h"
#include "app/searchorderrunner.h"
#include "app/wizardrunner.h"
#include "framework/core/installeddata.h"
#include "framework/widgets/buttonpicturerule.h"
#include "libedit/programpictures.h"

int main(int argc, char *argv[])
{
    // Answered before anything needs a display or the bus.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(QuondelVersionText(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication application(argc, argv);
    // An installed program finds its help, messages and sample suite beside its programs.
    SearchInstalledData(RunningProgramDirectory());
    QApplication::setWindowIcon(OwnPicture("quondel"));
    ApplyButtonPictureRule();
    InstallLibraryMessageBoxes();

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    CQuondelApp quondel;
    // This program is the one a client of Korvalent.Document and the desktop start.
    quondel.SetProgramToRegister(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    quondel.SetLibrariesRunner(MakeSearchOrderRunner(quondel));
    quondel.SetWizardRunner(MakeWizardRunner(quondel));
    quondel.SetImportRunner(MakeImportRunner(quondel));
    quondel.SetMigrateRunner(MakeMigrateRunner(quondel));
    if (!quondel.InitInstance(CCommandLine::FromArguments(args)))
        return quondel.ExitCode();
    const int status = QApplication::exec();
    const int exitStatus = quondel.ExitInstance();
    return status != 0 ? status : exitStatus;
}
