// The command-line readers: the text built from the argument vector, switches (and paths
// that are not), the switch argument, the tutorial name and the project file name.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "app/commandline.h"

// Runs tables of sample command lines through the readers and compares what comes out. Some inputs
// go in as an argument vector, through UnknownOption or CCommandLine::FromArguments; others are
// handed to CCommandLine as one finished text, from which switches, the switch argument, the
// tutorial name or the file name are read. The tests share no objects, but one of them changes the
// current directory of the process while it runs.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void onlyOptionsTheProgramKnowsAreTaken()
    {
        // unknown is the first refused option, or nullopt when every word is accepted: {"-Frob",
        // "-Wizard"} gives "-Frob".
        struct Case {
            std::vector<std::string> args;
            std::optional<std::string> unknown;
        };
        const Case cases[] = {
            {{"a.kpj"}, std::nullopt},
            {{"-Tutorial", "demo"}, std::nullopt},
            {{"/tutorial:demo"}, std::nullopt},
            {{"-EditLibraries"}, std::nullopt},
            {{"-wizards", "-Command", "xterm", "-e", "make"}, std::nullopt}, // the command's own words
            {{"-Automation"}, std::nullopt},
            {{"/Embedding"}, std::nullopt},
            {{"--help"}, std::nullopt},
            {{"--version"}, std::nullopt},
            {{"-"}, std::nullopt},
            {{"-dir/name.kpj"}, std::nullopt}, // a path
            {{"/no/such/file.kpj"}, std::nullopt},
            {{"--bogus"}, "--bogus"},
            {{"--wizard"}, "--wizard"},
            {{"a.kpj", "-x"}, "-x"},
            {{"-Frob", "-Wizard"}, "-Frob"},
        };
        for (const Case &c : cases) {
            // The joined words serve just to name the failing case; UnknownOption gets the vector
            // itself.
            std::string line;
            for (const std::string &arg : c.args)
                line += arg + " ";
            QVERIFY2(UnknownOption(c.args) == c.unknown, line.c_str());
        }
        // rfind with start position 0 can match at the very beginning and nowhere else, so this is
        // a prefix test.
        QVERIFY(std::string(UsageText()).rfind("Usage: quondel", 0) == 0);
    }

    void argumentsBecomeOneTextWithNamesWithBlanksQuoted()
    {
        struct Case {
            std::vector<std::string> args;
            std::string text;
            bool automation;
        };
        // The automation word is taken out of the text and reported apart: {"-Embedding", "x.kpj"}
        // gives "x.kpj" and true. Other switches stay in the text as they were given.
        const Case cases[] = {
            {{}, "", false},
            {{"/home/me/alu.kpj"}, "/home/me/alu.kpj", false},
            {{"/home/me/My Projects/alu.kpj"}, "\"/home/me/My Projects/alu.kpj\"", false},
            {{"-Embedding", "x.kpj"}, "x.kpj", true},
            {{"/automation"}, "", true},
            {{"-Wizard", "-Command", "prog"}, "-Wizard -Command prog", false},
        };
        for (const Case &c : cases) {
            const CCommandLine line = CCommandLine::FromArguments(c.args);
            QCOMPARE(line.Text(), c.text);
            QCOMPARE(line.HadAutomationSwitch(), c.automation);
        }
    }

    void switchesCountOnlyAsWordsOfTheirOwnAndNeverAsPaths()
    {
        struct Case {
            const char *line;
            const char *word;
            bool expected;
        };
        // Case is ignored and a longer word still counts, so "/Wizards" has the switch "Wizard",
        // while the shorter "-Wiz" has not. A further slash, as in "/wizard/a.kpj", or quotes
        // around the word make it a name.
        const Case cases[] = {
            {"-wizard", "Wizard", true},
            {"/WIZARD", "Wizard", true},
            {"/Wizards", "Wizard", true},
            {"-WIZARDS", "Wizard", true},
            {"/Tutorial:demo", "Tutorial", true},
            {"x.kpj -EditLibraries", "EditLibraries", true},
            {"/home/me/Wizards/a.kpj", "Wizard", false},
            {"~/my-tutorials/a.kpj", "Tutorial", false},
            {"/wizard/a.kpj", "Wizard", false},
            {"\"/Wizard x.kpj\"", "Wizard", false},
            {"a-wizard.kpj", "Wizard", false},
            {"-Wiz", "Wizard", false},
            {"", "Wizard", false},
        };
        for (const Case &c : cases)
            QVERIFY2(CCommandLine(c.line).HasSwitch(c.word) == c.expected, c.line);
    }

    void aWordNamingAnExistingFileIsNoSwitch()
    {
        QTemporaryDir dir;
        // Kept so that the process can leave the temporary directory again before dir is destroyed
        // and removes it.
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // On this system "-wizard.kpj" in the current directory is a file name.
        QFile file("-wizard.kpj");
        // Opening for writing creates the file; it may stay empty, since its existence is what
        // counts.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!CCommandLine("-wizard.kpj").HasSwitch("Wizard"));
        // The counter-check: no file is called "-wizard" here, so the word is a switch although
        // the directory is the same.
        QVERIFY(CCommandLine("-wizard").HasSwitch("Wizard"));
        QDir::setCurrent(old);
    }

    void switchArgumentIsTheTextAfterTheWord()
    {
        struct Case {
            const char *line;
            std::optional<std::string> argument;
        };
        // The argument starts right behind the matched letters and runs to the end of the line. So
        // "-Command /usr/bin/prog -x" keeps its leading blank, and "/CommandLine" leaves "Line".
        // nullopt means that the switch is missing.
        const Case cases[] = {
            {"-Wizard -Command /usr/bin/prog -x", std::string(" /usr/bin/prog -x")},
            {"/CommandLine", std::string("Line")},
            {"-Wizard", std::nullopt},
            {"/home/me/Command/a.kpj", std::nullopt},
        };
        for (const Case &c : cases)
            QCOMPARE(CCommandLine(c.line).SwitchArgument("Command"), c.argument);
    }

    void tutorialNameFollowsTheSlashFormOnly()
    {
        struct Case {
            const char *line;
            const char *name;
        };
        // A colon, an equals sign or a blank may stand before the name. A following word that
        // begins with "-" or "/" is another switch and not a name, so "/Tutorial -x" gives an
        // empty one.
        const Case cases[] = {
            {"/Tutorial:demo", "demo"},
            {"/Tutorial=demo", "demo"},
            {"/tutorial demo", "demo"},
            {"-Tutorial demo", ""},
            {"/Tutorial -x", ""},
            {"/Tutorial", ""},
            {"/Tutorial /Wizard", ""},
        };
        for (const Case &c : cases)
            QCOMPARE(CCommandLine(c.line).GetTutorialName(), std::string(c.name));
    }

    void fileNameTakesTheQuotedNameWhole()
    {
        struct Case {
            const char *line;
            const char *name;
        };
        // An open quote reaches to the end of the line, and an empty pair of quotes gives an empty
        // name.
        const Case cases[] = {
            {"\"/home/me/My Projects/alu.kpj\"", "/home/me/My Projects/alu.kpj"},
            {"\"/home/me/My Projects/alu.kpj", "/home/me/My Projects/alu.kpj"}, // no closing quote
            {"/home/me/alu.kpj", "/home/me/alu.kpj"},
            {"\"\"", ""},
        };
        for (const Case &c : cases)
            QCOMPARE(CCommandLine(c.line).FileName(), std::string(c.name));
        // Built from the argument vector, the name comes back whole.
        const Case arguments[] = {
            {"/tmp/a b/c.kpj", "/tmp/a b/c.kpj"},
            {"/tmp/alu.kpj", "/tmp/alu.kpj"},
            {"\"/tmp/My Projects/alu.kpj", "/tmp/My Projects/alu.kpj"}, // quoted by the user, not closed
            {"\"/tmp/My Projects/alu.kpj\"", "/tmp/My Projects/alu.kpj"},
        };
        // The text goes in as a single argument, so its blanks belong to the name: "/tmp/a
        // b/c.kpj" gets its quotes in FromArguments and loses them again in FileName.
        for (const Case &c : arguments)
            QCOMPARE(CCommandLine::FromArguments({c.line}).FileName(), std::string(c.name));
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the moc output has to be included below;
// QtTest finds the test slots through that meta-object.
QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
