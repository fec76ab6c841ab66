#pragma once
// Scratch ground for GoogleTest tests (header only, so that the runtime library's tests use
// it without Qt): a temporary directory removed with its contents afterwards (also when a
// death test's child leaves one behind), and scoped changes of an environment variable and
// of the current directory.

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

// Removes a tree with its contents, read-only parts or not.
inline void RemoveScratchTree(const std::string &path)
{
    struct Remover {
        static int Entry(const char *entry, const struct stat *, int type, struct FTW *)
        {
            if (type == FTW_DP)
                chmod(entry, 0700);
            std::remove(entry);
            return 0;
        }
    };
    chmod(path.c_str(), 0700);
    nftw(path.c_str(), Remover::Entry, 16, FTW_DEPTH | FTW_PHYS);
}

// The directory that holds every scratch directory of a test program, under TMPDIR (or
// /tmp). The process that makes it removes it when it ends. A death test's child, which
// GoogleTest starts anew from the same program and which dies without running destructors,
// inherits it through the environment and makes its scratch directories inside, so that
// the parent removes them as well. Others may pass through it (not list it), so that a
// test may let another user reach a scratch directory it opens up.
class ScratchRoot {
public:
    static const std::string &Path()
    {
        static ScratchRoot root;
        return root.m_path;
    }
    ~ScratchRoot()
    {
        // A forked child that ends normally runs this too; only the maker removes.
        if (m_owner == getpid() && !m_path.empty())
            RemoveScratchTree(m_path);
    }
    ScratchRoot(const ScratchRoot &) = delete;
    ScratchRoot &operator=(const ScratchRoot &) = delete;

private:
    static constexpr const char *kVariable = "QUONDEL_TEST_SCRATCH_ROOT";

    ScratchRoot()
    {
        if (const char *inherited = std::getenv(kVariable); inherited != nullptr && *inherited != '\0'
                                                             && std::filesystem::is_directory(inherited)) {
            m_path = inherited;
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "quondel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        chmod(pattern.c_str(), 0711);
        char real[PATH_MAX];
        m_path = realpath(pattern.c_str(), real) ? real : pattern;
        m_owner = getpid();
        setenv(kVariable, m_path.c_str(), 1);
    }

    std::string m_path;
    pid_t m_owner = -1;
};

// A fresh directory in the program's ScratchRoot, by its canonical path so that it
// compares with what getcwd gives; removed with its contents at the end, read-only or not
// (and with the root when a death test's child ends without removing it).
class ScratchDir {
public:
    ScratchDir()
    {
        const std::string &root = ScratchRoot::Path();
        std::string pattern = (root.empty() ? std::filesystem::temp_directory_path().string() : root) + "/dir-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary directory";
        char real[PATH_MAX];
        m_path = realpath(pattern.c_str(), real) ? real : pattern;
    }
    ~ScratchDir() { RemoveScratchTree(m_path); }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &Path() const { return m_path; }
    std::string operator/(const std::string &name) const { return m_path + "/" + name; }

private:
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
