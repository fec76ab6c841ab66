// The tutorial pages driven through the wizard's own buttons, over a temporary suite: its
// catalogue suite/tutors.ini, the Tutor directory beside it, and its libs.lst. The list
// and its buttons by the row clicked, Clear, the first page without Back, the copy page's
// destination and Browse, the copy's failures, and Finish through the working copy to the
// started tutorial.

#include <QHeaderView>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/wizard/wizardfixture.h"
#include "tutorial/ctutorial.h"
#include "wizard/cwiztutcopy.h"
#include "wizard/cwiztutselect.h"

namespace {

namespace fs = std::filesystem;

constexpr const char *kTutorialCaption = "Tarnwick Office Tutorial Wizard";
constexpr int kTutorialStart = 4;

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A tree below the Tutor directory: the project file and a schematic one level down.
void MakeTree(const std::string &root)
{
    fs::create_directories(root + "/sch");
    WizardFixture::Write(root + "/tut.kpj", "");
    WizardFixture::Write(root + "/sch/page1.sch", "schematic");
}

// The test's own HOME, put back after each fixture.
const QByteArray &OriginalHome()
{
    static const QByteArray s_home = qgetenv("HOME");
    return s_home;
}

// What stands in the suite before the wizard lists it.
struct TutorialSetup {
    std::string catalogue;
    Strings trees;   // installed tutorials' directories below the Tutor directory
    int start = kTutorialStart;
    std::string name; // the tutorial restriction name
    std::function<void(WizardFixture &)> more;
};

// A suite with a catalogue in dir/suite/tutors.ini, the Tutor directory dir/Tutor, the
// user's home dir/home; the tutorial wizard unless the setup starts elsewhere.
struct TutorialFixture : WizardFixture {
    explicit TutorialFixture(const TutorialSetup &setup)
        : WizardFixture({}, setup.start, [&setup](WizardFixture &f) {
              Write(f.suite + "/tutors.ini", setup.catalogue);
              for (const std::string &tree : setup.trees)
                  MakeTree(f.Path("Tutor") + "/" + tree);
              OriginalHome();
              qputenv("HOME", QByteArray::fromStdString(f.Path("home")));
              f.caption = setup.start == kTutorialStart ? kTutorialCaption : "Project Manager Wizard";
              f.tutorialName = setup.name;
              if (setup.more)
                  setup.more(f);
          })
    {
    }
    ~TutorialFixture()
    {
        qputenv("HOME", OriginalHome());
        qputenv("XILINX", "");
    }
    std::string Tutor() const { return Path("Tutor"); }
    QTreeWidget *List() { return Child<QTreeWidget>("tutorialList"); }
    // The rows: title | location.
    Strings Rows()
    {
        Strings rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
            rows.push_back(List()->topLevelItem(i)->text(0).toStdString() + " | "
                           + List()->topLevelItem(i)->text(1).toStdString());
        return rows;
    }
    // A click of the mouse on a row, or below the last one.
    void ClickRow(int row)
    {
        QWidget *viewport = List()->viewport();
        const QPoint at = row >= 0 ? List()->visualItemRect(List()->topLevelItem(row)).center()
                                   : QPoint(viewport->width() / 2, viewport->height() - 3);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    }
    CTutorial *Selected() { return static_cast<CWizTutSelect *>(wizard->GetPage(kTutorialStart))->Selected(); }
    QLineEdit *Destination() { return Child<QLineEdit>("destinationEdit"); }
};

} // namespace

