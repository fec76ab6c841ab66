// The running program as another program on the bus sees it: a member never puts up a box
// (its failure is its answer, and the status bar shows the message), a member whose window
// has no runner says so, and a save by automation shows in the title and the recent files
// as one from the menu does.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "automation/cdocumentautomation.h"
#include "project/cquondeldoc.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/app/ctestdialogs.h"
#include "framework/core/commandids.h"
#include "tests/support/cqtscriptedprompt.h"

// Qt Test runs init() and cleanup() around each test function. Each test keeps its application in
// a local variable, so it is destroyed before cleanup() removes the scratch home, and before the
// members its services point to.
class TestAppAutomation : public QObject {
    Q_OBJECT

private:
    CTestDialogs m_dialogs; // outlives each test's application
    std::unique_ptr<CScratchHome> m_dir;
    CQtScriptedPrompt m_prompt;
    CQuietHelp m_help;
    AppTestBus m_bus;

    std::string Path(const char *name) const { return m_dir->filePath(QLatin1String(name)).toStdString(); }

    std::unique_ptr<CQuondelApp> MakeApp()
    {
        return std::make_unique<CQuondelApp>(CQuondelApp::Services{&m_prompt, &m_prompt, &m_help});
    }

    // The suite's plotvane.ini template, so that a project can become the active one.
    void MakeSuite()
    {
        // Has to come after init(), because entering the scratch home unsets TDIR, which also
        // keeps one test's suite from reaching the next.
        QDir().mkpath(m_dir->filePath("suite"));
        QFile ini(m_dir->filePath("suite/plotvane.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Plotvane]\n");
        ini.close();
        qputenv("TDIR", m_dir->filePath("suite").toUtf8());
        kvTdirReset();
    }

    // A call from another connection, answered while the event loop runs.
    QDBusMessage Call(const QString &member, const QVariantList &arguments = {})
    {
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(CDocumentAutomation::kService), QLatin1String(CDocumentAutomation::kObjectPath),
            QLatin1String(CDocumentAutomation::kInterface), member);
        call.setArguments(arguments);
        // The application that answers is in this same thread, so a blocking call would stop the
        // event loop that has to deliver it. The call is sent asynchronously and the wait below
        // runs the loop.
        QDBusPendingCallWatcher watcher(client.asyncCall(call, 20000));
        // Without an answer after 20 seconds the result is a default message of type
        // InvalidMessage, which the callers' checks on type, error name or arguments then reject.
        if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 20000))
            return {};
        return watcher.reply();
    }

    // Missing and hidden actions are skipped, so index 0 is the first visible entry. The tests
    // read it with value(), which gives an empty string when the list is too short, so they fail a
    // check instead of reading out of range.
    static QStringList RecentFileEntries(CMainFrame &frame)
    {
        QStringList entries;
        for (int id = kCmdFileMru1; id <= kCmdFileMruLast; ++id)
            if (QAction *action = frame.Action(id); action != nullptr && action->isVisible())
                entries << action->text();
        return entries;
    }

