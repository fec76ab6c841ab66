// quondel-screenshot OUTPUT.png [quondel arguments...]: starts the program as quondel
// does, waits until its main window has been shown and laid out, saves a picture of the
// window and ends. Used by tools/screenshot.sh for the README's pictures and the help's, in
// the user's language (the German help's pictures with LANG=de_DE.UTF-8).
// QUONDEL_SCREENSHOT_DIALOG names a dialog to picture instead, opened over the window:
//   libraries   the Library Search Order dialog, as the Libraries command opens it
//   libraries-drag
//               the same dialog while its last row is dragged over its second row
//   libraries-effect
//               the same dialog after its second row was moved up over a library that
//               holds the same symbols: the line under the list and its Details
//   addlibrary  the Add Library dialog, filled in with the project's first library
//   selectdir   the Select Directory dialog at the project's first library
//   fpga        the FPGA Libraries dialog, opened by the search-order dialog's FPGA Lib...
//   wizard-setup, wizard-names, wizard-fpga, wizard-libraries
//               that page of the project wizard, reached through its Next button (the
//               names page with sample names, the FPGA page with its first library)
//   archive     archive.exe's window on the project, as the Archive command starts it
//   check       the Check Project dialog, as the Check Project command opens it
//   tutorial-select, tutorial-copy
//               the tutorial wizard's list with its installed tutorial chosen, and the copy
//               page it leads to
//   edit        the window with its Edit menu open, after two libraries were deleted with
//               the Delete key and the second deletion undone (Undo and Redo both named)
//   names       the window with the "mine" library's symbols open (one hidden by std's) and
//               Find name answering for res.sym

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "app/programdialogs.h"
#include "framework/core/commandids.h"
#include "libedit/caddlibdlg.h"
#include "libedit/chosenlibrarytype.h"
#include "libedit/clibrarysteps.h"
#include "libedit/cselectdirdlg.h"
#include "framework/widgets/buttonpicturerule.h"
#include "framework/widgets/cresourcelanguage.h"
#include "framework/widgets/programpictures.h"
#include "framework/widgets/rowdrag.h"
#include "project/cquondeldoc.h"
#include "framework/widgets/ctreecomponent.h"
#include "view/cfindnamebar.h"
#include "view/cquondelview.h"
#include "tools/archive/archivewindow.h"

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

// Runs the wizard and walks it to a page: 0 the setup page, then names, FPGA, libraries.
Opener WizardPage(int page)
{
    return [page](CQuondelApp &quondel) {
        QTimer::singleShot(300, quondel.MainFrame(), [page] {
            QWidget *wizard = QApplication::activeModalWidget();
            for (int step = 0; wizard != nullptr && step < page; ++step) {
                wizard->findChild<QPushButton *>("nextButton")->click();
                if (step == 0) {
                    const QString place = QDir::homePath() + "/designs/alu";
                    wizard->findChild<QLineEdit *>("projectNameEdit")->setText("alu");
                    wizard->findChild<QLineEdit *>("locationEdit")->setText(place);
                    wizard->findChild<QLineEdit *>("primaryDirectoryEdit")->setText(place);
                } else if (step == 1) {
                    auto *fpga = wizard->findChild<QTreeWidget *>("fpgaTree");
                    if (fpga->topLevelItemCount() > 0 && fpga->topLevelItem(0)->childCount() > 0)
                        fpga->setCurrentItem(fpga->topLevelItem(0)->child(0));
                }
            }
        });
        quondel.RunWizardDialog();
    };
}

// Runs the tutorial wizard, chooses the list's last row (an installed tutorial) and, for
// the copy page, goes on with Next.
Opener TutorialPage(bool copy)
{
    return [copy](CQuondelApp &quondel) {
        QTimer::singleShot(300, quondel.MainFrame(), [copy] {
            QWidget *wizard = QApplication::activeModalWidget();
            auto *list = wizard ? wizard->findChild<QTreeWidget *>("tutorialList") : nullptr;
            if (list == nullptr || list->topLevelItemCount() == 0)
                return;
            list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
            if (copy)
                wizard->findChild<QPushButton *>("nextButton")->click();
        });
        quondel.RunTutorialWizard("");
    };
}

