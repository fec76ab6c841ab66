// The program's help: quondel.html is placed in data/ of the build tree and found there
// along TDIR, as tools/run.sh sets it, by the help service that Help Topics and F1 use.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "framework/core/ihelpservice.h"
#include "libedit/caddlibdlg.h"
#include "libedit/cfpgadlg.h"
#include "libedit/csearchorderdlg.h"
#include "wizard/cnewprojectinfodlg.h"
#include "framework/widgets/cqthelpservice.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/helptopics.h"
#include "view/ccheckprojectdlg.h"

// A scratch directory whose bin/ is the whole PATH, with TDIR naming the help's directory;
// both are restored when it goes.
class ViewerPath : public QTemporaryDir {
public:
    // The initializer list reads PATH before the body replaces it, so m_path holds the value from
    // before this object existed.
    explicit ViewerPath(const QString &helpDirectory) : m_path(qgetenv("PATH"))
    {
        // QFile creates a file but not its directory, so bin/ has to exist before a test writes a
        // viewer into it.
        QDir(path()).mkdir("bin");
        qputenv("TDIR", helpDirectory.toLocal8Bit());
        qputenv("PATH", (path() + "/bin").toLocal8Bit());
    }
    ~ViewerPath()
    {
        // TDIR ends unset whatever it held before, so a test that needs it sets it itself.
        qunsetenv("TDIR");
        qputenv("PATH", m_path);
    }
    // A copy would write PATH back a second time, when its own life ended.
    ViewerPath(const ViewerPath &) = delete;
    ViewerPath &operator=(const ViewerPath &) = delete;

private:
    QByteArray m_path;
};

// The slots drive CQtHelpService with a starter callback in place of a real process launch, so
// what would be run is compared and no viewer opens. TDIR and PATH belong to the whole process and
// the slots run one after another in it, so each slot that changes them has to undo that before
// the next.
class TestProgramHelp : public QObject {
    Q_OBJECT

private:
    // build/tests/view/<test> -> build/data
    static QString BuildDataDir() { return QDir(QCoreApplication::applicationDirPath() + "/../../data").canonicalPath(); }

private slots:
    void helpIsFoundAlongTdirInTheBuildsDataDirectory()
    {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // canonicalPath() is empty for a directory that does not exist, and the check below then
        // stops the test. It also resolves the ".." parts, so the path compared at the end is a
        // plain absolute one.
        const QString data = BuildDataDir();
        QVERIFY2(QFile::exists(data + "/quondel.html"), qPrintable(data));
        // The build's directory first, a TDIR the user had after it; the current directory
        // holds no help of its own.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        qputenv("TDIR", (data + ";/nonexistent/suite").toLocal8Bit());
        // A viewer on PATH, never run: the starter below only records.
        QVERIFY(QDir(elsewhere.path()).mkdir("bin"));
        // The file stays empty: a name on PATH and the owner's execute permission are all it is
        // given.
        QFile viewer(elsewhere.path() + "/bin/xdg-open");
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        viewer.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        viewer.close();
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", (elsewhere.path() + "/bin").toLocal8Bit());

        CQtScriptedPrompt prompt;
        std::vector<std::string> started;
        // The starter ignores the program's path and appends the arguments, so a second start
        // would lengthen the list and fail the comparison. It returns true to report that the
        // viewer started.
        CQtHelpService help(prompt, [&started](const std::string &, const std::vector<std::string> &args, ProgramEnded,
                                                      std::optional<Reason> &) {
            started.insert(started.end(), args.begin(), args.end());
            return true;
        });
        QVERIFY(help.ShowHelp(kProgramHelpFile, HelpCommand::Contents));
        QCOMPARE(started, std::vector<std::string>{(data + "/quondel.html").toStdString()});
        qunsetenv("TDIR");
        qputenv("PATH", path);
    }

