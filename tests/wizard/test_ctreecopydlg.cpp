// The working copy's progress dialog: the copy runs on its own thread while the dialog is
// up, the bar ends full, and Cancel stops the copy and removes what it had made.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <semaphore>
#include <thread>

#include "wizard/ctreecopydlg.h"
#include "tutorial/ctreecopyjob.h"

namespace {

// A tree of count files of 4 KiB in dir/src.
std::string MakeTree(const QTemporaryDir &dir, int count)
{
    // mkpath also makes the missing src above sub, so the copy has a nested directory to recreate
    // as well as the files in it.
    QDir(dir.path()).mkpath(QStringLiteral("src/sub"));
    for (int i = 0; i < count; ++i) {
        QFile file(dir.path() + QStringLiteral("/src/sub/f%1").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray(4096, 'x'));
    }
    return QFile::encodeName(dir.path() + QStringLiteral("/src")).toStdString();
}

} // namespace

// Both tests watch the copy through the job's file hook, which runs on the copying thread, and
// read what the hook recorded after Run has returned.
class TestCTreeCopyDlg : public QObject {
    Q_OBJECT

private slots:
    void theCopyEndsWithAFullBar()
    {
        QTemporaryDir dir;
        const std::string source = MakeTree(dir, 50);
        const std::string destination = QFile::encodeName(dir.path() + "/dst").toStdString();
        CTreeCopyDlg dialog(source, destination);
        QCOMPARE(dialog.accessibleName(), QStringLiteral("Making a working copy"));
        const std::thread::id ui = std::this_thread::get_id();
        std::thread::id copier;
        dialog.Job().SetFileHook([&copier](const std::string &) { copier = std::this_thread::get_id(); });
        const TreeCopyResult result = dialog.Run();
        QCOMPARE(result.end, TreeCopyEnd::Copied);
        // A default-constructed id stands for no thread, so the first half proves that the hook
        // ran at all and the second that it ran off the interface thread.
        QVERIFY(copier != std::thread::id() && copier != ui);
        QCOMPARE(dialog.Job().Total().files, 50ull);
        QCOMPARE(dialog.findChild<QProgressBar *>(QStringLiteral("copyProgress"))->value(), CTreeCopyDlg::kBarSteps);
        QCOMPARE(QDir(dir.path() + "/dst/sub").entryList(QDir::Files).size(), 50);
    }

    void cancelStopsTheCopyAndRemovesWhatItMade()
    {
        QTemporaryDir dir;
        const std::string source = MakeTree(dir, 50);
        const std::string destination = QFile::encodeName(dir.path() + "/dst").toStdString();
        CTreeCopyDlg dialog(source, destination);
        // The copy waits at its fifth file until Cancel has been pressed.
        std::binary_semaphore reached(0);
        std::binary_semaphore pressed(0);
        int files = 0;
        // Files one to four pass straight through. At the fifth the hook reports its arrival and
        // then blocks, which holds the copy half done while the dialog is inspected.
        dialog.Job().SetFileHook([&](const std::string &) {
            if (++files != 5)
                return;
            reached.release();
            pressed.acquire();
        });
        QString shownAfterCancel;
        // The timer fires once Run processes events, so this code acts on the interface thread
        // while Run is still on the stack. It has to be set before Run, which returns only with
        // the result.
        QTimer::singleShot(0, &dialog, [&] {
            reached.acquire();
            // The copy goes on even when a check here fails.
            struct Release {
                // A failing QVERIFY returns from the lambda early. The destructor releases the
                // semaphore on that path too; without it the hook would stay blocked in acquire
                // and the copy could not end.
                std::binary_semaphore &semaphore;
                ~Release() { semaphore.release(); }
            } release{pressed};
            auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancelButton"));
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(!cancel->isEnabled());
            shownAfterCancel = dialog.findChild<QLabel *>(QStringLiteral("copyFile"))->text();
            QVERIFY2(dialog.isVisible(), "the dialog stays until the copy has stopped");
        });
        const TreeCopyResult result = dialog.Run();
        QCOMPARE(result.end, TreeCopyEnd::Cancelled);
        QVERIFY(!result.cleanupFailure);
        // The count stays at five because the copy, once let go, sees the cancel before it reports
        // a sixth file.
        QCOMPARE(files, 5);
        QVERIFY(shownAfterCancel.startsWith(QStringLiteral("Cancelling")));
        QVERIFY(!QFileInfo::exists(dir.path() + "/dst"));
        // The clean-up is confined to the destination: all 50 source files are still there.
        QCOMPARE(QDir(dir.path() + "/src/sub").entryList(QDir::Files).size(), 50);
    }
};

QTEST_MAIN(TestCTreeCopyDlg)
#include "test_ctreecopydlg.moc"
