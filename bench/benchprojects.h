// Projects of many libraries for the benchmarks, in a temporary directory removed at exit:
// the libraries cycle through 1,000 directories (each with sym/), every alias distinct, so
// that a check finds nothing and each entry is looked up in full.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>

#include "project/kpjfile.h"

class BenchProjects {
public:
    static constexpr int kDirectories = 1000;

    // prefix names the temporary directory; extra are further directories made in it.
    BenchProjects(const char *prefix, std::initializer_list<const char *> extra)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        m_root = ::mkdtemp(pattern.data());
        for (int i = 0; i < kDirectories; ++i)
            std::filesystem::create_directories(m_root / ("libs/library" + std::to_string(i)) / "sym");
        std::filesystem::create_directories(m_root / "prim");
        for (const char *dir : extra)
            std::filesystem::create_directories(m_root / dir);
    }
    ~BenchProjects() { std::filesystem::remove_all(m_root); }
    BenchProjects(const BenchProjects &) = delete;
    BenchProjects &operator=(const BenchProjects &) = delete;

    const std::filesystem::path &Root() const { return m_root; }

    // The bytes of the project file of count libraries.
    const std::string &Bytes(int count)
    {
        auto found = m_bytes.find(count);
        if (found != m_bytes.end())
            return found->second;
        KpjProject project;
        project.primaryDirectory = (m_root / "prim").string();
        for (int i = 0; i < count; ++i)
            project.entries.push_back({(m_root / ("libs/library" + std::to_string(i % kDirectories))).string(),
                                       "a" + std::to_string(i), LibReadonly});
        return m_bytes.emplace(count, KpjWrite(project)).first->second;
    }

    // The project file of count libraries, written once.
    const std::filesystem::path &File(int count)
    {
        auto found = m_files.find(count);
        if (found != m_files.end())
            return found->second;
        const std::filesystem::path file = m_root / ("p" + std::to_string(count) + ".kpj");
        std::ofstream(file, std::ios::binary) << Bytes(count);
        return m_files.emplace(count, file).first->second;
    }

    // A project file of count libraries at name, written afresh (for a run that changes it).
    std::filesystem::path Fresh(int count, const std::string &name)
    {
        const std::filesystem::path path = m_root / name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << Bytes(count);
        return path;
    }

private:
    std::filesystem::path m_root;
    std::map<int, std::string> m_bytes;
    std::map<int, std::filesystem::path> m_files;
};
