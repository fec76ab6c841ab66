// The gate in front of every change that replaces the document or edits it from outside the
// window: each way in, with a modified project open, asks the save question where someone is
// at the window (Cancel keeps the project and its mark), refuses where nobody is, and while
// a modal window is up the bus members that change the document or open a window answer
// busy, read-only ones answer, and hand-overs wait and are then acted on in order.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

#include "app/cmainframe.h"
#include "app/cfilecommands.h"
#include "app/cquondelapp.h"
#include "app/documentgate.h"
#include "app/instancehandover.h"
#include "automation/cdocumentautomation.h"
#include "project/cquondeldoc.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/app/ctestdialogs.h"
#include "tests/support/buschild.h"
#include "tests/support/cqtscriptedprompt.h"

using WizardStart = IDialogRunners::WizardStart;
using WizardEnd = IDialogRunners::WizardEnd;

namespace {

// The document's object and the main window's object are both called under this one service name,
// so Send needs just a path and an interface to tell them apart.
const QString kDocService = QLatin1String(CDocumentAutomation::kService);

// A call from a connection of its own, answered while this thread's event loop runs.
class CClient {
public:
    // Qt keeps connections by name, and a second connectToBus with the same name hands back the
    // existing one. Two clients alive at once would therefore share a connection, so the tests
    // keep one at a time.
    CClient() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("gate-client"))) {}
    // Gives the name back, so that the next CClient connects afresh. The connection itself closes
    // when the last reference to it goes, and m_bus is still one while this body runs.
    ~CClient() { QDBusConnection::disconnectFromBus(QStringLiteral("gate-client")); }

    // Returns at once with the call still under way. The program under test lives in this same
    // thread, so a blocking call would stop the event loop that has to produce the answer. The
    // 20000 is the timeout in milliseconds, after which Qt finishes the call with an error.
    QDBusPendingCall Send(const QString &path, const QString &interface, const QString &member,
                          const QVariantList &arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kDocService, path, interface, member);
        call.setArguments(arguments);
        return m_bus.asyncCall(call, 20000);
    }
    QDBusPendingCall Document(const QString &member, const QVariantList &arguments = {})
    {
        return Send(QLatin1String(CDocumentAutomation::kObjectPath), QLatin1String(CDocumentAutomation::kInterface),
                    member, arguments);
    }
    // The D-Bus member is HandOver in each case; what is to be done travels as the first argument.
    // For "Open" the second argument is a project path, for "RunTutorial" a tutorial's name.
    QDBusPendingCall HandOver(const QString &member, const QString &argument)
    {
        return Send(QLatin1String(kMainWindowObjectPath), QLatin1String(kMainWindowInterface),
                    QStringLiteral("HandOver"), {member, argument});
    }
    // Runs the event loop until the answer is there, which lets the program in this thread do its
    // work meanwhile. It can be called from inside a dialog runner too, and returns at once for a
    // call already answered. On a timeout the message is an empty one: its type is not
    // ReplyMessage and it has no error name, so the callers' checks fail on it.
    static QDBusMessage Wait(QDBusPendingCall pending)
    {
        QDBusPendingCallWatcher watcher(pending);
        if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 20000))
            return {};
        return watcher.reply();
    }

private:
    QDBusConnection m_bus;
};

// A scripted prompt that runs a hook before each message (to look at the program while the
// question is up).
class CHookedPrompt : public CQtScriptedPrompt {
public:
    // The hook runs first, so it sees the program in the state in which the question was raised.
    // The answer and the check against the script are left to the base class.
    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons) override
    {
        if (hook)
            hook();
        return CQtScriptedPrompt::Show(message, icon, buttons);
    }
    // An empty function means no hook. What a test captures by reference has to live until the
    // hook is cleared or the prompt is replaced.
    std::function<void()> hook;
};

} // namespace

// One bus serves the whole run, while the scratch home, the prompt and the dialog runners are
// renewed for each test by init. The application is a local of each test, so it is gone before
// cleanup removes the home its files lie in.
class TestDocumentGate : public QObject {
    Q_OBJECT

private:
    CTestDialogs m_dialogs; // outlives each test's application
    // Held by pointer so that a test can drop one home and make the next in the middle of its run.
    // Path and MakeProject dereference it, so they can be used once init has run.
    std::unique_ptr<CScratchHome> m_dir;
    CHookedPrompt m_prompt;
    CQuietHelp m_help;
    AppTestBus m_bus;

