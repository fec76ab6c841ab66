// The commands that bring old project data in and the one that hands a project to the
// suite's archiver: Import Existing Searchorder, Migrate Existing Projects (from the menu
// and from the start-up question) and Archive.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <kvlib/kvtdir.h>

#include "app/appmessages.h"
#include "app/cmainframe.h"
#include "app/cfilecommands.h"
#include "app/cquondelapp.h"
#include "app/oldprojectrunners.h"
#include "framework/core/commandids.h"
#include "framework/widgets/ctreecomponent.h"
#include "project/cquondeldoc.h"
#include "project/projectmessages.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/app/ctestdialogs.h"
#include "tests/support/cqtscriptedprompt.h"
#include "view/cquondelview.h"

// Drives the import, migration and archive commands of a real application object on scratch files,
// with the user's part played by a script. A test writes the files its command will read, builds
// the application with MakeApp, puts the expected choosers and messages on m_prompt, then runs the
// command and checks the document, the window and the files on disk. Expectations must be in place
// before the call that raises them, because the prompts are answered inside that call. init gives
// each test new directories, runners and an empty script, and cleanup fails the test if the script
// recorded a failure. TDIR and PATH belong to the whole process, so cleanup undoes the first and
// scope guards in the archive tests the second.
class TestOldProjectCommands : public QObject {
    Q_OBJECT

private:
    CTestDialogs m_dialogs; // outlives each test's application
    std::unique_ptr<CScratchHome> m_dir;
    // The old projects, where their paths have no blank (the scratch home's name has one,
    // and a project list ends a directory at a blank).
    std::unique_ptr<QTemporaryDir> m_old;
    CQtScriptedPrompt m_prompt;
    CQuietHelp m_help;
    AppTestBus m_bus;

    std::string Path(const QString &name) const { return m_dir->filePath(name).toStdString(); }

