// The application's link to the stand-in editor on a private bus: the editor's project
// taken over at start-up (with the save question for a modified document), the document
// pushed to the editor on open and on a new primary directory, re-entry of ConnectEditor,
// commands disabled while the editor has windows open, an editor that vanishes, and an
// instance started for automation that never links. The program's own routes for
// automation (posted commands, bringing the window forward) are driven over the bus too.

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>

#include <kvlib/kvtdir.h>

#include "app/appmessages.h"
#include "app/cmainframe.h"
#include "app/ceditorsession.h"
#include "app/cfilecommands.h"
#include "app/cquondelapp.h"
#include "app/instancehandover.h"
#include "app/searchorderrunner.h"
#include "tests/app/ctestdialogs.h"
#include "automation/cdocumentautomation.h"
#include "automation/ceditorlink.h"
#include "framework/core/ihelpservice.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/csearchorderdlg.h"
#include "project/cquondeldoc.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/support/buschild.h"
#include "framework/core/commandids.h"
#include "tests/support/cqtscriptedprompt.h"
#include "view/cquondelview.h"

using WizardStart = IDialogRunners::WizardStart;
using WizardEnd = IDialogRunners::WizardEnd;

namespace {

// A scripted prompt that runs a hook before each message (as a modal box lets events
// through, which may activate the window again).
class CHookedPrompt : public CQtScriptedPrompt {
public:
    // The hook runs while the caller still waits for its answer, so it sees the application in the
    // middle of the operation. An empty hook is skipped, which leaves a plain scripted prompt.
    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons) override
    {
        if (hook)
            hook();
        return CQtScriptedPrompt::Show(message, icon, buttons);
    }
    // Often captures a test's locals by reference, so it has to be cleared before those locals go
    // out of scope.
    std::function<void()> hook;
};

// The stand-in editor's debug interface.
class Sim {
public:
    // Assigning m_child builds the new BusChild before the previous one is destroyed. The tests
    // therefore assign an empty Sim first when they need the old editor gone.
    bool Start(const QStringList &switches)
    {
        m_child = std::make_unique<BusChild>(QStringLiteral(PLOTVANE_SIM_PATH), QStringList{"--quiet"} + switches);
        return m_child->Start(QStringLiteral("Plotvane.Application"));
    }
    // Needs an earlier Start, because m_child is null until then. The BusChild object itself is
    // kept, so only the process behind it goes.
    void Kill() { m_child->Kill(); }
    QStringList Dump()
    {
        QDBusInterface debug(QStringLiteral("Plotvane.Application"), QStringLiteral("/Plotvane/Debug"),
                             QStringLiteral("Plotvane.Debug"));
        const QDBusReply<QString> reply = debug.call(QStringLiteral("Dump"));
        return reply.value().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Keeps the lines that begin with "library" and a tab, and cuts those 8 characters off:
    // "library\t1\t/new\tN" becomes "1\t/new\tN". The order of the dump is kept.
    QStringList Libraries()
    {
        QStringList libraries;
        for (const QString &line : Dump())
            if (line.startsWith(QStringLiteral("library\t")))
                libraries << line.mid(8);
        return libraries;
    }
    // The tab is part of the match, so a key does not hit a longer key that merely begins with it.
    // For "project" the value starts at position 8. A key that is present with nothing after the
    // tab gives an empty string, which stays distinct from "<missing>".
    QString Value(const QString &key)
    {
        for (const QString &line : Dump())
            if (line.startsWith(key + QLatin1Char('\t')))
                return line.mid(key.size() + 1);
        return QStringLiteral("<missing>");
    }
    QStringList Calls()
    {
        QDBusInterface debug(QStringLiteral("Plotvane.Application"), QStringLiteral("/Plotvane/Debug"),
                             QStringLiteral("Plotvane.Debug"));
        const QDBusReply<QStringList> reply = debug.call(QStringLiteral("Calls"));
        return reply.value();
    }
    // The call blocks until the editor has replied, so the new state is in force before the test's
    // next step.
    void Set(const char *member, const QVariant &value)
    {
        QDBusInterface debug(QStringLiteral("Plotvane.Application"), QStringLiteral("/Plotvane/Debug"),
                             QStringLiteral("Plotvane.Debug"));
        debug.call(QLatin1String(member), value);
    }

private:
    std::unique_ptr<BusChild> m_child;
};

} // namespace

