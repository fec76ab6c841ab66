#pragma once
// Shared ground of the project model tests: a temporary directory that is also the home,
// config and TDIR root of the test and its current directory, file helpers, and the host
// of tests/support/ (CTestHost).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <kvlib/kvtdir.h>

#include "project/cquondeldoc.h"
#include "tests/support/ctesthost.h"

namespace fs = std::filesystem;

class EnvVar {
public:
    EnvVar(const char *name, const std::optional<std::string> &value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~EnvVar() { Set(m_old); }
    EnvVar(const EnvVar &) = delete;
    EnvVar &operator=(const EnvVar &) = delete;

    void Set(const std::optional<std::string> &value)
    {
        if (value)
            setenv(m_name.c_str(), value->c_str(), 1);
        else
            unsetenv(m_name.c_str());
        kvTdirReset();
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// A scratch directory with HOME, XDG_CONFIG_HOME and TDIR inside it (TDIR unset unless a
// test sets it) and the current directory in it; all restored afterwards.
class Sandbox {
public:
    Sandbox()
        : m_root(MakeRoot()), m_home("HOME", m_root + "/home"),
          m_config("XDG_CONFIG_HOME", m_root + "/config"), m_tdir("TDIR", std::nullopt),
          m_oldCwd(fs::current_path())
    {
        fs::create_directories(m_root + "/home");
        fs::create_directories(m_root + "/config");
        fs::current_path(m_root);
    }
    ~Sandbox()
    {
        std::error_code ec;
        fs::current_path(m_oldCwd, ec);
        fs::remove_all(m_root, ec);
        kvTdirReset();
    }
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    const std::string &Root() const { return m_root; }
    std::string operator/(const std::string &name) const { return m_root + "/" + name; }
    void SetTdir(const std::optional<std::string> &value) { m_tdir.Set(value); }

private:
    static std::string MakeRoot()
    {
        std::string pattern = (fs::temp_directory_path() / "quondel-project-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a temporary directory";
        // Canonical, so that paths compare with what getcwd gives.
        return fs::canonical(pattern).string();
    }

    std::string m_root;
    EnvVar m_home;
    EnvVar m_config;
    EnvVar m_tdir;
    fs::path m_oldCwd;
};

inline void WriteFile(const std::string &path, const std::string &bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