    // Creates the missing parent directories first, so callers can name nested files such as
    // suite/vf/project.lst directly. A failed open marks the running test as failed but returns
    // from this helper alone.
    static void Write(const std::string &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The suite's directory on TDIR with the plotvane.ini template the saves rewrite from.
    void MakeSuite()
    {
        Write(Path("suite/plotvane.ini"), "[Plotvane]\ndir [p] /template\n");
        qputenv("TDIR", m_dir->filePath("suite").toUtf8());
        // Goes with each change of TDIR here: once after setting it and once after cleanup unsets
        // it.
        kvTdirReset();
    }

    // An old project directory with a plotvane.ini naming one library after it.
    std::string OldProject(const char *name)
    {
        const std::string dir = m_old->filePath(QLatin1String(name)).toStdString();
        // For "alu" the second line becomes "dir [r] /lib/alu (alu)". The library name thus tells
        // the projects apart, which lets a test see from the tree which one is open.
        Write(dir + "/plotvane.ini", QByteArray("dir [p] /elsewhere\ndir [r] /lib/") + name + " (" + name + ")\n");
        return dir;
    }

    std::unique_ptr<CQuondelApp> MakeApp()
    {
        auto app = std::make_unique<CQuondelApp>(CQuondelApp::Services{&m_prompt, &m_prompt, &m_help});
        // The runners keep a plain pointer to the application. It stays valid when the unique_ptr
        // is moved to the caller, but not after the test has destroyed the application, so init
        // replaces m_dialogs before the next one.
        m_dialogs.import = [app = app.get()] { return RunSearchOrderImport(*app); };
        m_dialogs.migrate = [app = app.get()](const std::string &list) { return RunProjectMigration(*app, list); };
        // Set before the caller runs InitInstance, since the start-up question can already need
        // the migration runner there.
        app->SetDialogRunners(&m_dialogs);
        return app;
    }

    void ExpectQuestion(const std::string &dir, const std::string &file, PromptAnswer answer)
    {
        // The text must match exactly, and the file is given in full: for /x/alu the question
        // reads "Import project /x/alu as /x/alu/alu.kpj?".
        m_prompt.ExpectMessage("Import project " + dir + " as " + file + "?", PromptIcon::Question,
                               PromptButtons::YesNo, answer);
    }

private slots:
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void init()
    {
        // Drops the runners of the previous test together with their pointers to its application.
        m_dialogs = CTestDialogs();
        m_dir = std::make_unique<CScratchHome>();
        QVERIFY(m_dir->isValid());
        m_old = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quondel-old-XXXXXX"));
        QVERIFY(m_old->isValid());
        m_prompt = CQtScriptedPrompt();
    }

    void cleanup()
    {
        qunsetenv("TDIR");
        kvTdirReset();
        // Both directories go before the check below, because a failing QVERIFY2 returns at once
        // and would skip whatever followed it.
        m_dir.reset();
        m_old.reset();
        QVERIFY2(m_prompt.Failures().empty(), Joined(m_prompt.Failures()).c_str());
    }

    void importAsksForAFileAndShowsItsLibrariesInTheTree()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        const std::string ini = Path("old/plotvane.ini");
        // Three directory lines, yet two libraries are expected below: the [p] line adds none, so
        // /lib/a is the first row under the root.
        Write(ini, "dir [p] /work\ndir [r] /lib/a (a)\ndir [pw] /mine (mine)\n");
        m_prompt.ExpectOpenFile(ini, FileChooserCheck{"Plotvane Ini (*.ini)|*.ini|All Files (*.*)|*.*||",
                                                      "plotvane.ini", std::nullopt});
        // Checked on its own because trigger() does nothing on a disabled action, and the later
        // comparisons would then fail without showing why.
        QVERIFY(app->MainFrame()->Action(kCmdImport)->isEnabled());
        app->MainFrame()->Action(kCmdImport)->trigger();
        QCOMPARE(app->Document()->GetNumLibraries(), 2);
        QVERIFY(app->Document()->IsModified());
        QVERIFY(app->MainFrame()->isWindowModified());
        CTreeComponent &tree = *app->View()->Tree().Component();
        const auto root = tree.GetItemAt(0);
        QCOMPARE(tree.GetItemText(tree.GetFirstChild(root)), std::string("/lib/a (a)"));

        // Cancelled: nothing changes.
        m_prompt.ExpectOpenFile(std::nullopt);
        // The document still holds the two libraries of the first import, so an import that
        // cleared it before asking would show here.
        app->MainFrame()->Action(kCmdImport)->trigger();
        QCOMPARE(app->Document()->GetNumLibraries(), 2);
    }