// The Library Search Order dialog with a drag in progress: its last row, selected, over
// the second row, above which the line shows it would land.
void DragLastRowUp(CQuondelApp &quondel)
{
    QTimer::singleShot(300, quondel.MainFrame(), [] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *rows = dialog ? dialog->findChild<QAbstractItemView *>(QStringLiteral("searchOrderList")) : nullptr;
        auto *drag = rows ? rows->findChild<CRowDrag *>() : nullptr;
        if (drag == nullptr || rows->model()->rowCount() < 2)
            return;
        const int last = rows->model()->rowCount() - 1;
        rows->setCurrentIndex(rows->model()->index(last, 0));
        const std::unique_ptr<QMimeData> data = drag->RowData(last);
        const QPoint from = rows->visualRect(rows->model()->index(last, 0)).center();
        const QPoint to = rows->visualRect(rows->model()->index(1, 0)).center();
        QDragEnterEvent enter(from, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows->viewport(), &enter);
        QDragMoveEvent move(to, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows->viewport(), &move);
    });
    quondel.OnLibraries();
}

// The Library Search Order dialog after its second row was moved up, with Details open once
// the line under the list says which names would come from another library.
void MoveSecondRowUp(CQuondelApp &quondel)
{
    QTimer::singleShot(300, quondel.MainFrame(), [] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *rows = dialog ? dialog->findChild<QAbstractItemView *>(QStringLiteral("searchOrderList")) : nullptr;
        auto *up = dialog ? dialog->findChild<QPushButton *>(QStringLiteral("moveUpButton")) : nullptr;
        auto *details = dialog ? dialog->findChild<QPushButton *>(QStringLiteral("nameChangeDetailsButton")) : nullptr;
        if (rows == nullptr || up == nullptr || details == nullptr || rows->model()->rowCount() < 2)
            return;
        rows->setCurrentIndex(rows->model()->index(1, 0));
        up->click();
        // The names are read on a worker: Details is enabled once they are.
        auto *poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, details] {
            if (!details->isEnabled())
                return;
            details->click();
            poll->deleteLater();
        });
        poll->start(20);
    });
    quondel.OnLibraries();
}

// Once the names are read: the "mine" library's symbols open, Find name asked for res.sym.
void ShowNames(CQuondelApp &quondel)
{
    CQuondelView *view = quondel.View();
    if (!view->Resolution().Index() || view->Resolution().IsBuilding() || view->Names().IsShowing()) {
        QTimer::singleShot(20, view, [&quondel] { ShowNames(quondel); });
        return;
    }
    CTreeComponent &tree = *view->Tree().Component();
    CQuondelDoc &document = *quondel.Document();
    for (int entry = 0; entry < document.GetNumLibraries(); ++entry) {
        if (document.GetLibraryAlias(entry) != "mine")
            continue;
        const NodeItem row = view->Names().RowOfEntry(entry);
        tree.expand(tree.IndexOf(row));
        QApplication::processEvents(); // the view makes the row's groups as it lays it out
        tree.expand(tree.IndexOf(tree.GetChildAt(row, 0)));
    }
    view->OpenFindName();
    view->FindBar()->Field()->setText(QStringLiteral("res.sym"));
}