// QtTest runs init and cleanup around each test slot, and each test builds its own application.
// The order of starting matters: an editor started before InitInstance is linked during start-up,
// while one started afterwards is linked by a later ConnectEditor or window activation.
class TestAppEditorLink : public QObject {
    Q_OBJECT

private:
    CTestDialogs m_dialogs; // outlives each test's application
    AppTestBus m_bus;
    std::unique_ptr<CScratchHome> m_dir;
    CHookedPrompt m_prompt;
    CQuietHelp m_help;
    Sim m_sim;

    std::string Path(const char *name) const { return m_dir->filePath(QLatin1String(name)).toStdString(); }
    // Same path as Path gives, for comparisons with Qt strings; the document's interface uses
    // std::string. Neither function creates the file or checks that it exists.
    QString QPath(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

    std::unique_ptr<CQuondelApp> MakeApp()
    {
        // One prompt fills both message services, so whichever route a message takes, it meets the
        // same script. The application is handed pointers to members of this fixture, and a test's
        // local application is gone before they are.
        return std::make_unique<CQuondelApp>(CQuondelApp::Services{&m_prompt, &m_prompt, &m_help});
    }

    // A primary directory with the template of its search-order file.
    QString MakePrimary(const char *name)
    {
        // mkpath also succeeds for a directory that already exists, and opening the file for
        // writing truncates it, so a test may call this again with the same name.
        QDir().mkpath(QPath(name));
        QFile ini(QPath(name) + QStringLiteral("/plotvane.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("dir [p] x\n");
        return QPath(name);
    }

    // A project file with two libraries whose primary directory exists.
    std::string MakeProject(const char *name, const char *primaryName)
    {
        const std::string primary = MakePrimary(primaryName).toStdString();
        // A prompt and application of its own keep the building of the file away from the script
        // in m_prompt and from the application under test.
        CQtScriptedPrompt quiet;
        CQuondelApp host(CQuondelApp::Services{&quiet, &quiet, &m_help});
        CQuondelDoc document(quiet, host);
        document.SetPrimaryDirectory(primary.c_str());
        // The position -1 appends, so the saved order is /lib/one, then /lib/two. Later checks
        // compare the list in this order.
        document.AddLib("/lib/one", "ONE", LibReadonly, -1);
        document.AddLib("/lib/two", "", LibMegafile, -1);
        const std::string file = Path(name);
        document.OnSaveDocument(file.c_str());
        return file;
    }

    // The stand-in editor with a project of its own: a primary directory that exists and
    // three libraries, one of each kind the document converts.
    bool StartEditorWithProject(const QStringList &more = {})
    {
        MakePrimary("editorprimary");
        // Each library switch reads type:path:alias, with the alias optional, and uses the
        // editor's type numbers. These differ from the document's: the editor's 2, 1 and 3 here
        // turn into the document's 0, 1 and 2, that is read-only, writeable and megafile.
        return m_sim.Start(QStringList{"--project", QPath("editor.kpj"), "--primary", QPath("editorprimary"),
                                       "--library", "2:/ed/ro:RO", "--library", "1:/ed/w", "--library", "3:/ed/m:M"} +
                           more);
    }

    // Gives the same tab-separated layout as Sim::Libraries, but with the document's type numbers,
    // so the two lists cannot be compared directly: a read-only library begins with 0 here and
    // with 2 there.
    QStringList DocumentLibraries(const CQuondelDoc &doc) const
    {
        QStringList libraries;
        // Path and alias go into one arg call, which fills both places in a single pass. A percent
        // sequence inside the path is thus not taken for the alias's place.
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            libraries << QStringLiteral("%1\t%2\t%3")
                             .arg(doc.GetLibraryType(i))
                             .arg(QString::fromStdString(doc.GetLibraryPath(i)),
                                  QString::fromStdString(doc.GetLibraryAlias(i)));
        return libraries;
    }

    // Delivers the activation straight to the frame and returns once it has been handled, so a
    // test does not depend on the window system giving the window focus.
    static void Activate(CQuondelApp &app)
    {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(app.MainFrame(), &activate);
    }

private slots:
    // When this fails, QtTest runs none of the tests, so no test has to check for the bus itself.
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void init()
    {
        // A failed check returns from a test at once and can leave runners, expected messages or a
        // hook behind. Replacing the objects here keeps them out of the next test.
        m_dialogs = CTestDialogs();
        m_dir = std::make_unique<CScratchHome>();
        QVERIFY(m_dir->isValid());
        m_prompt = CHookedPrompt();
        m_sim = Sim();
    }

    void cleanup()
    {
        // The editor goes before the directory its project paths lie in. The prompt's failures are
        // checked last, because a failing check returns at once and would skip the tidying.
        m_sim = Sim();
        m_dir.reset();
        QVERIFY2(m_prompt.Failures().empty(), Joined(m_prompt.Failures()).c_str());
    }

    void atStartUpTheEditorsProjectIsTakenOverSavedAndMadeActive()
    {
        QVERIFY(StartEditorWithProject());
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        CQuondelDoc &doc = *app->Document();
        QVERIFY(app->GetEditor() != nullptr);
        QCOMPARE(DocumentLibraries(doc), QStringList({"0\t/ed/ro\tRO", "1\t/ed/w\t", "2\t/ed/m\tM"}));
        QCOMPARE(QString::fromStdString(doc.GetPrimaryDirectory()), QPath("editorprimary"));
        QCOMPARE(QString::fromStdString(doc.GetPathName()), QPath("editor.kpj"));
        // Unmodified and present on disk together show that the take-over ended with a save, not
        // just with a cleared flag.
        QVERIFY(!doc.IsModified());
        QVERIFY(QFile::exists(QPath("editor.kpj")));
        CTarnwickOffice office;
        QCOMPARE(QString::fromUtf8(office.GetActiveProject()), QPath("editor.kpj"));
        QCOMPARE(app->MainFrame()->ShownTitle(), QStringLiteral("editor.kpj - Korvalent Project Manager"));
        // Taking the project over never talked back to the editor.
        for (const QString &call : m_sim.Calls())
            QVERIFY2(!call.startsWith("AddLibrary") && !call.startsWith("RemoveLibrary") &&
                         !call.startsWith("NewProject") && !call.startsWith("SetProjectPath"),
                     qPrintable(call));

        // Linked now: a library added to the document reaches the editor.
        QVERIFY(doc.AddLib("/new", "N", LibWriteable, -1));
        // This comes after the check of the recorded calls, since adding a library makes such a
        // call itself. Writeable is 1 in both numberings, so the type reads the same on either
        // side.
        QCOMPARE(m_sim.Libraries().last(), QStringLiteral("1\t/new\tN"));
    }

    void aModifiedDocumentIsOfferedForSavingBeforeTheEditorsProjectReplacesIt()
    {
        struct Case {
            PromptAnswer answer;
            bool linked;
        };
        // Only Cancel stops the link. Yes and No both go on to the editor's project and differ
        // just in what is left in the old file.
        const Case cases[] = {{PromptAnswer::Yes, true}, {PromptAnswer::No, true}, {PromptAnswer::Cancel, false}};
        for (const Case &c : cases) {
            // Written afresh in each round, because the Yes round saves a third library into it
            // and the counts below start from two.
            const std::string file = MakeProject("mine.kpj", "myprimary");
            auto app = MakeApp();
            QVERIFY(app->InitInstance(CCommandLine::FromArguments({file})));
            // The window's first activation (which links to a running editor) has come and
            // gone before the editor starts: the link is made by the call below only.
            QVERIFY(QTest::qWaitForWindowActive(app->MainFrame()));
            QVERIFY(app->GetEditor() == nullptr);
            CQuondelDoc &doc = *app->Document();
            // Makes three libraries in memory against two on disk. This difference is what later
            // tells a saved file from an untouched one.
            QVERIFY(doc.AddLib("/added/before", "", LibReadonly, -1));
            QVERIFY(doc.IsModified());

            QVERIFY(StartEditorWithProject());
            m_prompt.ExpectMessage("Save changes to " + file + "?", PromptIcon::Exclamation,
                                   PromptButtons::YesNoCancel, c.answer);
            QCOMPARE(app->ConnectEditor(), c.linked);

            // Yes saved the change into the project's own file first.
            CQtScriptedPrompt quiet;
            // The file is read back through a separate document and host, so the check sees what
            // is on disk and not what the live document holds.
            CQuondelApp host(CQuondelApp::Services{&quiet, &quiet, &m_help});
            CQuondelDoc saved(quiet, host);
            QVERIFY(saved.OnOpenDocument(file.c_str()));
            // Yes gives /lib/one, /lib/two and /added/before, so 3; No and Cancel leave the first
            // 2.
            QCOMPARE(saved.GetNumLibraries(), c.answer == PromptAnswer::Yes ? 3 : 2);

            if (c.linked) {
                QCOMPARE(QString::fromStdString(doc.GetPathName()), QPath("editor.kpj"));
                QCOMPARE(doc.GetNumLibraries(), 3);
                // The count alone proves nothing here, as the document had three libraries before
                // the take-over too. The first path shows whose project it is.
                QCOMPARE(QString::fromStdString(doc.GetLibraryPath(0)), QStringLiteral("/ed/ro"));
            } else {
                // Cancel: the document stays as it was, still modified, and unlinked.
                QCOMPARE(doc.GetPathName(), file);
                QCOMPARE(doc.GetNumLibraries(), 3);
                QVERIFY(doc.IsModified());
                QVERIFY(app->GetEditor() == nullptr);
                doc.SetModifiedFlag(false);
            }
            // The next round expects no link after its start-up, so this editor must be gone
            // before another application is made.
            m_sim = Sim();
            app.reset();
            // Removal is tried in every round but has to succeed only after a link, when the
            // take-over has saved the file. With it gone, the next round cannot pass on a
            // leftover.
            QVERIFY(QFile::remove(QPath("editor.kpj")) || !c.linked);
        }
    }

    void anEditorWithoutAProjectFileGivesAnUntitledModifiedProject()
    {
        MakePrimary("edprim");
        // No project switch is given, so the document has no path to be saved under. That is why
        // it stays modified here, unlike in the start-up test.
        QVERIFY(m_sim.Start({"--primary", QPath("edprim"), "--library", "1:/ed/w"}));
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        CQuondelDoc &doc = *app->Document();
        QVERIFY(app->GetEditor() != nullptr);
        QVERIFY(doc.GetPathName().empty());
        QVERIFY(doc.IsModified());
        QCOMPARE(doc.GetNumLibraries(), 1);
        QCOMPARE(QString::fromStdString(doc.GetPrimaryDirectory()), QPath("edprim"));
        doc.SetModifiedFlag(false);
    }

    void connectEditorReenteredWhileItWaitsAnswersFalse()
    {
        const std::string file = MakeProject("mine.kpj", "myprimary");
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine::FromArguments({file})));
        // Setting the flag is enough to raise the save question; the content need not change.
        app->Document()->SetModifiedFlag(true);
        QVERIFY(StartEditorWithProject());

        std::vector<bool> nested;
        // Runs inside the outer ConnectEditor, while its question is open. Once a result has been
        // recorded, later messages pass straight through, so the list ends with exactly two
        // entries.
        m_prompt.hook = [&] {
            if (!nested.empty())
                return;
            nested.push_back(app->ConnectEditor());
            // A view activation meanwhile connects too, and goes straight on.
            Activate(*app);
            nested.push_back(app->GetEditor() != nullptr);
        };
        m_prompt.ExpectMessage("Save changes to " + file + "?", PromptIcon::Exclamation, PromptButtons::YesNoCancel,
                               PromptAnswer::No);
        QVERIFY(app->ConnectEditor());
        // The hook refers to locals of this test, while the prompt lives on in the fixture.
        m_prompt.hook = nullptr;
        // First the nested ConnectEditor answered false, then the activation left the application
        // still without a link. Only the outer call makes it, after the No.
        QCOMPARE(nested, std::vector<bool>({false, false}));
        QVERIFY(app->GetEditor() != nullptr);
        // Once it has returned, connecting again finds the link.
        QVERIFY(app->ConnectEditor());
    }

    void openingAProjectAndANewPrimaryDirectoryArePushedToTheEditor()
    {
        const std::string file = MakeProject("mine.kpj", "myprimary");
        QVERIFY(StartEditorWithProject());
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QVERIFY(app->GetEditor() != nullptr);

        QVERIFY(app->FileCommands()->OpenProject(file));
        QCOMPARE(m_sim.Value("project"), QString::fromStdString(file));
        QCOMPARE(m_sim.Value("primary"), QPath("myprimary"));
        // The editor's own three libraries are gone, so opening a project replaces its list
        // instead of adding to it. Types are converted on the way out: the document's 0 and 2
        // arrive as 2 and 3.
        QCOMPARE(m_sim.Libraries(), QStringList({"2\t/lib/one\tONE", "3\t/lib/two\t"}));

        app->Document()->SetPrimaryDirectory(MakePrimary("elsewhere").toStdString().c_str());
        QCOMPARE(m_sim.Value("primary"), QPath("elsewhere"));
        // A new primary directory leaves the list as it was, with nothing lost or entered twice.
        QCOMPARE(m_sim.Libraries(), QStringList({"2\t/lib/one\tONE", "3\t/lib/two\t"}));
        app->Document()->SetModifiedFlag(false);
    }

    void commandsThatChangeTheProjectAreDisabledWhileTheEditorHasWindowsOpen()
    {
        QVERIFY(StartEditorWithProject({"--windows", "2"}));
        auto app = MakeApp();
        // Set before InitInstance, so that a wizard started from there would end at once as
        // cancelled instead of opening a dialog.
        m_dialogs.wizard = [](const std::string &, WizardStart, const std::string &) { return WizardEnd::Cancelled; };
        app->SetDialogRunners(&m_dialogs);
        QVERIFY(app->InitInstance(CCommandLine()));
        Activate(*app);
        const int changing[] = {kCmdWizard, kCmdFileNew, kCmdFileOpen};
        for (const int id : changing)
            QVERIFY2(!app->MainFrame()->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        // Saving does not put another project in place of the current one, so it stays available.
        QVERIFY(app->MainFrame()->Action(kCmdFileSave)->isEnabled());
        QVERIFY(app->EditorHasOpenWindows());

        // The window is activated again after this, before the actions are looked at, as their
        // state is brought up to date on activation.
        m_sim.Set("SetWindows", 0);
        Activate(*app);
        for (const int id : changing)
            QVERIFY2(app->MainFrame()->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(!app->EditorHasOpenWindows());
    }

    void theWizardRefusesToRunWhileTheEditorHasWindowsOpen()
    {
        QVERIFY(StartEditorWithProject({"--windows", "1"}));
        auto app = MakeApp();
        int runs = 0;
        // The comma expression counts the run and then returns Cancelled. The count staying 0
        // shows that the refusal comes before the runner is reached.
        m_dialogs.wizard = [&runs](const std::string &, WizardStart, const std::string &) { return ++runs, WizardEnd::Cancelled; };
        app->SetDialogRunners(&m_dialogs);
        QVERIFY(app->InitInstance(CCommandLine()));
        m_prompt.ExpectMessage(UserMessage(kCloseSchematicsForWizardMessage), PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        QVERIFY(!app->RunWizardDialog());
        QCOMPARE(runs, 0);
    }

    void anEditorThatVanishesIsDroppedSilentlyAndTheDocumentGoesOnAlone()
    {
        QVERIFY(StartEditorWithProject());
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QVERIFY(app->GetEditor() != nullptr);
        // The application still holds its link at this point. The loss comes to light with the
        // next call to the editor, which AddLib makes below.
        m_sim.Kill();

        CQuondelDoc &doc = *app->Document();
        // AddLib still answers true: the document's own change stands even though the editor
        // cannot be told of it.
        QVERIFY(doc.AddLib("/alone", "", LibReadonly, -1));
        QCOMPARE(QString::fromStdString(doc.GetLibraryPath(doc.GetNumLibraries() - 1)), QStringLiteral("/alone"));
        QVERIFY(app->GetEditor() == nullptr);
        QVERIFY(!app->IsEditorAlive());
        // No box, but the status bar says so.
        QCOMPARE(app->MainFrame()->statusBar()->currentMessage(),
                 QStringLiteral("Plotvane stopped answering: the project goes on without it."));
        // The dropped link goes at the next turn of the event loop; nothing is left behind.
        QTest::qWait(0);
        Activate(*app);
        QVERIFY(app->GetEditor() == nullptr);
        QVERIFY(app->MainFrame()->Action(kCmdFileNew)->isEnabled());
        doc.SetModifiedFlag(false);
    }

    // A hung editor holds the Library Search Order dialog only for the link's time-out: the
    // probe of the editor indicator as the dialog opens times out, the link is dropped as
    // elsewhere, and the dialog goes on without the editor (no indicator, no in-use question,
    // a removal reaches the document on OK).
    void aHungEditorIsDroppedByTheLibraryDialogAfterTheTimeout()
    {
        // The settings are written and closed before the application is made, so that it finds the
        // short time-out when it reads them.
        QVERIFY(QDir().mkpath(QPath("config/Korvalent")));
        QFile settings(QPath("config/Korvalent/Korvalent Project Manager.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Automation]\nEditorCallTimeout=1\n");
        settings.close();
        QVERIFY(StartEditorWithProject());
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QVERIFY(app->GetEditor() != nullptr);
        m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(*app, open); };
        app->SetDialogRunners(&m_dialogs);
        // Slowed only after the link exists, so that start-up is not held up and the first slow
        // call is the one the dialog makes.
        m_sim.Set("SetSlow", 5000);

        // The starting values are the opposite of what is expected, so the checks below fail if
        // the dialog never came up and the timer's code returned early.
        bool indicatorShown = true, linkKept = true, removable = false;
        QString status;
        // Queued before the command is triggered, because the trigger returns only when the modal
        // dialog has closed. The dialog's own event loop runs this code, and the captured locals
        // are still alive then.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CSearchOrderDlg *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            indicatorShown = dialog->findChild<QLabel *>("editorIndicator")->isVisible();
            linkKept = app->GetEditor() != nullptr;
            // Gone for good, so that the window does not link to it again when it is
            // active once more.
            m_sim.Kill();
            // Row 0 is /ed/ro, so after the removal and OK the document keeps /ed/w and /ed/m.
            dialog->m_list.Component()->SelectItemAt(0);
            // Read after the selection, which is where an in-use notice would show, and before the
            // removal changes the list.
            status = dialog->findChild<QLabel *>("statusLine")->text();
            auto *remove = dialog->findChild<QPushButton *>("removeButton");
            removable = remove->isEnabled();
            remove->click();
            dialog->findChild<QPushButton *>("okButton")->click();
        });
        app->MainFrame()->Action(kCmdLibraries)->trigger();
        QVERIFY(!indicatorShown);
        QVERIFY(!linkKept);
        QCOMPARE(status, QStringLiteral("Ready"));
        QVERIFY(removable);
        QCOMPARE(DocumentLibraries(*app->Document()), QStringList({"1\t/ed/w\t", "2\t/ed/m\tM"}));
        QCOMPARE(app->MainFrame()->statusBar()->currentMessage(),
                 QStringLiteral("Plotvane stopped answering: the project goes on without it."));
        app->Document()->SetModifiedFlag(false);
    }

    void whileTheEditorIsCalledTheWindowShowsThatItWaits()
    {
        QVERIFY(StartEditorWithProject());
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        QVERIFY(app->GetEditor() != nullptr);
        // Start-up calls the editor too. Its wait cursor has to be gone first, or the check after
        // AddLib could pass on a leftover.
        QTRY_VERIFY(QGuiApplication::overrideCursor() == nullptr);

        QVERIFY(app->Document()->AddLib("/shown", "", LibReadonly, -1));
        // Until the event loop turns again: wait cursor and status text.
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(app->MainFrame()->statusBar()->currentMessage(), QStringLiteral("Waiting for Plotvane..."));
        // The check spins the event loop while it waits, and that is what lets the window restore
        // the cursor and clear the text.
        QTRY_VERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(app->MainFrame()->statusBar()->currentMessage().isEmpty());
        app->Document()->SetModifiedFlag(false);
    }

    void anInstanceStartedForAutomationNeverLinksToTheEditor()
    {
        // The editor is running and has a project to offer, so the missing link can only come from
        // the way the instance was started.
        QVERIFY(StartEditorWithProject());
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine::FromArguments({"-Automation"})));
        QVERIFY(!app->StartedNormally());
        QVERIFY(!app->ConnectEditor());
        Activate(*app);
        QVERIFY(!app->EditorHasOpenWindows());
        QVERIFY(app->GetEditor() == nullptr);
        // An empty list shows that the editor was not even probed, neither by ConnectEditor, nor
        // by the activation, nor by the question about open windows.
        QVERIFY(m_sim.Calls().isEmpty());
        QVERIFY(app->Document()->GetPathName().empty());
    }