    void aMissingOrFailingViewerIsNamedInTheMessage()
    {
        // Its destructor puts PATH back even when a failing QVERIFY returns from the middle of the
        // test.
        const ViewerPath elsewhere(BuildDataDir());
        QVERIFY(elsewhere.isValid());
        // Reports a failed start and leaves the reason unset.
        const auto refuse = [](const std::string &, const std::vector<std::string> &, ProgramEnded, std::optional<Reason> &) { return false; };
        {
            // No viewer at all.
            CQtScriptedPrompt prompt;
            // bin/ is still empty here, so this block has to come before the one that creates
            // xdg-open. The message is announced before ShowHelp, which raises it.
            prompt.ExpectMessage("Unable to start the help viewer for quondel.html: no program to open it was found: "
                                 "install xdg-utils, or put winhlp32 on PATH.",
                                 PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok);
            CQtHelpService help(prompt, refuse);
            QVERIFY(!help.ShowHelp(kProgramHelpFile, HelpCommand::Contents));
            QCOMPARE(prompt.Failures(), std::vector<std::string>{});
        }
        {
            // A viewer that does not start.
            QFile viewer(elsewhere.path() + "/bin/xdg-open");
            QVERIFY(viewer.open(QIODevice::WriteOnly));
            viewer.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            viewer.close();
            CQtScriptedPrompt prompt;
            // This time a viewer was found, so the message names its full path instead of advising
            // what to install.
            prompt.ExpectMessage("Unable to start the help viewer for quondel.html: " +
                                     (elsewhere.path() + "/bin/xdg-open").toStdString() + " could not be started.",
                                 PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok);
            CQtHelpService help(prompt, refuse);
            QVERIFY(!help.ShowHelp(kProgramHelpFile, HelpCommand::Contents));
            QCOMPARE(prompt.Failures(), std::vector<std::string>{});
        }
    }

    void helpCoversTheProgramsTopics()
    {
        QFile file(BuildDataDir() + "/quondel.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains("<title>Korvalent Project Manager Help</title>"));
        for (const char *topic : {"id=\"projects\"", "id=\"primary\"", "id=\"tree\"", "id=\"active\"",
                                  "id=\"plotvane\"", "id=\"keys\"", "id=\"quondelctl\"", "id=\"menus\"",
                                  "id=\"tutorials\"", "id=\"import\"", "id=\"migrate\"", "id=\"archive\"",
                                  "id=\"about\"", "id=\"start\"", "id=\"undo\""})
            QVERIFY2(html.contains(QLatin1String(topic)), topic);
        // Every picture is placed beside the help and described for those who cannot see it.
        static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\" alt=\"([^\"]*)\""));
        // Matches only pictures whose alt directly follows src: group 1 is the file, group 2 the
        // description.
        QStringList pictures;
        for (const QRegularExpressionMatch &match : image.globalMatch(html)) {
            pictures << match.captured(1);
            QVERIFY2(QFile::exists(BuildDataDir() + "/" + match.captured(1)), qPrintable(match.captured(1)));
            // A description of 20 characters fails and one of 21 passes.
            QVERIFY2(match.captured(2).size() > 20, qPrintable(match.captured(1)));
        }
        // Counts every picture tag, however written. One with alt before src is missed by the
        // expression but counted here, so it fails instead of going unchecked.
        QCOMPARE(pictures.size(), int(html.count(QStringLiteral("<img "))));
        // Compares whole names, so "fpga" needs a picture whose src is exactly images/fpga.png.
        for (const char *dialog : {"libraries", "addlibrary", "selectdir", "fpga", "wizard-setup", "archive", "check",
                                   "tutorial-select", "tutorial-copy", "edit"})
            QVERIFY2(pictures.contains(QStringLiteral("images/%1.png").arg(dialog)), dialog);
        // Every dialog's Help button lands on a section of its own.
        for (const char *topic : kHelpTopics)
            QVERIFY2(html.contains(QString("id=\"%1\"").arg(topic)), topic);
    }

    // A topic reaches winhlp32 as its keyword and the desktop's opener as the fragment of
    // the file's URL.
    void aTopicIsPassedToEitherViewer()
    {
        const QString data = BuildDataDir();
        const ViewerPath elsewhere(data);
        QVERIFY(elsewhere.isValid());
        const std::string file = (data + "/quondel.html").toStdString();
        const std::vector<std::pair<const char *, std::vector<std::string>>> cases = {
            {"xdg-open", {"file://" + file + "#search-order"}},
            {"winhlp32", {"-ksearch-order", file}}, // preferred once it is there
        };
        for (const auto &[viewerName, expected] : cases) {
            QFile viewer(elsewhere.path() + "/bin/" + viewerName);
            QVERIFY(viewer.open(QIODevice::WriteOnly));
            viewer.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            viewer.close();
            CQtScriptedPrompt prompt;
            std::vector<std::string> started;
            CQtHelpService help(prompt, [&started](const std::string &, const std::vector<std::string> &args, ProgramEnded,
                                                      std::optional<Reason> &) {
                // Replaces the list, keeping just the latest start's arguments.
                started = args;
                return true;
            });
            QVERIFY(help.ShowTopic(kProgramHelpFile, "search-order"));
            QCOMPARE(started, expected);
            QCOMPARE(prompt.Failures(), std::vector<std::string>{});
        }
    }
};

// Creates the application object before any slot runs; BuildDataDir() needs it for
// applicationDirPath().
QTEST_MAIN(TestProgramHelp)
#include "test_programhelp.moc"
