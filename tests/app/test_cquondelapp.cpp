// The application: start-up with a project file, with the suite's active project and
// without one; the New, Open and About commands; the Libraries and Wizard routes and the
// Command program; and the program itself started as a process with a project file.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <kvlib/kvtdir.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/appmessages.h"
#include "app/appversion.h"
#include "app/caboutdlg.h"
#include "app/cmainframe.h"
#include "app/cfilecommands.h"
#include "app/cquondelapp.h"
#include "framework/core/ihelpservice.h"
#include "framework/core/settingsstore.h"
#include "framework/widgets/ctreecomponent.h"
#include "framework/widgets/rememberedsize.h"
#include "libedit/clibrarysteps.h"
#include "project/cquondeldoc.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/app/ctestdialogs.h"
#include "framework/core/commandids.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/simulateddrop.h"
#include "view/cprimarydirbar.h"
#include "view/cquondelview.h"

namespace {

// The processes this one has as children now, of every thread.
std::set<pid_t> Children()
{
    // The kernel lists a child under the thread that started it, so the lists of all threads are
    // merged into one set.
    std::set<pid_t> children;
    std::error_code error;
    // With the error code given, a directory that cannot be opened yields an empty loop and no
    // exception.
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        // A thread may end between the listing and this line; the stream then fails to open and
        // adds nothing.
        std::ifstream list(task.path() / "children");
        for (pid_t pid = 0; list >> pid;)
            children.insert(pid);
    }
    return children;
}

// While it lives, a program that this process starts detached stays its child (the process
// is the subreaper of its descendants): a start shows as a new child as soon as the start
// returns, without waiting for anything the program does. Those children are reaped at the
// end.
class AdoptedStarts {
public:
    // The snapshot comes first, so children that were there before, such as helper processes of
    // the test itself, are not taken for new starts.
    AdoptedStarts() : m_before(Children()) { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptedStarts()
    {
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        // Processes already adopted remain children after the subreaper setting is off, so
        // Started() still finds them. waitpid blocks until each one has ended, which means a
        // started program must end by itself.
        for (const pid_t pid : Started())
            ::waitpid(pid, nullptr, 0);
    }
    // A copy would switch the process-wide setting off early and wait for the same children a
    // second time.
    AdoptedStarts(const AdoptedStarts &) = delete;
    AdoptedStarts &operator=(const AdoptedStarts &) = delete;

    std::set<pid_t> Started() const
    {
        // The children of now without those of the snapshot: {10} before and {10, 42} now gives
        // {42}. A program that has already ended still counts, because it stays listed until it is
        // waited for.
        std::set<pid_t> started;
        for (const pid_t pid : Children())
            if (m_before.count(pid) == 0)
                started.insert(pid);
        return started;
    }

private:
    std::set<pid_t> m_before;
};

} // namespace

using WizardStart = IDialogRunners::WizardStart;
using WizardEnd = IDialogRunners::WizardEnd;

// Drives the application mostly inside the test process. Typically a test writes a project file
// into the scratch home, makes an application whose questions go to a scripted prompt, passes a
// command line to InitInstance and then looks at the document, the main frame and the stored
// settings. Expected prompts must be queued before the action that raises them, and dialog runners
// set before InitInstance when the start itself uses them. init() gives every test a new home and
// empty scripts, and cleanup() fails a test whose prompts did not go as scripted. Some tests start
// the built program as a process of its own.
class TestQuondelApp : public QObject {
    Q_OBJECT

private:
    // The applications get a pointer to this object, so a test may fill in its callbacks before or
    // after making the application, as long as that happens before they are called.
    CTestDialogs m_dialogs; // outlives each test's application
    // Held by pointer so that init() can make a new directory for each test and cleanup() can
    // remove it.
    std::unique_ptr<CScratchHome> m_dir;
    // init() assigns a new value and does not make a new object, so the address handed out by
    // MakeApp() stays the same.
    CQtScriptedPrompt m_prompt;
    CQuietHelp m_help;
    AppTestBus m_bus; // the program serves its document on the session bus

    // Only puts the name together and creates nothing, so it serves equally for files that are to
    // be missing.
    std::string Path(const char *name) const { return m_dir->filePath(QLatin1String(name)).toStdString(); }

    std::unique_ptr<CQuondelApp> MakeApp()
    {
        // The same prompt fills the first two services, so one script in one order covers the
        // questions of both.
        return std::make_unique<CQuondelApp>(CQuondelApp::Services{&m_prompt, &m_prompt, &m_help});
    }

