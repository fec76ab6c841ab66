// The archiver's window driven on the offscreen platform: what it proposes, the save-file
// chooser, an archive written with progress, Cancel during a run (nothing left behind), a
// refused place, and the accessible names of its controls.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/atomicfile.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tools/archive/archivemessages.h"
#include "tools/archive/archivewindow.h"

// Drives a CArchiveWindow through its child widgets, looked up by object name, and checks what it
// shows, writes and leaves behind. QTest runs init before and cleanup after each slot, so a test
// starts with its own temporary directory, a reset prompt and a project of about 80 MB. A test
// fills in a path, queues the message it expects, clicks, and lets the event loop run until the
// window reports that its run is over. cleanup then turns what the prompt recorded as failures
// into a test failure.
class TestArchiveWindow : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can make a new directory for each test; resetting it deletes
    // the whole tree.
    std::unique_ptr<QTemporaryDir> m_dir;
    CQtScriptedPrompt m_prompt;
    ArchiveProject m_project;

    // Only joins the name to the temporary directory and creates nothing. Write makes the parent
    // directories.
    std::string Path(const char *name) const { return m_dir->filePath(QLatin1String(name)).toStdString(); }
    // The directories come first, because an ofstream creates a file but not the directory it lies
    // in.
    static void Write(const std::string &path, const std::string &bytes)
    {
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The class must match as well as the name: a label asked for as a QLineEdit counts as
    // missing. qFatal ends the whole program, so callers can use the pointer unchecked.
    template <class T> static T *Find(QWidget &window, const char *name)
    {
        T *widget = window.findChild<T *>(QLatin1String(name));
        if (widget == nullptr)
            qFatal("no %s", name);
        return widget;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quondel-archive-XXXXXX"));
        QVERIFY(m_dir->isValid());
        // One test object serves all the slots, so expectations and failures of the test before
        // must be dropped here.
        m_prompt = CQtScriptedPrompt();
        m_project = ArchiveProject{Path("designs/alu/alu.kpj"), Path("designs/alu"), {}};
        Write(m_project.projectFile, "kpj");
        Write(Path("designs/alu/plotvane.ini"), "dir [p] x\n");
        // Enough data that a run can be cancelled while it goes.
        for (int i = 0; i < 40; ++i)
            Write(Path("designs/alu/big") + std::to_string(i), std::string(2 << 20, char('a' + i % 26)));
    }

    void cleanup()
    {
        // The directory goes before the check, since a failing QVERIFY2 returns at once.
        m_dir.reset();
        std::string failures;
        for (const std::string &failure : m_prompt.Failures())
            failures += failure + "\n";
        QVERIFY2(failures.empty(), failures.c_str());
    }

    // Each name doubles as the failure text, so a failure tells which control lacks its accessible
    // name. The proposed archive lies beside the project's directory, not in it: designs/alu gives
    // designs/alu.tar.gz.
    void everyControlHasAnAccessibleName()
    {
        CArchiveWindow window(m_project, m_prompt);
        for (const char *name : {"project", "archiveFile", "browse", "withLibraries", "skipUnreadable", "progress",
                                 "storing", "archive", "cancel"})
            QVERIFY2(!Find<QWidget>(window, name)->accessibleName().isEmpty(), name);
        QCOMPARE(Find<QLineEdit>(window, "project")->text(), QString::fromStdString(m_project.projectFile));
        QCOMPARE(Find<QLineEdit>(window, "archiveFile")->text(), QString::fromStdString(Path("designs/alu.tar.gz")));
    }

    void browseChoosesTheArchivesFile()
    {
        CArchiveWindow window(m_project, m_prompt);
        // Queued before the click that opens the chooser. The check holds the filters as
        // label|pattern pairs closed by ||, then the extension and the file name proposed. The
        // test never makes the directory out, since the choice only has to land in the field.
        m_prompt.ExpectSaveFile(Path("out/alu.zip"),
                                FileChooserCheck{"Compressed Tar Archive (*.tar.gz)|*.tar.gz|Zip Archive (*.zip)|*.zip||",
                                                 "tar.gz", "alu.tar.gz"});
        QTest::mouseClick(Find<QPushButton>(window, "browse"), Qt::LeftButton);
        QCOMPARE(Find<QLineEdit>(window, "archiveFile")->text(), QString::fromStdString(Path("out/alu.zip")));
    }

    void archiveWritesTheFileAndShowsTheProgress()
    {
        CArchiveWindow window(m_project, m_prompt);
        window.show();
        Find<QLineEdit>(window, "archiveFile")->setText(QString::fromStdString(Path("alu.zip")));
        QTest::mouseClick(Find<QPushButton>(window, "archive"), Qt::LeftButton);
        // The click returns with the run still going, so the disabled button can be seen here; the
        // last check wants it enabled again.
        QVERIFY(!Find<QPushButton>(window, "archive")->isEnabled());
        // Polls while the event loop runs, so it ends as soon as the run does; 60000 ms is only
        // the upper limit.
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning(), 60000);
        QVERIFY(QFile::exists(QString::fromStdString(Path("alu.zip"))));
        // Compared with its own maximum, so the test does not depend on the unit the bar counts
        // in.
        QCOMPARE(Find<QProgressBar>(window, "progress")->value(), Find<QProgressBar>(window, "progress")->maximum());
        QVERIFY(Find<QLabel>(window, "storing")->text().startsWith(QStringLiteral("Written: ")));
        // The button is still found as "cancel", because only its text changes when the run is
        // over.
        QCOMPARE(Find<QPushButton>(window, "cancel")->text(), QStringLiteral("Close"));
        QVERIFY(Find<QPushButton>(window, "archive")->isEnabled());
    }

    void cancelStopsTheRunAndLeavesNothing()
    {
        CArchiveWindow window(m_project, m_prompt);
        window.show();
        Find<QLineEdit>(window, "archiveFile")->setText(QString::fromStdString(Path("alu.tar.gz")));
        QTest::mouseClick(Find<QPushButton>(window, "archive"), Qt::LeftButton);
        // Cancel is clicked only once a file is being stored; earlier, the test might stop a run
        // that had nothing to clean up.
        QTRY_VERIFY_WITH_TIMEOUT(Find<QLabel>(window, "storing")->text().startsWith(QStringLiteral("Storing ")), 30000);
        QTest::mouseClick(Find<QPushButton>(window, "cancel"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning(), 60000);
        QVERIFY(window.isVisible()); // Cancel stopped the run; a second one closes the window
        QCOMPARE(Find<QLabel>(window, "storing")->text(), QStringLiteral("Cancelled: no archive was written"));
        // QDir::Hidden makes a leftover temporary file with a leading dot count too. The designs
        // directory remains, but QDir::Files leaves directories out, so the list must be empty.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QTest::mouseClick(Find<QPushButton>(window, "cancel"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void aRefusedPlaceIsShown()
    {
        CArchiveWindow window(m_project, m_prompt);
        Find<QLineEdit>(window, "archiveFile")->setText(QString::fromStdString(Path("designs/alu/inside.zip")));
        m_prompt.ExpectMessage("Unable to archive the project: the archive " + Path("designs/alu/inside.zip")
                                   + " would be inside " + Path("designs/alu") + ", which it stores; choose a place outside it",
                               PromptIcon::Error);
        QTest::mouseClick(Find<QPushButton>(window, "archive"), Qt::LeftButton);
        // Both conditions are needed: a window that is not running does not yet show that the
        // expected message was given.
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning() && m_prompt.Pending() == 0, 30000);
        QVERIFY(!QFile::exists(QString::fromStdString(Path("designs/alu/inside.zip"))));
        // The second refusal concerns the name's ending instead of the place. No wait follows its
        // click; cleanup judges it through the prompt's failures.
        m_prompt.ExpectMessage("The archive's name must end in .tar.gz, .tgz or .zip.", PromptIcon::Error);
        Find<QLineEdit>(window, "archiveFile")->setText(QString::fromStdString(Path("alu.rar")));
        QTest::mouseClick(Find<QPushButton>(window, "archive"), Qt::LeftButton);
    }

    // The atomic writer's reason reaches the message with its English unchanged.
    void aFileThatCannotBeWrittenIsShownWithTheWritersReason()
    {
        // A plain file stands where the path needs a directory, so the system answers ENOTDIR.
        // Unlike a missing permission, this stops the superuser too.
        Write(Path("blocker"), "x");
        CArchiveWindow window(m_project, m_prompt);
        Find<QLineEdit>(window, "archiveFile")->setText(QString::fromStdString(Path("blocker/alu.zip")));
        // The writer's message is nested as the reason in the window's message, and strerror
        // supplies the platform's own wording.
        m_prompt.ExpectMessage(UserMessage(kArchiveFailedMessage, {}, UserMessage(kWriteNoTemporary, {Path("blocker"), std::strerror(ENOTDIR)})),
                               PromptIcon::Error);
        QTest::mouseClick(Find<QPushButton>(window, "archive"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning() && m_prompt.Pending() == 0, 30000);
        QCOMPARE(m_prompt.Failures(), std::vector<std::string>());
    }

    void anUnreadableDirectoryFailsOrIsLeftOutAndListed()
    {
        if (geteuid() == 0)
            QSKIP("the superuser reads a directory of mode 000 (archive.exe's own test runs that case as uid 65534)");
        const std::string unreadable = Path("designs/alu/secret");
        // The file has to be written before the chmod, since nothing can be created in a directory
        // of mode 0.
        Write(unreadable + "/hidden.sch", "x");
        QVERIFY(::chmod(unreadable.c_str(), 0) == 0);
        CArchiveWindow window(m_project, m_prompt);
        window.show();
        Find<QLineEdit>(window, "archiveFile")->setText(QString::fromStdString(Path("alu.zip")));
        m_prompt.ExpectMessage("Unable to archive the project: cannot read the directory " + unreadable
                                   + ": Permission denied",
                               PromptIcon::Error);
        QTest::mouseClick(Find<QPushButton>(window, "archive"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning() && m_prompt.Pending() == 0, 60000);
        QVERIFY(!QFile::exists(QString::fromStdString(Path("alu.zip"))));

        QTest::mouseClick(Find<QCheckBox>(window, "skipUnreadable"), Qt::LeftButton);
        // The first run failed with the box unticked. This makes sure the click really hit the box
        // before the second run relies on it.
        QVERIFY(Find<QCheckBox>(window, "skipUnreadable")->isChecked());
        m_prompt.ExpectMessage(UserMessage(kArchiveSkippedMessage, {"\n" + unreadable + ": Permission denied"}),
                               PromptIcon::Exclamation);
        QTest::mouseClick(Find<QPushButton>(window, "archive"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.IsRunning() && m_prompt.Pending() == 0, 60000);
        ::chmod(unreadable.c_str(), 0755);
        // The mode is given back before these checks, because a failing one returns at once and
        // the unreadable directory could not be emptied and removed.
        QVERIFY(QFile::exists(QString::fromStdString(Path("alu.zip"))));
        QCOMPARE(Find<QLabel>(window, "storing")->text(),
                 QStringLiteral("Written: %1 (unreadable directories left out: 1)").arg(QString::fromStdString(Path("alu.zip"))));
    }

    // Runs only on request, when the environment names a target; the picture's format follows from
    // that name's suffix.
    void screenshot()
    {
        const QByteArray target = qgetenv("QUONDEL_ARCHIVE_SHOT");
        if (target.isEmpty())
            QSKIP("QUONDEL_ARCHIVE_SHOT names the picture to write");
        CArchiveWindow window(m_project, m_prompt);
        window.show();
        QVERIFY(window.grab().save(QString::fromLocal8Bit(target)));
    }
};

QTEST_MAIN(TestArchiveWindow)
#include "test_archivewindow.moc"
