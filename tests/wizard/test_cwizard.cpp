// The project wizard driven through its own buttons and controls, with the scripted
// ask-the-user service: the pages and their buttons, the navigation rules, the names
// page's checks, the summary, the directories, the project file's name, the FPGA and
// library pages' operations as they reach the document at Finish, and the open path.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kvlib/kvtdir.h>

#include "libedit/caddlibdlg.h"
#include "libedit/cwizfpgatree.h"
#include "libedit/cwizlibtree.h"
#include "project/cquondeldoc.h"
#include "suite/ctarnwickoffice.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "wizard/cnewprojectinfodlg.h"
#include "wizard/cwizard.h"
#include "wizard/cwiznewlibs.h"
#include "wizard/cwizpage.h"
#include "tests/wizard/wizardfixture.h"

namespace {

// Shared by the four rows below whose name is refused for its form: the slash, the two dot names
// and the control character.
constexpr const char *kBadName =
    "A project name with a '/' or a control character, or the name \".\" or \"..\", is not allowed.";

} // namespace

// Most tests here follow one pattern. They build a WizardFixture, queue the answers that the
// scripted prompt is to give, click through the pages, and end by checking that the prompt
// recorded no failures. An expectation has to be queued before the click that raises its question,
// because the answer is taken while the click is still being handled.
class TestWizard : public QObject {
    Q_OBJECT

private slots:
    void pagesStandInTheirSlotsWithTheirTitlesAndButtons()
    {
        WizardFixture f;
        // The index is the slot and the value the page's id. Slots do not follow the order of a
        // visit: slot 2 holds the libraries page 185 and slot 3 the FPGA page 183, which is why
        // later tests use GetPage(2) and GetPage(3) for them.
        const int ids[] = {181, 184, 185, 183, 187, 188};
        for (int i = 0; i < CWizard::kPageCount; ++i)
            QCOMPARE(f.wizard->GetPage(i)->m_nPageId, ids[i]);

        struct Step {
            int page;
            const char *title;
            const char *buttons;
            const char *defaultButton;
        };
        // The order in which a new project visits the pages, so 183 stands before 185 here
        // although its slot comes later.
        const Step steps[] = {
            {181, "Project Manager Wizard", "nextButton", "nextButton"},
            {184, "Creating a new project", "backButton nextButton", "nextButton"},
            {183, "Creating a new project", "backButton nextButton", "nextButton"},
            {185, "Creating a new project", "backButton finishButton", "finishButton"},
        };
        for (const Step &step : steps) {
            QCOMPARE(f.PageId(), step.page);
            QCOMPARE(f.wizard->windowTitle(), QString(step.title));
            QCOMPARE(f.Buttons(), std::string(step.buttons));
            QVERIFY(f.Button(step.defaultButton)->isDefault());
            // Choosing to open a project replaces Next with Finish, as that path needs no further
            // page. The choice is put back to a new project so that the walk can go on.
            if (step.page == 181) {
                QVERIFY(f.Child<QRadioButton>("newProjectOption")->isChecked());
                QVERIFY(f.Child<QRadioButton>("tutorialOption")->isEnabled());
                f.Child<QRadioButton>("openProjectOption")->click();
                QCOMPARE(f.Buttons(), std::string("finishButton"));
                f.Child<QRadioButton>("newProjectOption")->click();
                QCOMPARE(f.Buttons(), std::string("nextButton"));
            }
            // The names page refuses to be left with empty fields, so they are filled before Enter
            // is pressed.
            if (step.page == 184)
                f.FillNames("demo", "/loc", "/prim");
            // Enter is Next wherever the focus is on the page.
            if (step.page != 185)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.wizard.get(),
                                Qt::Key_Return);
        }
        // Enter is not sent on page 185, where the default button is Finish, so the walk ends
        // there and Escape cancels the wizard from its last page.
        QTest::keyClick(f.wizard.get(), Qt::Key_Escape);
        QVERIFY(!f.wizard->isVisible());
        QCOMPARE(f.wizard->result(), CWizard::kCancelled);
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void aStartOutsideTheSheetEndsAsCancelled()
    {
        // Slots run from 0 to kPageCount - 1, so kPageCount is the first start value with no page
        // behind it.
        WizardFixture f({}, CWizard::kPageCount);
        QCOMPARE(f.wizard->exec(), CWizard::kCancelled);
    }

