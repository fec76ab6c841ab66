// The help viewer as the running program starts it: without waiting, its end seen later on
// the event loop. A viewer that fails after it started (the desktop's opener without a
// browser ends with status 3) is reported with the reason and the page's path; one that
// ends well says nothing; one still running when the service goes keeps running. The page
// is taken in the language of the program's texts when there is one.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <kvlib/kvtdir.h>

#include "framework/core/iuserprompt.h"
#include "framework/widgets/cqthelpservice.h"
#include "framework/core/childprogram.h"

namespace {

class CRecordingPrompt : public IUserPrompt {
public:
    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons) override
    {
        const std::string text = message.English();
        messages.push_back(text);
        icons.push_back(icon);
        return PromptAnswer::Ok;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return std::nullopt; }
    std::vector<std::string> messages;
    std::vector<PromptIcon> icons;
};

// A scratch directory: help/ is TDIR (quondel.html in it), bin/ the whole PATH, and the
// current directory is elsewhere. All is put back when it goes.
class CHelpPlace : public QTemporaryDir {
public:
    CHelpPlace() : m_path(qgetenv("PATH")), m_tdir(qgetenv("TDIR")), m_current(QDir::currentPath())
    {
        QDir(path()).mkpath("help");
        QDir(path()).mkpath("bin");
        QDir(path()).mkpath("work");
        Write("help/quondel.html", "<html></html>\n");
        qputenv("TDIR", filePath("help").toLocal8Bit());
        qputenv("PATH", filePath("bin").toLocal8Bit());
        QDir::setCurrent(filePath("work"));
        kvTdirReset();
    }
    ~CHelpPlace()
    {
        QDir::setCurrent(m_current);
        qputenv("PATH", m_path);
        qputenv("TDIR", m_tdir);
        kvTdirReset();
    }
    CHelpPlace(const CHelpPlace &) = delete;
    CHelpPlace &operator=(const CHelpPlace &) = delete;