private slots:
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void init()
    {
        // Drops functions set by the previous test, which may capture that test's local variables
        // by reference.
        m_dialogs = CTestDialogs();
        m_dir = std::make_unique<CScratchHome>();
        QVERIFY(m_dir->isValid());
        m_prompt = CQtScriptedPrompt();
    }

    void cleanup()
    {
        // Goes now rather than on assignment in init(): there the new home would be entered first,
        // and the old one's destructor would then change the current directory back.
        m_dir.reset();
        // Nothing is expected of the prompt: every box would be a failure here.
        QVERIFY2(m_prompt.Failures().empty(), Joined(m_prompt.Failures()).c_str());
    }

    void aFailedOpenIsTheAnswerAndTheStatusBarsTextNotABox()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        const std::string missing = Path("missing.kpj");
        const QDBusMessage reply = Call(QStringLiteral("Open"), {QString::fromStdString(missing)});
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QLatin1String(CDocumentAutomation::kFailedError));
        const QString message = QString::fromStdString("The project file " + missing + " does not exist");
        QCOMPARE(reply.errorMessage(), message);
        QCOMPARE(app->MainFrame()->statusBar()->currentMessage(), message);
    }

    void aSaveWithNoOneToAskFailsAndCreatesNothing()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        const std::string gone = Path("gone");
        // The missing directory gives Save a question to ask. With nobody to answer it, the
        // question's text becomes the error message checked below.
        app->Document()->SetPrimaryDirectory(gone.c_str());
        app->Document()->SetPathName(Path("p.kpj"), false);
        const QDBusMessage reply = Call(QStringLiteral("Save"));
        QCOMPARE(reply.errorName(), QLatin1String(CDocumentAutomation::kFailedError));
        QCOMPARE(reply.errorMessage(), QString::fromStdString("Primary directory '" + gone + "' does not exist, create it?"));
        QVERIFY(!QFile::exists(QString::fromStdString(gone)));
        QVERIFY(!QFile::exists(QString::fromStdString(Path("p.kpj"))));
    }

    void windowsThisBuildLacksAnswerNotSupportedAndExistingOnesAnswerWhenClosed()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        // No dialog runners are set yet, so each member has to answer NotSupported; RunWizard is
        // tried with both values of its argument.
        for (const auto &[member, arguments] :
             {std::pair<QString, QVariantList>{"EditLibraries", {}}, {"RunWizard", {true}}, {"RunWizard", {false}},
              {"RunTutorial", {QString()}}}) {
            const QDBusMessage reply = Call(member, arguments);
            QVERIFY2(reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NotSupported"),
                     qPrintable(member + QLatin1Char(' ') + reply.errorName()));
        }

        // While the window is open, a ping of the program answers and the call's own reply
        // has not come: a reply sent before the ping's would have arrived first.
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(CDocumentAutomation::kService), QLatin1String(CDocumentAutomation::kObjectPath),
            QLatin1String(CDocumentAutomation::kInterface), QStringLiteral("EditLibraries"));
        // The call is sent before the runners are set, but the application handles it only when
        // the event loop runs, in the wait below.
        QDBusPendingCallWatcher watcher(client.asyncCall(call, 20000));
        int opened = 0;
        bool pinged = false;
        // Starts as true, and pinged as false, so that a runner which is not called fails the
        // checks at the end.
        bool repliedWhileOpen = true;
        m_dialogs.libraries = [&](QPointer<QDialog> &) {
            ++opened;
            QDBusPendingCallWatcher ping(client.asyncCall(
                QDBusMessage::createMethodCall(QLatin1String(CDocumentAutomation::kService),
                                               QLatin1String(CDocumentAutomation::kObjectPath),
                                               QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
                20000));
            pinged = QTest::qWaitFor([&ping] { return ping.isFinished(); }, 20000) && !ping.isError();
            repliedWhileOpen = watcher.isFinished();
            // The runner returns false, yet the member's reply checked below is true: that reply
            // does not pass on the runner's result.
            return false;
        };
        app->SetDialogRunners(&m_dialogs);
        QVERIFY(QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 20000));
        const QDBusMessage reply = watcher.reply();
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0), QVariant(true));
        QCOMPARE(opened, 1);
        QVERIFY(pinged);
        QVERIFY(!repliedWhileOpen);
    }

    // A member that only reads, or fails for a bad argument of its own, leaves the window
    // alone; a change brings it up to date once.
    void onlyAChangeRefreshesTheWindowAndOnlyOnce()
    {
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        CMainFrame &frame = *app->MainFrame();
        // Gives the reads below a library at index 0. It comes before the spy exists, so its own
        // refresh is not counted.
        QCOMPARE(Call(QStringLiteral("AddLib"), {QStringLiteral("/lib/a"), QString(), QVariant::fromValue(short(0)), -1})
                     .arguments()
                     .value(0),
                 QVariant(true));
        QSignalSpy refreshed(app.get(), &CQuondelApp::WindowRefreshed);
        const std::pair<QString, QVariantList> reads[] = {
            {"GetNumLibraries", {}},
            {"GetLibraryPath", {0}},
            {"GetLibraryAlias", {0}},
            {"GetLibraryType", {0}},
            {"GetLibraryPath", {99}},
            {"IsLibDeleteable", {QStringLiteral("/lib/a"), QString(), QVariant::fromValue(short(0))}},
        };
        constexpr int kRounds = 5;
        // Five rounds of six reads make 30 calls. An error reply is accepted, as for library 99;
        // only a missing answer fails here.
        for (int round = 0; round < kRounds; ++round)
            for (const auto &[member, arguments] : reads)
                QVERIFY2(Call(member, arguments).type() != QDBusMessage::InvalidMessage, qPrintable(member));
        QCOMPARE(refreshed.count(), 0);

        // Both marks are cleared because the first AddLib may have set them; the modified window
        // seen below then comes from the second.
        app->Document()->SetModifiedFlag(false);
        frame.setWindowModified(false);
        // The short is wrapped so that it travels as a 16-bit integer, D-Bus type 'n'; a plain 0
        // would go out as 'i'.
        const QDBusMessage add =
            Call(QStringLiteral("AddLib"), {QStringLiteral("/lib/b"), QString(), QVariant::fromValue(short(0)), -1});
        QCOMPARE(add.arguments().value(0), QVariant(true));
        QCOMPARE(refreshed.count(), 1);
        QVERIFY(frame.isWindowModified());
    }

    void savesByAutomationShowInTheTitleAndTheRecentFiles()
    {
        MakeSuite();
        auto app = MakeApp();
        QVERIFY(app->InitInstance(CCommandLine()));
        CMainFrame &frame = *app->MainFrame();
        // An existing directory, so that saving does not stop at the question about creating it.
        app->Document()->SetPrimaryDirectory(m_dir->path().toUtf8().constData());

        const std::string first = Path("first.kpj");
        QCOMPARE(Call(QStringLiteral("SaveAs"), {QString::fromStdString(first)}).type(), QDBusMessage::ReplyMessage);
        // windowTitle() returns the text with Qt's [*] placeholder in it whether or not the window
        // is modified, so the mark is tested with isWindowModified() instead.
        QCOMPARE(frame.windowTitle(), QStringLiteral("first.kpj[*] - Korvalent Project Manager"));
        QVERIFY(RecentFileEntries(frame).value(0).endsWith(QString::fromStdString(first)));

        // A change by automation marks the title; the next save clears the mark.
        QDBusMessage add = Call(QStringLiteral("AddLib"), {QStringLiteral("/lib/a"), QString(),
                                                          QVariant::fromValue(short(0)), -1});
        QCOMPARE(add.arguments().value(0), QVariant(true));
        QVERIFY(frame.isWindowModified());
        QCOMPARE(Call(QStringLiteral("Save")).type(), QDBusMessage::ReplyMessage);
        QVERIFY(!frame.isWindowModified());

        const std::string second = Path("second.kpj");
        // Renamed here without a save, so SetActive is the only automation call that can bring
        // second.kpj into the title and the recent files.
        app->Document()->SetPathName(second, false);
        QCOMPARE(Call(QStringLiteral("SetActive")).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(frame.windowTitle(), QStringLiteral("second.kpj[*] - Korvalent Project Manager"));
        QVERIFY(RecentFileEntries(frame).value(0).endsWith(QString::fromStdString(second)));
        QVERIFY(RecentFileEntries(frame).value(1).endsWith(QString::fromStdString(first)));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for the
// slots to be found and the program to link.
QTEST_MAIN(TestAppAutomation)
#include "test_appautomation.moc"
