// Keyword help: the file is found along the program's search places and started as
// "winhlp32 -k<keyword> <file>" from an argument vector, or opened by the desktop's opener;
// nothing is ever said to the user.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "framework/core/iuserprompt.h"
#include "framework/widgets/cqthelpservice.h"

namespace {

// Fails the test on any question: keyword help is silent.
class CSilentPrompt : public IUserPrompt {
public:
    PromptAnswer Show(const UserMessage &message, PromptIcon, PromptButtons) override
    {
        const std::string text = message.English();
        messages.push_back(text);
        return PromptAnswer::Ok;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return std::nullopt; }
    // Show answers Ok and records the text, so a question does not stop the test at once; each
    // test method fails through its closing check that this list is empty.
    std::vector<std::string> messages;
};

// Makes an empty file that its owner may execute. That is enough to be found as a program, because
// the tests pass in their own start function and nothing is ever run. The directory must already
// exist.
void MakeProgram(const QString &path)
{
    QFile program(path);
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

} // namespace

// Qt Test runs the private slots as tests, except init and cleanup, which it calls around each
// one. The class is declared in a source file, so the moc output has to be included at the end.
class TestKeywordHelp : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // PATH and the current directory belong to the whole process and both tests change them.
        // By the time cleanup runs, the test's temporary directory has already been destroyed, so
        // the old directory must be restored before the next test.
        m_path = qgetenv("PATH");
        m_cwd = QDir::currentPath();
    }
    void cleanup()
    {
        qputenv("PATH", m_path);
        QDir::setCurrent(m_cwd);
    }

    void theViewerGetsTheKeywordAndTheFoundFileAsSeparateArguments()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("bin"));
        QVERIFY(QDir(dir.path()).mkpath("work"));
        MakeProgram(dir.path() + "/bin/xdg-open");
        // A keyword a shell would act on stays one argument.
        const std::string keyword = "Start; rm -rf ~ $(x)";
        QFile help(dir.path() + "/work/tut.hlp");
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        QVERIFY(QDir::setCurrent(dir.path() + "/work"));
        // PATH is replaced, not extended, so that a viewer or opener installed on the machine
        // cannot be picked.
        qputenv("PATH", (dir.path() + "/bin").toLocal8Bit());

        std::string startedProgram;
        std::vector<std::string> startedArgs;
        CSilentPrompt prompt;
        // Stands in for starting a process: it keeps what it was given and reports success.
        CQtHelpService service(prompt, [&](const std::string &program, const std::vector<std::string> &args, ProgramEnded,
                                                      std::optional<Reason> &) {
            startedProgram = program;
            startedArgs = args;
            return true;
        });
        const std::string found = (dir.path() + "/work/tut.hlp").toStdString();
        QVERIFY(service.StartKeywordHelp("tut.hlp", keyword));
        QCOMPARE(startedProgram, (dir.path() + "/bin/xdg-open").toStdString());
        // The opener gets the file alone; the keyword is dropped. The relative name has become the
        // full path.
        QCOMPARE(startedArgs, std::vector<std::string>{found});

        // The same service must notice a viewer that appears between two calls, and prefer it to
        // the opener.
        MakeProgram(dir.path() + "/bin/winhlp32");
        QVERIFY(service.StartKeywordHelp("tut.hlp", keyword));
        QCOMPARE(startedProgram, (dir.path() + "/bin/winhlp32").toStdString());
        // The switch and keyword form one argument, "-kStart; rm -rf ~ $(x)", followed by the
        // path.
        QCOMPARE(startedArgs, (std::vector<std::string>{"-k" + keyword, found}));

        // Along PATH too, after the current directory.
        QFile onPath(dir.path() + "/bin/other.hlp");
        QVERIFY(onPath.open(QIODevice::WriteOnly));
        onPath.close();
        QCOMPARE(CQtHelpService::FindKeywordHelpFile("other.hlp"), (dir.path() + "/bin/other.hlp").toStdString());
        QVERIFY(prompt.messages.empty());
    }

    void aMissingFileOrAFailedStartIsPassedOverSilently()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("bin"));
        MakeProgram(dir.path() + "/bin/winhlp32");
        QFile help(dir.path() + "/tut.hlp");
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        QVERIFY(QDir::setCurrent(dir.path()));
        qputenv("PATH", (dir.path() + "/bin").toLocal8Bit());
        int starts = 0;
        CSilentPrompt prompt;
        CQtHelpService service(prompt, [&](const std::string &, const std::vector<std::string> &, ProgramEnded, std::optional<Reason> &) {
            // The count tells the two failures apart: a missing file returns false with no start
            // tried (0), a found one reaches this function once (1).
            ++starts;
            return false;
        });
        QVERIFY(!service.StartKeywordHelp("missing.hlp", "Introduction"));
        QCOMPARE(starts, 0);
        QVERIFY(!service.StartKeywordHelp("tut.hlp", "Introduction"));
        QCOMPARE(starts, 1);
        QVERIFY(prompt.messages.empty());
    }

private:
    QByteArray m_path;
    QString m_cwd;
};

QTEST_MAIN(TestKeywordHelp)
#include "test_keywordhelp.moc"
