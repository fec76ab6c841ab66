#pragma once
// quondelctl run to completion by a test in a scratch root (home/, config/, tdir/ and the
// working directory work/), and its output held against a golden file of
// tests/tools/fixtures/, where @WORK@ stands for the working directory.

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/framework/scratch.h"
#include "tests/tools/ctlprocess.h"

struct CtlResult {
    int status = -1;
    std::string out;
    std::string err;
};

class CtlScratch {
public:
    CtlScratch()
    {
        for (const char *sub : {"home", "config", "tdir", "work"})
            std::filesystem::create_directory(m_dir / sub);
    }

    std::string Work(const std::string &name = "") const
    {
        return name.empty() ? m_dir / "work" : m_dir / ("work/" + name);
    }

    CtlResult Run(const std::vector<std::string> &args) const
    {
        const std::string outPath = m_dir / "stdout";
        const std::string errPath = m_dir / "stderr";
        const pid_t pid = StartCtl(args, CtlEnvironment(m_dir.Path()), Work(), outPath, errPath);
        CtlResult result;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        result.out = ReadFileBytes(outPath);
        result.err = ReadFileBytes(errPath);
        return result;
    }

    // The golden file's text with @WORK@ made the working directory.
    std::string Golden(const std::string &name) const
    {
        std::string text = ReadFileBytes(std::string(QUONDEL_SOURCE_DIR) + "/tests/tools/fixtures/" + name);
        EXPECT_FALSE(text.empty()) << "no golden file " << name;
        const std::string mark = "@WORK@";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, mark.size(), Work()), at += Work().size();
        return text;
    }

private:
    ScratchDir m_dir;
};
