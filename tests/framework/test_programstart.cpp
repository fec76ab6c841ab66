// Starting another program: a program that is not on PATH is ENOENT, and the failure's
// text carries the system's text for the error in US English whatever the user's language.

#include <cerrno>
#include <clocale>

#include <gtest/gtest.h>

#include "framework/core/programstart.h"
#include "tests/support/scratch.h"

TEST(ProgramStart, AProgramMissingFromPathOrNotRunnableIsTheSystemsError)
{
    ScratchDir dir;
    ScopedEnv path("PATH", dir.Path());
    EXPECT_EQ(StartDetachedProgram("archive.exe", {}), ENOENT);
    EXPECT_EQ(StartDetachedProgram(dir / "nothing", {}), ENOENT);
    EXPECT_EQ(StartDetachedProgram("", {}), ENOENT);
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
