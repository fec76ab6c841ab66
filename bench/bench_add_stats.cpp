// quondelctl add at 1,000, 10,000 and 100,000 libraries, against the bare work of an add
// in the same rounds (alternating.h): the file read and decoded, one entry appended,
// written under an exclusive lock to a temporary file, fsync, rename. Each side starts each
// round from a fresh copy of the project (written outside the timing). Read-only libraries
// cycling through 1,000 directories (each with sym/), so that a test of every library on
// disk would show.
// - BM_QuondelctlAdd_AgainstStartAndBareAdd: the tool as a process, against the same tool
//   printing its version (the cost of starting it at all) and the bare add in process.
// - BM_DocumentAdd_AgainstBareAdd: what the tool runs in process (the document's open,
//   AddLib, save) against the bare add in process; ..._TestedAtRead: the same with every
//   library tested on disk as it is read.
// A fixed number of rounds and their medians: one slow round (an fsync on a busy disk)
// would otherwise end a benchmark after that round alone, or make its figure. Files in a
// temporary directory, removed at exit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "project/cquondeldoc.h"
#include "project/kpjfile.h"

#include "alternating.h"
#include "benchprocess.h"
#include "benchdoubles.h"
#include "benchprojects.h"

namespace fs = std::filesystem;

namespace {

BenchProjects &TheProjects()
{
    static BenchProjects projects("quondel-bench-add", {"new/sym"});
    return projects;
}

std::string NewLibrary()
{
    return (TheProjects().Root() / "new").string();
}

// Read, decode, append, then replace the file atomically under its lock.
bool BareAdd(const fs::path &file)
{
    const int lockFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd < 0)
        return false;
    if (::flock(lockFd, LOCK_EX) != 0) {
        ::close(lockFd);
        return false;
    }
    std::string bytes(static_cast<size_t>(fs::file_size(file)), '\0');
    std::FILE *in = std::fopen(file.c_str(), "rb");
    const bool read = in != nullptr && std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    if (in != nullptr)
        std::fclose(in);
    if (!read) {
        ::close(lockFd);
        return false;
    }
    KpjProject project;
    std::string error;
    bool written = KpjRead(bytes, project, error);
    if (written) {
        project.entries.push_back({NewLibrary(), "added", LibReadonly});
        const std::string out = KpjWrite(project);
        const std::string temporary = file.string() + ".tmp";
        std::FILE *f = std::fopen(temporary.c_str(), "wb");
        written = f != nullptr && std::fwrite(out.data(), 1, out.size(), f) == out.size() && std::fflush(f) == 0 &&
                  ::fsync(::fileno(f)) == 0;
        if (f != nullptr)
            written = std::fclose(f) == 0 && written;
        written = written && std::rename(temporary.c_str(), file.c_str()) == 0;
    }
    ::close(lockFd);
    return written;
}

// One bare add of a fresh copy of count libraries; its seconds, or a negative number.
double TimeBareAdd(int count)
{
    const fs::path work = TheProjects().Fresh(count, "bare.kpj");
    const auto start = std::chrono::steady_clock::now();
    return BareAdd(work) ? alternating::Since(start) : -1;
}

void BM_QuondelctlAdd_AgainstStartAndBareAdd(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    alternating::Measure(
        state,
        [&] {
            const fs::path work = TheProjects().Fresh(count, "ctl.kpj");
            return TimeProcess({QUONDELCTL_PATH, "add", work.string(), NewLibrary(), "--alias", "added"});
        },
        [&] {
            const double start = TimeProcess({QUONDELCTL_PATH, "--version"});
            const double add = TimeBareAdd(count);
            return start < 0 || add < 0 ? -1 : start + add;
        },
        "start_bare_add");
    state.counters["libraries"] = count;
}

// The document's open, AddLib and save of a fresh copy; its seconds, or a negative number.
// tests counts the disk tests the document made.
double TimeDocumentAdd(int count, bool testedAtRead, long &tests)
{
    const fs::path work = TheProjects().Fresh(count, "document.kpj");
    CSilentPrompt prompt;
    CBenchHost host;
    CQuondelDoc document(prompt, host);
    document.SetTestLibrariesWhenRead(testedAtRead);
    const auto start = std::chrono::steady_clock::now();
    if (!document.OpenDocumentFile(work.c_str()) || !document.AddLib(NewLibrary().c_str(), "added", LibReadonly, -1) ||
        !document.OnSaveDocument(work.c_str()))
        return -1;
    const double seconds = alternating::Since(start);
    tests = document.GetLibraries().DiskTests();
    return seconds;
}

void DocumentAdd(benchmark::State &state, bool testedAtRead)
{
    const int count = static_cast<int>(state.range(0));
    const fs::path back = fs::current_path();
    long tests = 0;
    alternating::Measure(
        state, [&] { return TimeDocumentAdd(count, testedAtRead, tests); }, [&] { return TimeBareAdd(count); },
        "bare_add");
    fs::current_path(back); // the document enters the primary directory
    state.counters["libraries"] = count;
    state.counters["disk tests"] = static_cast<double>(tests);
}

void BM_DocumentAdd_AgainstBareAdd(benchmark::State &state)
{
    DocumentAdd(state, false);
}

void BM_DocumentAddTestedAtRead_AgainstBareAdd(benchmark::State &state)
{
    DocumentAdd(state, true);
}

} // namespace

BENCHMARK(BM_QuondelctlAdd_AgainstStartAndBareAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(21)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DocumentAdd_AgainstBareAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(21)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DocumentAddTestedAtRead_AgainstBareAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(21)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
