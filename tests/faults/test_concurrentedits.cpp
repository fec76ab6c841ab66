// quondelctl commands of every kind run at the same moment on one project: additions,
// removals, new primary directories and activations. No edit is lost: every addition is
// there, exactly as many libraries went as were removed, the primary directory is one of
// those set, and no temporary file is left.

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "project/kpjfile.h"
#include "tests/faults/ctlchild.h"

namespace {

constexpr int kKept = 12;     // libraries before the commands
constexpr int kAdds = 40;
constexpr int kRemoves = 10;  // each of index 0: always one of the first libraries
constexpr int kPrimaries = 5;
constexpr int kActivations = 5;

// The command started i-th: 'r' remove, 'p' primary, 'a' activate, '+' add.
char KindOf(int i)
{
    if (i % 6 == 1 && i / 6 < kRemoves)
        return 'r';
    if (i % 12 == 3 && i / 12 < kPrimaries)
        return 'p';
    if (i % 12 == 9 && i / 12 < kActivations)
        return 'a';
    return '+';
}

} // namespace

TEST(ConcurrentEdits, NoEditIsLost)
{
    CtlSandbox box;
    const std::string file = box.Work("p.kpj");
    ASSERT_EQ(box.Run({"new", file, "--primary", box.Work("primary")}), 0);
    for (int i = 0; i < kKept; ++i)
        ASSERT_EQ(box.Run({"add", file, "/lib/kept" + std::to_string(i)}), 0);
    std::set<std::string> primaries;
    for (int i = 0; i < kPrimaries; ++i) {
        primaries.insert(box.Work("primary" + std::to_string(i)));
        std::filesystem::create_directories(box.Work("primary" + std::to_string(i)));
    }

    std::vector<pid_t> started;
    for (int i = 0; i < kAdds + kRemoves + kPrimaries + kActivations; ++i) {
        std::vector<std::string> args;
        switch (KindOf(i)) {
        case 'r': args = {"remove", file, "0"}; break;
        case 'p': args = {"primary", file, box.Work("primary" + std::to_string(i / 12))}; break;
        case 'a': args = {"activate", file, "--create-primary"}; break;
        default: args = {"add", file, "/lib/added" + std::to_string(i)}; break;
        }
        started.push_back(box.Start(args));
    }
    std::map<char, int> given;
    for (int i = 0; i < static_cast<int>(started.size()); ++i) {
        EXPECT_EQ(CtlSandbox::Wait(started[static_cast<size_t>(i)]), 0) << "command " << i;
        ++given[KindOf(i)];
    }
    const int adds = given['+'], removes = given['r'];

    KpjProject project;
    std::string error;
    ASSERT_TRUE(KpjRead(ReadFileBytes(file), project, error)) << error;
    EXPECT_EQ(static_cast<int>(project.entries.size()), kKept + adds - removes);
    std::set<std::string> paths;
    for (const KpjEntry &entry : project.entries)
        paths.insert(entry.path);
    for (int i = 0; i < static_cast<int>(started.size()); ++i) {
        if (KindOf(i) == '+') {
            EXPECT_EQ(paths.count("/lib/added" + std::to_string(i)), 1u) << i;
        }
    }
    // The removals took the first libraries, which were there before.
    for (int i = 0; i < removes; ++i)
        EXPECT_EQ(paths.count("/lib/kept" + std::to_string(i)), 0u) << i;
    for (int i = removes; i < kKept; ++i)
        EXPECT_EQ(paths.count("/lib/kept" + std::to_string(i)), 1u) << i;
    EXPECT_EQ(primaries.count(project.primaryDirectory), 1u) << project.primaryDirectory;
    EXPECT_EQ(TemporaryFiles(box.Work()), std::vector<std::string>());
    std::printf("[ figure ] %zu commands at once on one project (%d additions, %d removals, %d primary directories, "
                "%d activations): no edit lost\n",
                started.size(), adds, removes, given['p'], given['a']);
}
