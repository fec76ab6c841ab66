// The program as processes on a private bus: a second start hands its command line to the
// running instance and ends; two starts at the same moment leave one instance; an instance
// started for automation (by hand, or by the bus through the registered service file) ends
// when its last client has disconnected and never links to the editor; a normal start
// writes its registration files.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

#include <kvlib/kvtdir.h>

#include "app/cquondelapp.h"
#include "app/registration.h"
#include "automation/cdocumentautomation.h"
#include "framework/core/ihelpservice.h"
#include "project/cquondeldoc.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/support/buschild.h"
#include "tests/support/cqtscriptedprompt.h"

namespace {

const QString kDocument = QLatin1String(CDocumentAutomation::kService);

// A call to the running instance's document from a connection of its own, which is then
// closed (as an outside client that ends).
QDBusMessage CallDocument(const QString &member, const QVariantList &arguments = {})
{
    static int serial = 0;
    const QString name = QStringLiteral("client-%1").arg(++serial);
    QDBusMessage reply;
    {
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        QDBusMessage call = QDBusMessage::createMethodCall(kDocument, QLatin1String(CDocumentAutomation::kObjectPath),
                                                           QLatin1String(CDocumentAutomation::kInterface), member);
        call.setArguments(arguments);
        reply = client.call(call, QDBus::Block, 20000);
    }
    QDBusConnection::disconnectFromBus(name);
    return reply;
}

// True when the instance that owns the document's name answers a round trip (Introspect,
// which makes no client of the test): its event loop runs, and whatever reached it before
// the call, such as another connection leaving the bus, has been handled without ending it.
bool InstanceAnswers()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kDocument, QLatin1String(CDocumentAutomation::kObjectPath),
                                       QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")),
        QDBus::Block, 20000);
    return reply.type() == QDBusMessage::ReplyMessage
           && reply.arguments().value(0).toString().contains(QLatin1String(CDocumentAutomation::kInterface));
}

