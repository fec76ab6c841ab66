// Check Project as the window runs it: the check runs off the window's thread, so the
// program answers the bus while a check of many libraries runs; its progress dialog is
// window-modal and its Cancel stops the check before the next library. The libraries'
// disk test is a stand-in that waits at a gate the test opens, so that the check is
// certainly still running when the bus answers.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>

#include "app/cquondelapp.h"
#include "automation/cdocumentautomation.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/cquiethelp.h"
#include "view/ccheckprojectdlg.h"

namespace {

// Closed until Open(); Open may come from either side, any number of times.
class CGate {
public:
    void Open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_bOpen = true;
        }
        m_opened.notify_all();
    }
    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_bOpen; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_bOpen = false;
};

// A disk test that finds every library, each call waiting at the gate first.
struct StandInDisk {
    CGate gate;
    std::atomic<int> calls{0};

    CProjectCheckRun::DiskTest Test()
    {
        return [this](LibraryType, const std::string &) {
            ++calls;
            gate.Wait();
            return LibraryAbsence::Present;
        };
    }
    ~StandInDisk() { gate.Open(); } // a failed test leaves no worker waiting
};

// Accepts the findings' dialog when it comes (it runs its own event loop), keeping what
// it said.
class CFindingsCloser {
public:
    explicit CFindingsCloser(QObject *parent)
    {
        m_timer = new QTimer(parent);
        m_timer->setInterval(10);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr || dialog->objectName() != QLatin1String("checkProjectDialog"))
                return;
            summaries << dialog->findChild<QLabel *>(QStringLiteral("summary"))->text();
            dialog->accept();
        });
        m_timer->start();
    }
    ~CFindingsCloser() { delete m_timer; }
    CFindingsCloser(const CFindingsCloser &) = delete;
    CFindingsCloser &operator=(const CFindingsCloser &) = delete;

    QStringList summaries;

private:
    QTimer *m_timer;
};

} // namespace

class TestCheckProjectRun : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CScratchHome> m_dir;
    CQtScriptedPrompt m_prompt;
    CQuietHelp m_help;
    AppTestBus m_bus;

    // A started application with a project of count libraries (none of them on disk) and
    // a primary directory that exists.
    std::unique_ptr<CQuondelApp> StartWith(int count)
    {
        KpjProject project;
        project.primaryDirectory = m_dir->filePath(QStringLiteral("primary")).toStdString();
        QDir().mkpath(QString::fromStdString(project.primaryDirectory));
        for (int i = 0; i < count; ++i)
            project.entries.push_back({"/stand-in/lib" + std::to_string(i), "a" + std::to_string(i), LibReadonly});
        const std::string file = m_dir->filePath(QStringLiteral("p.kpj")).toStdString();
        std::ofstream(file, std::ios::binary) << KpjWrite(project);
        auto app = std::make_unique<CQuondelApp>(CQuondelApp::Services{&m_prompt, &m_prompt, &m_help});
        if (!app->InitInstance(CCommandLine()) || !app->Document()->OnOpenDocument(file.c_str())
            || app->Document()->GetNumLibraries() != count)
            return nullptr;
        return app;
    }

    // A call from another connection, answered while the event loop runs.
    static QDBusMessage Call(const QString &member)
    {
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(CDocumentAutomation::kService), QLatin1String(CDocumentAutomation::kObjectPath),
            QLatin1String(CDocumentAutomation::kInterface), member);
        QDBusPendingCallWatcher watcher(client.asyncCall(call, 20000));
        if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 20000))
            return {};
        return watcher.reply();
    }

private slots:
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void init()
    {
        m_dir = std::make_unique<CScratchHome>();
        QVERIFY(m_dir->isValid());
        m_prompt = CQtScriptedPrompt();
    }

    void cleanup() { m_dir.reset(); }

    void theBusIsAnsweredWhileACheckOfManyLibrariesRuns()
    {
        constexpr int kLibraries = 40000;
        auto app = StartWith(kLibraries);
        QVERIFY(app);
        StandInDisk disk;
        app->SetCheckDiskTest(disk.Test());
        CFindingsCloser closer(app.get());

        app->OnCheckProject();
        QVERIFY(app->RunningCheck() != nullptr);
        QTRY_COMPARE(disk.calls.load(), 1);

        const QDBusMessage reply = Call(QStringLiteral("GetNumLibraries"));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).toInt(), kLibraries);
        // Still at its first library: the answer came while the check ran.
        QCOMPARE(disk.calls.load(), 1);
        QVERIFY(app->RunningCheck() != nullptr);

        // The progress dialog comes while the check runs, modal to the window alone.
        QProgressDialog *progress = app->RunningCheck()->ProgressDialog();
        QVERIFY(progress != nullptr);
        QCOMPARE(progress->windowModality(), Qt::WindowModal);
        QTRY_VERIFY(progress->isVisible());

        disk.gate.Open();
        QTRY_VERIFY(app->RunningCheck() == nullptr);
        QCOMPARE(disk.calls.load(), kLibraries);
        QCOMPARE(closer.summaries, QStringList{QStringLiteral("The project is sound: nothing was found.")});
    }

    // Cancel, Escape and the dialog's close button each stop it.
    void cancelStopsTheCheckBeforeItsNextLibraryAndShowsNoFindings()
    {
        const std::pair<const char *, std::function<void(QProgressDialog &)>> ways[] = {
            {"Cancel", [](QProgressDialog &progress) { progress.findChild<QPushButton *>()->click(); }},
            {"Escape", [](QProgressDialog &progress) { QTest::keyClick(&progress, Qt::Key_Escape); }},
            {"close", [](QProgressDialog &progress) { progress.close(); }},
        };
        for (const auto &[way, stop] : ways) {
            qInfo("%s", way);
            auto app = StartWith(3);
            QVERIFY(app);
            StandInDisk disk;
            app->SetCheckDiskTest(disk.Test());
            CFindingsCloser closer(app.get());

            app->OnCheckProject();
            QTRY_COMPARE(disk.calls.load(), 1);
            QProgressDialog *progress = app->RunningCheck()->ProgressDialog();
            QTRY_VERIFY(progress->isVisible());
            QVERIFY(progress->findChild<QPushButton *>() != nullptr);
            stop(*progress);

            disk.gate.Open();
            QTRY_VERIFY(app->RunningCheck() == nullptr);
            QCOMPARE(disk.calls.load(), 1);
            QVERIFY(closer.summaries.isEmpty());
        }
    }

    // The check works on the copy taken when it started: the findings are those of the
    // libraries it was started with, whatever the document holds by the time it ends.
    void theCheckSeesTheProjectAsItWasWhenItStarted()
    {
        auto app = StartWith(2);
        QVERIFY(app);
        StandInDisk disk;
        app->SetCheckDiskTest(disk.Test());
        CFindingsCloser closer(app.get());

        app->OnCheckProject();
        QTRY_COMPARE(disk.calls.load(), 1);
        QVERIFY(app->Document()->AddLib("/stand-in/lib0", "a0", LibReadonly, -1));
        disk.gate.Open();
        QTRY_VERIFY(app->RunningCheck() == nullptr);
        QCOMPARE(disk.calls.load(), 2);
        QCOMPARE(closer.summaries, QStringList{QStringLiteral("The project is sound: nothing was found.")});
    }
};

QTEST_MAIN(TestCheckProjectRun)
#include "test_checkprojectrun.moc"
