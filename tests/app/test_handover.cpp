// What a second start hands over (the member by the words of its command line), and the
// registration files: their contents, the quoting of the program's path, and that an
// unchanged registration is not written again.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/commandline.h"
#include "app/instancehandover.h"
#include "app/registration.h"

// Checks what a start does beyond its own window: turning a command line into one call for an
// instance already running, reading the activation token from the environment, and writing or
// recognising the registration files. The functions under test are free functions fed by arguments
// or environment variables, and several tests are tables run through a loop, so a new case there
// is one more row. Environment variables belong to the whole process, so the tests that set them
// clear or restore them at their end. Files are written only below temporary directories.
class TestHandOver : public QObject {
    Q_OBJECT

private slots:
    void theMemberFollowsTheWordsOfTheCommandLine()
    {
        struct Case {
            const char *line;
            int id; // 0: none
            const char *member;
            QVariantList arguments;
        };
        // The rows fix which word wins and how loosely it is matched: /Tutorial and -EditLibraries
        // both win over /Wizard, a switch may start with a dash or a slash, and /wizards still
        // gives RunWizard. A path with Wizards in the middle stays a file to open. A bare
        // -Tutorial gives one empty string as argument, not an empty list.
        const Case cases[] = {
            {"/Tutorial:demo /Wizard", 18, "RunTutorial", {QStringLiteral("demo")}},
            {"-Tutorial", 18, "RunTutorial", {QString()}},
            {"-EditLibraries /Wizard", 3, "EditLibraries", {}},
            {"/wizards", 16, "RunWizard", {false}},
            {"\"/home/me/My Projects/alu.kpj\"", 2, "Open", {QStringLiteral("/home/me/My Projects/alu.kpj")}},
            {"/home/me/Wizards/a.kpj", 2, "Open", {QStringLiteral("/home/me/Wizards/a.kpj")}},
            {"", 0, "", {}},
        };
        for (const Case &c : cases) {
            const std::optional<HandOverCall> call = HandOverCallFor(CCommandLine(c.line));
            // Compared before the call is used: the empty command line gives no call, and the
            // continue below keeps the loop from reading an empty optional.
            QCOMPARE(call.has_value(), c.id != 0);
            if (!call)
                continue;
            QCOMPARE(call->dispatchId, c.id);
            QCOMPARE(call->member, QLatin1String(c.member));
            QCOMPARE(call->arguments, c.arguments);
        }
    }

    void anAutomationSwitchIsNotHandedOver()
    {
        const CCommandLine line = CCommandLine::FromArguments({"-Automation", "/Embedding"});
        // Shows first that the switch was recognised, so that the missing call in the next check
        // cannot come from a line that was not parsed.
        QVERIFY(line.HadAutomationSwitch());
        QVERIFY(!HandOverCallFor(line).has_value());
    }

    void theActivationTokenIsTakenOnlyAsPrintableText()
    {
        struct Case {
            QByteArray xdg;
            QByteArray startup;
            QString expected;
        };
        // XDG_ACTIVATION_TOKEN comes first, and DESKTOP_STARTUP_ID is used when it is empty. A
        // token with a blank, or one character longer than kMaxActivationToken, gives an empty
        // result.
        const Case cases[] = {
            {"abc_123", "other", "abc_123"},
            {"", "startup-id", "startup-id"},
            {"with blank", "", ""},
            {QByteArray(kMaxActivationToken + 1, 'x'), "", ""},
            {"", "", ""},
        };
        for (const Case &c : cases) {
            qputenv("XDG_ACTIVATION_TOKEN", c.xdg);
            qputenv("DESKTOP_STARTUP_ID", c.startup);
            QCOMPARE(ActivationTokenFromEnvironment(), c.expected);
        }
        // Later tests in this process would otherwise still see the values of the last row.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
    }