std::unique_ptr<BusChild> StartQuondel(const QStringList &arguments, bool waitForName = true)
{
    auto child = std::make_unique<BusChild>(QStringLiteral(QUONDEL_BINARY), arguments);
    if (!child->Start(waitForName ? kDocument : QString(), 20000))
        return nullptr;
    return child;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    AppTestBus m_bus;
    std::unique_ptr<CScratchHome> m_dir;
    CQuietHelp m_help;

    QString QPath(const char *name) const { return m_dir->filePath(QLatin1String(name)); }
    std::string Path(const char *name) const { return QPath(name).toStdString(); }

    std::string MakeProject(const char *name)
    {
        QDir().mkpath(QPath("primary"));
        QFile ini(QPath("primary/plotvane.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("dir [p] x\n");
        ini.close();
        CQtScriptedPrompt quiet;
        CQuondelApp host(CQuondelApp::Services{&quiet, &quiet, &m_help});
        CQuondelDoc document(quiet, host);
        document.SetPrimaryDirectory(Path("primary").c_str());
        document.AddLib("/lib/one", "ONE", LibReadonly, -1);
        document.AddLib("/lib/two", "", LibWriteable, -1);
        const std::string file = Path(name);
        document.OnSaveDocument(file.c_str());
        return file;
    }

private slots:
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void init()
    {
        m_dir = std::make_unique<CScratchHome>(); // the children inherit it
        QVERIFY(m_dir->isValid());
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    void cleanup()
    {
        // The instances started live in the scratch home: it goes once they have.
        const bool gone = WaitForBusName(kDocument, false, 10000);
        m_dir.reset();
        QVERIFY(gone);
    }

    void aSecondStartHandsItsFileToTheRunningInstanceAndEnds()
    {
        auto first = StartQuondel({});
        QVERIFY(first);
        const std::string file = MakeProject("handed.kpj");

        BusChild second(QStringLiteral(QUONDEL_BINARY), {QString::fromStdString(file)});
        QVERIFY(second.Start());
        QVERIFY(second.WaitForExit(20000));
        QCOMPARE(second.ExitCode(), 0);

        // The first instance has the file open (and active) and still owns the name.
        QTRY_COMPARE_WITH_TIMEOUT(ActiveProjectRecord(), file, 20000);
        QCOMPARE(QDBusReply<int>(CallDocument(QStringLiteral("GetNumLibraries"))).value(), 2);
        QCOMPARE(QDBusReply<QString>(CallDocument(QStringLiteral("GetLibraryPath"), {0})).value(),
                 QStringLiteral("/lib/one"));
        QVERIFY(first->IsRunning());
        first->Stop();
    }

    void aRelativeNameIsTakenFromTheDirectoryOfTheStart()
    {
        auto first = StartQuondel({});
        QVERIFY(first);
        QVERIFY(QDir().mkpath(QPath("sub")));
        const std::string file = MakeProject("sub/rel.kpj");
        BusChild second(QStringLiteral(QUONDEL_BINARY), {QStringLiteral("rel.kpj")});
        second.Process().setWorkingDirectory(QPath("sub"));
        QVERIFY(second.Start());
        QVERIFY(second.WaitForExit(20000));
        QCOMPARE(second.ExitCode(), 0);
        // Answered once the project was open.
        QCOMPARE(ActiveProjectRecord(), file);
        first->Stop();
    }

    void optionsAreAnsweredByTheStartItselfAndUnknownOnesRefused()
    {
        auto first = StartQuondel({});
        QVERIFY(first);
        struct Case {
            QStringList arguments;
            int exitCode;
            const char *out; // on standard output
            const char *err; // on standard error
        };
        const Case cases[] = {
            {{"--help"}, 0, "Usage: quondel", ""},
            {{"--version"}, 0, "quondel ", ""},
            {{"some.kpj", "--help"}, 0, "Usage: quondel", ""},
            {{"--bogus"}, 2, "", "quondel: unknown option --bogus\nUsage: quondel"},
            {{"-Frobnicate"}, 2, "", "unknown option -Frobnicate"},
            {{"x.kpj", "-h"}, 2, "", "unknown option -h"},
        };
        for (const Case &c : cases) {
            // With the running instance's bus, and with none at all: the answer is the same,
            // so the start never asked the bus.
            for (const bool bus : {true, false}) {
                QProcess start;
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("QT_QPA_PLATFORM", "offscreen");
                if (!bus)
                    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QPath("no-bus"));
                start.setProcessEnvironment(env);
                start.start(QStringLiteral(QUONDEL_BINARY), c.arguments);
                QVERIFY(start.waitForFinished(20000));
                const QString what = c.arguments.join(QLatin1Char(' ')) + (bus ? " (bus)" : " (no bus)");
                QVERIFY2(start.exitCode() == c.exitCode, qPrintable(what));
                QVERIFY2(start.readAllStandardOutput().contains(c.out), qPrintable(what));
                QVERIFY2(start.readAllStandardError().contains(c.err), qPrintable(what));
            }
        }
        // Nothing was handed over: the running instance has no project open.
        QCOMPARE(ActiveProjectRecord(), std::string());
        QCOMPARE(QDBusReply<int>(CallDocument(QStringLiteral("GetNumLibraries"))).value(), 0);
        QVERIFY(first->IsRunning());
        first->Stop();
    }

    void twoStartsAtTheSameMomentLeaveOneInstance()
    {
        BusChild a(QStringLiteral(QUONDEL_BINARY), {});
        BusChild b(QStringLiteral(QUONDEL_BINARY), {});
        QVERIFY(a.Start());
        QVERIFY(b.Start());
        QVERIFY(WaitForBusNameOwner(kDocument, {a.Pid(), b.Pid()}, 20000) != 0);
        // The one without the name hands over and ends; the owner stays.
        QTRY_VERIFY_WITH_TIMEOUT(!a.IsRunning() || !b.IsRunning(), 20000);
        BusChild &ended = a.IsRunning() ? b : a;
        BusChild &running = a.IsRunning() ? a : b;
        QCOMPARE(ended.ExitCode(), 0);
        QVERIFY(InstanceAnswers());
        QVERIFY(running.IsRunning());
        QDBusConnectionInterface *daemon = QDBusConnection::sessionBus().interface();
        const QDBusReply<uint> owner = daemon->servicePid(kDocument);
        QCOMPARE(qint64(owner.value()), running.Process().processId());
        running.Stop();
    }

    void anAutomationStartEndsWhenItsLastClientHasGoneAndNeverLinks()
    {
        // An editor is running, but an automation start does not link to it.
        BusChild sim(QStringLiteral(PLOTVANE_SIM_PATH), {"--quiet"});
        QVERIFY(sim.Start(QStringLiteral("Plotvane.Application")));
        auto quondel = StartQuondel({"-Automation"});
        QVERIFY(quondel);
        QVERIFY(InstanceAnswers());
        QVERIFY(quondel->IsRunning()); // no client yet

        // An outside client that calls and ends.
        QProcess gdbus;
        gdbus.start(QStringLiteral("gdbus"), {"call", "--session", "--dest", kDocument, "--object-path",
                                              QLatin1String(CDocumentAutomation::kObjectPath), "--method",
                                              QStringLiteral("Korvalent.Document.GetNumLibraries")});
        QVERIFY(gdbus.waitForFinished(20000));
        QCOMPARE(gdbus.readAllStandardOutput().trimmed(), QByteArray("(0,)"));
        QVERIFY(quondel->WaitForExit(20000));
        QCOMPARE(quondel->ExitCode(), 0);

        const QDBusMessage calls = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("Plotvane.Application"), QStringLiteral("/Plotvane/Debug"), QStringLiteral("Plotvane.Debug"),
            QStringLiteral("Calls")));
        QCOMPARE(calls.arguments().value(0).toStringList(), QStringList());
        // Not a normal start: nothing registered.
        QVERIFY(!QFile::exists(QPath("data/dbus-1/services/Korvalent.Document.service")));
    }

    void aHandOverGivesAnAutomationStartToTheUser()
    {
        auto quondel = StartQuondel({"-Automation"});
        QVERIFY(quondel);
        const std::string file = MakeProject("byhand.kpj");
        BusChild second(QStringLiteral(QUONDEL_BINARY), {QString::fromStdString(file)});
        QVERIFY(second.Start());
        QVERIFY(second.WaitForExit(20000));
        QCOMPARE(second.ExitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(ActiveProjectRecord(), file, 20000);
        // The second start has left the bus, but the instance stays with the user and still
        // serves the project it opened.
        QCOMPARE(QDBusReply<int>(QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                     kDocument, QLatin1String(CDocumentAutomation::kObjectPath),
                     QLatin1String(CDocumentAutomation::kInterface), QStringLiteral("GetNumLibraries")))).value(),
                 2);
        QVERIFY(InstanceAnswers());
        QVERIFY(quondel->IsRunning());
        quondel->Stop();
    }

    void aNormalStartRegistersAndTheBusStartsItForAClient()
    {
        auto quondel = StartQuondel({});
        QVERIFY(quondel);
        const QString service = QPath("data/dbus-1/services/Korvalent.Document.service");
        // Written just after the name is taken.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(service), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QPath("data/applications/quondel.desktop")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QPath("data/mime/packages/quondel.xml")), 10000);
        QFile written(service);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains(QByteArray("Exec='") + QUONDEL_BINARY + "' -Automation\n"));
        written.close();
        quondel->Stop();
        QVERIFY(WaitForBusName(kDocument, false, 10000));

        // The bus starts the registered program for a client, with -Automation: it serves
        // the call and ends when the client has gone.
        const QString activatable = QString::fromStdString(m_bus.Bus().ServiceDirectory()) +
                                    QStringLiteral("/Korvalent.Document.service");
        QVERIFY(QFile::copy(service, activatable));
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReloadConfig")));
        const QDBusMessage reply = CallDocument(QStringLiteral("GetLibraryType"), {0});
        QFile::remove(activatable);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toInt(), -1);
        QVERIFY(WaitForBusName(kDocument, false, 20000));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
