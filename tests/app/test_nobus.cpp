// Without a session bus the program cannot initialise automation: the start shows string
// 100 with a line that names the missing bus, writes the same to standard error, and ends
// before any window exists.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/appmessages.h"
#include "app/cquondelapp.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/cquiethelp.h"

class TestNoBus : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Before anything in this process asks for the bus: an address where none listens.
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_dir.filePath("no-bus")).toUtf8());
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    }

    void theStartShowsString100AndEnds()
    {
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
        app.SetProgramToRegister("/usr/bin/quondel");
        const std::string shown = kNoSessionBusMessage.text;
        QVERIFY(shown.rfind(kAutomationFailedMessage.text, 0) == 0);
        QVERIFY(shown.find("DBUS_SESSION_BUS_ADDRESS") != std::string::npos);
        prompt.ExpectMessage(UserMessage(kNoSessionBusMessage), PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok);
        QVERIFY(!app.InitInstance(CCommandLine()));
        QCOMPARE(app.ExitCode(), 1);
        QVERIFY(app.MainFrame() == nullptr);
        QVERIFY(!QDir(m_dir.filePath("data")).exists()); // nothing registered
        QCOMPARE(prompt.Failures(), std::vector<std::string>());
    }

    void theProgramSaysSoOnStandardErrorToo()
    {
        QProcess quondel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        quondel.setProcessEnvironment(environment);
        // The box of the real prompt would wait for a click: the test only reads what the
        // program wrote before it, then ends it.
        quondel.start(QStringLiteral(QUONDEL_BINARY), {});
        QVERIFY(quondel.waitForStarted(20000));
        QByteArray written;
        QVERIFY(QTest::qWaitFor([&] {
            quondel.waitForReadyRead(100);
            written += quondel.readAllStandardError();
            return written.contains("DBUS_SESSION_BUS_ADDRESS") || quondel.state() == QProcess::NotRunning;
        }, 20000));
        quondel.kill();
        quondel.waitForFinished(20000);
        QVERIFY2(written.contains("OLE initialization failed.") && written.contains("No D-Bus session bus was found"),
                 written.constData());
    }
};

QTEST_MAIN(TestNoBus)
#include "test_nobus.moc"