    // The command tells its caller whether it imported: yes, cancelled, or a file that
    // cannot be read (after its message).
    void importAnswersWhetherItImported()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        const std::string ini = Path("old/plotvane.ini");
        Write(ini, "dir [r] /lib/a (a)\n");
        // Counting from here shows that the successful import adds exactly one library, and the
        // last comparison that neither the cancelled nor the failed one adds another.
        const int before = app->Document()->GetNumLibraries();
        m_prompt.ExpectOpenFile(ini);
        QVERIFY(app->OnImport());
        QCOMPARE(app->Document()->GetNumLibraries(), before + 1);
        m_prompt.ExpectOpenFile(std::nullopt);
        QVERIFY(!app->OnImport());
        m_prompt.ExpectOpenFile(Path("old/missing.ini"));
        m_prompt.ExpectMessage(kSearchOrderUnreadableMessage, PromptIcon::Error);
        QVERIFY(!app->OnImport());
        QCOMPARE(app->Document()->GetNumLibraries(), before + 1);
    }

    // The migration likewise: cancelled at the chooser, a list that cannot be read, and a
    // list read.
    void migrateAnswersWhetherItReadTheList()
    {
        MakeSuite();
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        m_prompt.ExpectOpenFile(std::nullopt);
        // A chooser is scripted for this call alone. The two calls below pass a path and must go
        // straight to the list.
        QVERIFY(!app->OnMigrate(std::string()));
        const std::string missing = Path("old/missing.lst");
        m_prompt.ExpectMessage(UserMessage(kMigrationListUnreadableMessage, {missing}), PromptIcon::None);
        QVERIFY(!app->OnMigrate(missing));
        const std::string alu = OldProject("alu");
        const std::string list = Path("old/project.lst");
        Write(list, QByteArray("0\n") + alu.c_str() + "\n");
        // Answered No, and OnMigrate still returns true: its result says that the list was read,
        // not that a project was converted.
        ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::No);
        QVERIFY(app->OnMigrate(list));
    }

    void migrateAsksForAListAndOpensItsCurrentProject()
    {
        // The suite gets no vf/project.lst in this test, so InitInstance has no old list to ask
        // about and the first prompt is the chooser of the command.
        MakeSuite();
        const std::string alu = OldProject("alu");
        const std::string cpu = OldProject("cpu");
        const std::string list = Path("old/project.lst");
        // The first line is the zero-based number of the current project, and a line with a bar
        // separates the entries. With 1, alu is entry 0 and cpu entry 1, so cpu must be the
        // project left open.
        Write(list, QByteArray("1\n") + alu.c_str() + "\n|\n" + cpu.c_str() + "\n");
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        m_prompt.ExpectOpenFile(list, FileChooserCheck{"Project File (*.lst)|*.lst|All Files (*.*)|*.*||", "lst",
                                                       "project.lst"});
        // The questions are scripted in list order, one for each project, whichever of them is
        // current.
        ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::Yes);
        ExpectQuestion(cpu, cpu + "/cpu.kpj", PromptAnswer::Yes);
        app->MainFrame()->Action(kCmdMigrate)->trigger();
        QCOMPARE(app->Document()->GetPathName(), cpu + "/cpu.kpj");
        QCOMPARE(app->MainFrame()->ShownTitle(),
                 QString::fromStdString(cpu + "/cpu.kpj - Korvalent Project Manager"));
        QCOMPARE(ActiveProjectRecord(), cpu + "/cpu.kpj");
        // The project that is not current is converted as well: its file is on disk although the
        // document shows cpu.
        QVERIFY(QFile::exists(QString::fromStdString(alu + "/alu.kpj")));
        CTreeComponent &tree = *app->View()->Tree().Component();
        QCOMPARE(tree.GetItemText(tree.GetFirstChild(tree.GetItemAt(0))), std::string("/lib/cpu (cpu)"));
    }

    void migrateOffersToSaveUnsavedChangesFirst()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        // Changes the document directly, which leaves it modified and still untitled, as the
        // expected question says.
        app->Document()->AddLib("/lib/mine", "", LibReadonly, -1);
        m_prompt.ExpectMessage("Save changes to Untitled?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::Cancel);
        app->MainFrame()->Action(kCmdMigrate)->trigger();
        QCOMPARE(app->Document()->GetNumLibraries(), 1); // cancelled: no chooser, nothing replaced
    }

    void theStartUpQuestionMigratesTheSuitesOldProjects()
    {
        MakeSuite();
        const std::string alu = OldProject("alu");
        // The start-up question looks for the list here, under the directory TDIR names, so both
        // must exist before InitInstance runs.
        const std::string list = Path("suite/vf/project.lst");
        Write(list, QByteArray("0\n") + alu.c_str() + "\n");
        auto app = MakeApp();
        m_prompt.ExpectMessage("No Active Project found, Do you want to convert Pre-Tarnwick Office projects\n"
                               "into new project files from " + list + "?",
                               PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes);
        ExpectQuestion(alu, alu + "/alu.kpj", PromptAnswer::Yes);
        // Both questions are raised and answered inside this call, and the migrated project is
        // already open when it returns.
        QVERIFY(app->InitInstance(CCommandLine()));
        QCOMPARE(app->Document()->GetPathName(), alu + "/alu.kpj");
        QCOMPARE(ActiveProjectRecord(), alu + "/alu.kpj");
        QVERIFY(!app->NoActiveProject());
        // The question does not come again after File New.
        m_prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No);
        // A repeated start-up question would be unscripted and show up in cleanup. New returns
        // true even though its own question is answered No.
        QVERIFY(app->FileCommands()->New());
    }

    void archiveWithoutTheArchiverOnPathIsReportedAndTheProgramGoesOn()
    {
        const QByteArray oldPath = qgetenv("PATH");
        // Restores PATH on an early return from a failed check too. Declared before the
        // application, it runs after the application is destroyed.
        const auto restore = qScopeGuard([&oldPath] { qputenv("PATH", oldPath); });
        QDir().mkpath(m_dir->filePath("emptybin"));
        // Replaces PATH instead of extending it, so that no archiver installed on the machine can
        // be found. The lookup then fails with the system's "No such file or directory", the text
        // expected in the message.
        qputenv("PATH", m_dir->filePath("emptybin").toUtf8());
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        m_prompt.ExpectMessage(UserMessage(kArchiveStartFailedMessage, {"No such file or directory"}), PromptIcon::Error);
        QVERIFY(app->MainFrame()->Action(kCmdArchive)->isEnabled());
        app->MainFrame()->Action(kCmdArchive)->trigger();
        QVERIFY(app->MainFrame()->isVisible());
        QVERIFY(app->MainFrame()->Action(kCmdFileNew)->isEnabled());
        // Its caller is told that nothing was started.
        m_prompt.ExpectMessage(UserMessage(kArchiveStartFailedMessage, {"No such file or directory"}), PromptIcon::Error);
        QVERIFY(!app->OnArchive());
    }

    void archiveStartsTheArchiverInTheCurrentDirectoryWithoutWaiting()
    {
        // The stand-in notes where it runs and how many arguments it got, then stays until
        // the test lets it go: a command that waited for it would never return.
        const QString bin = m_dir->filePath("bin");
        QDir().mkpath(bin);
        const QString marker = m_dir->filePath("started");
        const QString release = m_dir->filePath("release");
        const QString finished = m_dir->filePath("finished");
        // The note is written under a temporary name and then renamed, so a marker that exists is
        // complete. The loop ends after 400 rounds of 0.05 s, about 20 s, even if nobody releases
        // it, and the finished file is its last act.
        Write((bin + "/archive.exe").toStdString(),
              ("#!/bin/sh\nexec >/dev/null 2>&1 </dev/null\nprintf '%s|%s' \"$PWD\" \"$#\" > '" + marker + ".tmp'\nmv '"
               + marker + ".tmp' '" + marker + "'\nn=0\nwhile [ ! -e '" + release + "' ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done\n"
               + "touch '" + finished + "'\n")
                  .toUtf8());
        // A newly written file has no execute permission, and without it the script could not be
        // started as a program.
        QFile::setPermissions(bin + "/archive.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        // Creates the release file and then waits for the script to finish, since cleanup removes
        // the directory in which the script still has to write. The 30 s limit is longer than the
        // script's own 20 s.
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", oldPath);
            QFile go(release);
            go.open(QIODevice::WriteOnly);
            go.close();
            // Gone before its directory is removed.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(finished), 30000);
        });
        qputenv("PATH", (bin + ":" + QString::fromLocal8Bit(oldPath)).toUtf8());
        const QString work = m_dir->filePath("work");
        QDir().mkpath(work);
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        // Set after start-up and directly before the command, so the directory the script notes is
        // the one current at the moment of the call.
        QDir::setCurrent(work);
        QVERIFY(app->OnArchive());
        // OnArchive returns without waiting, so the script may not have run yet and its marker has
        // to be polled for.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        // The script writes its directory, a bar and its argument count, so 0 means that no
        // argument was passed. The canonical path allows for a temporary directory reached through
        // a symbolic link.
        QCOMPARE(QString::fromUtf8(started.readAll()), QDir(work).canonicalPath() + "|0");
        QVERIFY(!QFile::exists(release)); // still running: nobody waited for it
    }
};

// Supplies main with an application object and runs the private slots in order, with init and
// cleanup around each test.
QTEST_MAIN(TestOldProjectCommands)
#include "test_oldprojectcommands.moc"
