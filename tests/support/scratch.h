#pragma once
// Scratch ground for GoogleTest tests (header only, so that the runtime library's tests use
// it without Qt): a temporary directory removed with its contents afterwards, and scoped
// changes of an environment variable and of the current directory.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ftw.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A fresh directory under TMPDIR (or /tmp), by its canonical path so that it compares with
// what getcwd gives; removed with its contents at the end, read-only or not.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quondel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary directory";
        char real[PATH_MAX];
        m_path = realpath(pattern.c_str(), real) ? real : pattern;
    }
    ~ScratchDir()
    {
        chmod(m_path.c_str(), 0700);
        nftw(m_path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &Path() const { return m_path; }
    std::string operator/(const std::string &name) const { return m_path + "/" + name; }

private:
    static int RemoveEntry(const char *path, const struct stat *, int type, struct FTW *)
    {
        if (type == FTW_DP)
            chmod(path, 0700);
        std::remove(path);
        return 0;
    }

    std::string m_path;
};

// Sets (or, with no value, unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::optional<std::string> &value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedEnv() { Set(m_old); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

    void Set(const std::optional<std::string> &value)
    {
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Changes the current directory until the end of the scope.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string &dir)
    {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer))
            m_old = buffer;
        if (chdir(dir.c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << dir;
    }
    ~ScopedCwd()
    {
        if (chdir(m_old.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << m_old;
    }
    ScopedCwd(const ScopedCwd &) = delete;
    ScopedCwd &operator=(const ScopedCwd &) = delete;

private:
    std::string m_old = "/";
};