    std::string Path(const char *name) const { return m_dir->filePath(QLatin1String(name)).toStdString(); }

    // Writes a project with one library by saving a document that has nothing to do with the
    // program under test. Called twice in one home, it makes two projects that share the primary
    // directory; a file of the same name is saved over.
    std::string MakeProject(const char *name, const char *library)
    {
        QDir().mkpath(m_dir->filePath("primary"));
        QFile ini(m_dir->filePath("primary/plotvane.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("dir [p] x\n");
        // Closing flushes the text to disk before the document below is pointed at the directory.
        ini.close();
        // Whatever is asked or told while the file is being made goes to this prompt. m_prompt may
        // already hold the questions expected of the way in under test, and those must not be used
        // up here.
        CQtScriptedPrompt quiet;
        // InitInstance is not called on this one: it merely serves as the host that the document's
        // constructor asks for.
        CQuondelApp host(CQuondelApp::Services{&quiet, &quiet, &m_help});
        CQuondelDoc document(quiet, host);
        document.SetPrimaryDirectory(Path("primary").c_str());
        document.AddLib(library, "", LibReadonly, -1);
        const std::string file = Path(name);
        document.OnSaveDocument(file.c_str());
        return file;
    }

    // A running program with A.kpj open and a library added to it (title A.kpj*).
    std::unique_ptr<CQuondelApp> StartWithModifiedA(const std::vector<std::string> &switches = {})
    {
        const std::string a = MakeProject("A.kpj", "/lib/a");
        auto app = std::make_unique<CQuondelApp>(CQuondelApp::Services{&m_prompt, &m_prompt, &m_help});
        // With no switches the project's path is the program's argument, as when a file is given
        // at the start. With switches, such as -Automation, the arguments are the switches alone
        // and A is opened on the document afterwards.
        std::vector<std::string> args = switches;
        if (switches.empty())
            args.push_back(a);
        // QVERIFY cannot be used in a function that returns a value, so a failed start is passed
        // on as nullptr and each caller verifies the pointer before it goes on.
        if (!app->InitInstance(CCommandLine::FromArguments(args)))
            return nullptr;
        if (!switches.empty() && !app->Document()->OpenDocumentFile(a.c_str()))
            return nullptr;
        // A was saved with one library, so this one lands at index 1 and the count becomes 2, the
        // numbers VerifyAKeptItsEdit looks for. It is also what sets the modified mark.
        app->Document()->AddLib("/lib/added", "", LibReadonly, -1);
        return app;
    }

    // Has to be called before the action that raises the question. The text names A by its full
    // path, so a question about another project does not match.
    void ExpectSaveQuestion(PromptAnswer answer)
    {
        m_prompt.ExpectMessage("Save changes to " + Path("A.kpj") + "?", PromptIcon::Exclamation,
                               PromptButtons::YesNoCancel, answer);
    }

    // A is still the document, with its edit and its mark.
    void VerifyAKeptItsEdit(CQuondelApp &app)
    {
        // A failed comparison returns from this helper and not from the test that called it; the
        // test is still marked as failed, but its next lines run.
        QCOMPARE(app.Document()->GetPathName(), Path("A.kpj"));
        QCOMPARE(app.Document()->GetNumLibraries(), 2);
        QCOMPARE(app.Document()->GetLibraryPath(1), std::string("/lib/added"));
        QVERIFY(app.Document()->IsModified());
        // The document's flag and the window's mark are two separate states, so both are checked:
        // one could be kept while the other is lost.
        QVERIFY(app.MainFrame()->isWindowModified());
    }

private slots:
    // When this fails, Qt Test runs none of the test functions, which would otherwise each wait in
    // vain for a bus.
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void init()
    {
        // The runners of the last test captured its locals by reference, and those are gone.
        // Starting from fresh objects also drops hooks and expectations left over in the prompt.
        m_dialogs = CTestDialogs();
        m_dir = std::make_unique<CScratchHome>();
        QVERIFY(m_dir->isValid());
        m_prompt = CHookedPrompt();
    }

    void cleanup()
    {
        // Done before the check, because a failing QVERIFY2 returns from cleanup and would leave
        // the home standing until the next init.
        m_dir.reset();
        QVERIFY2(m_prompt.Failures().empty(), Joined(m_prompt.Failures()).c_str());
    }

    void everyWayInAsksTheSaveQuestionAndCancelKeepsTheEdit()
    {
        struct Way {
            const char *name;
            // Runs the way in to B.kpj (or a new project); returns whether the caller was
            // told that nothing was done.
            std::function<bool(CQuondelApp &, CClient &, const std::string &b)> run;
        };
        // Each entry returns true when the caller learned that nothing was done, in whatever form
        // that way in has: a false result, an error reply, or a runner that was not called.
        const Way ways[] = {
            {"menu Open (B chosen first)",
             [](CQuondelApp &app, CClient &, const std::string &) {
                 app.FileCommands()->Open();
                 return true;
             }},
            {"menu New", [](CQuondelApp &app, CClient &, const std::string &) { return !app.FileCommands()->New(); }},
            {"second start",
             [](CQuondelApp &, CClient &client, const std::string &b) {
                 const QDBusMessage reply = CClient::Wait(client.HandOver(QStringLiteral("Open"), QString::fromStdString(b)));
                 return reply.errorName() == QLatin1String(kHandOverError)
                        && reply.errorMessage().contains(QLatin1String("unsaved changes"));
             }},
            {"bus Open",
             [](CQuondelApp &, CClient &client, const std::string &b) {
                 // Cancel has an error of its own. It differs from kUnsavedError, given when
                 // nobody is at the window, and from kBusyError, given while a modal window is up.
                 const QDBusMessage reply = CClient::Wait(client.Document(QStringLiteral("Open"), {QString::fromStdString(b)}));
                 return reply.errorName() == QLatin1String(CDocumentAutomation::kCancelledError);
             }},
            {"wizard Finish and tutorial Start (what the wizard asks)",
             [](CQuondelApp &app, CClient &, const std::string &) { return !app.MayReplaceDocument(); }},
            {"migration",
             [](CQuondelApp &app, CClient &, const std::string &) {
                 bool migrated = false;
                 CTestDialogs dialogs;
                 // Assigns and returns true in one expression. Had the migration got as far as its
                 // runner, migrated would be true and this way in would report failure.
                 dialogs.migrate = [&migrated](const std::string &) { return migrated = true; };
                 app.SetDialogRunners(&dialogs);
                 app.OnMigrate(std::string());
                 // The runners are a local of this lambda, so the application has to let go of
                 // their address before they are destroyed.
                 app.SetDialogRunners(nullptr);
                 return !migrated;
             }},
            {"taking a running editor's project over",
             [this](CQuondelApp &app, CClient &, const std::string &) {
                 QDir().mkpath(m_dir->filePath("editorprimary"));
                 // The editor is a child process started this late on purpose: had it been running
                 // at the window's first activation, the program would have linked to it then,
                 // before the question could be tested.
                 BusChild editor(QStringLiteral(PLOTVANE_SIM_PATH),
                                 {"--quiet", "--project", m_dir->filePath("editor.kpj"), "--primary",
                                  m_dir->filePath("editorprimary"), "--library", "2:/ed/ro:RO"});
                 if (!editor.Start(QStringLiteral("Plotvane.Application")))
                     return false;
                 return !app.ConnectEditor() && app.GetEditor() == nullptr;
             }},
        };
        for (const Way &way : ways) {
            // Each way in starts afresh, in a scratch home of its own.
            m_dir.reset();
            m_dir = std::make_unique<CScratchHome>();
            m_prompt = CHookedPrompt();
            auto app = StartWithModifiedA();
            QVERIFY(app);
            // The window's first activation (which links to a running editor) is over before
            // any way in runs.
            QVERIFY(QTest::qWaitForWindowActive(app->MainFrame()));
            // The gate asks: while its question is up, the program is busy (a hand-over waits).
            bool askedByGate = false;
            m_prompt.hook = [&app, &askedByGate] { askedByGate = app->Gate()->Busy(); };
            const std::string b = MakeProject("B.kpj", "/lib/b");
            CClient client;
            // rfind with position 0 tests for a prefix, so "menu Open (B chosen first)" matches
            // and "menu New" does not. This is the one way that shows a file chooser, and the
            // chooser comes before the save question, hence its place ahead of ExpectSaveQuestion.
            if (std::string(way.name).rfind("menu Open", 0) == 0)
                m_prompt.ExpectOpenFile(b);
            ExpectSaveQuestion(PromptAnswer::Cancel);
            QVERIFY2(way.run(*app, client, b), way.name);
            QVERIFY2(askedByGate, way.name);
            // The hook refers to app and askedByGate, which end with this round, while m_prompt
            // lives on.
            m_prompt.hook = nullptr;
            VerifyAKeptItsEdit(*app);
            QVERIFY2(m_prompt.Failures().empty(), (std::string(way.name) + ": " + Joined(m_prompt.Failures())).c_str());
            // Ends the program while its scratch home and the client's connection are still there;
            // the next round takes the home away first thing.
            app.reset();
        }
    }

    void aSecondStartOrBusOpenAnsweredNoOpensTheOtherProject()
    {
        // Both rounds run in the same home. A and B are written anew each time, so the second
        // round starts from the same two files as the first.
        for (const bool handOver : {true, false}) {
            auto app = StartWithModifiedA();
            QVERIFY(app);
            const QString b = QString::fromStdString(MakeProject("B.kpj", "/lib/b"));
            CClient client;
            ExpectSaveQuestion(PromptAnswer::No);
            const QDBusMessage reply = CClient::Wait(handOver ? client.HandOver(QStringLiteral("Open"), b)
                                                              : client.Document(QStringLiteral("Open"), {b}));
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QCOMPARE(app->Document()->GetPathName(), b.toStdString());
            // B was written with this single library, so finding it at index 0 shows that the
            // contents were replaced along with the path.
            QCOMPARE(app->Document()->GetLibraryPath(0), std::string("/lib/b"));
            QVERIFY(!app->Document()->IsModified());
        }
    }

    void aDamagedFileHandedOverKeepsTheEditAndItsMark()
    {
        auto app = StartWithModifiedA();
        QVERIFY(app);
        const std::string damaged = Path("damaged.kpj");
        // Opened for writing and closed again, the file exists with no bytes in it, which is the
        // damage the reader reports.
        QFile file(QString::fromStdString(damaged));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        CClient client;
        const std::string reason = "The project file " + damaged + " is empty";
        ExpectSaveQuestion(PromptAnswer::No);
        m_prompt.ExpectMessage(reason, PromptIcon::Error);
        const QDBusMessage reply = CClient::Wait(client.HandOver(QStringLiteral("Open"), QString::fromStdString(damaged)));
        QCOMPARE(reply.errorName(), QLatin1String(kHandOverError));
        // The same sentence reaches both sides: the box at the window, expected above, and the
        // error reply to the second start.
        QCOMPARE(reply.errorMessage(), QString::fromStdString(reason));
        VerifyAKeptItsEdit(*app);

        // The bus's Open of it, once the user kept the edit by answering No, fails the same
        // way and leaves the mark too.
        ExpectSaveQuestion(PromptAnswer::No);
        // No error box is expected here, unlike with the hand-over: the bus caller learns of the
        // failure from the reply.
        const QDBusMessage bus = CClient::Wait(client.Document(QStringLiteral("Open"), {QString::fromStdString(damaged)}));
        QCOMPARE(bus.errorName(), QLatin1String(CDocumentAutomation::kFailedError));
        VerifyAKeptItsEdit(*app);
    }

    void withNobodyAtTheWindowABusOpenIsRefused()
    {
        auto app = StartWithModifiedA({"-Automation"});
        QVERIFY(app);
        QVERIFY(!app->Gate()->PersonAtWindow());
        const QString b = QString::fromStdString(MakeProject("B.kpj", "/lib/b"));
        CClient client;
        // No save question is scripted, so one raised here would go against the empty script as
        // well as leave the wrong error in the reply.
        const QDBusMessage reply = CClient::Wait(client.Document(QStringLiteral("Open"), {b}));
        QCOMPARE(reply.errorName(), QLatin1String(CDocumentAutomation::kUnsavedError));
        QCOMPARE(reply.errorMessage(), QLatin1String(CDocumentAutomation::kUnsavedText));
        QCOMPARE(app->Document()->GetPathName(), Path("A.kpj"));
        QVERIFY(app->Document()->IsModified());
    }

    void whileAModalWindowIsUpChangesAreBusyAndReadsAnswer()
    {
        auto app = StartWithModifiedA();
        QVERIFY(app);
        const QString b = QString::fromStdString(MakeProject("B.kpj", "/lib/b"));
        CClient client;
        struct Member {
            const char *name;
            QVariantList arguments;
            // Tells that the member has to be refused while the wizard is up. That takes in
            // members such as EditLibraries and RunWizard, which open a window.
            bool changes;
        };
        // By dispatch id, the rule is the same.
        const QVariantList addArguments = {QVariant::fromValue(QDBusVariant(QStringLiteral("/lib/invoked"))),
                                           QVariant::fromValue(QDBusVariant(QString())),
                                           QVariant::fromValue(QDBusVariant(QVariant::fromValue(short(0)))),
                                           QVariant::fromValue(QDBusVariant(-1))};
        // The QVariant around the list keeps it a single argument. The call then carries two, the
        // id and an array of variants, instead of the id followed by the list's elements.
        const QVariantList invokedAdd = {int(CDocumentAutomation::idAddLib), QVariant(addArguments)};
        const QVariantList invokedCount = {int(CDocumentAutomation::idGetNumLibraries), QVariant(QVariantList())};
        // Invoke appears twice with opposite expectations, so the refusal has to follow the id
        // inside the call and not the member's name. The argument types count as well: short(0)
        // travels as a 16-bit integer, a plain 0 as a 32-bit one.
        const Member members[] = {
            {"AddLib", {QStringLiteral("/lib/bus"), QString(), QVariant::fromValue(short(0)), -1}, true},
            {"DeleteLib", {0}, true},
            {"MoveLib", {0, 1}, true},
            {"RemoveAllLibraries", {}, true},
            {"Open", {b}, true},
            {"Save", {}, true},
            {"SaveAs", {b}, true},
            {"SetActive", {}, true},
            {"SetEnvVariable", {QStringLiteral("QUONDEL_GATE"), QStringLiteral("x")}, true},
            {"EditLibraries", {}, true},
            {"RunWizard", {true}, true},
            {"RunWizard", {false}, true},
            {"RunTutorial", {QString()}, true},
            {"Invoke", invokedAdd, true},
            {"Invoke", invokedCount, false},
            {"GetNumLibraries", {}, false},
            {"GetLibraryPath", {0}, false},
            {"GetLibraryAlias", {0}, false},
            {"GetLibraryType", {0}, false},
            {"IsLibDeleteable", {QStringLiteral("/lib/a"), QString(), QVariant::fromValue(short(0))}, false},
        };
        bool ran = false;
        int wizards = 0;
        // Mismatches are collected because the QVERIFY macros contain a bare return, which does
        // not compile in a lambda that returns a WizardEnd.
        QStringList wrong;
        m_dialogs.wizard = [&](const std::string &, WizardStart, const std::string &) {
            // The wizard is up: the bus sees a busy program.
            ++wizards;
            // A wizard stacked by a RunWizard that was let through would come in here again.
            // Leaving at once avoids running the table inside itself, and the count of wizards
            // records that it happened.
            if (ran)
                return WizardEnd::Cancelled;
            ran = true;
            for (const Member &member : members) {
                const QDBusMessage reply = CClient::Wait(client.Document(QLatin1String(member.name), member.arguments));
                const bool busy = reply.errorName() == QLatin1String(CDocumentAutomation::kBusyError)
                                  && reply.errorMessage() == QLatin1String(CDocumentAutomation::kBusyText);
                // Two ways to be wrong: the refusal does not match the table, or a reading member
                // fails for another reason. A GetNumLibraries that ended in some other error has
                // busy false and changes false, which match, so the second half is needed to catch
                // it.
                if (busy != member.changes || (!member.changes && reply.type() != QDBusMessage::ReplyMessage))
                    wrong << QLatin1String(member.name) + QLatin1Char(' ') + reply.errorName();
            }
            // Writing the property changes the document; reading it answers.
            const QString props = QStringLiteral("org.freedesktop.DBus.Properties");
            const QString path = QLatin1String(CDocumentAutomation::kObjectPath);
            const QDBusMessage set = CClient::Wait(client.Send(path, props, QStringLiteral("Set"),
                {QLatin1String(CDocumentAutomation::kInterface), QStringLiteral("PrimaryDirectory"),
                 QVariant::fromValue(QDBusVariant(QStringLiteral("/elsewhere")))}));
            if (set.errorName() != QLatin1String(CDocumentAutomation::kBusyError))
                wrong << QStringLiteral("Set PrimaryDirectory ") + set.errorName();
            const QDBusMessage get = CClient::Wait(client.Send(path, props, QStringLiteral("Get"),
                {QLatin1String(CDocumentAutomation::kInterface), QStringLiteral("PrimaryDirectory")}));
            if (get.type() != QDBusMessage::ReplyMessage)
                wrong << QStringLiteral("Get PrimaryDirectory ") + get.errorName();
            return WizardEnd::Cancelled;
        };
        app->SetDialogRunners(&m_dialogs);
        app->RunWizardDialog();
        // Without this, an empty list of mismatches could also mean that the wizard was not shown
        // and nothing was tried.
        QVERIFY(ran);
        QCOMPARE(wrong, QStringList());
        // No library added over the bus reached the project the wizard was making, and no
        // second wizard was stacked on the first.
        QCOMPARE(wizards, 1);
        VerifyAKeptItsEdit(*app);
        // The program runs in this process, so a SetEnvVariable that had got through would show
        // here; an unset variable reads as an empty array.
        QCOMPARE(qgetenv("QUONDEL_GATE"), QByteArray());
    }

    void handOversWaitForTheModalWindowAndRunInOrder()
    {
        auto app = StartWithModifiedA();
        QVERIFY(app);
        const QString b = QString::fromStdString(MakeProject("B.kpj", "/lib/b"));
        CClient client;
        // The calls are kept because their answers are due after the dialog has closed, long after
        // the runner that sent them has returned.
        std::vector<QDBusPendingCall> pending;
        bool answeredWhileOpen = false;
        bool stillA = false;
        int tutorials = 0;
        m_dialogs.libraries = [&](QPointer<QDialog> &) {
            // The Libraries dialog works on its copy of A: nothing reaches the document now.
            pending.push_back(client.HandOver(QStringLiteral("Open"), b));
            pending.push_back(client.HandOver(QStringLiteral("RunTutorial"), QStringLiteral("demo")));
            // Waiting for the count of 2 makes sure that both calls have reached the gate; without
            // it, two unanswered calls could simply still be on their way. Both go out on one
            // connection, so they arrive in the order sent.
            const bool queued = QTest::qWaitFor([&] { return app->Gate()->Queued() == 2; }, 20000);
            // A queue that did not fill in time counts as a failure too, so the test cannot pass
            // on calls that did not arrive.
            answeredWhileOpen = !queued || pending[0].isFinished() || pending[1].isFinished();
            stillA = app->Document()->GetPathName() == Path("A.kpj");
            return false;
        };
        app->SetDialogRunners(&m_dialogs);
        // Counts a start only if B is already the document. Had the tutorial gone first, the path
        // would still be A's, the count would stay 0 and the wait at the end would run out.
        m_dialogs.wizard = [&](const std::string &, WizardStart start, const std::string &name) {
            // The tutorial runs after the open, with B the document.
            if (start == WizardStart::Tutorial && name == "demo" && app->Document()->GetPathName() == b.toStdString())
                ++tutorials;
            return WizardEnd::Cancelled;
        };
        app->SetDialogRunners(&m_dialogs);
        app->OnLibraries();
        QVERIFY(!answeredWhileOpen);
        QVERIFY(stillA);
        // Once the dialog has closed: the save question, then B, then the tutorial.
        ExpectSaveQuestion(PromptAnswer::No);
        // The question is scripted after OnLibraries has returned, so the test relies on the
        // waiting calls being acted on in the event loop that Wait runs from here.
        QCOMPARE(CClient::Wait(pending[0]).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(CClient::Wait(pending[1]).type(), QDBusMessage::ReplyMessage);
        // The answer to the hand-over may come before the tutorial's wizard is started, so the
        // count is polled and not read once.
        QTRY_COMPARE_WITH_TIMEOUT(tutorials, 1, 20000);
        QCOMPARE(app->Document()->GetPathName(), b.toStdString());
        QCOMPARE(app->Gate()->Queued(), 0);
    }
};

// The class is declared in this source file, so the moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TestDocumentGate)
#include "test_documentgate.moc"
