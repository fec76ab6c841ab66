// quondelctl add at 1,000, 10,000 and 100,000 libraries, against the bare work of an add
// in the same run: the file read and decoded, one entry appended, written under an
// exclusive lock to a temporary file, fsync, rename. Each round starts from a fresh copy
// of the project (copied outside the timing). Read-only libraries cycling through 1,000
// directories (each with sym/), so that a test of every library on disk would show.
// - BM_QuondelctlAdd: the tool as a process; BM_QuondelctlStart: the same tool printing
//   its version, the cost of starting it at all; BM_BareAdd: the bare add in process.
// - BM_DocumentAdd: what the tool runs in process (the document's open, AddLib, save);
//   BM_DocumentAdd_TestedAtRead: the same with every library tested on disk as it is read.
// Files in a temporary directory, removed at exit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "project/cquondeldoc.h"
#include "benchprojects.h"
#include "project/kpjfile.h"

#include "benchdoubles.h"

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

void BM_QuondelctlAdd(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path work = TheProjects().Fresh(count, "work.kpj");
        const std::string line = "'" + std::string(QUONDELCTL_PATH) + "' add '" + work.string() + "' '" +
                                 NewLibrary() + "' --alias added >/dev/null 2>&1";
        state.ResumeTiming();
        if (std::system(line.c_str()) != 0) {
            state.SkipWithError(("failed: " + line).c_str());
            break;
        }
    }
    state.counters["libraries"] = static_cast<double>(count);
}

void BM_QuondelctlStart(benchmark::State &state)
{
    const std::string line = "'" + std::string(QUONDELCTL_PATH) + "' --version >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(line.c_str()) != 0) {
            state.SkipWithError(("failed: " + line).c_str());
            break;
        }
    }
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

void BM_BareAdd(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path work = TheProjects().Fresh(count, "work.kpj");
        state.ResumeTiming();
        if (!BareAdd(work)) {
            state.SkipWithError("the bare add failed");
            break;
        }
    }
    state.counters["libraries"] = static_cast<double>(count);
}

void DocumentAdd(benchmark::State &state, bool testedAtRead)
{
    const int count = static_cast<int>(state.range(0));
    const std::string back = fs::current_path().string();
    long tests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path work = TheProjects().Fresh(count, "work.kpj");
        CSilentPrompt prompt;
        CBenchHost host;
        CQuondelDoc document(prompt, host);
        document.SetTestLibrariesWhenRead(testedAtRead);
        state.ResumeTiming();
        if (!document.OpenDocumentFile(work.c_str()) ||
            !document.AddLib(NewLibrary().c_str(), "added", LibReadonly, -1) ||
            !document.OnSaveDocument(work.c_str())) {
            state.SkipWithError("the document's add failed");
            break;
        }
        tests = document.GetLibraries().DiskTests();
    }
    fs::current_path(back);
    state.counters["libraries"] = static_cast<double>(count);
    state.counters["disk tests"] = static_cast<double>(tests);
}

void BM_DocumentAdd(benchmark::State &state)
{
    DocumentAdd(state, false);
}

void BM_DocumentAdd_TestedAtRead(benchmark::State &state)
{
    DocumentAdd(state, true);
}

} // namespace

// The baselines are registered beside what they are compared with and run in the same
// process, one after another.
BENCHMARK(BM_QuondelctlStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuondelctlAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentAdd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentAdd_TestedAtRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
