// A save killed at any moment: quondelctl is killed (SIGKILL) at random moments while it
// saves a large project, and while it rewrites plotvane.ini (with its backup) and the office
// record; each file is then the whole old or the whole new version. A temporary file can be
// left only by a kill in the instant between naming the new file and renaming it, and the
// next save of the file removes it.

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "project/kpjfile.h"
#include "tests/faults/ctlchild.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLibraries = 10000; // about 0.3 MB of project file
constexpr int kKills = 200;

class CrashConsistency : public ::testing::Test {
protected:
    CtlSandbox box;
    std::string kpj = box.Work("big.kpj");
    std::string ini = box.Work("primary/plotvane.ini");
    std::string bak = box.Work("primary/plotvane.bak");
    std::string office = box.Config("Korvalent/office.ini");
    std::string oldKpj, oldIni, oldBak, oldOffice;

    void SetUp() override
    {
        KpjProject project;
        for (int i = 0; i < kLibraries; ++i)
            project.entries.push_back({"/opt/lib/library" + std::to_string(i), "a" + std::to_string(i), LibReadonly});
        project.primaryDirectory = box.Work("primary");
        oldKpj = KpjWrite(project);
        oldIni = "; the project's own\nwindow=2\ndir [p] " + box.Work("primary") + "\n";
        oldBak = "; an older one\n";
        oldOffice = "[ActiveProject]\nProjectFile=/p/old.kpj\nPrimaryDirectory=/p/old\n";
        std::filesystem::create_directories(box.Config("Korvalent"));
    }

    void Reset() const
    {
        for (const std::string &dir : {box.Work(), box.Work("primary"), box.Config("Korvalent")})
            for (const std::string &temp : TemporaryFiles(dir))
                std::filesystem::remove(temp);
        WriteFileBytes(kpj, oldKpj);
        WriteFileBytes(ini, oldIni);
        WriteFileBytes(bak, oldBak);
        WriteFileBytes(office, oldOffice);
    }

    size_t TemporariesLeft() const
    {
        size_t count = 0;
        for (const std::string &dir : {box.Work(), box.Work("primary"), box.Config("Korvalent")})
            count += TemporaryFiles(dir).size();
        return count;
    }
};

struct Command {
    std::vector<std::string> args;
    std::chrono::microseconds duration{};
    // The files after an uninterrupted run.
    std::string kpj, ini, bak, office;
};

} // namespace

TEST_F(CrashConsistency, EveryFileIsWholeAfterAKillAtAnyMoment)
{
    Command commands[2];
    commands[0].args = {"add", kpj, "/opt/lib/new", "--alias", "new"};
    commands[1].args = {"activate", kpj};
    for (Command &command : commands) {
        Reset();
        const auto start = Clock::now();
        ASSERT_EQ(box.Run(command.args), 0);
        command.duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        command.kpj = ReadFileBytes(kpj);
        command.ini = ReadFileBytes(ini);
        command.bak = ReadFileBytes(bak);
        command.office = ReadFileBytes(office);
    }
    ASSERT_NE(commands[0].kpj, oldKpj);
    ASSERT_NE(commands[1].ini, oldIni);
    ASSERT_EQ(commands[1].bak, oldIni);
    ASSERT_NE(commands[1].office, oldOffice);

    std::mt19937 random(20261221);
    int killedMidway = 0; // the file changed by the command was neither untouched nor done
    size_t leftAfterKill = 0;
    for (int i = 0; i < kKills; ++i) {
        const Command &command = commands[i % 2];
        Reset();
        std::uniform_int_distribution<long> moment(0, command.duration.count() * 11 / 10);
        const pid_t pid = box.Start(command.args);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(pid, SIGKILL);
        CtlSandbox::Wait(pid);

        const std::string nowKpj = ReadFileBytes(kpj), nowIni = ReadFileBytes(ini), nowBak = ReadFileBytes(bak),
                          nowOffice = ReadFileBytes(office);
        SCOPED_TRACE("kill " + std::to_string(i));
        EXPECT_TRUE(nowKpj == oldKpj || nowKpj == command.kpj) << nowKpj.size() << " bytes";
        EXPECT_TRUE(nowIni == oldIni || nowIni == command.ini) << nowIni;
        EXPECT_TRUE(nowBak == oldBak || nowBak == command.bak) << nowBak;
        EXPECT_TRUE(nowOffice == oldOffice || nowOffice == command.office) << nowOffice;
        killedMidway += (i % 2 == 0 ? nowKpj != oldKpj : nowOffice != oldOffice) ? 0 : 1;
        leftAfterKill += TemporariesLeft();
        // The next save of the same files removes what a killed one left.
        if (TemporariesLeft() != 0) {
            ASSERT_EQ(box.Run(command.args), 0);
            EXPECT_EQ(TemporariesLeft(), 0u);
        }
    }
    // A temporary file exists only between naming the new file and renaming it over the old:
    // almost no kill falls into that instant.
    EXPECT_LE(leftAfterKill, static_cast<size_t>(kKills / 50)) << "of " << kKills << " kills";
    std::printf("[ figure ] %d kills (%d before the command's last file was in place), %zu temporary files "
                "left right after a kill, every file whole\n",
                kKills, killedMidway, leftAfterKill);
}
