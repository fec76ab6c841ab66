// The manual's recipe for git: quondelctl show --textconv as the text converter of *.kpj
// files, run by git itself in a scratch repository with a scratch HOME and no system
// configuration, so that a changed project reads as its libraries, not "Binary files differ".

#include <cstdlib>
#include <filesystem>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "project/kpjfile.h"
#include "tests/framework/scratch.h"
#include "tests/tools/ctlprocess.h"

namespace {

// The first git on PATH, or "".
std::string FindGit()
{
    const char *path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/git";
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

class CtlTextconvTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string git;

    void SetUp() override
    {
        git = FindGit();
        if (git.empty())
            GTEST_SKIP() << "git is not on PATH, so the recipe cannot be tried";
        for (const char *sub : {"home", "config", "tdir", "repo"})
            std::filesystem::create_directory(dir / sub);
    }

    // git (or quondelctl) run in the repository with the scratch home, nothing of the
    // machine's git configuration, and the built quondelctl first on PATH as the recipe
    // names it. The exit status; the output in out.
    int Run(const std::string &program, const std::vector<std::string> &args, std::string *out = nullptr) const
    {
        std::vector<std::string> env;
        for (const std::string &entry : CtlEnvironment(dir.Path()))
            if (entry.rfind("PATH=", 0) != 0 && entry.rfind("GIT_", 0) != 0)
                env.push_back(entry);
        const char *path = std::getenv("PATH");
        env.push_back("PATH=" + std::filesystem::path(QUONDELCTL_PATH).parent_path().string() + ":"
                      + (path != nullptr ? path : ""));
        env.push_back("GIT_CONFIG_NOSYSTEM=1");
        env.push_back("GIT_PAGER=cat");
        const std::string outPath = dir / "stdout";
        const pid_t pid = StartCtl(args, env, dir / "repo", outPath, dir / "stderr", false, program);
        int status = 0;
        const bool exited = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        if (out != nullptr)
            *out = ReadFileBytes(outPath);
        EXPECT_TRUE(exited) << program;
        return exited ? WEXITSTATUS(status) : -1;
    }
    void Git(const std::vector<std::string> &args, std::string *out = nullptr) const
    {
        EXPECT_EQ(Run(git, args, out), 0) << "git " << args[0] << ": " << ReadFileBytes(dir / "stderr");
    }
    void Ctl(const std::vector<std::string> &args) const
    {
        EXPECT_EQ(Run(QUONDELCTL_PATH, args), 0) << args[0] << ": " << ReadFileBytes(dir / "stderr");
    }
};

} // namespace

TEST_F(CtlTextconvTest, GitDiffShowsTheLibrariesThatChanged)
{
    WriteFileBytes(dir / "repo/board.kpj",
                   KpjWrite({{{"/lib/std", "std", LibReadonly}, {"/lib/work", "", LibWriteable}}, "/designs/board"}));
    Git({"init", "-q"});
    Git({"-c", "user.name=Test", "-c", "user.email=test@example.org", "add", "board.kpj"});
    Git({"-c", "user.name=Test", "-c", "user.email=test@example.org", "commit", "-q", "-m", "board"});

    std::string diff;
    Ctl({"add", "board.kpj", "/lib/io", "--alias", "io", "--at", "0"});
    Git({"diff"}, &diff);
    EXPECT_NE(diff.find("Binary files"), std::string::npos) << "without the recipe git sees bytes:\n" << diff;

    // The recipe as the manual gives it.
    WriteFileBytes(dir / "repo/.gitattributes", "*.kpj diff=kpj\n");
    Git({"config", "diff.kpj.textconv", "quondelctl show --textconv"});
    Git({"diff"}, &diff);
    EXPECT_NE(diff.find("@@ -1,3 +1,4 @@\n"
                        " Primary directory: /designs/board\n"
                        "+r\t/lib/io\tio\n"
                        " r\t/lib/std\tstd\n"
                        " w\t/lib/work\t\n"),
              std::string::npos)
        << diff;
    EXPECT_EQ(diff.find("Binary files"), std::string::npos) << diff;
}

TEST_F(CtlTextconvTest, TextconvAndJsonExcludeEachOther)
{
    WriteFileBytes(dir / "repo/board.kpj", KpjWrite({{}, "/designs/board"}));
    EXPECT_EQ(Run(QUONDELCTL_PATH, {"show", "board.kpj", "--textconv", "--json"}), 2);
    std::string out;
    EXPECT_EQ(Run(QUONDELCTL_PATH, {"show", "board.kpj", "--textconv"}, &out), 0);
    EXPECT_EQ(out, "Primary directory: /designs/board\n");
}
