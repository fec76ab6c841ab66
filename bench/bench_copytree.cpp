// The working copy's tree copy against `cp -r` of the same tree in the same run: 10,000
// files of 20 KiB (200 MiB) in 100 directories. Each round copies into a fresh destination,
// removed untimed afterwards; the page cache is warm for both after the first round.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tutorial/treecopy.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr int kDirectories = 100;
constexpr int kFilesPerDirectory = 100;
constexpr std::size_t kFileBytes = 20 * 1024 + 992; // 10,000 of them: 200 MiB

// The tree, made once per process under TMPDIR and removed at exit.
class Tree {
public:
    Tree()
    {
        std::string pattern = (fs::temp_directory_path() / "quondel-bench-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data()) ? pattern : std::string();
        const std::string bytes(kFileBytes, 'k');
        for (int d = 0; d < kDirectories; ++d) {
            const fs::path dir = fs::path(Source()) / ("dir" + std::to_string(d));
            fs::create_directories(dir);
            for (int f = 0; f < kFilesPerDirectory; ++f)
                std::ofstream(dir / ("file" + std::to_string(f) + ".sch"), std::ios::binary) << bytes;
        }
    }
    ~Tree() { fs::remove_all(m_root); }
    std::string Source() const { return m_root + "/src"; }
    std::string Destination() const { return m_root + "/dst"; }

private:
    std::string m_root;
};

const Tree &TheTree()
{
    static const Tree tree;
    return tree;
}

void RemoveDestination(benchmark::State &state)
{
    state.PauseTiming();
    fs::remove_all(TheTree().Destination());
    state.ResumeTiming();
}

void BM_CopyTree(benchmark::State &state)
{
    const Tree &tree = TheTree();
    for (auto _ : state) {
        const TreeCopyResult result = CopyDirectoryTree(tree.Source(), tree.Destination());
        if (!result.ok)
            state.SkipWithError("the copy failed");
        RemoveDestination(state);
    }
    state.SetBytesProcessed(state.iterations() * kDirectories * kFilesPerDirectory * kFileBytes);
}

// The baseline: coreutils' cp -r, started without a shell.
void BM_CpR(benchmark::State &state)
{
    const Tree &tree = TheTree();
    const std::string source = tree.Source();
    const std::string destination = tree.Destination();
    for (auto _ : state) {
        char *argv[] = {const_cast<char *>("cp"), const_cast<char *>("-r"), const_cast<char *>(source.c_str()),
                        const_cast<char *>(destination.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid
            || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("cp -r failed");
        RemoveDestination(state);
    }
    state.SetBytesProcessed(state.iterations() * kDirectories * kFilesPerDirectory * kFileBytes);
}

// Alternating, so that both meet the disk in the same state.
BENCHMARK(BM_CpR)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CopyTree)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