    // A project with two libraries and a primary directory holding a plotvane.ini template.
    std::string MakeProject(const char *name)
    {
        // A second call in the same test finds the directory there, which mkpath accepts, and
        // writes the same template over the old one. Projects made in one test therefore share
        // their primary directory.
        const std::string primary = Path("primary");
        QDir().mkpath(QString::fromStdString(primary));
        QFile ini(QString::fromStdString(primary + "/plotvane.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("dir [p] x\n");
        ini.close();
        // Saving goes through a prompt and a host of its own, so nothing that happens here touches
        // the script in m_prompt. Both are declared before the document that refers to them and so
        // are destroyed after it.
        CQtScriptedPrompt quiet;
        CQuondelApp host(CQuondelApp::Services{&quiet, &quiet, &m_help});
        CQuondelDoc document(quiet, host);
        document.SetPrimaryDirectory(primary.c_str());
        document.AddLib(Path("lib1").c_str(), "one", LibReadonly, -1);
        document.AddLib(Path("lib2").c_str(), "", LibWriteable, -1);
        const std::string file = Path(name);
        document.OnSaveDocument(file.c_str());
        return file;
    }

private slots:
    // One bus serves the whole run. If it fails to start, QtTest runs none of the tests, since a
    // failure in initTestCase stops them all.
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void init()
    {
        // Drops the callbacks of the previous test, which may hold references to local variables
        // that are gone.
        m_dialogs = CTestDialogs();
        m_dir = std::make_unique<CScratchHome>();
        QVERIFY(m_dir->isValid());
        // Clears the expectations and failures left from the previous test, so that a failure is
        // counted once and against the right test.
        m_prompt = CQtScriptedPrompt();
    }

    void cleanup()
    {
        // The home goes first because QVERIFY2 returns from the function when it fails. The
        // application was a local variable of the test and is already destroyed by now.
        m_dir.reset();
        QVERIFY2(m_prompt.Failures().empty(), Joined(m_prompt.Failures()).c_str());
    }

    void aProjectFileOnTheCommandLineIsOpenedShownAndMadeActive()
    {
        const std::string file = MakeProject("alu.kpj");
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine::FromArguments({file})));
        QCOMPARE(app->Document()->GetPathName(), file);
        QCOMPARE(app->Document()->GetNumLibraries(), 2);
        QVERIFY(app->MainFrame()->isVisible());
        QCOMPARE(app->MainFrame()->ShownTitle(), QStringLiteral("alu.kpj - Korvalent Project Manager"));
        QCOMPARE(ActiveProjectRecord(), file);
        // The most recently opened file stands at the front of the list.
        QCOMPARE(app->FileCommands()->RecentFiles().Files().front(), file);
        CTreeComponent &tree = *app->View()->Tree().Component();
        // The libraries hang below the first top-level item. The text is the path followed by the
        // alias in parentheses, here the "one" that MakeProject() gave to lib1.
        QCOMPARE(tree.GetItemText(tree.GetFirstChild(tree.GetItemAt(0))), Path("lib1") + " (one)");
    }

