// quondel-screenshot OUTPUT.png [quondel arguments...]: starts the program as quondel
// does, waits until its main window has been shown and laid out, saves a picture of the
// window and ends. Used by tools/screenshot.sh for the README's picture. With
// QUONDEL_SCREENSHOT_DIALOG=libraries the picture is of the Library Search Order dialog,
// opened as the Libraries command opens it; with QUONDEL_SCREENSHOT_DIALOG=fpga it is of
// the FPGA Libraries dialog, opened by that dialog's FPGA Lib... button.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "app/searchorderrunner.h"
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
    quondel.SetLibrariesRunner(MakeSearchOrderRunner(quondel));
    CMainFrame *frame = quondel.MainFrame();
    frame->resize(640, 400);
    const QByteArray mode = qgetenv("QUONDEL_SCREENSHOT_DIALOG");
    const bool fpga = mode == "fpga";
    const bool dialog = fpga || mode == "libraries";
    int status = 0;
    QTimer::singleShot(fpga ? 900 : 500, frame, [&] {
        QWidget *shown = frame;
        if (dialog)
            shown = QApplication::activeModalWidget();
        if (shown == nullptr || !shown->grab().save(output, "PNG")) {
            std::fprintf(stderr, "quondel-screenshot: cannot write %s\n", argv[1]);
            status = 1;
        }
        // Each modal dialog's loop ends before the application's.
        while (QWidget *modal = QApplication::activeModalWidget())
            static_cast<QDialog *>(modal)->reject();
        QApplication::quit();
    });
    if (dialog)
        QTimer::singleShot(100, frame, [&] { quondel.OnLibraries(); });
    if (fpga)
        QTimer::singleShot(400, frame, [] {
            if (QWidget *libraries = QApplication::activeModalWidget())
                if (auto *button = libraries->findChild<QPushButton *>(QStringLiteral("fpgaButton")))
                    button->click();
        });
    QApplication::exec();
    return status;
}
