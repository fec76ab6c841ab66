// quondel-screenshot OUTPUT.png [quondel arguments...]: starts the program as quondel
// does, waits until its main window has been shown and laid out, saves a picture of the
// window and ends. Used by tools/screenshot.sh for the README's picture.

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "libedit/programpictures.h"

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(ThemedPicture("quondel", "quondel"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: quondel-screenshot OUTPUT.png [quondel arguments...]\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    std::vector<std::string> args(argv + 2, argv + argc);

    CQuondelApp quondel;
    if (!quondel.InitInstance(CCommandLine::FromArguments(args)))
        return quondel.ExitCode() != 0 ? quondel.ExitCode() : 1;
    CMainFrame *frame = quondel.MainFrame();
    frame->resize(640, 400);
    int status = 0;
    QTimer::singleShot(500, frame, [&] {
        if (!frame->grab().save(output, "PNG")) {
            std::fprintf(stderr, "quondel-screenshot: cannot write %s\n", argv[1]);
            status = 1;
        }
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