    // Another program holds the project's lock and never lets go: the save waits the
    // time-out of the settings, showing that it waits, then fails with the reason.
    void aSaveOfAProjectLockedElsewhereShowsTheWaitAndFails()
    {
        const std::string file = MakeProject("locked.kpj");
        {
            // The inner block ends the life of the settings object, which writes the value to the
            // file before the application is made and reads it.
            QSettings settings(SettingsStorePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Files/LockTimeoutMilliseconds"), 30);
        }
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine::FromArguments({file})));
        // Gives the document a change that is not saved, so the test can see below that the failed
        // save does not lose it.
        QVERIFY(app->Document()->AddLib(Path("lib3").c_str(), "", LibReadonly, -1));
        // A flock lock belongs to the open file description and not to the process. A separate
        // open() in this same process therefore conflicts with the document's own lock just as
        // another program would.
        const int other = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        QVERIFY(other >= 0);
        // Closing the descriptor gives up the lock, also when a failing check leaves the test
        // early.
        const auto closeOther = qScopeGuard([other] { close(other); });
        // Without LOCK_NB the test would hang here if the application still held a lock on the
        // file.
        QCOMPARE(flock(other, LOCK_EX | LOCK_NB), 0);
        m_prompt.ExpectMessage("Unable to save the project file " + file
                                   + ": the project file is locked by another program.",
                               PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok);
        QVERIFY(!app->Document()->OnSaveDocument(file.c_str()));
        // The modified flag must survive the failure; otherwise the later question about saving
        // would be skipped and the change lost.
        QVERIFY(app->Document()->IsModified());
        // The save has returned without the event loop running in the test, so the text is still
        // there; it disappears once the loop runs, which the next check waits for.
        QCOMPARE(app->MainFrame()->statusBar()->currentMessage(),
                 QStringLiteral("Waiting for the project file, which another program has locked..."));
        QTRY_VERIFY(app->MainFrame()->statusBar()->currentMessage().isEmpty());
        app->Document()->SetModifiedFlag(false);
    }

    void aMissingProjectFileEndsTheStartWithTheDocumentsMessage()
    {
        const std::string missing = Path("gone.kpj");
        m_prompt.ExpectMessage("The project file " + missing + " does not exist", PromptIcon::Error, PromptButtons::Ok,
                               PromptAnswer::Ok);
        auto app = MakeApp();
        QVERIFY(!app->InitInstance(CCommandLine::FromArguments({missing})));
        // InitInstance gives false both for a failed start and for one that is simply done; the
        // exit code tells them apart, 1 here and 0 after the tutorial.
        QCOMPARE(app->ExitCode(), 1);
    }

    void withoutAFileTheSuitesActiveProjectIsOpened()
    {
        const std::string file = MakeProject("active.kpj");
        CTarnwickOffice office;
        // Records the active project through the office library, before any application starts in
        // this test.
        QVERIFY(office.DefineActiveProject(file.c_str(), Path("primary").c_str()));
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QCOMPARE(app->Document()->GetPathName(), file);
        QVERIFY(!app->NoActiveProject());
        QVERIFY(app->MainFrame()->isVisible());
    }

    void withoutAnActiveProjectANewProjectStarts()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QVERIFY(app->Document()->GetPathName().empty());
        QCOMPARE(app->MainFrame()->ShownTitle(), QStringLiteral("Untitled - Korvalent Project Manager"));
        // The view's first update has used and cleared the flag.
        QVERIFY(!app->NoActiveProject());
    }

    void theMigrationQuestionComesOnlyWhenTheMigrationCanRun()
    {
        // The suite has an old project list and no active project.
        QVERIFY(QDir().mkpath(m_dir->filePath("suite/vf")));
        QFile list(m_dir->filePath("suite/vf/project.lst"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.close();
        qputenv("TDIR", m_dir->filePath("suite").toUtf8());
        // TDIR was changed under the running process, so the reset must follow for the new value
        // to be used; the guard below does the same after removing it.
        kvTdirReset();
        // Declared before the applications, so it runs after they are destroyed and the suite
        // directory does not change under them.
        const auto restore = qScopeGuard([] {
            qunsetenv("TDIR");
            kvTdirReset();
        });
        {
            // No migration runner set: nothing is asked (the scripted prompt fails on a
            // question), and the Migrate command is disabled.
            auto app = MakeApp();
            QVERIFY(app->InitInstance(CCommandLine()));
            QVERIFY(!app->Document()->GetProjectList().empty());
            // With nobody to run the migration, the flag is already cleared after the start
            // although a project list was found.
            QVERIFY(!app->NoActiveProject());
            QVERIFY(!app->MainFrame()->Action(kCmdMigrate)->isEnabled());
            QVERIFY(!app->MainFrame()->Action(kCmdImport)->isEnabled());
        }
        std::vector<std::string> migrated;
        auto app = MakeApp();
        // Returns true as a migration that was carried out would, and notes which list it was
        // given.
        m_dialogs.migrate = [&migrated](const std::string &projectList) {
            migrated.push_back(projectList);
            return true;
        };
        // Must come before InitInstance, because the question is asked during the start and only
        // if a runner for the migration is there.
        app->SetDialogRunners(&m_dialogs);
        m_prompt.ExpectMessage("No Active Project found, Do you want to convert Pre-Tarnwick Office projects\n"
                               "into new project files from " + m_dir->filePath("suite/vf/project.lst").toStdString() + "?",
                               PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes);
        QVERIFY(app->InitInstance(CCommandLine()));
        // The answer Yes leads to exactly one run, with the list file that the question named.
        QCOMPARE(migrated, std::vector<std::string>{m_dir->filePath("suite/vf/project.lst").toStdString()});
        QVERIFY(app->MainFrame()->Action(kCmdMigrate)->isEnabled());
        app->MainFrame()->Action(kCmdMigrate)->trigger();
        QCOMPARE(migrated.size(), size_t(2)); // the command asks the runner for a list of its own
        QCOMPARE(migrated.back(), std::string());
    }

    void newOffersToSaveAModifiedProjectFirst()
    {
        const std::string file = MakeProject("alu.kpj");
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine::FromArguments({file})));
        // Any change would do; this one makes the document modified, so that New has something to
        // ask about.
        app->Document()->SetPrimaryDirectory(Path("elsewhere").c_str());
        QVERIFY(app->Document()->IsModified());

        m_prompt.ExpectMessage("Save changes to " + file + "?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::Cancel);
        // trigger() runs the command to its end before it returns, so the question must be
        // scripted beforehand and the result can be checked at once.
        app->MainFrame()->Action(kCmdFileNew)->trigger();
        QCOMPARE(app->Document()->GetPathName(), file); // cancelled: nothing happened

        m_prompt.ExpectMessage("Save changes to " + file + "?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::No);
        // The second question follows when the first is answered with No. Answering No here too
        // keeps the libraries, so the new untitled project starts with the two of the old one.
        m_prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No);
        app->MainFrame()->Action(kCmdFileNew)->trigger();
        QVERIFY(app->Document()->GetPathName().empty());
        QCOMPARE(app->Document()->GetNumLibraries(), 2);
        QCOMPARE(app->MainFrame()->ShownTitle(), QStringLiteral("Untitled - Korvalent Project Manager"));
    }

    void openAsksForAProjectFileAndOpensIt()
    {
        const std::string file = MakeProject("alu.kpj");
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        m_prompt.ExpectOpenFile(file);
        app->MainFrame()->Action(kCmdFileOpen)->trigger();
        // The filter is a row of text and pattern pairs separated by bars, and a double bar ends
        // it.
        QCOMPARE(m_prompt.lastFilter, std::string("Korvalent File (*.kpj)|*.kpj|All Files (*.*)|*.*||"));
        QCOMPARE(app->Document()->GetPathName(), file);
        // The ampersand makes the digit the shortcut key of the menu entry, so the entry is "&1 "
        // and then the path.
        QCOMPARE(app->MainFrame()->Action(kCmdFileMru1)->text(), "&1 " + QString::fromStdString(file));

        // A recent file that has gone leaves the list after its message.
        QVERIFY(QFile::remove(QString::fromStdString(file)));
        m_prompt.ExpectMessage("The project file " + file + " does not exist", PromptIcon::Error, PromptButtons::Ok,
                               PromptAnswer::Ok);
        // The list held just this one file, so removing its entry leaves it empty.
        app->MainFrame()->Action(kCmdFileMru1)->trigger();
        QVERIFY(app->FileCommands()->RecentFiles().Files().empty());
    }

    void dropsOnTheProjectTreeAddLibrariesOrOpenAProjectAsOpenDoes()
    {
        const std::string file = MakeProject("alu.kpj");
        const std::string other = MakeProject("other.kpj");
        const QString named = m_dir->filePath("named"), mega = m_dir->filePath("mega");
        for (const QString &dir : {named, mega})
            QVERIFY(QDir().mkpath(dir));
        // The alias line in lib.cfg is what gives the dropped directory its alias "mine" below.
        QFile cfg(named + "/lib.cfg");
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        cfg.write("alias mine\n");
        cfg.close();
        // The temporary object creates an empty sch.lib and closes it at the end of the statement.
        // That file makes the directory a megafile library, while the one without it becomes
        // read-only.
        QVERIFY(QFile(mega + "/sch.lib").open(QIODevice::WriteOnly));
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine::FromArguments({file})));
        auto *tree = app->View()->findChild<QAbstractItemView *>();
        QVERIFY(tree != nullptr);
        // An item view receives its drag and drop events at the viewport, so they are sent there
        // and not to the view.
        QWidget &viewport = *tree->viewport();

        // Directories: libraries at the end, as the library dialog's Add and OK make them.
        QVERIFY(DropOn(viewport, *UriListData({named, mega}), QPoint(10, 10)));
        // The drop is accepted first and carried out later from the event loop, hence the waiting
        // comparison. The project had two libraries, so the dropped ones are numbers 2 and 3.
        QTRY_COMPARE(app->Document()->GetNumLibraries(), 4);
        QCOMPARE(app->Document()->GetLibraryPath(2), named.toStdString());
        QCOMPARE(app->Document()->GetLibraryAlias(2), std::string("mine"));
        QCOMPARE(app->Document()->GetLibraryType(2), int(LibReadonly));
        QCOMPARE(app->Document()->GetLibraryType(3), int(LibMegafile));
        QVERIFY(app->Document()->IsModified());
        QVERIFY(app->MainFrame()->isWindowModified());

        // The drop is one step of the undo history: undone, the project is as it was opened.
        QCOMPARE(app->Steps()->UndoName(), QString("2 library changes"));
        QVERIFY(app->Steps()->Undo());
        QCOMPARE(app->Document()->GetNumLibraries(), 2);
        // Undoing back to the opened state also clears the modified flag, so the history knows
        // which step matches the file.
        QVERIFY(!app->Document()->IsModified());
        // The redo matters for the rest of the test: it leaves the project modified, so that the
        // project file dropped later raises the save question.
        QVERIFY(app->Steps()->Redo());
        QCOMPARE(app->Document()->GetNumLibraries(), 4);
        QCOMPARE(app->Document()->GetLibraryType(3), int(LibMegafile));

        // The same again: refused with the dialog's message, nothing added.
        m_prompt.ExpectMessage("Duplicate library entry, ignored.", PromptIcon::Exclamation);
        QVERIFY(DropOn(viewport, *UriListData({mega}), QPoint(10, 10)));
        // The count would be 4 before the drop is handled as well, so the test first waits until
        // the scripted message has been used.
        QTRY_VERIFY(m_prompt.PendingDescriptions().empty());
        QCOMPARE(app->Document()->GetNumLibraries(), 4);

        // A project file: the save question first; Cancel keeps the document.
        m_prompt.ExpectMessage("Save changes to " + file + "?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::Cancel);
        QVERIFY(DropOn(viewport, *UriListData({QString::fromStdString(other)}), QPoint(10, 10)));
        QTRY_VERIFY(m_prompt.PendingDescriptions().empty());
        QCOMPARE(app->Document()->GetPathName(), file);
        m_prompt.ExpectMessage("Save changes to " + file + "?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::No);
        QVERIFY(DropOn(viewport, *UriListData({QString::fromStdString(other)}), QPoint(10, 10)));
        QTRY_COMPARE(app->Document()->GetPathName(), other);

        // Anything else: the "no" cursor.
        QFile notes(m_dir->filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        // One unsuitable entry refuses the whole drag: the last case holds the good directory
        // "named" together with a text file.
        for (const QStringList &urls : {QStringList{notes.fileName()}, QStringList{"https://example.com/lib"},
                                        QStringList{named, notes.fileName()}})
            QVERIFY2(!DragEnters(viewport, *UriListData(urls), QPoint(10, 10)), qPrintable(urls.join(' ')));
    }

    void theVeryFirstStartShowsThePrimaryDirectoryAndLibraryPathsWhole()
    {
        const std::string file = MakeProject("alu.kpj");
        QVERIFY(CMainFrame::ReadPlacement().flags == -1); // nothing saved in the scratch home
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine::FromArguments({file})));
        CMainFrame &frame = *app->MainFrame();
        // The sizes are worth checking only when the window is really shown and its layout has
        // been done.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QSize screen = frame.screen()->availableGeometry().size();
        QVERIFY(frame.width() <= screen.width() && frame.height() <= screen.height());
        // The test screen has room for what the window wants.
        QVERIFY(frame.WantedFirstSize().width() <= screen.width());
        QLineEdit &field = *app->View()->Bar()->Field();
        // The room inside the field is compared with the width of a path in the field's own font,
        // so the check holds for any font on the test machine.
        QVERIFY(PathRoomOf(field) >= ShownPathWidth(field.fontMetrics()));
        auto *tree = app->View()->findChild<QAbstractItemView *>();
        // The tree must have four average characters to spare beyond the path: with characters 7
        // pixels wide, that is 28 pixels.
        QVERIFY(PathRoomOf(*tree) - tree->fontMetrics().averageCharWidth() * 4 >= ShownPathWidth(tree->fontMetrics()));
    }

    void aboutShowsTheSuitesBoxWithTheProgramsTexts()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QStringList texts;
        // The About box runs its own event loop, and trigger() below does not return until it is
        // closed. The timer is set beforehand and fires inside that loop, where it reads the
        // labels and closes the box.
        QTimer::singleShot(0, [&texts] {
            QWidget *box = QApplication::activeModalWidget();
            // If no box came up, texts stays empty and the checks after trigger() fail.
            if (!box)
                return;
            for (QLabel *label : box->findChildren<QLabel *>())
                texts << label->text();
            static_cast<QDialog *>(box)->accept();
        });
        app->MainFrame()->Action(kCmdAppAbout)->trigger();
        QVERIFY(texts.contains("QUONDEL"));
        QVERIFY(texts.contains("Dec 20 1996"));
    }

    void librariesAndWizardStayDisabledUntilTheirDialogsExist()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QVERIFY(!app->MainFrame()->Action(kCmdLibraries)->isEnabled());
        QVERIFY(!app->MainFrame()->Action(kCmdWizard)->isEnabled());

        int runs = 0;
        m_dialogs.libraries = [&runs](QPointer<QDialog> &) { ++runs; return false; };
        // Setting the runners on a running application is enough to enable the command; it needs
        // no new start.
        app->SetDialogRunners(&m_dialogs);
        QVERIFY(app->MainFrame()->Action(kCmdLibraries)->isEnabled());
        app->MainFrame()->Action(kCmdLibraries)->trigger();
        QCOMPARE(runs, 1);
    }

    void editLibrariesOnTheCommandLineOpensTheDialogOnceTheLoopRuns()
    {
        auto app = MakeApp();
        int runs = 0;
        // The counter is held by reference, so the checks below see whether the dialog has run
        // yet.
        m_dialogs.libraries = [&runs](QPointer<QDialog> &) { ++runs; return true; };
        app->SetDialogRunners(&m_dialogs);
        QVERIFY(app->InitInstance(CCommandLine("-EditLibraries")));
        // InitInstance only schedules the dialog. A run already counted here would mean that the
        // dialog blocked the start; the next line runs the loop until it comes.
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);
    }

    void theCommandProgramStartsOnlyAfterTheWizardFinished()
    {
        auto app = MakeApp();
        // Captured by reference, so the same runner can cancel the first wizard and finish the
        // second.
        WizardEnd result = WizardEnd::Cancelled;
        m_dialogs.wizard = [&result](const std::string &title, WizardStart start, const std::string &) {
            // A wrong title or start page counts as cancelled. The program is then not started,
            // and the wait for the marker file at the end fails.
            return title == "Project Manager Wizard" && start == WizardStart::Project ? result : WizardEnd::Cancelled;
        };
        app->SetDialogRunners(&m_dialogs);
        // The file that touch creates shows that the program really ran; its name is in quotes in
        // the command text.
        const std::string marker = Path("started");
        {
            // Made before InitInstance, so that every start from there on shows as a new child.
            // The block ends it before the second part, where a start is wanted.
            const AdoptedStarts starts;
            QVERIFY(app->InitInstance(CCommandLine("-Wizard -Command /bin/touch \"" + marker + "\"")));
            QCOMPARE(starts.Started(), std::set<pid_t>()); // cancelled: nothing started
        }

        result = WizardEnd::Finished;
        // The command text given at the start is kept, so a wizard opened later from the menu
        // still starts the program when it finishes.
        app->MainFrame()->Action(kCmdWizard)->trigger();
        // The program runs on its own after the command returns, so its file may take a moment to
        // appear.
        QTRY_VERIFY(QFile::exists(QString::fromStdString(marker)));
    }

    void tutorialTogetherWithWizardRunsOnlyTheTutorialAndEnds()
    {
        auto app = MakeApp();
        std::vector<std::pair<bool, std::string>> runs; // on the tutorial's page, title|name
        m_dialogs.wizard = [&runs](const std::string &title, WizardStart start, const std::string &name) {
            runs.emplace_back(start == WizardStart::Tutorial, title + "|" + name);
            return WizardEnd::Cancelled;
        };
        app->SetDialogRunners(&m_dialogs);
        // False here means that the program has nothing more to do, not that something went wrong.
        QVERIFY(!app->InitInstance(CCommandLine("/Tutorial:demo /Wizard")));
        QCOMPARE(app->ExitCode(), 0);
        // A single run shows that /Wizard was passed over; it would have added a second entry.
        QCOMPARE(runs.size(), size_t(1));
        QCOMPARE(runs[0], std::make_pair(true, std::string("Tarnwick Office Tutorial Wizard|demo")));
        QVERIFY(!app->MainFrame()->isVisible()); // the start-up project was opened hidden
    }

    void closingWithAModifiedProjectOffersToSaveAndCancelKeepsTheWindow()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        app->Document()->SetPrimaryDirectory(Path("changed").c_str());
        m_prompt.ExpectMessage("Save changes to Untitled?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::Cancel);
        // close() gives false when the window refuses the close event, which is what Cancel has to
        // bring about.
        QVERIFY(!app->MainFrame()->close());
        QVERIFY(app->MainFrame()->isVisible());
        // The project is still modified after the Cancel, so the second attempt asks again; No
        // lets the window go without saving.
        m_prompt.ExpectMessage("Save changes to Untitled?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::No);
        QVERIFY(app->MainFrame()->close());
    }

    void aCommandProgramThatCannotStartIsReported()
    {
        auto app = MakeApp();
        m_dialogs.wizard = [](const std::string &, WizardStart, const std::string &) { return WizardEnd::Finished; };
        app->SetDialogRunners(&m_dialogs);
        // The reason in the message is the system's text for a file that does not exist.
        m_prompt.ExpectMessage(UserMessage(kCommandStartFailedMessage, {"No such file or directory"}), PromptIcon::Error,
                               PromptButtons::Ok, PromptAnswer::Ok);
        // The failed program is reported, but the start itself succeeds and the project manager
        // stays open.
        QVERIFY(app->InitInstance(CCommandLine("/Wizard /Command /nonexistent/program")));
    }

    void aCommandTextWithAnOpenQuoteStartsNothingAndSaysWhy()
    {
        auto app = MakeApp();
        m_dialogs.wizard = [](const std::string &, WizardStart, const std::string &) { return WizardEnd::Finished; };
        app->SetDialogRunners(&m_dialogs);
        const std::string marker = Path("started");
        m_prompt.ExpectMessage(UserMessage(kUnmatchedQuoteMessage), PromptIcon::Error, PromptButtons::Ok,
                               PromptAnswer::Ok);
        // Made after the application and so destroyed before it; the snapshot is taken just before
        // the start that must launch nothing.
        const AdoptedStarts starts;
        // The single quote before the marker is never closed, so the text cannot be split into
        // words. The program /bin/touch exists, so a start would show as a child below.
        QVERIFY(app->InitInstance(CCommandLine("/Wizard /Command /bin/touch '" + marker)));
        QCOMPARE(starts.Started(), std::set<pid_t>());
    }

    void aStartRegistersForTheUserOnlyWhatTheInstallationDoesNot()
    {
        const QString system = m_dir->filePath("system");
        QVERIFY(QDir().mkpath(system + "/dbus-1/services"));
        QFile service(system + "/dbus-1/services/Korvalent.Document.service");
        QVERIFY(service.open(QIODevice::WriteOnly));
        // Exec names the installed program; the two starts below differ in whether their own path
        // matches it.
        service.write("[D-BUS Service]\nName=Korvalent.Document\nExec=/opt/k/bin/quondel -Automation\n");
        service.close();
        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
        // Replaces the whole search path, so that services installed on the test machine play no
        // part.
        qputenv("XDG_DATA_DIRS", system.toUtf8());
        const QString userService = m_dir->filePath("data/dbus-1/services/Korvalent.Document.service");
        // The installed program has to come first. The second start writes the user's service
        // file, and after that the check that no such file exists could not hold.
        for (const char *program : {"/opt/k/bin/quondel", "/home/me/build/app/quondel"}) {
            auto app = MakeApp();
            // Without this the start would not register the path that the case is about, so it is
            // set before InitInstance.
            app->SetProgramToRegister(program);
            QVERIFY(app->InitInstance(CCommandLine()));
            const bool installed = std::string(program) == "/opt/k/bin/quondel";
            // Exactly one of the two may be true: for /opt/k/bin/quondel the user's file must be
            // missing, for the build directory it must be there.
            QVERIFY2(QFile::exists(userService) != installed, program);
        }
        qputenv("XDG_DATA_DIRS", oldDirs);
    }

    void versionIsPrintedWithoutADisplayOrABus()
    {
        QProcess quondel;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A platform that cannot start here and no bus: --version needs neither.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        quondel.setProcessEnvironment(env);
        quondel.start(QStringLiteral(QUONDEL_BINARY), {QStringLiteral("--version")});
        QVERIFY(quondel.waitForFinished(20000));
        // The exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(quondel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quondel.exitCode(), 0);
        const QString printed = QString::fromUtf8(quondel.readAllStandardOutput());
        // Compares the whole output, so any further line, such as a warning on standard output,
        // fails the test.
        QCOMPARE(printed, QString::fromUtf8(QuondelVersionText()));
        QVERIFY(printed.startsWith(QStringLiteral("quondel " QUONDEL_VERSION " (commit ")));
        // Built from a git checkout, the program names its commit.
        QProcess git;
        git.setWorkingDirectory(QStringLiteral(QUONDEL_SOURCE_DIR));
        git.start(QStringLiteral("git"), {"rev-parse", "--short=12", "HEAD"});
        // Where git is not installed or the sources are not a checkout, this last check is left
        // out and the test can still pass.
        if (git.waitForFinished(10000) && git.exitStatus() == QProcess::NormalExit && git.exitCode() == 0) {
            const QString commit = QString::fromUtf8(git.readAllStandardOutput()).trimmed();
            QCOMPARE(printed, QStringLiteral("quondel " QUONDEL_VERSION " (commit %1)\n").arg(commit));
        }
    }

    void theAboutBoxShowsTheVersionBesideTheSuitesTexts()
    {
        // The position of a text decides its label: the second becomes "aboutText2" and the fifth
        // "aboutText5".
        CAboutDlg box({std::nullopt, "QUONDEL", std::nullopt, std::nullopt, "Dec 20 1996", std::nullopt});
        const auto *version = box.findChild<QLabel *>(QStringLiteral("aboutVersion"));
        QVERIFY(version != nullptr);
        QCOMPARE(version->text(), QStringLiteral("Version " QUONDEL_VERSION " (commit " QUONDEL_COMMIT ")"));
        const auto *name = box.findChild<QLabel *>(QStringLiteral("aboutText2"));
        QVERIFY(name != nullptr);
        QCOMPARE(name->text(), QStringLiteral("QUONDEL"));
        QVERIFY(box.findChild<QLabel *>(QStringLiteral("aboutText5")) != nullptr);
        QVERIFY(box.findChild<QLabel *>(QStringLiteral("aboutText1")) == nullptr); // an absent text is left out
    }

    void aSecondStartWhoseProjectCannotBeOpenedExitsWithTheReason()
    {
        // This application is the running program that the second start finds on the session bus.
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        // A relative name, given in another directory than the running program's.
        QVERIFY(QDir().mkpath(m_dir->filePath("elsewhere")));
        // The full path in the message shows that "gone.kpj" was resolved in the directory of the
        // second process.
        const std::string missing = Path("elsewhere/gone.kpj");
        const std::string reason = "The project file " + missing + " does not exist";
        // The running program shows the message, and the same reason must come back to the second
        // process, which writes it to standard error and exits with 1.
        m_prompt.ExpectMessage(reason, PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok);
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(m_dir->filePath("elsewhere"));
        second.start(QStringLiteral(QUONDEL_BINARY), {QStringLiteral("gone.kpj")});
        QVERIFY(second.waitForStarted(20000));
        // The running program answers from this event loop.
        QVERIFY(QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(said.contains(QByteArray::fromStdString(reason)), said.constData());
        // The failed request leaves the document of the running program as it was, untitled.
        QVERIFY(app->Document()->GetPathName().empty());
    }

    void theProgramStartedWithAProjectFileHasItOpenAndActive()
    {
        const std::string file = MakeProject("process.kpj");
        QProcess quondel;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Points the process at the directories of the scratch home, so that it writes the records
        // this test reads and leaves the user's own alone.
        env.insert("HOME", m_dir->filePath("home"));
        env.insert("XDG_CONFIG_HOME", m_dir->filePath("config"));
        env.remove("TDIR");
        quondel.setProcessEnvironment(env);
        quondel.start(QStringLiteral(QUONDEL_BINARY), {QString::fromStdString(file)});
        QVERIFY(quondel.waitForStarted());
        // Open: on the recent-file list; active: recorded with the office library.
        QTRY_COMPARE_WITH_TIMEOUT(ActiveProjectRecord(), file, 20000);
        // Read once and without waiting, so the start must have written the recent-file list by
        // the time the active project is recorded.
        QSettings settings(SettingsStorePath(), QSettings::IniFormat);
        QCOMPARE(settings.value("Recent File List/File1").toString().toStdString(), file);
        // Opening the file must not end the program: it stays up until it is told to stop.
        QCOMPARE(quondel.state(), QProcess::Running);
        quondel.terminate();
        // Waits for the end, so that the process no longer uses the scratch home when cleanup()
        // removes it.
        QVERIFY(quondel.waitForFinished());
    }
};

// Supplies the main function with the one QApplication that all the applications made by the tests
// share.
QTEST_MAIN(TestQuondelApp)
#include "test_cquondelapp.moc"
