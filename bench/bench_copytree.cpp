// The tutorial's working copy as its dialog runs it (CTreeCopyJob: the measuring pass for
// the progress bar, then the copy with its progress reports, on a thread of its own)
// against `cp -r` of the same tree: 10,000 files of 20 KiB (200 MiB) in 100 directories.
// Both run in every round, alternating which goes first, so that both meet the disk and
// the page cache in the same state; each copies into a fresh destination, removed untimed
// afterwards. The benchmark's time is the job's; the counters give both medians and their
// ratio (job / cp -r, alternating.h). BM_CopyTree_AgainstCpR times the bare copy alone the
// same way, for comparison.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "alternating.h"
#include "tutorial/ctreecopyjob.h"
#include "tutorial/treecopy.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// coreutils' cp -r, started without a shell; the seconds it took, or a negative number.
double TimeCpR(const Tree &tree)
{
    const std::string source = tree.Source();
    const std::string destination = tree.Destination();
    char *argv[] = {const_cast<char *>("cp"), const_cast<char *>("-r"), const_cast<char *>(source.c_str()),
                    const_cast<char *>(destination.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 || ::waitpid(pid, &status, 0) != pid
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const double seconds = alternating::Since(start);
    fs::remove_all(tree.Destination());
    return seconds;
}

// The dialog's job from its start to the end of its thread; the seconds it took, or a
// negative number.
double TimeCopyJob(const Tree &tree)
{
    const Clock::time_point start = Clock::now();
    CTreeCopyJob job(tree.Source(), tree.Destination());
    job.Start();
    job.Wait();
    const double seconds = alternating::Since(start);
    QCoreApplication::sendPostedEvents(&job); // its Finished, as the dialog receives it
    const bool ok = job.Result().end == TreeCopyEnd::Copied && job.Total().files == kDirectories * kFilesPerDirectory;
    fs::remove_all(tree.Destination());
    return ok ? seconds : -1;
}

void BM_CopyTreeJob_AgainstCpR(benchmark::State &state)
{
    const Tree &tree = TheTree();
    alternating::Measure(state, [&tree] { return TimeCopyJob(tree); }, [&tree] { return TimeCpR(tree); }, "cp_r");
    state.SetBytesProcessed(state.iterations() * kDirectories * kFilesPerDirectory * kFileBytes);
}

// The bare copy, without the measuring pass or the progress reports, against the same cp -r.
void BM_CopyTree_AgainstCpR(benchmark::State &state)
{
    const Tree &tree = TheTree();
    alternating::Measure(
        state,
        [&tree] {
            const Clock::time_point start = Clock::now();
            const bool ok = CopyDirectoryTree(tree.Source(), tree.Destination()).end == TreeCopyEnd::Copied;
            const double seconds = alternating::Since(start);
            fs::remove_all(tree.Destination());
            return ok ? seconds : -1;
        },
        [&tree] { return TimeCpR(tree); }, "cp_r");
    state.SetBytesProcessed(state.iterations() * kDirectories * kFilesPerDirectory * kFileBytes);
}

BENCHMARK(BM_CopyTreeJob_AgainstCpR)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();
BENCHMARK(BM_CopyTree_AgainstCpR)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the job posts its end to the thread it lives in
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