    void theProgramsPathIsQuotedForEachFile()
    {
        QCOMPARE(ServiceExecQuoted("/opt/k/quondel"), std::string("'/opt/k/quondel'"));
        // A single quote cannot stand inside single quotes, so the quoting closes them, adds a
        // quote escaped by a backslash and opens them again.
        QCOMPARE(ServiceExecQuoted("/opt/it's/quondel"), std::string("'/opt/it'\\''s/quondel'"));
        QCOMPARE(DesktopExecQuoted("/opt/k/quondel"), std::string("\"/opt/k/quondel\""));
        // '$' and '"' take a backslash, which the string escaping doubles; '%' is doubled.
        QCOMPARE(DesktopExecQuoted("/a b/$x\"%"), std::string("\"/a b/\\\\$x\\\\\"%%\""));

        const auto files = RegistrationFiles("/opt/k/quondel");
        // Both checks come before the indexing below, which needs three entries in this order: the
        // D-Bus service, the desktop entry, and the description of the *.kpj type.
        QVERIFY(files.has_value());
        QCOMPARE(files->size(), size_t(3));
        // The bus starts the program with -Automation, the switch that keeps a start from handing
        // anything over. The desktop entry has %f instead, outside the quotes, where the desktop
        // puts the file to open.
        QVERIFY((*files)[0].contents.find("Name=Korvalent.Document\nExec='/opt/k/quondel' -Automation\n") !=
                std::string::npos);
        QVERIFY((*files)[1].contents.find("Exec=\"/opt/k/quondel\" %f\n") != std::string::npos);
        QVERIFY((*files)[1].contents.find("MimeType=application/x-korvalent-project;\n") != std::string::npos);
        QVERIFY((*files)[2].contents.find("<glob pattern=\"*.kpj\"/>") != std::string::npos);

        // A path that cannot be written into the files safely registers nothing.
        for (const char *bad : {"", "relative/quondel", "/opt/line\nbreak", "/opt/tab\tquondel"})
            QVERIFY2(!RegistrationFiles(bad).has_value(), bad);
    }

    void anUnchangedRegistrationIsNotWrittenAgain()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string home = dir.path().toStdString();
        std::vector<std::string> written;
        std::string error;
        // Into an empty directory all three files are written. The list receives paths relative to
        // the home, which the comparisons further down rely on.
        QVERIFY(WriteRegistration(home, "/opt/k/quondel", written, error));
        QCOMPARE(written.size(), size_t(3));

        // Cleared so that the list holds only what the next call reports. The call must succeed
        // even though it has nothing to write.
        written.clear();
        QVERIFY(WriteRegistration(home, "/opt/k/quondel", written, error));
        QVERIFY(written.empty());

        // A file changed by someone else, and a moved program, are written anew.
        QFile desktop(dir.filePath("applications/quondel.desktop"));
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the file, so this one line is now its whole content and
        // differs from the registration. Only this file may be written again.
        desktop.write("[Desktop Entry]\n");
        desktop.close();
        QVERIFY(WriteRegistration(home, "/opt/k/quondel", written, error));
        QCOMPARE(written, std::vector<std::string>({"applications/quondel.desktop"}));
        written.clear();
        QVERIFY(WriteRegistration(home, "/usr/local/bin/quondel", written, error));
        // Only the two files that hold the program's path change when it moves; the type
        // description stays as it is. The comparison also fixes the order of the list.
        QCOMPARE(written, std::vector<std::string>({"dbus-1/services/Korvalent.Document.service",
                                                    "applications/quondel.desktop"}));
        // No temporary files are left beside them.
        QCOMPARE(QDir(dir.filePath("applications")).entryList(QDir::Files), QStringList({"quondel.desktop"}));

