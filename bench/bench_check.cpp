// The project check of a project of 1,000, 10,000 and 100,000 libraries, two ways, each
// against its baseline in alternating rounds of the same run (alternating.h):
// - in the process: the file read and decoded, then CheckProject, against a bare check of
//   the same findings (the same read and decode, one stat per library, the duplicates and
//   shadowed aliases found with two hash tables keyed by the case-folded path and alias,
//   and the shadowed names found by reading each distinct directory's sym and sch once into
//   a hash table of case-folded names per kind);
// - as processes: quondelctl check FILE against quondelctl show FILE of the same file (show
//   reads the file and tests each library on disk as check does).
// Wall-clock time per run, a fixed number of rounds: one slow round (a busy machine) would
// otherwise end a benchmark of 100,000 libraries after that round alone. The libraries cycle through 1,000 directories (each with sym/),
// every alias distinct, so that nothing is found and each entry is looked up in full; the
// files go to a temporary directory, removed at exit.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <dirent.h>

#include <sys/stat.h>

#include "alternating.h"
#include "benchprocess.h"
#include "benchprojects.h"
#include "project/kpjfile.h"
#include "project/libraryrules.h"
#include "project/projectcheck.h"

namespace fs = std::filesystem;

namespace {

BenchProjects &TheProjects()
{
    static BenchProjects projects("quondel-bench-check", {});
    return projects;
}

// Runs quondelctl with the command on the file; the seconds it took, or a negative number.
// check exits 1 when it finds something: here it must find nothing and exit 0.
double TimeQuondelctl(const char *command, const fs::path &file)
{
    return TimeProcess({QUONDELCTL_PATH, command, file.string()});
}

void BM_QuondelctlCheck_AgainstShow(benchmark::State &state)
{
    const fs::path &file = TheProjects().File(static_cast<int>(state.range(0)));
    alternating::Measure(
        state, [&file] { return TimeQuondelctl("check", file); }, [&file] { return TimeQuondelctl("show", file); },
        "show");
    state.counters["libraries"] = static_cast<double>(state.range(0));
}

// The file's bytes and their decoding, the same for the check and its baseline.
bool Decode(const fs::path &file, KpjProject &project)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    return KpjRead(bytes.str(), project, error);
}

// The names of one subdirectory, case-folded, into the kind's table of names seen; the
// number of names that an earlier place already holds.
int ReadNames(const std::string &directory, std::unordered_set<std::string> &seen)
{
    DIR *dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return 0;
    int shadowed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' && (entry->d_name[1] == '\0' || (entry->d_name[1] == '.' && entry->d_name[2] == '\0')))
            continue;
        if (!seen.insert(CaseFoldedText(entry->d_name)).second)
            ++shadowed;
    }
    ::closedir(dir);
    return shadowed;
}

// The findings' bare form: the entries missing on disk, duplicated or shadowed, and the
// names an earlier place hides.
int BareCheck(const KpjProject &project)
{
    std::unordered_set<std::string> directoriesRead;
    std::unordered_set<std::string> symbols, schematics;
    const auto readPlace = [&](const std::string &directory) {
        if (!directoriesRead.insert(directory).second)
            return 0;
        return ReadNames(directory + "/sym", symbols) + ReadNames(directory + "/sch", schematics);
    };
    int found = readPlace(project.primaryDirectory);
    std::unordered_map<std::string, int> libraries;
    std::unordered_map<std::string, int> aliases;
    libraries.reserve(project.entries.size());
    aliases.reserve(project.entries.size());
    struct stat st;
    for (int i = 0; i < static_cast<int>(project.entries.size()); ++i) {
        const KpjEntry &entry = project.entries[static_cast<size_t>(i)];
        if (::stat((entry.path + "/sym").c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            ++found;
        const std::string path = CaseFoldedText(entry.path);
        const std::string alias = CaseFoldedText(entry.alias);
        if (!libraries.try_emplace(std::to_string(path.size()) + ':' + path + alias, i).second)
            ++found;
        if (!alias.empty() && !aliases.try_emplace(alias, i).second)
            ++found;
        found += readPlace(entry.path);
    }
    return found;
}

// One in-process check of the file, bare or CheckProject: its seconds, or a negative
// number when the file does not decode or the sound project shows a finding.
double TimeInProcess(const fs::path &file, bool bare)
{
    const auto start = std::chrono::steady_clock::now();
    KpjProject project;
    if (!Decode(file, project))
        return -1;
    const bool sound = bare ? BareCheck(project) == 0 : CheckProject(project).empty();
    return sound ? alternating::Since(start) : -1;
}

void BM_CheckProject_AgainstBareCheck(benchmark::State &state)
{
    const fs::path &file = TheProjects().File(static_cast<int>(state.range(0)));
    alternating::Measure(
        state, [&file] { return TimeInProcess(file, false); }, [&file] { return TimeInProcess(file, true); },
        "bare_check");
    state.counters["libraries"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_CheckProject_AgainstBareCheck)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_QuondelctlCheck_AgainstShow)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK_MAIN();
