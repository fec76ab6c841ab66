// Starting another program: a program that is not on PATH is ENOENT (the system's own
// number, not one read back from a text), a program that cannot run is the system's error,
// how a started one ended is reported; and the failure's text carries the system's text
// for the error in US English whatever the user's language.

#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>

#include <fstream>
#include <optional>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "framework/core/childprogram.h"
#include "framework/core/programstart.h"
#include "tests/framework/scratch.h"

TEST(ProgramStart, AProgramMissingFromPathOrNotRunnableIsTheSystemsError)
{
    ScratchDir dir;
    ScopedEnv path("PATH", dir.Path());
    QObject owner;
    std::ofstream(dir / "plain") << "not a program\n";
    const struct {
        std::string program;
        int error;
    } cases[] = {
        {"archive.exe", ENOENT},
        {dir / "nothing", ENOENT},
        {"", ENOENT},
        {dir / "plain", EACCES},
        {"plain", EACCES},    // found on PATH, not runnable
        {dir.Path(), EACCES}, // a directory
    };
    for (const auto &c : cases) {
        std::optional<Reason> reason;
        EXPECT_FALSE(StartChildProgram(owner, c.program, {}, {}, reason)) << c.program;
        ASSERT_TRUE(reason) << c.program;
        EXPECT_EQ(reason->systemError, c.error) << c.program;
        EXPECT_EQ(reason->English(), std::strerror(c.error)) << c.program;
    }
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
        std::optional<Reason> reason;
        ASSERT_TRUE(StartChildProgram(owner, "sh", {"-c", c.script}, [&](const ProgramEnd &end) { seen = end; }, reason));
        EXPECT_FALSE(reason);
        while (!seen)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(seen->signalled, c.end.signalled) << c.script;
        EXPECT_EQ(seen->status, c.end.status) << c.script;
    }
}

TEST(ProgramStart, FailureTexts)
{
    // The caller's message, whose one argument is the system's reason.
    constexpr MessageId kArchive{"Test", "Error executing program archive.exe\n%s"};
    struct Case {
        int error;
        MessageId id;
        const char *argument;
        const char *text;
    };
    const Case cases[] = {
        {ENOENT, kArchive, "No such file or directory", "Error executing program archive.exe\nNo such file or directory"},
        {EACCES, kArchive, "Permission denied", "Error executing program archive.exe\nPermission denied"},
        {0, kProgramStartCodeMessage, "0", "Error executing program, CODE=0"},
        {-1, kProgramStartCodeMessage, "-1", "Error executing program, CODE=-1"},
        {100000, kProgramStartCodeMessage, "100000", "Error executing program, CODE=100000"},
    };
    for (const Case &c : cases) {
        const UserMessage failure = ProgramStartFailure(kArchive, c.error);
        EXPECT_TRUE(failure.Is(c.id)) << c.error;
        EXPECT_EQ(failure.Args(), std::vector<std::string>{c.argument}) << c.error;
        EXPECT_EQ(failure.English(), c.text) << c.error;
    }
}

// The process in a German locale for its lifetime, the locale made with localedef into a
// scratch directory (which LOCPATH names) where the system has not generated it. Skipped
// names why it cannot be: no locale, or no German texts of the C library (then plain
// strerror is English as well, and the locale shows nothing).
class GermanLocale {
public:
    GermanLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        if (std::setlocale(LC_ALL, kName) == nullptr && Compile())
            std::setlocale(LC_ALL, kName);
        if (std::setlocale(LC_ALL, nullptr) != std::string(kName)) {
            m_skipped = "the locale de_DE.UTF-8 is neither generated nor can localedef make it (package locales)";
            return;
        }
        if (std::string(std::strerror(ENOENT)) == kEnglish)
            m_skipped = "the C library has no German texts here (package libc-l10n)";
    }
    ~GermanLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    GermanLocale(const GermanLocale &) = delete;
    GermanLocale &operator=(const GermanLocale &) = delete;

    // Empty when the process speaks German now.
    const std::string &Skipped() const { return m_skipped; }

    static constexpr const char *kName = "de_DE.UTF-8";
    static constexpr const char *kEnglish = "No such file or directory";

private:
    bool Compile()
    {
        const std::string output = m_dir / kName;
        const char *argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", output.c_str(), nullptr};
        pid_t pid = 0;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid, "localedef", &quiet, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
        m_path.emplace("LOCPATH", m_dir.Path());
        return true;
    }

    ScratchDir m_dir;
    std::optional<ScopedEnv> m_path;
    std::string m_previous;
    std::string m_skipped;
};

TEST(ProgramStart, TheSystemsTextIsEnglishInAnyLocale)
{
    const GermanLocale german;
    if (!german.Skipped().empty())
        GTEST_SKIP() << german.Skipped();
    EXPECT_EQ(SystemErrorText(ENOENT), GermanLocale::kEnglish);
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
}