        // An empty home and a path that cannot be written into the files are both reported as
        // failure.
        QVERIFY(!WriteRegistration("", "/opt/k/quondel", written, error));
        QVERIFY(!WriteRegistration(home, "/opt/bad\npath", written, error));
    }

    void aProgramRegisteredSystemWideIsRecognised()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Writes one service file below a directory named after the case, so that each name serves
        // as a data directory of its own.
        const auto service = [&dir](const char *name, const char *contents) {
            QDir().mkpath(dir.filePath(QStringLiteral("%1/dbus-1/services").arg(QLatin1String(name))));
            QFile file(dir.filePath(QStringLiteral("%1/dbus-1/services/Korvalent.Document.service").arg(QLatin1String(name))));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        };
        // The first three spell Exec with single quotes, without quotes, and with double quotes
        // around a path with a blank; each must be read back as the bare path. The fourth belongs
        // to another service name, so its program does not count although the path matches.
        service("quoted", "[D-BUS Service]\nName=Korvalent.Document\nExec='/opt/k/quondel' -Automation\n");
        service("plain", "[D-BUS Service]\nName=Korvalent.Document\nExec=/usr/bin/quondel -Automation\n");
        service("double", "[D-BUS Service]\nName=Korvalent.Document\nExec=\"/opt/my k/quondel\" -Automation\n");
        service("other", "[D-BUS Service]\nName=Other.Service\nExec=/opt/o/quondel\n");
        const auto in = [&dir](const char *name) { return std::vector<std::string>{dir.filePath(QLatin1String(name)).toStdString()}; };
        struct Case {
            const char *dirName;
            const char *program;
            bool registered;
        };
        // The directory "missing" is never created: no service file means not registered, not an
        // error. The second row has the right service but another program path, which is not
        // enough either.
        const Case cases[] = {
            {"quoted", "/opt/k/quondel", true},   {"quoted", "/home/me/build/app/quondel", false},
            {"plain", "/usr/bin/quondel", true},  {"double", "/opt/my k/quondel", true},
            {"other", "/opt/o/quondel", false},   {"missing", "/opt/k/quondel", false},
        };
        for (const Case &c : cases)
            QVERIFY2(IsRegisteredSystemWide(c.program, in(c.dirName)) == c.registered, c.program);

        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
        // Of these four entries the relative one and the empty one between the two colons are
        // dropped; the other two keep their order.
        qputenv("XDG_DATA_DIRS", ("relative:" + dir.filePath("plain") + "::" + dir.filePath("quoted")).toUtf8());
        QCOMPARE(SystemDataDirectories(), (std::vector<std::string>{dir.filePath("plain").toStdString(),
                                                                     dir.filePath("quoted").toStdString()}));
        // The match lies in the second directory. The first has the same service with another
        // path, so the search must go on past it.
        QVERIFY(IsRegisteredSystemWide("/opt/k/quondel", SystemDataDirectories()));
        qunsetenv("XDG_DATA_DIRS");
        QCOMPARE(SystemDataDirectories(), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
        // qgetenv gives an empty array for an unset variable too, so the old value is put back
        // only if there was one.
        if (!oldDirs.isEmpty())
            qputenv("XDG_DATA_DIRS", oldDirs);
    }

    void theDataHomeFollowsTheEnvironment()
    {
        struct Case {
            const char *xdg; // nullptr: unset
            const char *home;
            std::string expected;
        };
        // An absolute XDG_DATA_HOME is taken as it is. A relative one counts as unset and gives
        // .local/share below HOME. With no HOME either, the result is empty, which
        // WriteRegistration refuses as a home.
        const Case cases[] = {
            {"/x/data", "/h", "/x/data"},
            {"relative", "/h", "/h/.local/share"},
            {nullptr, "/h", "/h/.local/share"},
            {nullptr, "", ""},
        };
        const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        for (const Case &c : cases) {
            if (c.xdg)
                qputenv("XDG_DATA_HOME", c.xdg);
            else
                qunsetenv("XDG_DATA_HOME");
            qputenv("HOME", c.home);
            QCOMPARE(DataHomeDirectory(), c.expected);
        }
        qputenv("XDG_DATA_HOME", oldXdg);
        qputenv("HOME", oldHome);
    }
};

// Supplies main, which runs the private slots as tests. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestHandOver)
#include "test_handover.moc"
