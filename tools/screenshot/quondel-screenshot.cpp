// quondel-screenshot OUTPUT.png [quondel arguments...]: starts the program as quondel
// does, waits until its main window has been shown and laid out, saves a picture of the
// window and ends. Used by tools/screenshot.sh for the README's picture. With
// QUONDEL_SCREENSHOT_DIALOG=libraries the picture is of the Library Search Order dialog,
// opened as the Libraries command opens it; with QUONDEL_SCREENSHOT_DIALOG=wizard-setup,
// wizard-names, wizard-fpga or wizard-libraries it is of that page of the project wizard,
// reached through the wizard's Next button (the names page with sample names).

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "app/searchorderrunner.h"
#include "app/wizardrunner.h"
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
    quondel.SetWizardRunner(MakeWizardRunner(quondel));
    CMainFrame *frame = quondel.MainFrame();
    frame->resize(640, 400);
    const QByteArray which = qgetenv("QUONDEL_SCREENSHOT_DIALOG");
    const QList<QByteArray> wizardPages = {"wizard-setup", "wizard-names", "wizard-fpga", "wizard-libraries"};
    const int wizardPage = static_cast<int>(wizardPages.indexOf(which));
    const bool dialog = which == "libraries" || wizardPage >= 0;
    int status = 0;
    QTimer::singleShot(500, frame, [&] {
        QWidget *shown = frame;
        if (dialog)
            shown = QApplication::activeModalWidget();
        // Through the wizard's pages: sample names, the first FPGA library.
        for (int step = 0; shown != nullptr && step < wizardPage; ++step) {
            shown->findChild<QPushButton *>("nextButton")->click();
            if (step == 0) {
                const QString place = QDir::homePath() + "/designs/alu";
                shown->findChild<QLineEdit *>("projectNameEdit")->setText("alu");
                shown->findChild<QLineEdit *>("locationEdit")->setText(place);
                shown->findChild<QLineEdit *>("primaryDirectoryEdit")->setText(place);
            } else if (step == 1) {
                auto *fpga = shown->findChild<QTreeWidget *>("fpgaTree");
                if (fpga->topLevelItemCount() > 0 && fpga->topLevelItem(0)->childCount() > 0)
                    fpga->setCurrentItem(fpga->topLevelItem(0)->child(0));
            }
        }
        if (shown == nullptr || !shown->grab().save(output, "PNG")) {
            std::fprintf(stderr, "quondel-screenshot: cannot write %s\n", argv[1]);
            status = 1;
        }
        if (dialog && shown != nullptr)
            static_cast<QDialog *>(shown)->reject();
        QApplication::quit();
    });
    if (which == "libraries")
        QTimer::singleShot(100, frame, [&] { quondel.OnLibraries(); });
    else if (wizardPage >= 0)
        QTimer::singleShot(100, frame, [&] { quondel.RunWizardDialog(); });
    QApplication::exec();
    return status;
}
