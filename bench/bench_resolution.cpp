// Name resolution at scale: 100 libraries of 10,000 symbol names each (one million files,
// each name also in the next library, so that half of them are shadowed), in a temporary
// directory removed at exit. Each against its baseline in alternating rounds of the same
// run (alternating.h):
// - BuildResolutionIndex of the project against `find DIRS -type f` over the same
//   libraries as a process (reading the directories is the floor); the counter
//   overhead_bytes_per_name is what the index takes per name beyond the names' own bytes
//   (name_bytes_per_name), and resident_bytes_per_name what holding one index adds to the
//   process's resident set, per name, names included;
// - the preview of one move (library 50 to index 10) against one hash look-up for every
//   name of the two libraries involved (the moved one and the one at its new place), in
//   the index's own tables.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "alternating.h"
#include "project/resolutionpreview.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLibraries = 100;
constexpr int kNames = 10000;

class Trees {
public:
    Trees()
    {
        std::string pattern = (fs::temp_directory_path() / "quondel-bench-resolution-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        fs::create_directories(m_root / "prim");
        m_project.primaryDirectory = (m_root / "prim").string();
        for (int l = 0; l < kLibraries; ++l) {
            const fs::path sym = m_root / ("lib" + std::to_string(l)) / "sym";
            fs::create_directories(sym);
            for (int n = 0; n < kNames; ++n) {
                const std::string file = (sym / ("part" + std::to_string(l * kNames / 2 + n) + ".sym")).string();
                const int fd = ::creat(file.c_str(), 0644);
                if (fd >= 0)
                    ::close(fd);
            }
            m_project.entries.push_back({(m_root / ("lib" + std::to_string(l))).string(), "", LibReadonly});
            m_dirs += " '" + m_project.entries.back().path + "'";
        }
    }
    ~Trees() { fs::remove_all(m_root); }

    const KpjProject &Project() const { return m_project; }
    const std::string &Dirs() const { return m_dirs; }

private:
    fs::path m_root;
    KpjProject m_project;
    std::string m_dirs;
};

// The resident set of the process in bytes (/proc/self/statm).
double ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

Trees &TheTrees()
{
    static Trees trees;
    return trees;
}

void BM_ResolutionIndex_AgainstFind(benchmark::State &state)
{
    Trees &trees = TheTrees();
    const std::string find = "find" + trees.Dirs() + " -type f >/dev/null";
    double overhead = 0, nameBytes = 0;
    // What one index held in memory adds to the process, per name (names' bytes included).
    double resident = 0;
    {
        const double start = ResidentBytes();
        const std::optional<ResolutionIndex> held = BuildResolutionIndex(trees.Project());
        resident = (ResidentBytes() - start) / static_cast<double>(held ? held->NameCount() : 1);
    }
    alternating::Measure(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            const std::optional<ResolutionIndex> index = BuildResolutionIndex(trees.Project());
            const double seconds = alternating::Since(start);
            if (!index || index->NameCount() != static_cast<long>(kLibraries) * kNames)
                return -1.0;
            std::size_t bytes = 0;
            for (const auto &read : index->DirectoryReads())
                for (const NameSet &set : read->names)
                    bytes += set.NameBytes();
            overhead = static_cast<double>(index->OverheadBytes()) / static_cast<double>(index->NameCount());
            nameBytes = static_cast<double>(bytes) / static_cast<double>(index->NameCount());
            return seconds;
        },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            return std::system(find.c_str()) == 0 ? alternating::Since(start) : -1.0;
        },
        "find");
    state.counters["names"] = static_cast<double>(kLibraries) * kNames;
    state.counters["overhead_bytes_per_name"] = overhead;
    state.counters["name_bytes_per_name"] = nameBytes;
    state.counters["resident_bytes_per_name"] = resident;
}
BENCHMARK(BM_ResolutionIndex_AgainstFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PreviewMove_AgainstLookups(benchmark::State &state)
{
    Trees &trees = TheTrees();
    static const auto index = std::make_shared<const ResolutionIndex>(*BuildResolutionIndex(trees.Project()));
    ResolutionPreview preview(index);
    constexpr int kFrom = 50, kTo = 10;
    long changes = 0;
    long found = 0;
    alternating::Measure(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            const PreviewResult result = preview.Preview({LibraryEdit::Moving(kFrom, kTo)});
            const double seconds = alternating::Since(start);
            changes = static_cast<long>(result.changes.size());
            return seconds;
        },
        [&] {
            const auto start = std::chrono::steady_clock::now();
            found = 0;
            for (int entry : {kFrom, kTo}) {
                const NameSet &set = index->Source(ResolutionIndex::SourceOfEntry(entry)).names->names[0];
                for (int i = 0; i < set.Count(); ++i)
                    found += index->Winner(set.At(i), NameKind::Symbol) >= 0;
            }
            benchmark::DoNotOptimize(found);
            return alternating::Since(start);
        },
        "lookups");
    state.counters["changes"] = static_cast<double>(changes);
    state.counters["lookups"] = static_cast<double>(found);
}
BENCHMARK(BM_PreviewMove_AgainstLookups)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