    void Write(const QString &name, const QByteArray &bytes, bool program = false) const
    {
        QFile file(filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        if (program)
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // bin/xdg-open running the shell commands body; "$1" is what it is asked to open.
    void Opener(const QByteArray &body) const
    {
        Write("bin/xdg-open", "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n", true);
    }
    std::string Viewer() const { return filePath("bin/xdg-open").toStdString(); }
    std::string Page(const char *name = "quondel.html") const { return filePath(QStringLiteral("help/") + name).toStdString(); }

private:
    QByteArray m_path, m_tdir;
    QString m_current;
};

// The real starter, with the viewers' ends also recorded, so that a test knows when one
// has been seen.
struct CWatchedStarts {
    QObject owner;
    std::vector<ProgramEnd> ends;

    CQtHelpService::Starter Starter()
    {
        return [this](const std::string &program, const std::vector<std::string> &args, ProgramEnded ended,
                      std::optional<Reason> &reason) {
            return StartChildProgram(
                owner, program, args,
                [this, ended](const ProgramEnd &end) {
                    ends.push_back(end);
                    ended(end);
                },
                reason);
        };
    }
};

} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    // Each way a viewer can end, and what the user is told.
    void aViewerThatFailsAfterItStartedIsReported_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // %1 the page, %2 the viewer; "" for no message
        QTest::newRow("no browser") << QByteArray("exit 3")
                                    << "Unable to show the help page %1: %2 found no program to show it (status 3). "
                                       "Install a web browser.";
        QTest::newRow("failed") << QByteArray("exit 4") << "Unable to show the help page %1: %2 ended with status 4.";
        QTest::newRow("killed") << QByteArray("kill -9 $$") << "Unable to show the help page %1: %2 was stopped by signal 9.";
        QTest::newRow("shown") << QByteArray("exit 0") << QString();
    }

    void aViewerThatFailsAfterItStartedIsReported()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const CHelpPlace place;
        QVERIFY(place.isValid());
        place.Opener(body);
        CRecordingPrompt prompt;
        CWatchedStarts starts;
        CQtHelpService help(prompt, starts.Starter());
        QVERIFY(help.ShowTopic(kProgramHelpFile, "search-order"));
        QTRY_COMPARE_WITH_TIMEOUT(starts.ends.size(), size_t(1), 30000);
        if (expected.isEmpty()) {
            QCOMPARE(prompt.messages, std::vector<std::string>{});
            return;
        }
        const QString page = QString::fromStdString(place.Page()), viewer = QString::fromStdString(place.Viewer());
        QCOMPARE(prompt.messages, std::vector<std::string>{expected.arg(page, viewer).toStdString()});
        QCOMPARE(prompt.icons, std::vector<PromptIcon>{PromptIcon::Error});
    }

    // Show returns while the viewer still runs; its failure is told once it comes.
    void theWindowDoesNotWaitForTheViewer()
    {
        const CHelpPlace place;
        QVERIFY(place.isValid());
        const QByteArray go = place.filePath("go").toLocal8Bit();
        // Waits for the test's word (at most a minute), then fails as an opener without a browser.
        place.Opener("i=0; while [ ! -e '" + go + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; exit 3");
        CRecordingPrompt prompt;
        CWatchedStarts starts;
        CQtHelpService help(prompt, starts.Starter());
        QVERIFY(help.ShowHelp(kProgramHelpFile, HelpCommand::Contents));
        QVERIFY(starts.ends.empty());
        QVERIFY(prompt.messages.empty());
        place.Write("go", "");
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages.size(), size_t(1), 30000);
        QVERIFY(QString::fromStdString(prompt.messages[0]).contains(QString::fromStdString(place.Page())));
    }

    // An opener that waits for the browser it started is not ended with the program.
    void aViewerStillRunningWhenTheServiceGoesKeepsRunning()
    {
        const CHelpPlace place;
        QVERIFY(place.isValid());
        const QByteArray go = place.filePath("go").toLocal8Bit(), alive = place.filePath("alive").toLocal8Bit();
        place.Opener("i=0; while [ ! -e '" + go + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; touch '" +
                     alive + "'; exit 3");
        CRecordingPrompt prompt;
        {
            CQtHelpService help(prompt, {});
            QVERIFY(help.ShowHelp(kProgramHelpFile, HelpCommand::Contents));
        }
        place.Write("go", "");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(place.filePath("alive")), 30000);
        QVERIFY(prompt.messages.empty()); // the service that would have told is gone
    }

    void aViewerThatCannotBeStartedIsReportedWithTheSystemsReason()
    {
        const CHelpPlace place;
        QVERIFY(place.isValid());
        place.Write("bin/xdg-open", "", true); // executable, but no program
        CRecordingPrompt prompt;
        CQtHelpService help(prompt, {});
        QVERIFY(!help.ShowHelp(kProgramHelpFile, HelpCommand::Contents));
        QCOMPARE(prompt.messages.size(), size_t(1));
        QCOMPARE(prompt.messages[0], "Unable to start the help viewer for " + place.Page() + ": " + place.Viewer() +
                                         " could not be started: " + std::strerror(ENOEXEC) + ".");
    }

    void thePageIsTakenInTheLanguageOfTheProgramsTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("germanPage");
        QTest::addColumn<QString>("opened");
        QTest::newRow("German, with its page") << "DEU" << true << "quondel.DEU.html";
        QTest::newRow("German, without its page") << "DEU" << false << "quondel.html";
        QTest::newRow("English") << "" << true << "quondel.html";
        QTest::newRow("a language without a page") << "FRA" << true << "quondel.html";
    }

    void thePageIsTakenInTheLanguageOfTheProgramsTexts()
    {
        QFETCH(QString, language);
        QFETCH(bool, germanPage);
        QFETCH(QString, opened);
        const CHelpPlace place;
        QVERIFY(place.isValid());
        place.Opener("exit 0");
        if (germanPage)
            place.Write("help/quondel.DEU.html", "<html lang=\"de\"></html>\n");
        CRecordingPrompt prompt;
        std::vector<std::string> started;
        CQtHelpService help(prompt, [&started](const std::string &, const std::vector<std::string> &args, ProgramEnded,
                                               std::optional<Reason> &) {
            started = args;
            return true;
        });
        help.SetLanguage(language.toStdString());
        QVERIFY(help.ShowTopic(kProgramHelpFile, "wizard"));
        QCOMPARE(started, std::vector<std::string>{"file://" + place.Page(qPrintable(opened)) + "#wizard"});
        QVERIFY(prompt.messages.empty());
    }

    void localizedNames()
    {
        const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
            {"quondel.html", "DEU", "quondel.DEU.html"},
            {"quondel.html", "", "quondel.html"},
            {"TWK.HLP", "DEU", "TWK.DEU.HLP"},
            {"help", "DEU", "help.DEU"},
            {"dir.d/help", "DEU", "dir.d/help.DEU"},
            {".hidden", "DEU", ".hidden.DEU"},
        };
        for (const auto &[file, language, expected] : cases)
            QCOMPARE(CQtHelpService::LocalizedName(file, language), expected);
    }
};

QTEST_MAIN(TestHelpViewer)
#include "test_helpviewer.moc"
