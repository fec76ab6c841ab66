// quondel-startup-probe [quondel arguments...]: the program's start-up exactly as quondel
// runs it, ending as soon as the main window has been shown and the event loop has run
// once (everything queued by the start-up and the first show has been handled); it ends
// there without tearing down, as the baseline does.

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/cquondelapp.h"
#include "framework/widgets/buttonpicturerule.h"
#include "framework/widgets/programpictures.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(OwnPicture("quondel"));
    ApplyButtonPictureRule();
    std::vector<std::string> args(argv + 1, argv + argc);
    CQuondelApp quondel;
    if (!quondel.InitInstance(CCommandLine::FromArguments(args)))
        return quondel.ExitCode() != 0 ? quondel.ExitCode() : 1;
    // exit, not quit: quit would first close the window, which is part of ending.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    // Measured up to here: the tearing down is not part of starting.
    std::fflush(nullptr);
    _exit(0);
}
