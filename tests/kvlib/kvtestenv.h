// Test helpers for the runtime library: a temporary directory, and scoped changes of an
// environment variable and of the current directory.
#ifndef TESTS_KVLIB_KVTESTENV_H
#define TESTS_KVLIB_KVTESTENV_H

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvtest {

// A fresh directory under TMPDIR (or /tmp), removed with its contents at the end.
class TempDir {
public:
    TempDir()
    {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kvtestXXXXXX";
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        char real[PATH_MAX];
        path_ = realpath(pattern.c_str(), real) ? real : pattern;
    }
    ~TempDir() { nftw(path_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    static int removeEntry(const char *path, const struct stat *, int type, struct FTW *)
    {
        if (type == FTW_DP)
            chmod(path, 0700);
        std::remove(path);
        return 0;
    }
    std::string path_;
};

// Sets (or, with no value, unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char *name, std::optional<std::string> value) : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        apply(value);
    }
    ~ScopedEnv() { apply(old_); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    void apply(const std::optional<std::string> &value)
    {
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

// Changes the current directory until the end of the scope.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string &dir)
    {
        char buf[PATH_MAX];
        if (getcwd(buf, sizeof buf))
            old_ = buf;
        if (chdir(dir.c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << dir;
    }
    ~ScopedCwd()
    {
        if (chdir(old_.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << old_;
    }
    ScopedCwd(const ScopedCwd &) = delete;
    ScopedCwd &operator=(const ScopedCwd &) = delete;

private:
    std::string old_ = "/";
};

inline void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

inline std::string readFile(const std::string &path)
{
    std::string bytes;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace kvtest

#endif
