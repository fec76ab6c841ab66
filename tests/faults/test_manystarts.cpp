// Many starts of the program at the same moment on one private bus, each naming a project
// of its own: exactly one instance remains, every other start hands its file over and ends
// with status 0, and every file reaches the instance that remains (it opens each one and
// makes it active, which rewrites plotvane.ini in that project's primary directory).

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>
#include <vector>

#include "project/kpjfile.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/support/buschild.h"

namespace {

// The final printed line uses it too: with 20 starts, 1 remains and 19 hand over.
constexpr int kStarts = 20;
const QString kDocument = QStringLiteral("Korvalent.Document");

// A file that cannot be opened reads as empty, so a poll that cannot read it simply finds no match
// and tries again.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestManyStarts : public QObject {
    Q_OBJECT

private:
    AppTestBus m_bus;

private slots:
    // The bus must be up before the first child starts. The platform variable is set here so that
    // children inheriting this environment need no display.
    void initTestCase()
    {
        QVERIFY2(m_bus.Start(), m_bus.Error().c_str());
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    void cleanupTestCase() { m_bus.Stop(); }

    void oneInstanceRemainsAndEveryFileReachesIt()
    {
        CScratchHome home;
        QVERIFY(home.isValid());
        std::vector<QString> files, inis;
        for (int i = 0; i < kStarts; ++i) {
            const QString primary = home.filePath(QStringLiteral("p%1").arg(i));
            QVERIFY(QDir().mkpath(primary));
            // The planted line names no library of the project, so the line looked for later can
            // only come from activation.
            QFile ini(primary + "/plotvane.ini");
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("dir [p] x\n");
            ini.close();
            KpjProject project;
            // Each project has a library of its own, /lib/l0 to /lib/l19, which ties each
            // plotvane.ini to the project that wrote it.
            project.entries.push_back({"/lib/l" + std::to_string(i), "", LibReadonly});
            project.primaryDirectory = primary.toStdString();
            files.push_back(home.filePath(QStringLiteral("p%1.kpj").arg(i)));
            QFile kpj(files.back());
            QVERIFY(kpj.open(QIODevice::WriteOnly));
            const std::string bytes = KpjWrite(project);
            kpj.write(bytes.data(), static_cast<qint64>(bytes.size()));
            kpj.close();
            inis.push_back(primary + "/plotvane.ini");
        }

        // All children are built before the first is started, so that the second loop only calls
        // Start and the starts fall close together.
        std::vector<std::unique_ptr<BusChild>> starts;
        for (const QString &file : files)
            starts.push_back(std::make_unique<BusChild>(QStringLiteral(QUONDEL_BINARY), QStringList{file}));
        for (auto &start : starts)
            QVERIFY(start->Start());

        // Which start wins the name is not known beforehand, so a process id from the whole group
        // is accepted as its owner.
        QList<qint64> pids;
        for (auto &start : starts)
            pids.append(start->Pid());
        QVERIFY(WaitForBusNameOwner(kDocument, pids, 20000) != 0);
        // A lambda, because the macro below evaluates it again at each try until the count is 1.
        auto running = [&] {
            int count = 0;
            for (auto &start : starts)
                count += start->IsRunning() ? 1 : 0;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 30000);
        BusChild *remaining = nullptr;
        for (auto &start : starts) {
            if (start->IsRunning())
                remaining = start.get();
            else
                QCOMPARE(start->ExitCode(), 0);
        }
        // The survivor must also be the process that owns the name, not merely the last one alive.
        const QDBusReply<uint> owner = QDBusConnection::sessionBus().interface()->servicePid(kDocument);
        QCOMPARE(qint64(owner.value()), remaining->Process().processId());

        // Every project was opened and made active there.
        for (int i = 0; i < kStarts; ++i) {
            // The newline is part of the match: without it, /lib/l1 would also be found in the
            // line for /lib/l10.
            const QByteArray line = "dir [r] /lib/l" + QByteArray::number(i) + "\n";
            QTRY_VERIFY2_WITH_TIMEOUT(ReadAll(inis[i]).contains(line), qPrintable(inis[i]), 20000);
        }
        // The order in which files arrive is open, so the active project may be any of them, but
        // it must be one.
        const QString active = QString::fromStdString(ActiveProjectRecord());
        QVERIFY2(std::find(files.begin(), files.end(), active) != files.end(), qPrintable(active));
        // Stopping the survivor must also free the name, within ten seconds.
        remaining->Stop();
        QVERIFY(WaitForBusName(kDocument, false, 10000));
        std::printf("[ figure ] %d starts at once: 1 instance remained, %d handed over, all %d files reached it\n",
                    kStarts, kStarts - 1, kStarts);
    }
};

QTEST_MAIN(TestManyStarts)
#include "test_manystarts.moc"