const std::map<std::string, Opener> &Openers()
{
    static const std::map<std::string, Opener> openers = {
        {"libraries", [](CQuondelApp &quondel) { quondel.OnLibraries(); }},
        {"libraries-drag", DragLastRowUp},
        {"libraries-effect", MoveSecondRowUp},
        {"fpga",
         [](CQuondelApp &quondel) {
             QTimer::singleShot(300, quondel.MainFrame(), [] {
                 if (QWidget *libraries = QApplication::activeModalWidget())
                     if (auto *button = libraries->findChild<QPushButton *>(QStringLiteral("fpgaButton")))
                         button->click();
             });
             quondel.OnLibraries();
         }},
        {"check", [](CQuondelApp &quondel) { quondel.OnCheckProject(); }},
        {"addlibrary",
         [](CQuondelApp &quondel) {
             CAddLibDlg dialog(quondel.Document()->UserPrompt(), quondel.DirectoryChooser(), quondel.MainFrame());
             dialog.SetHelpService(quondel.HelpService());
             if (const int first = FirstLibrary(*quondel.Document()); first >= 0) {
                 dialog.m_strPath = quondel.Document()->GetLibraryPath(first);
                 dialog.m_strAlias = quondel.Document()->GetLibraryAlias(first);
                 dialog.m_nType = DocumentLibraryType(*quondel.Document(), first);
             }
             dialog.exec();
         }},
        {"selectdir",
         [](CQuondelApp &quondel) {
             const int first = FirstLibrary(*quondel.Document());
             CSelectDirDlg dialog(WorkingDirectory::Restore, first >= 0 ? quondel.Document()->GetLibraryPath(first) : std::string(),
                                  quondel.MainFrame());
             dialog.exec();
         }},
        {"wizard-setup", WizardPage(0)},
        {"wizard-names", WizardPage(1)},
        {"wizard-fpga", WizardPage(2)},
        {"wizard-libraries", WizardPage(3)},
        {"archive",
         [](CQuondelApp &quondel) {
             ArchiveProject project;
             std::string error;
             if (!LoadArchiveProject(quondel.Document()->GetPathName(), project, error)) {
                 std::fprintf(stderr, "quondel-screenshot: %s\n", error.c_str());
                 return;
             }
             CArchiveWindow window(std::move(project), quondel.Document()->UserPrompt(), quondel.MainFrame());
             window.exec();
         }},
        {"edit",
         [](CQuondelApp &quondel) {
             CLibrarySteps &steps = *quondel.Steps();
             for (int i = 0; i < 2; ++i)
                 steps.DeleteLib(quondel.Document()->GetNumLibraries() - 1);
             quondel.MainFrame()->Action(kCmdEditUndo)->trigger();
             if (auto *edit = quondel.MainFrame()->findChild<QMenu *>(QStringLiteral("menuEdit")))
                 quondel.MainFrame()->menuBar()->setActiveAction(edit->menuAction());
         }},
        {"tutorial-select", TutorialPage(false)},
        {"tutorial-copy", TutorialPage(true)},
        {"names", ShowNames},
    };
    return openers;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(OwnPicture("quondel"));
    ApplyButtonPictureRule();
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

    // The program's texts in the user's language (LANG=de_DE.UTF-8: German), from quondel's
    // resource file; the frame would look for one named after this tool.
    CResourceLanguage language(CResourceLanguage::ProgramDirectories(), QStringLiteral("quondel"));
    language.Load(QLocale());

    CQuondelApp quondel;
    if (!quondel.InitInstance(CCommandLine::FromArguments(args)))
        return quondel.ExitCode() != 0 ? quondel.ExitCode() : 1;
    CProgramDialogs dialogs(quondel);
    quondel.SetDialogRunners(&dialogs);
    CMainFrame *frame = quondel.MainFrame();
    frame->resize(640, 400);
    int status = 0;
    QTimer::singleShot(dialogName == "libraries" || dialogName.empty() ? 500 : 900, frame, [&] {
        QWidget *shown = frame;
        if (dialog && dialogName != "edit" && dialogName != "names")
            shown = QApplication::activeModalWidget();
        QPixmap picture;
        if (dialogName == "edit") {
            // The open menu is a window of its own: the screen is taken where the two are.
            const auto *menu = frame->findChild<QMenu *>(QStringLiteral("menuEdit"));
            QRect area = frame->frameGeometry();
            if (menu != nullptr && menu->isVisible())
                area = area.united(menu->geometry());
            if (QScreen *screen = frame->screen())
                picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        } else if (shown != nullptr) {
            picture = shown->grab();
        }
        if (picture.isNull() || !picture.save(output, "PNG")) {
            std::fprintf(stderr, "quondel-screenshot: cannot write %s\n", argv[1]);
            status = 1;
        }
        // A picture's changes are not to be saved: no question holds up the end.
        quondel.Document()->SetModifiedFlag(false);
        // Each modal dialog's loop ends before the application's.
        while (QWidget *modal = QApplication::activeModalWidget())
            static_cast<QDialog *>(modal)->reject();
        QApplication::quit();
    });
    if (dialog)
        QTimer::singleShot(100, frame, [&] { opener->second(quondel); });
    QApplication::exec();
    return status;
}
