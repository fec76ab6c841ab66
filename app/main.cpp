// quondel: the Korvalent Project Manager.

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/appversion.h"
#include "app/commandline.h"
#include "app/cquondelapp.h"
#include "app/librarymessages.h"
#include "app/programdialogs.h"
#include "framework/core/installeddata.h"
#include "framework/widgets/buttonpicturerule.h"
#include "framework/widgets/firstpaintreport.h"
#include "framework/widgets/programpictures.h"

int main(int argc, char *argv[])
{
    // Answered by this start, before anything needs a display or the bus: never handed over
    // to a running instance.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    if (const std::optional<std::string> unknown = UnknownOption(args)) {
        std::fprintf(stderr, "quondel: unknown option %s\n%s", unknown->c_str(), UsageText());
        return 2;
    }
    for (const std::string &arg : args) {
        if (arg == "--version" || arg == "--help") {
            std::fputs(arg == "--help" ? UsageText() : QuondelVersionText(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    QApplication application(argc, argv);
    // An installed program finds its help, messages and sample suite beside its programs.
    SearchInstalledData(RunningProgramDirectory());
    QApplication::setWindowIcon(OwnPicture("quondel"));
    ApplyButtonPictureRule();
    InstallLibraryMessageBoxes();
    ReportFirstPaintWhenAsked();

    CQuondelApp quondel;
    // This program is the one a client of Korvalent.Document and the desktop start.
    quondel.SetProgramToRegister(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    CProgramDialogs dialogs(quondel);
    quondel.SetDialogRunners(&dialogs);
    if (!quondel.InitInstance(CCommandLine::FromArguments(args)))
        return quondel.ExitCode();
    const int status = QApplication::exec();
    const int exitStatus = quondel.ExitInstance();
    return status != 0 ? status : exitStatus;
}
