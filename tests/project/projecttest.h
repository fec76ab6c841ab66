#pragma once
// Shared ground of the project model tests: a scratch directory that is also the home,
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
#include "project/kpjfile.h"
#include "tests/support/ctesthost.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

// A scratch directory with HOME, XDG_CONFIG_HOME and TDIR inside it (TDIR unset unless a
// test sets it) and the current directory in it; all restored afterwards, and the library's
// TDIR search forgotten whenever TDIR changes.
class Sandbox {
public:
    Sandbox()
        : m_home("HOME", m_dir / "home"), m_config("XDG_CONFIG_HOME", m_dir / "config"),
          m_tdir("TDIR", std::nullopt), m_cwd(m_dir.Path())
    {
        kvTdirReset();
        fs::create_directories(m_dir / "home");
        fs::create_directories(m_dir / "config");
    }
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    const std::string &Root() const { return m_dir.Path(); }
    std::string operator/(const std::string &name) const { return m_dir / name; }
    void SetTdir(const std::optional<std::string> &value)
    {
        m_tdir.Set(value);
        kvTdirReset();
    }

private:
    // Last to go: the search is forgotten once TDIR is back as it was.
    struct TdirReset {
        ~TdirReset() { kvTdirReset(); }
    } m_reset;
    ScratchDir m_dir;
    ScopedEnv m_home;
    ScopedEnv m_config;
    ScopedEnv m_tdir;
    ScopedCwd m_cwd;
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

// The project file of a list and a primary directory, byte for byte as the document writes
// it.
inline std::string KpjBytes(const CLibraryGroup &group, const std::string &directory)
{
    KpjProject project;
    for (const auto &entry : group.Entries())
        project.entries.push_back(KpjEntry{entry->GetPath(), entry->GetAlias(), entry->GetType()});
    project.primaryDirectory = directory;
    return KpjWrite(project);
}
