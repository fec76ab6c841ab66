// quondel-screenshot OUTPUT.png [quondel arguments...]: starts the program as quondel
// does, waits until its main window has been shown and laid out, saves a picture of the
// window and ends. Used by tools/screenshot.sh for the README's pictures.
// QUONDEL_SCREENSHOT_DIALOG names a dialog to picture instead, opened over the window:
//   libraries   the Library Search Order dialog, as the Libraries command opens it
//   addlibrary  the Add Library dialog, filled in with the project's first library
//   selectdir   the Select Directory dialog at the project's first library
//   check       the Check Project dialog, as the Check Project command opens it

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "app/searchorderrunner.h"
#include "libedit/caddlibdlg.h"
#include "libedit/cselectdirdlg.h"
#include "libedit/programpictures.h"
#include "project/cquondeldoc.h"

namespace {

// The first library of the project that is not its primary directory ("" when none).
int FirstLibrary(const CQuondelDoc &document)
{
    for (int i = 0; i < document.GetNumLibraries(); ++i)
        if (document.GetLibraryType(i) != LibPrimary)
            return i;
    return -1;
}

// Opens one dialog modally; the picture is taken while it runs.
using Opener = std::function<void(CQuondelApp &)>;

const std::map<std::string, Opener> &Openers()
{
    static const std::map<std::string, Opener> openers = {
        {"libraries", [](CQuondelApp &quondel) { quondel.OnLibraries(); }},
        {"check", [](CQuondelApp &quondel) { quondel.OnCheckProject(); }},
        {"addlibrary",
         [](CQuondelApp &quondel) {
             CAddLibDlg dialog(quondel.Document()->UserPrompt(), quondel.DirectoryChooser(), quondel.MainFrame());
             dialog.SetHelpService(quondel.HelpService());
             if (const int first = FirstLibrary(*quondel.Document()); first >= 0) {
                 dialog.m_strPath = quondel.Document()->GetLibraryPath(first);
                 dialog.m_strAlias = quondel.Document()->GetLibraryAlias(first);
                 dialog.m_nType = quondel.Document()->GetLibraryType(first);
             }
             dialog.exec();
         }},
        {"selectdir",
         [](CQuondelApp &quondel) {
             const int first = FirstLibrary(*quondel.Document());
             CSelectDirDlg dialog(false, first >= 0 ? quondel.Document()->GetLibraryPath(first) : std::string(),
                                  quondel.MainFrame());
             dialog.exec();
         }},
    };
    return openers;
}

} // namespace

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
    const std::string dialogName = qEnvironmentVariable("QUONDEL_SCREENSHOT_DIALOG").toStdString();
    const auto opener = Openers().find(dialogName);
    if (!dialogName.empty() && opener == Openers().end()) {
        std::fprintf(stderr, "quondel-screenshot: no dialog named %s\n", dialogName.c_str());
        return 2;
    }
    const bool dialog = !dialogName.empty();

    CQuondelApp quondel;
    if (!quondel.InitInstance(CCommandLine::FromArguments(args)))
        return quondel.ExitCode() != 0 ? quondel.ExitCode() : 1;
    quondel.SetLibrariesRunner(MakeSearchOrderRunner(quondel));
    CMainFrame *frame = quondel.MainFrame();
    frame->resize(640, 400);
    int status = 0;
    QTimer::singleShot(500, frame, [&] {
        QWidget *shown = frame;
        if (dialog)
            shown = QApplication::activeModalWidget();
        if (shown == nullptr || !shown->grab().save(output, "PNG")) {
            std::fprintf(stderr, "quondel-screenshot: cannot write %s\n", argv[1]);
            status = 1;
        }
        if (dialog && shown != nullptr)
            static_cast<QDialog *>(shown)->reject();
        QApplication::quit();
    });
    if (dialog)
        QTimer::singleShot(100, frame, [&] { opener->second(quondel); });
    QApplication::exec();
    return status;
}
