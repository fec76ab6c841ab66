// Without a session bus the program cannot initialise automation: the start shows string
// 100 and ends, before any window exists.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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
        prompt.ExpectMessage("OLE initialization failed.  Make sure that the OLE libraries are the correct version.",
                             PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok);
        QVERIFY(!app.InitInstance(CCommandLine()));
        QCOMPARE(app.ExitCode(), 1);
        QVERIFY(app.MainFrame() == nullptr);
        QVERIFY(!QDir(m_dir.filePath("data")).exists()); // nothing registered
        QCOMPARE(prompt.Failures(), std::vector<std::string>());
    }
};

QTEST_MAIN(TestNoBus)
#include "test_nobus.moc"