    // Follows the state the wizard keeps for its pages: Next marks a page as left and keeps its
    // values, while Back returns the page being left to Fresh, so that it loads again on the next
    // visit.
    void nextKeepsAPageAndBackDropsItsUnsavedEdits()
    {
        WizardFixture f;
        f.Click("nextButton");
        f.FillNames("demo", "/loc", "/prim");
        f.Click("nextButton"); // names saved
        CWizPage *names = f.wizard->GetPage(1);
        QCOMPARE(names->m_nState, int(CWizPage::LeftWithNext));
        // The page entered remembers where it was entered from, which is what Back uses. Slot 3 is
        // the FPGA page, reached here from 184.
        QCOMPARE(f.wizard->GetPage(3)->m_nPrevPageId, 184);
        f.Click("backButton");
        QCOMPARE(f.PageId(), 184);
        // The FPGA page was left with Back, so it counts as never visited, while the names page
        // returned to still holds what Next saved.
        QCOMPARE(f.wizard->GetPage(3)->m_nState, int(CWizPage::Fresh));
        QCOMPARE(names->m_nPrevPageId, 181); // kept from the first visit
        QCOMPARE(f.Child<QLineEdit>("projectNameEdit")->text(), QString("demo"));

        // On the libraries page an addition is dropped by Back: the page loads afresh.
        f.Click("nextButton");
        // Two clicks lead from the names through the FPGA page, where nothing is chosen, to the
        // libraries page.
        f.Click("nextButton");
        f.Add("/lib/a", "", 0);
        QCOMPARE(f.TreeRows(), Strings{"/lib/a"});
        f.Click("backButton");
        f.Click("nextButton");
        QCOMPARE(f.PageId(), 185);
        // The addition had not been saved by leaving with Next, so the fresh load shows an empty
        // list.
        QCOMPARE(f.TreeRows(), Strings{});

        // Back to the setup page and Next again: the names start empty.
        f.Click("backButton");
        // Three steps back from 185 pass 183 and 184 and end at 181. The last of them leaves the
        // names page with Back, which drops even the names saved earlier.
        f.Click("backButton");
        f.Click("backButton");
        QCOMPARE(f.PageId(), 181);
        QCOMPARE(f.Buttons(), std::string("nextButton"));
        f.Click("nextButton");
        QCOMPARE(f.Child<QLineEdit>("projectNameEdit")->text(), QString());
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // Qt Test calls this function first and then runs the test of the same name without the suffix
    // once for each row. An empty message marks input that the page accepts.
    void theNamesPageRefusesWhatIsMissingAndNamesThatAreNoFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "/l" << "/p" << "You must supply a project name.";
        QTest::newRow("no location") << "n" << "" << "/p" << "You must supply a project location.";
        QTest::newRow("no primary") << "n" << "/l" << "" << "You must supply a primary directory.";
        // With everything missing one message appears, the one for the name, so the name is
        // checked before the other fields.
        QTest::newRow("all missing") << "" << "" << "" << "You must supply a project name.";
        // A single blank is not treated as empty, either as a name or as a directory, so this row
        // gets past the page.
        QTest::newRow("blanks are values") << " " << " " << " " << "";
        QTest::newRow("slash") << "../up" << "/l" << "/p" << kBadName;
        QTest::newRow("dot") << "." << "/l" << "/p" << kBadName;
        QTest::newRow("dot dot") << ".." << "/l" << "/p" << kBadName;
        QTest::newRow("control") << "a\tb" << "/l" << "/p" << kBadName;
        // Two dots within a longer name are allowed. The row leaves out the location to show that
        // the check has moved on past the name.
        QTest::newRow("dots inside") << "a..b" << "" << "/p" << "You must supply a project location.";
    }
    void theNamesPageRefusesWhatIsMissingAndNamesThatAreNoFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(QString, primary);
        QFETCH(QString, message);
        WizardFixture f;
        f.Click("nextButton");
        f.FillNames(name.toStdString(), location.toStdString(), primary.toStdString());
        // The message is raised inside the click on Next, so it has to be expected beforehand. For
        // the accepted row nothing is expected, and a message would then count as a failure.
        if (!message.isEmpty())
            f.prompt.ExpectMessage(message.toStdString(), PromptIcon::Error);
        f.Click("nextButton");
        // Accepted input leads to the FPGA page 183; refused input leaves the wizard on the names
        // page 184.
        QCOMPARE(f.PageId(), message.isEmpty() ? 183 : 184);
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void browseFillsTheLocationAndThePrimaryDirectory()
    {
        WizardFixture f;
        f.Click("nextButton");
        f.Child<QLineEdit>("projectNameEdit")->setText("typed");
        f.prompt.ExpectDirectory("/chosen/location");
        f.Click("browseLocationButton");
        // An empty optional plays a chooser that the user cancelled. The wizard goes on, and the
        // same button can be used again at once.
        f.prompt.ExpectDirectory(std::nullopt);
        f.Click("browsePrimaryButton");
        f.prompt.ExpectDirectory("/chosen/primary");
        f.Click("browsePrimaryButton");
        // Text typed before browsing is still there, so filling one field from a chooser does not
        // reload the page.
        QCOMPARE(f.Child<QLineEdit>("projectNameEdit")->text(), QString("typed"));
        QCOMPARE(f.Child<QLineEdit>("locationEdit")->text(), QString("/chosen/location"));
        QCOMPARE(f.Child<QLineEdit>("primaryDirectoryEdit")->text(), QString("/chosen/primary"));
        QCOMPARE(f.prompt.lastStart, std::string());
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // Cancelling the summary returns to the libraries page. The names are already in the wizard by
    // then, but neither the document nor the disk has been touched.
    void theSummaryListsTheValuesAndCancelKeepsTheWizardOpen()
    {
        WizardFixture f({"/old/lib"});
        const std::string location = f.Path("loc"), primary = f.Path("prim");
        f.ToLibraries("demo", location, primary);
        Strings lines;
        f.Finish(false, &lines);
        // Nothing follows the Libraries heading: the current document's /old/lib is not carried
        // over into the new project.
        QCOMPARE(lines, (Strings{"Project Name: demo", "Project File Location: " + location,
                                 "Primary Directory: " + primary, "Libraries:"}));
        QVERIFY(f.wizard->isVisible());
        QCOMPARE(f.PageId(), 185);
        QCOMPARE(f.wizard->m_strProjectName, std::string("demo"));
        QCOMPARE(f.wizard->m_strLocation, location);
        QCOMPARE(f.DocLibraries(), Strings{"/old/lib"}); // untouched until Finish
        QVERIFY(!QFileInfo::exists(QString::fromStdString(primary)));
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void finishAsksBeforeReplacingTheDocumentAndARefusalKeepsThePage()
    {
        WizardFixture f({"/old/lib"});
        const std::string location = f.Path("loc"), primary = f.Path("prim");
        // Both directories are made in advance, so Finish has no question about creating them and
        // the replace question is the one thing that can stop it.
        QVERIFY(QDir().mkpath(QString::fromStdString(location)));
        QVERIFY(QDir().mkpath(QString::fromStdString(primary)));
        f.ToLibraries("demo", location, primary);
        f.replaceAllowed = false; // the save question was cancelled
        f.Finish(true);
        // The refusal comes after the summary was accepted, yet the document keeps its library and
        // its empty path and no project file appears.
        QCOMPARE(f.replaceAsked, 1);
        QVERIFY(f.wizard->isVisible());
        QCOMPARE(f.PageId(), 185);
        QCOMPARE(f.DocLibraries(), Strings{"/old/lib"});
        QVERIFY(f.doc.GetPathName().empty());
        QVERIFY(!QFileInfo::exists(QString::fromStdString(location + "/demo.kpj")));

        f.replaceAllowed = true;
        f.Finish(true);
        // The second Finish asks again, so the earlier refusal is not remembered and the same
        // wizard can still complete.
        QCOMPARE(f.replaceAsked, 2);
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        QCOMPARE(f.doc.GetPathName(), location + "/demo.kpj");
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // Uses the summary dialog on its own. The second value is a slash and 300 letters, 301
    // characters in all, wider than the list, so the horizontal extent has to exceed the viewport
    // for the end to be reachable by scrolling.
    void theSummaryWidensItsListForALongLine()
    {
        CNewProjectInfoDlg summary(nullptr);
        summary.m_lines = {UserMessage(CNewProjectInfoDlg::kNameLine, {"short"}),
                           UserMessage(CNewProjectInfoDlg::kPrimaryLine, {"/" + std::string(300, 'd')})};
        summary.show();
        QVERIFY(summary.HorizontalExtent() > summary.findChild<QListWidget *>("summaryList")->viewport()->width());
        QVERIFY(!summary.findChild<QPushButton *>("helpButton")->isEnabled()); // no help service
        QCOMPARE(summary.findChild<QListWidget *>("summaryList")->selectionMode(), QAbstractItemView::NoSelection);
    }

    // The extension is added unless the name already ends in lower-case .kpj. The comparison minds
    // case, so demo.KPJ becomes demo.KPJ.kpj, and a name of one blank gives a file called blank
    // and .kpj.
    void finishNamesTheProjectFileAfterTheKpjRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "demo" << "demo.kpj";
        QTest::newRow("with .kpj") << "demo.kpj" << "demo.kpj";
        QTest::newRow("upper case") << "demo.KPJ" << "demo.KPJ.kpj";
        QTest::newRow("blank") << " " << " .kpj";
    }
    void finishNamesTheProjectFileAfterTheKpjRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        WizardFixture f;
        const std::string location = f.Path("loc"); // no closing separator
        const std::string primary = f.Path("prim");
        QVERIFY(QDir().mkpath(QString::fromStdString(location)));
        QVERIFY(QDir().mkpath(QString::fromStdString(primary)));
        f.ToLibraries(name.toStdString(), location, primary);
        f.Finish(true);
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        const std::string expected = location + "/" + file.toStdString();
        QCOMPARE(f.doc.GetPathName(), expected);
        QVERIFY(QFileInfo::exists(QString::fromStdString(expected)));
        // Finish adds the closing separator to the location it was given, so joining it with the
        // file name gives one slash and not a run-together path.
        QCOMPARE(f.wizard->m_strLocation, location + "/");
        QCOMPARE(f.doc.GetPrimaryDirectory(), primary);
        // The primary directory gets its own plotvane.ini as part of finishing, apart from the
        // project file in the location.
        QVERIFY(QFileInfo::exists(QString::fromStdString(primary + "/plotvane.ini")));
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // One wizard goes through four attempts to finish. The primary directory is dealt with before
    // the location, and a refusal or failure at either ends the attempt with the wizard still
    // open.
    void missingDirectoriesAreCreatedOnlyWhenTheUserAgrees()
    {
        WizardFixture f;
        // The location already ends in a slash here, and the question about it quotes it in that
        // form.
        const std::string primary = f.Path("prim"), location = f.Path("loc/");
        // Both no and no/such are missing, so agreeing has to create two levels.
        const std::string deep = f.Path("no/such");
        f.ToLibraries("demo", location, deep);
        const auto question = [](const std::string &path) {
            return "Directory '" + path + "' does not exist, create it?";
        };
        // Refused: nothing is made and the wizard stays.
        f.prompt.ExpectMessage(question(deep), PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Cancel);
        f.Finish(true);
        QVERIFY(f.wizard->isVisible());
        QVERIFY(!QFileInfo::exists(f.dir.filePath("no")));
        // Agreed: every missing level is made, though its parent was missing too.
        f.prompt.ExpectMessage(question(deep), PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok);
        // The first directory is agreed to and made, and then the location is asked about and
        // refused. The refusal ends the attempt but does not undo the directory just created.
        f.prompt.ExpectMessage(question(location), PromptIcon::Question, PromptButtons::OkCancel,
                               PromptAnswer::Cancel);
        f.Finish(true);
        QVERIFY(f.wizard->isVisible());
        QCOMPARE(f.PageId(), 185);
        QVERIFY(QFileInfo(QString::fromStdString(deep)).isDir());
        // Agreed but impossible, a file standing in the way: the failure names the directory
        // and why.
        WizardFixture::Write(f.Path("plain"), "a file");
        // The parent is an ordinary file, so the system refuses to make a directory below it and
        // its reason appears in the message.
        const std::string blocked = f.Path("plain/sub");
        // Two steps back from the libraries page lead through the FPGA page to the names, where
        // the primary directory can be replaced.
        f.Click("backButton");
        f.Click("backButton");
        f.FillNames("demo", location, blocked);
        f.Click("nextButton");
        f.Click("nextButton");
        f.prompt.ExpectMessage(question(blocked), PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok);
        f.prompt.ExpectMessage("Unable to create directory '" + blocked + "': Not a directory.", PromptIcon::Error);
        // No question about the location is scripted for this attempt: the failure on the primary
        // directory ends it before the location is looked at.
        f.Finish(true);
        QVERIFY(f.wizard->isVisible());
        QCOMPARE(f.PageId(), 185);
        // The primary directory agreed to, the location refused.
        f.Click("backButton");
        f.Click("backButton");
        f.FillNames("demo", location, primary);
        f.Click("nextButton");
        f.Click("nextButton");
        f.prompt.ExpectMessage(question(primary), PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok);
        f.prompt.ExpectMessage(question(location), PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Cancel);
        f.Finish(true);
        QVERIFY(f.wizard->isVisible());
        QVERIFY(QFileInfo(QString::fromStdString(primary)).isDir());
        // The location has been refused twice by now and still does not exist, while the agreed
        // primary directory does.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(location)));
        QVERIFY(f.doc.GetPathName().empty());
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // Relative names are taken in the directory current when the names page is left; the
    // summary shows them absolute, and the project gets what the summary showed, although
    // Finish makes the location current before saving.
    void relativeDirectoriesBecomeAbsoluteWhenTheNamesPageIsLeft()
    {
        WizardFixture f;
        // The current directory belongs to the whole process. It is set before the names page is
        // left, since that is the moment when relative names are resolved.
        QVERIFY(QDir::setCurrent(f.dir.path()));
        const std::string location = f.Path("loc"), primary = f.Path("prim");
        // The dots are resolved as well as the base added: ./sub/../prim becomes prim directly
        // below the fixture's directory.
        f.ToLibraries("demo", "loc", "./sub/../prim");
        QCOMPARE(f.wizard->m_strLocation, location);
        QCOMPARE(f.wizard->m_strPrimaryDir, primary);
        // The names page shows them so when it is visited again.
        f.Click("backButton");
        f.Click("backButton");
        QCOMPARE(f.Child<QLineEdit>("locationEdit")->text().toStdString(), location);
        QCOMPARE(f.Child<QLineEdit>("primaryDirectoryEdit")->text().toStdString(), primary);
        f.Click("nextButton");
        f.Click("nextButton");

        Strings lines;
        f.prompt.ExpectMessage("Directory '" + primary + "' does not exist, create it?", PromptIcon::Question,
                               PromptButtons::OkCancel, PromptAnswer::Ok);
        // The summary shows the location without a closing slash, but this question has one,
        // because Finish adds the separator before it looks for the directory.
        f.prompt.ExpectMessage("Directory '" + location + "/' does not exist, create it?", PromptIcon::Question,
                               PromptButtons::OkCancel, PromptAnswer::Ok);
        f.Finish(true, &lines);
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        // The first three lines are compared; the Libraries heading that follows has no bearing on
        // the paths.
        QCOMPARE(Strings(lines.begin(), lines.begin() + 3),
                 (Strings{"Project Name: demo", "Project File Location: " + location,
                          "Primary Directory: " + primary}));
        QCOMPARE(f.doc.GetPrimaryDirectory(), primary);
        QCOMPARE(f.doc.GetPathName(), location + "/demo.kpj");
        QVERIFY(QFileInfo::exists(QString::fromStdString(primary + "/plotvane.ini")));
        // If the primary directory were resolved only after Finish had made the location current,
        // it would land at loc/prim. Its absence there shows that the absolute path from the names
        // page was used.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(location + "/prim")));
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // F1 opens the program's help at the topic of the page shown, whichever control has the
    // focus.
    void f1OpensTheHelpAtThePagesTopic()
    {
        WizardFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.wizard.get()));
        QTest::keyClick(f.wizard.get(), Qt::Key_F1);
        f.Click("nextButton");
        // The key goes to a line edit and not to the wizard, so the edit has to let F1 through for
        // the help to open.
        QTest::keyClick(f.Child<QLineEdit>("locationEdit"), Qt::Key_F1);
        f.Click("backButton");
        f.Child<QRadioButton>("tutorialOption")->click();
        f.Click("nextButton");
        QCOMPARE(f.PageId(), 187);
        QTest::keyClick(f.wizard.get(), Qt::Key_F1);
        const std::pair<std::string, std::string> wizard{"quondel.html", "wizard"};
        const std::pair<std::string, std::string> tutorials{"quondel.html", "tutorials"};
        // The setup and the names page share the topic wizard, while page 187 has its own,
        // tutorials. The list holds the requests in the order of the three key presses.
        QCOMPARE(f.help.topics, (std::vector{wizard, wizard, tutorials}));
        QVERIFY(f.wizard->isVisible());
    }

    // Edits on the libraries page change the tree at once but reach the document as a recorded
    // list of operations, replayed at Finish. The counts below check what is recorded, and the
    // final order checks that the replay agrees with the tree.
    void theLibrariesPageRecordsItsEditsAndFinishReplaysThemInOrder()
    {
        WizardFixture f({"/old/one", "/old/two"});
        const std::string location = f.Path("loc"), primary = f.Path("prim");
        QDir().mkpath(QString::fromStdString(location));
        QDir().mkpath(QString::fromStdString(primary));
        f.ToLibraries("demo", location, primary);
        auto *tree = f.Child<CWizLibTree>("libraryTree");
        // Nothing is selected yet, so there is no row that these buttons could act on.
        for (const char *name : {"moveUpButton", "moveDownButton", "removeButton"})
            QVERIFY(!f.Button(name)->isEnabled());
        f.Add("/lib/a", "a", 0);
        f.Add("/lib/b", "", 1);
        f.Add("/lib/c", "", 2);
        f.prompt.ExpectMessage("This library is already added.", PromptIcon::Exclamation);
        // Differs from the first library only in case and is still taken as a duplicate. It raises
        // the message and adds neither a row nor an operation.
        f.Add("/LIB/A", "A", 0);
        QCOMPARE(f.TreeRows(), (Strings{"/lib/a (a)", "/lib/b", "/lib/c"}));
        auto *page = static_cast<CWizNewLibs *>(f.wizard->GetPage(2));
        // The two libraries of the old document give two removals and the accepted additions
        // three, five in all. The removals are what empties the document when the list is replayed
        // on it.
        QCOMPARE(page->m_pageOps.GetCount(), 2 + 3); // the removals of the old list, the additions

        // The moves at the ends do nothing and record nothing.
        tree->SelectIndex(0);
        QVERIFY(!f.Button("moveUpButton")->isEnabled());
        f.Click("moveUpButton");
        tree->SelectIndex(2);
        QVERIFY(!f.Button("moveDownButton")->isEnabled());
        f.Click("moveDownButton");
        QCOMPARE(f.TreeRows(), (Strings{"/lib/a (a)", "/lib/b", "/lib/c"}));
        // Still five: the clicks at the two ends, made with the buttons disabled, left no
        // operation behind.
        QCOMPARE(page->m_pageOps.GetCount(), 5);

        tree->SelectIndex(2);
        f.Click("moveUpButton"); // a c b
        // The selection follows the moved row, from index 2 to 1, so repeated clicks keep moving
        // the same library.
        QCOMPARE(tree->GetCurrentIndex(), 1);
        tree->SelectIndex(0);
        f.Click("moveDownButton"); // c a b
        tree->SelectIndex(2);
        // Index 2 is /lib/b by now, so removing it leaves c before a.
        f.Click("removeButton"); // c a
        QCOMPARE(f.TreeRows(), (Strings{"/lib/c", "/lib/a (a)"}));
        Strings lines;
        f.Finish(true, &lines);
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        QCOMPARE(Strings(lines.end() - 3, lines.end()), (Strings{"Libraries:", "    /lib/c", "    /lib/a (a)"}));
        // The replayed document has the same order as the tree. Its paths are listed without the
        // aliases that the tree and the summary show in brackets.
        QCOMPARE(f.DocLibraries(), (Strings{"/lib/c", "/lib/a"}));
        // The first library is /lib/c, added with type 2, so a library's type stays with it when
        // rows are moved.
        QCOMPARE(f.doc.GetLibraryType(0), 2);
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void theFpgaPageIsEnteredWithNothingSelectedAndGivesTheChosenLibraries()
    {
        WizardFixture f({"/old/one", "/old/two"});
        const std::string roots = f.Path("fpga");
        // The library directories are made on disk, each with a sym directory inside, before the
        // page that lists them is entered.
        for (const char *lib : {"/lib/liba/sym", "/lib/prims/sym", "/lib/libb/sym"})
            QDir().mkpath(QString::fromStdString(roots + lib));
        // A name line starts a group and the lines after it are its libraries, so LIBA has two and
        // LIBB one. The define line gives the environment variable whose value is put before the
        // paths.
        WizardFixture::Write(f.suite + "/libs.lst", "#define Xilinx FPGADIR_TEST\nname LIBA\n/lib/liba liba\n"
                                                    "/lib/prims (prims)\nname LIBB\n/lib/libb libb\n");
        qputenv("FPGADIR_TEST", QByteArray::fromStdString(roots));
        f.Click("nextButton");
        f.FillNames("demo", f.Path("loc"), f.Path("prim"));
        f.Click("nextButton");
        auto *tree = f.Child<CWizFpgaTree>("fpgaTree");
        QCOMPARE(f.PageId(), 183);
        // The one top-level item holds the groups as its children, in the order of the list file:
        // LIBA at 0 and LIBB at 1.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QVERIFY(tree->currentItem() == nullptr);
        tree->setCurrentItem(tree->topLevelItem(0)->child(0)); // LIBA
        f.Click("nextButton");
        QCOMPARE(f.TreeRows(), (Strings{roots + "/lib/liba (liba)", roots + "/lib/prims (prims)"}));
        // Two removals for the old document's libraries and two additions for those of LIBA.
        QCOMPARE(f.wizard->m_libOps.GetCount(), 2 + 2);

        // Entered again: nothing selected, and Next with nothing gives only the removals.
        f.Click("backButton");
        QVERIFY(tree->currentItem() == nullptr);
        // LIBB is selected and then cleared again, so Next is pressed with no choice and nothing
        // of LIBB may come through.
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        f.Click("clearButton");
        QVERIFY(tree->currentItem() == nullptr);
        f.Click("nextButton");
        QCOMPARE(f.TreeRows(), Strings{});
        // The count falls back from four to two: the operations are built anew whenever the page
        // is left with Next and are not appended to those of the previous visit.
        QCOMPARE(f.wizard->m_libOps.GetCount(), 2);
        QCOMPARE(f.wizard->m_libraryList.GetCount(), 0);

        // Back to the names, forward again, another group: the project has that group only.
        f.Click("backButton");
        // Going back as far as the names and forward again enters the FPGA page afresh, so the
        // choice made next is the only one in force.
        f.Click("backButton");
        f.Click("nextButton");
        tree->setCurrentItem(tree->topLevelItem(0)->child(1)); // LIBB
        f.Click("nextButton");
        f.prompt.ExpectMessage("Directory '" + f.Path("prim") + "' does not exist, create it?", PromptIcon::Question,
                               PromptButtons::OkCancel, PromptAnswer::Ok);
        f.prompt.ExpectMessage("Directory '" + f.Path("loc") + "/' does not exist, create it?", PromptIcon::Question,
                               PromptButtons::OkCancel, PromptAnswer::Ok);
        f.Finish(true);
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        // Neither the earlier choice of LIBA nor the old document's libraries are left, so the
        // replay used the operations of the last visit alone.
        QCOMPARE(f.DocLibraries(), Strings{roots + "/lib/libb"});
        QCOMPARE(f.doc.GetLibraryAlias(0), std::string("libb"));
        // The variable belongs to the process and would otherwise stay set for the tests that run
        // after this one.
        qunsetenv("FPGADIR_TEST");
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void openingAProjectFinishesOnceAFileIsChosen_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("a project file") << true;
        QTest::newRow("a missing file") << false;
    }
    void openingAProjectFinishesOnceAFileIsChosen()
    {
        QFETCH(bool, exists);
        WizardFixture f({"/current"});
        const std::string file = f.Path("other.kpj");
        if (exists) {
            // The file is written by a second document with its own prompt and host, so nothing it
            // asks or reports can mix with the expectations of the wizard under test.
            CQtScriptedPrompt quiet;
            CTestHost noWindow;
            CQuondelDoc other(quiet, noWindow);
            other.SetPrimaryDirectory(f.dir.path().toUtf8().constData());
            other.AddLib("/x/other", "", LibWriteable, -1);
            QVERIFY(other.OnSaveDocument(file.c_str()));
        }
        // Sets the flag that tells the two rows apart at the end: opening a file clears it, while
        // a file that is refused must leave it alone.
        f.doc.SetModifiedFlag(true); // an unsaved change of the current project
        f.Child<QRadioButton>("openProjectOption")->click();
        const FileChooserCheck check{std::string("Korvalent File|*.kpj||"), std::string("kpj"), std::string()};
        // The first chooser is cancelled, which keeps the wizard open on its setup page; the
        // second returns the file and closes it.
        f.prompt.ExpectOpenFile(std::nullopt, check);
        f.Click("finishButton");
        QVERIFY(f.wizard->isVisible());
        QCOMPARE(f.PageId(), 181);
        f.prompt.ExpectOpenFile(file, check);
        if (!exists)
            f.prompt.ExpectMessage("The project file " + file + " does not exist", PromptIcon::Error);
        f.Click("finishButton");
        QVERIFY(!f.wizard->isVisible());
        // Choosing a file is enough to count as finished, even when the file is missing. The error
        // has been shown by then and the current document stays as it was.
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        QCOMPARE(f.DocLibraries(), exists ? Strings{"/x/other"} : Strings{"/current"});
        QCOMPARE(f.doc.GetPathName(), exists ? file : std::string());
        // A file refused leaves the current project's changes marked as unsaved.
        QCOMPARE(f.doc.IsModified(), !exists);
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // Saving comes last, after the document has been replaced, so a failure there cannot return to
    // the pages. The wizard closes and reports the failure through its result.
    void aProjectThatCannotBeSavedClosesTheWizardButDoesNotCountAsFinished()
    {
        WizardFixture f;
        const std::string location = f.Path("loc"), primary = f.Path("prim");
        // Making this path also makes the location above it, so no question about creating the
        // location comes up before the save.
        QDir().mkpath(QString::fromStdString(location + "/demo.kpj")); // a directory in the file's place
        QDir().mkpath(QString::fromStdString(primary));
        f.ToLibraries("demo", location, primary);
        f.Add("/lib/a", "", 0);
        const std::string file = location + "/demo.kpj";
        f.prompt.ExpectMessage("Unable to save the project file " + file + ": cannot replace " + file +
                                   ": not a regular file.",
                               PromptIcon::Error);
        f.Finish(true);
        QVERIFY(!f.wizard->isVisible());
        // The caller sees the same result as for a cancelled wizard, although the document already
        // has the new project's contents.
        QCOMPARE(f.wizard->result(), CWizard::kCancelled);
        QCOMPARE(f.DocLibraries(), Strings{"/lib/a"}); // the document holds the new project, unsaved
        QVERIFY(f.doc.IsModified());
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }
};

QTEST_MAIN(TestWizard)
#include "test_cwizard.moc"
