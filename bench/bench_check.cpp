// quondelctl check FILE of a project of 5,000, 40,000 and 100,000 libraries, against
// quondelctl show FILE of the same file, both started as processes in alternating rounds of
// the same run (alternating.h): show reads the file and tests each library on disk as check
// does, so what check adds is the finding of duplicates and shadowed aliases. Wall-clock
// time per run. The libraries cycle through 1,000 directories (each with sym/), every alias
// distinct, so that nothing is found and each entry is compared in full; the files go to a
// temporary directory, removed at exit.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "alternating.h"
#include "project/kpjfile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDirectories = 1000;

struct Projects {
    fs::path root;
    std::map<int, fs::path> files; // by the number of libraries

    Projects()
    {
        std::string pattern = (fs::temp_directory_path() / "quondel-bench-check-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        for (int i = 0; i < kDirectories; ++i)
            fs::create_directories(root / ("libs/library" + std::to_string(i)) / "sym");
        fs::create_directories(root / "prim");
    }
    ~Projects() { fs::remove_all(root); }

    const fs::path &File(int count)
    {
        auto found = files.find(count);
        if (found != files.end())
            return found->second;
        KpjProject project;
        project.primaryDirectory = (root / "prim").string();
        for (int i = 0; i < count; ++i)
            project.entries.push_back({(root / ("libs/library" + std::to_string(i % kDirectories))).string(),
                                       "a" + std::to_string(i), LibReadonly});
        const fs::path file = root / ("p" + std::to_string(count) + ".kpj");
        std::ofstream(file, std::ios::binary) << KpjWrite(project);
        return files.emplace(count, file).first->second;
    }
};

Projects &TheProjects()
{
    static Projects projects;
    return projects;
}

// Runs quondelctl with the command on the file; the seconds it took, or a negative number.
// check exits 1 when it finds something: here it must find nothing and exit 0.
double TimeQuondelctl(const char *command, const fs::path &file)
{
    const std::string line =
        "'" + std::string(QUONDELCTL_PATH) + "' " + command + " '" + file.string() + "' >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    return std::system(line.c_str()) == 0 ? alternating::Since(start) : -1;
}

void BM_QuondelctlCheck_AgainstShow(benchmark::State &state)
{
    const fs::path &file = TheProjects().File(static_cast<int>(state.range(0)));
    alternating::Measure(
        state, [&file] { return TimeQuondelctl("check", file); }, [&file] { return TimeQuondelctl("show", file); },
        "show");
    state.counters["libraries"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_QuondelctlCheck_AgainstShow)
    ->Arg(5000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK_MAIN();
