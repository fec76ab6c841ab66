// Every error that a test raises or reports is logged: keep the log in a temporary
// directory of the test program (and of each death-test child), never in the directory the
// tests run in. The directory goes at the end of the process, also when a test ends it.
#ifndef TESTS_KVLIB_KVLOGDIRENV_H
#define TESTS_KVLIB_KVLOGDIRENV_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvtest {

class LogDirEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kvlogXXXXXX";
        if (!mkdtemp(pattern.data()))
            FAIL() << "mkdtemp failed";
        dir() = pattern;
        setenv("KV_LOGDIR", dir().c_str(), 1);
        std::atexit(remove);
    }
    void TearDown() override { remove(); }

    static std::string &dir()
    {
        static std::string path;
        return path;
    }
    static std::string log() { return dir() + "/unknown.err"; }

private:
    static int removeEntry(const char *path, const struct stat *, int, struct FTW *)
    {
        std::remove(path);
        return 0;
    }
    static void remove()
    {
        if (!dir().empty())
            nftw(dir().c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
};

inline testing::Environment *const logDirEnvironment =
    testing::AddGlobalTestEnvironment(new LogDirEnvironment);

} // namespace kvtest

#endif