class TestTutorialPages : public QObject {
    Q_OBJECT

private slots:
    void theListShowsWorkingCopiesFirstAndOffersButtonsByTheRowClicked()
    {
        QTemporaryDir ground;
        const std::string working = ground.filePath("mine").toStdString();
        fs::create_directories(working);
        TutorialFixture f({"[Installed]\nProject1=tut\nTitle1=Gates\nLocation1=tut1\nProduct1=Filters\n"
                           "[Working]\nProject1=tut\nTitle1=Mine\nLocation1=" + working + "\nProduct1=Filters\n",
                           {"tut1"}});

        QCOMPARE(f.PageId(), 187);
        // The tutorial wizard's title bar names the wizard on the page it starts on.
        QCOMPARE(f.wizard->windowTitle(), QString(kTutorialCaption));
        QCOMPARE(f.wizard->accessibleName(), QString(kTutorialCaption));
        QCOMPARE(f.Rows(), (Strings{"Mine | " + working, "Gates | " + f.Tutor() + "/tut1"}));
        QCOMPARE(f.List()->headerItem()->text(0), QString("Name"));
        QCOMPARE(f.List()->headerItem()->text(1), QString("Location"));
        // The kind in words, not only by the picture; the whole texts as tooltips.
        QCOMPARE(f.List()->headerItem()->text(2), QString("Kind"));
        QCOMPARE(f.List()->topLevelItem(0)->text(2), QString("Working copy"));
        QCOMPARE(f.List()->topLevelItem(1)->text(2), QString("Installed"));
        QCOMPARE(f.List()->topLevelItem(0)->toolTip(0), QString("Mine"));
        QCOMPARE(f.List()->topLevelItem(0)->toolTip(1), QString::fromStdString(working));
        QCOMPARE(f.List()->topLevelItem(1)->toolTip(1), QString::fromStdString(f.Tutor() + "/tut1"));
        // The words are never cut: their column keeps the room they take.
        const QFontMetrics metrics = f.List()->fontMetrics();
        QVERIFY(f.List()->columnWidth(2) > metrics.horizontalAdvance(QString("Working copy")));
        QVERIFY(!f.List()->header()->sectionsClickable());
        QVERIFY(!f.List()->topLevelItem(0)->icon(0).isNull());
        QVERIFY(f.List()->topLevelItem(0)->icon(0).cacheKey() != f.List()->topLevelItem(1)->icon(0).cacheKey());
        // The tutorial wizard's first page has no page to go back to.
        QCOMPARE(f.Buttons(), std::string());

        f.ClickRow(0);
        QCOMPARE(f.Buttons(), std::string("finishButton"));
        QCOMPARE(f.Selected()->m_strTitle, std::string("Mine"));
        f.ClickRow(1);
        QCOMPARE(f.Buttons(), std::string("nextButton"));
        // Off the rows only the buttons change; the choice stays.
        f.ClickRow(-1);
        QCOMPARE(f.Buttons(), std::string());
        QCOMPARE(f.Selected()->m_strTitle, std::string("Gates"));
        f.Click("clearTutorialButton");
        QVERIFY(f.Selected() == nullptr);
        QVERIFY(f.List()->selectedItems().isEmpty());
        QCOMPARE(f.Buttons(), std::string());
        // A row chosen from the keyboard counts as clicked.
        f.List()->setCurrentItem(f.List()->topLevelItem(1));
        QCOMPARE(f.Buttons(), std::string("nextButton"));
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // However wide the list, its two columns stand in it side by side (no column pushed out
    // of sight to the right), a title of a few words is shown whole, and a location cut to
    // its column is there in full as the row's tooltip.
    void theColumnsShareTheListsWidthAtAnyWidth()
    {
        QTemporaryDir ground;
        const std::string working =
            ground.filePath("a directory with a rather long name/that holds the working copy").toStdString();
        fs::create_directories(working);
        const QString title = QStringLiteral("Gates and counters");
        TutorialFixture f({"[Working]\nProject1=tut\nTitle1=" + title.toStdString() + "\nLocation1=" + working + "\n",
                           {}});
        QTreeWidget *list = f.List();
        QCOMPARE(list->topLevelItemCount(), 1);
        const QTreeWidgetItem *row = list->topLevelItem(0);
        const QFontMetrics metrics = list->fontMetrics();
        // The title's picture and text with the item's margins on both sides.
        const int titleWidth = list->iconSize().width() + metrics.horizontalAdvance(title) + 12;
        const int narrowest = list->minimumWidth();
        for (const int width : {narrowest, narrowest * 3 / 2, narrowest * 3}) {
            list->resize(width, 200);
            QCOMPARE(list->width(), width);
            const QHeaderView *header = list->header();
            QVERIFY2(header->sectionSize(0) > 0 && header->sectionSize(1) > 0, qPrintable(QString::number(width)));
            QVERIFY2(header->length() <= list->viewport()->width(), qPrintable(QString::number(width)));
            QVERIFY2(header->sectionSize(0) >= titleWidth, qPrintable(QString::number(width)));
            if (header->sectionSize(1) < metrics.horizontalAdvance(row->text(1)))
                QCOMPARE(row->toolTip(1), QString::fromStdString(working));
        }
        // The narrowest list cuts this location: the tooltip above was checked.
        list->resize(narrowest, 200);
        QVERIFY(list->header()->sectionSize(1) < metrics.horizontalAdvance(row->text(1)));
    }

    void theRestrictionNameKeepsOnlyItsTutorials()
    {
        TutorialFixture f({"[Installed]\nProject1=a\nTitle1=A\nLocation1=a\nProduct1=Filters\n"
                           "Project2=b\nTitle2=B\nLocation2=b\nProduct2=Other\nSpecific2=filters\n"
                           "Project3=c\nTitle3=C\nLocation3=c\nProduct3=Other\n",
                           {"a", "b", "c"}, kTutorialStart, "FILTERS"});
        QCOMPARE(f.Rows(), (Strings{"A | " + f.Tutor() + "/a", "B | " + f.Tutor() + "/b"}));
    }

    void fromTheSetupPageTheTutorialPageHasBackAndBackForgetsTheChoice()
    {
        TutorialFixture f({"[Installed]\nProject1=tut\nTitle1=Gates\nLocation1=tut1\n", {"tut1"}, 0});
        QVERIFY(f.Child<QRadioButton>("tutorialOption")->isEnabled());
        f.Child<QRadioButton>("tutorialOption")->click();
        QCOMPARE(f.Buttons(), std::string("nextButton"));
        f.Click("nextButton");
        QCOMPARE(f.PageId(), 187);
        QCOMPARE(f.Buttons(), std::string("backButton"));
        f.ClickRow(0);
        QCOMPARE(f.Buttons(), std::string("backButton nextButton"));
        f.Click("nextButton");
        QCOMPARE(f.PageId(), 188);
        QVERIFY(f.wizard->m_pTutorial != nullptr);
        // Back to the tutorial page reads the catalogue again: nothing is chosen.
        f.Click("backButton");
        QCOMPARE(f.PageId(), 187);
        QVERIFY(f.wizard->m_pTutorial == nullptr);
        QCOMPARE(f.Buttons(), std::string("backButton"));
        f.ClickRow(0);
        f.Click("backButton");
        QCOMPARE(f.PageId(), 181);
        QVERIFY(f.wizard->m_pTutorial == nullptr);
    }

    void theCopyPageProposesTheHomeDirectoryAndBrowseReplacesIt()
    {
        TutorialFixture f({"[Installed]\nProject1=tut\nTitle1=Gates\nLocation1=tut1\n", {"tut1"}});
        const std::string home = f.Path("home");
        f.ClickRow(0);
        f.Click("nextButton");
        QCOMPARE(f.PageId(), 188);
        QCOMPARE(f.wizard->windowTitle(), QString("Making a working copy"));
        QCOMPARE(f.Buttons(), std::string("backButton finishButton"));
        QCOMPARE(f.Destination()->text().toStdString(), home + "/tut1");

        f.prompt.ExpectDirectory(std::nullopt);
        f.Click("browseButton");
        QCOMPARE(f.Destination()->text().toStdString(), home + "/tut1");
        f.prompt.ExpectDirectory(f.Path("elsewhere"));
        f.Click("browseButton");
        QCOMPARE(f.Destination()->text().toStdString(), f.Path("elsewhere"));
        QCOMPARE(f.prompt.lastStart, std::string());
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void aCopyThatCannotBeMadeKeepsTheWizardOnTheCopyPage()
    {
        TutorialFixture f({"[Installed]\nProject1=tut\nTitle1=Gates\nLocation1=tut1\n", {"tut1"}});
        f.ClickRow(0);
        f.Click("nextButton");

        // A destination whose parent is missing: the system's text, and the path.
        const std::string missing = f.Path("no/such/place");
        f.Destination()->setText(QString::fromStdString(missing));
        f.prompt.ExpectMessage(std::string(std::strerror(ENOENT)) + "\n" + missing, PromptIcon::Information);
        f.Click("finishButton");
        QCOMPARE(f.prompt.lastTitle, std::string("Expanding Path"));
        QCOMPARE(f.PageId(), 188);
        QVERIFY(f.wizard->isVisible());

        f.Destination()->setText(QString());
        f.prompt.ExpectMessage(CWizTutCopy::kNoDestination, PromptIcon::Error);
        f.Click("finishButton");
        QCOMPARE(f.PageId(), 188);

        const std::string inside = f.Tutor() + "/tut1/sub";
        f.Destination()->setText(QString::fromStdString(inside));
        f.prompt.ExpectMessage("Cannot copy " + f.Tutor() + "/tut1: The destination folder is a subfolder of the "
                               "source folder.",
                               PromptIcon::Error);
        f.Click("finishButton");
        QCOMPARE(f.PageId(), 188);
        QVERIFY(!fs::exists(inside));
        QVERIFY(ReadAll(f.suite + "/tutors.ini").find("[Working]") == std::string::npos);
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // Finish copies into an existing directory, records the copy, and starts it: the project
    // file, the FPGA library of libs.lst, the library directories and the help.
    void finishCopiesRecordsAndStartsTheTutorial()
    {
        const std::string catalogue = "; the suite's tutorials\n[Installed]\nProject1=tut\nTitle1=Gates\n"
                                      "Location1=tut1\nFPGAlib1=Xilinx:XC4000\nLibraries1=lib1\n"
                                      "Help1=tut.hlp:Start\nProduct1=Filters\n";
        TutorialFixture f({catalogue, {"tut1"}, kTutorialStart, "", [](WizardFixture &g) {
                               fs::create_directories(g.Path("Tutor") + "/lib1");
                               fs::create_directories(g.Path("xilinx") + "/fpga/xc4000");
                               g.Write(g.suite + "/libs.lst", "#define Xilinx XILINX\nname XC4000\n"
                                                              "/fpga/xc4000 xc4000\n");
                               qputenv("XILINX", QByteArray::fromStdString(g.Path("xilinx")));
                           }});
        const std::string xilinx = f.Path("xilinx");
        QCOMPARE(f.Rows().size(), size_t(1));

        // The destination is there already, with a file the copy replaces.
        const std::string destination = f.Path("work");
        fs::create_directories(destination + "/sch");
        f.Write(destination + "/sch/page1.sch", "old");
        f.Write(destination + "/notes.txt", "mine");
        f.ClickRow(0);
        f.Click("nextButton");
        f.Destination()->setText(QString::fromStdString(destination + "/"));
        f.Click("finishButton");

        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
        QVERIFY(!f.wizard->isVisible());
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        QCOMPARE(ReadAll(destination + "/sch/page1.sch"), std::string("schematic"));
        QCOMPARE(ReadAll(destination + "/notes.txt"), std::string("mine"));
        // The catalogue keeps its bytes and gains the working copy.
        QCOMPARE(ReadAll(f.suite + "/tutors.ini"),
                 catalogue + "[Working]\nProject1=tut\nTitle1=Gates\nLocation1=" + destination
                     + "\nProduct1=Filters\nFPGAlib1=Xilinx:XC4000\nHelp1=tut.hlp:Start\nLibraries1=lib1\n");
        QCOMPARE(f.doc.GetPathName(), destination + "/tut.kpj");
        QCOMPARE(f.doc.GetPrimaryDirectory(), destination);
        QCOMPARE(QDir::currentPath().toStdString(), destination);
        QVERIFY(!ReadAll(destination + "/tut.kpj").empty());
        QCOMPARE(f.DocLibraries(), (Strings{xilinx + "/fpga/xc4000", f.Tutor() + "/lib1"}));
        QCOMPARE(f.help.started, (std::vector<std::pair<std::string, std::string>>{{"tut.hlp", "Start"}}));
    }

    void finishOnAWorkingCopyStartsItWithoutCopying()
    {
        QTemporaryDir ground;
        const std::string working = ground.filePath("mine").toStdString();
        MakeTree(working);
        const std::string catalogue = "[Working]\nProject1=tut.kpj\nTitle1=Mine\nLocation1=" + working + "\n";
        TutorialFixture f({catalogue});
        f.ClickRow(0);
        f.Click("finishButton");
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        QCOMPARE(f.doc.GetPathName(), working + "/tut.kpj");
        QCOMPARE(ReadAll(f.suite + "/tutors.ini"), catalogue);
        QVERIFY(f.help.started.empty());
    }

    void startAsksBeforeReplacingTheDocumentAndARefusalKeepsThePage()
    {
        QTemporaryDir ground;
        const std::string working = ground.filePath("mine").toStdString();
        MakeTree(working);
        TutorialFixture f({"[Working]\nProject1=tut.kpj\nTitle1=Mine\nLocation1=" + working + "\n"});
        f.doc.AddLib("/kept/lib", "", LibReadonly, -1);
        f.ClickRow(0);
        f.replaceAllowed = false; // the save question was cancelled
        f.Click("finishButton");
        QCOMPARE(f.replaceAsked, 1);
        QVERIFY(f.wizard->isVisible());
        QCOMPARE(f.DocLibraries(), Strings{"/kept/lib"});
        QVERIFY(f.doc.IsModified());
        QVERIFY(f.doc.GetPathName().empty());

        f.replaceAllowed = true;
        f.prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes);
        f.Click("finishButton");
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        QCOMPARE(f.doc.GetPathName(), working + "/tut.kpj");
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // The search order in the tutorial's directory brings its libraries into the project.
    void aTutorialsSearchOrderIsImported()
    {
        QTemporaryDir ground;
        const std::string working = ground.filePath("mine").toStdString();
        MakeTree(working);
        const std::string library = ground.filePath("lib").toStdString();
        fs::create_directories(library);
        WizardFixture::Write(working + "/plotvane.ini", "dir [p] " + working + "\ndir [w] " + library + " (lib)\n");
        TutorialFixture f({"[Working]\nProject1=tut\nTitle1=Mine\nLocation1=" + working + "\n"});
        f.ClickRow(0);
        f.Click("finishButton");
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
        QCOMPARE(f.wizard->result(), CWizard::kFinished);
        QCOMPARE(f.DocLibraries(), Strings{library});
        QCOMPARE(f.doc.GetLibraryAlias(0), std::string("lib"));
    }
};

QTEST_MAIN(TestTutorialPages)
#include "test_cwiztutorial.moc"