    void automationRoutesPostTheCommandAndBringTheWindowForward()
    {
        auto app = MakeApp();
        int runs = 0;
        // Counts the run and returns false without opening a dialog, so the posted command cannot
        // block the test.
        m_dialogs.libraries = [&runs](QPointer<QDialog> &) { return ++runs, false; };
        app->SetDialogRunners(&m_dialogs);
        QVERIFY(app->InitInstance(CCommandLine()));
        // Hidden on purpose, so that being visible afterwards proves the call brought the window
        // back.
        app->MainFrame()->hide();

        // Another program on the bus: its call is served from the event loop.
        QDBusConnection client =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("routes-client"));
        const QDBusMessage editCall = QDBusMessage::createMethodCall(
            QLatin1String(CDocumentAutomation::kService), QLatin1String(CDocumentAutomation::kObjectPath),
            QLatin1String(CDocumentAutomation::kInterface), QStringLiteral("EditLibraries"));
        // The application serves the call on this same thread, so a blocking call would wait for a
        // reply that could not be produced. The checks that follow turn the event loop until the
        // reply is in.
        QDBusPendingCallWatcher edit(client.asyncCall(editCall));
        QTRY_VERIFY(edit.isFinished());
        QCOMPARE(QDBusReply<bool>(edit.reply()).value(), true);
        // Waited for separately: the command is posted, so the reply may arrive before it has run.
        QTRY_COMPARE(runs, 1);
        QVERIFY(app->MainFrame()->isVisible());

        app->MainFrame()->hide();
        QDBusMessage activateCall = QDBusMessage::createMethodCall(
            QLatin1String(CDocumentAutomation::kService), QLatin1String(kMainWindowObjectPath),
            QLatin1String(kMainWindowInterface), QStringLiteral("Activate"));
        activateCall << QStringLiteral("token-1");
        QDBusPendingCallWatcher activate(client.asyncCall(activateCall));
        QTRY_VERIFY(activate.isFinished());
        // A wrong path, interface or argument would come back as an error reply, which also counts
        // as finished, so finishing alone is not enough.
        QVERIFY2(!activate.isError(), qPrintable(activate.error().message()));
        QVERIFY(app->MainFrame()->isVisible());
        // QtDBus keeps a named connection until it is disconnected by name, and connecting again
        // under that name would return the old one.
        QDBusConnection::disconnectFromBus(QStringLiteral("routes-client"));
    }
};

// Supplies main with a single QApplication shared by all the tests; the CQuondelApp objects come
// and go within it. The moc file is included below because the Q_OBJECT class is defined in a
// source file.
QTEST_MAIN(TestAppEditorLink)
#include "test_appeditorlink.moc"
