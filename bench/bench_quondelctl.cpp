// quondelctl add and show of a project of 1,000, 10,000 and 100,000 libraries, against bare
// versions of the same work, all started as processes and alternating in the same rounds
// (alternating.h):
// - add FILE PATH: the bare add locks the file, decodes it, appends the library, writes the
//   whole file to a temporary file beside it, fsyncs and renames it over the file. Each
//   round starts from the same file, restored untimed.
// - show FILE: the bare show decodes the file and prints each library with one stat of its
//   directory, the least that tells present from missing; the bare show without the stat
//   (decode and print only) is the floor of BM_QuondelctlShow_AgainstDecodePrint.
// The bare versions are this program started again with a first argument of its own, so
// both sides pay a process start with the same libraries loaded. The libraries cycle
// through 1,000 directories (each with sym/), every alias distinct; the files go to a
// temporary directory, removed at exit.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "alternating.h"
#include "benchprocess.h"
#include "benchprojects.h"
#include "project/kpjfile.h"

namespace fs = std::filesystem;

namespace {

BenchProjects &TheProjects()
{
    static BenchProjects projects("quondel-bench-ctl", {"added"});
    return projects;
}

std::string Self()
{
    return fs::canonical("/proc/self/exe").string();
}

// --- The bare versions, run in the process started again ---

bool ReadAll(int fd, std::string &bytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

int BareAdd(const std::string &file, const std::string &library)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        return 1;
    std::string bytes, error;
    KpjProject project;
    if (!ReadAll(fd, bytes) || !KpjRead(bytes, project, error))
        return 1;
    project.entries.push_back({library, "new", LibReadonly});
    const std::string out = KpjWrite(project);
    const std::string temporary = file + ".bare-tmp";
    const int tfd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (tfd < 0 || ::write(tfd, out.data(), out.size()) != static_cast<ssize_t>(out.size()) || ::fsync(tfd) != 0
        || ::close(tfd) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0)
        return 1;
    ::close(fd);
    return 0;
}

int BareShow(const std::string &file, bool stat)
{
    std::string bytes, error;
    KpjProject project;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !ReadAll(fd, bytes) || !KpjRead(bytes, project, error))
        return 1;
    ::close(fd);
    std::printf("Project file: %s\nPrimary directory: %s\n", file.c_str(), project.primaryDirectory.c_str());
    for (size_t i = 0; i < project.entries.size(); ++i) {
        const KpjEntry &entry = project.entries[i];
        struct stat st;
        const bool present = !stat || (::stat(entry.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        std::printf("%zu\tr\t%s\t%s\t%s\n", i, entry.path.c_str(), entry.alias.c_str(),
                    present ? "present" : "missing");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// --- The benchmarks ---

void BM_QuondelctlAdd_AgainstBareAdd(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    BenchProjects &projects = TheProjects();
    const std::string library = (projects.Root() / "added").string();
    const std::string self = Self();
    alternating::Measure(
        state,
        [&] { return TimeProcess({QUONDELCTL_PATH, "add", projects.Fresh(count, "ctl.kpj").string(), library}); },
        [&] { return TimeProcess({self, "--bare-add", projects.Fresh(count, "bare.kpj").string(), library}); }, "bare_add");
    state.counters["libraries"] = count;
}

void Show(benchmark::State &state, bool stat)
{
    const int count = static_cast<int>(state.range(0));
    BenchProjects &projects = TheProjects();
    const std::string file = projects.Fresh(count, "show.kpj").string();
    const std::string self = Self();
    alternating::Measure(
        state, [&] { return TimeProcess({QUONDELCTL_PATH, "show", file}); },
        [&] { return TimeProcess({self, stat ? "--bare-show" : "--bare-decode-print", file}); },
        stat ? "bare_show" : "decode_print");
    state.counters["libraries"] = count;
}

void BM_QuondelctlShow_AgainstBareShow(benchmark::State &state)
{
    Show(state, true);
}

void BM_QuondelctlShow_AgainstDecodePrint(benchmark::State &state)
{
    Show(state, false);
}

} // namespace

// A fixed number of rounds: one slow round (a busy machine) would otherwise end a
// benchmark of 100,000 libraries after that round alone.
BENCHMARK(BM_QuondelctlAdd_AgainstBareAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QuondelctlShow_AgainstBareShow)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QuondelctlShow_AgainstDecodePrint)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(15)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--bare-add") == 0)
        return BareAdd(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--bare-show") == 0)
        return BareShow(argv[2], true);
    if (argc == 3 && std::strcmp(argv[1], "--bare-decode-print") == 0)
        return BareShow(argv[2], false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
