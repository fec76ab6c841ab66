// Starting another program: a program that is not on PATH is ENOENT (the system's own
// number, not one read back from a text), a program that cannot run is the system's error,
// how a started one ended is reported; and the failure's text carries the system's text
// for the error in US English whatever the user's language.

#include <cerrno>
#include <clocale>

#include <QCoreApplication>
#include <QObject>

#include <fstream>
#include <optional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "framework/core/childprogram.h"
#include "framework/core/programstart.h"
#include "tests/support/scratch.h"

TEST(ProgramStart, AProgramMissingFromPathOrNotRunnableIsTheSystemsError)
{
    ScratchDir dir;
    ScopedEnv path("PATH", dir.Path());
    QObject owner;
    std::ofstream(dir / "plain") << "not a program\n";
    EXPECT_EQ(StartChildProgram(owner, "archive.exe", {}, {}), ENOENT);
    EXPECT_EQ(StartChildProgram(owner, dir / "nothing", {}, {}), ENOENT);
    EXPECT_EQ(StartChildProgram(owner, "", {}, {}), ENOENT);
    EXPECT_EQ(StartChildProgram(owner, dir / "plain", {}, {}), EACCES);
    EXPECT_EQ(StartChildProgram(owner, "plain", {}, {}), EACCES); // found on PATH, not runnable
}

TEST(ProgramStart, HowAStartedProgramEndedIsReported)
{
    int argc = 1;
    char name[] = "test";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    struct Case {
        const char *script;
        ProgramEnd end;
    };
    const Case cases[] = {
        {"exit 0", {false, 0}},
        {"exit 3", {false, 3}},
        {"kill -TERM $$", {true, 15}},
    };
    for (const Case &c : cases) {
        QObject owner;
        std::optional<ProgramEnd> seen;
        ASSERT_EQ(StartChildProgram(owner, "sh", {"-c", c.script}, [&](const ProgramEnd &end) { seen = end; }), 0);
        while (!seen)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(seen->signalled, c.end.signalled) << c.script;
        EXPECT_EQ(seen->status, c.end.status) << c.script;
    }
}

TEST(ProgramStart, FailureTexts)
{
    struct Case {
        int error;
        const char *text;
    };
    const Case cases[] = {
        {ENOENT, "Error executing program archive.exe\nNo such file or directory"},
        {EACCES, "Error executing program archive.exe\nPermission denied"},
        {0, "Error executing program, CODE=0"},
        {-1, "Error executing program, CODE=-1"},
        {100000, "Error executing program, CODE=100000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProgramStartFailure("Error executing program archive.exe", c.error), c.text) << c.error;
}

TEST(ProgramStart, TheSystemsTextIsEnglishInAnyLocale)
{
    // Whatever locale the process runs in (a German one where it is installed).
    const char *german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    if (german != nullptr)
        std::setlocale(LC_ALL, "C");
}
