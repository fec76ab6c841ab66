// Line reads and file copies against their usual counterparts, on files made for the run in
// a temporary directory (removed at the end):
// - kvReadLine over 50 MB of text lines of varied length; baseline: POSIX getline().
// - kvFileCopy of a 256 MiB file; baseline: the cp program (cp --preserve=timestamps, since
//   kvFileCopy carries the times too), started with posix_spawn. Wall-clock time.
#include <kvlib/kvfile.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Generates one text file and one binary file, then times reading the text line by line and
// copying the binary, each job done once by kvlib and once by its counterpart. The BENCHMARK lines
// only register the functions; main creates the directory, fills in the shared path strings and
// writes both files before it runs them. Both files come from fixed seeds, so the content is the
// same on every run.
extern char **environ;

namespace {

constexpr size_t kTextBytes = 50u * 1000 * 1000;
constexpr size_t kCopyBytes = 256u * 1024 * 1024;

// Set by main before the benchmarks run, and only read by them.
std::string dataDir, textFile, copySource, copyDest;

unsigned nextRandom(unsigned &state)
{
    // Unsigned arithmetic wraps by definition. The shift drops the low bits, which repeat soonest
    // in a generator of this kind.
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

// Lines of 0 to 199 characters, with one in a hundred of up to 5000; a few end in CR LF.
bool makeTextFile(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    unsigned state = 1;
    std::string line;
    for (size_t written = 0; written < kTextBytes; written += line.size()) {
        unsigned r = nextRandom(state);
        // One draw decides both length and ending. With r = 1200, r % 100 is 0, so the line gets
        // 1200 characters, and r % 10 is 0 too, so it ends in CR LF; every line from the long
        // branch does.
        size_t length = r % 100 == 0 ? r % 5000 : r % 200;
        line.assign(length, ' ');
        for (char &c : line)
            c = static_cast<char>('!' + nextRandom(state) % 94);
        line += r % 10 == 0 ? "\r\n" : "\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    return std::fclose(f) == 0;
}

bool makeBinaryFile(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    unsigned state = 7;
    std::string block(1 << 20, '\0');
    // 1 MiB divides kCopyBytes evenly, so 256 blocks give exactly the size used for the throughput
    // figure.
    for (size_t written = 0; written < kCopyBytes; written += block.size()) {
        for (char &c : block)
            c = static_cast<char>(nextRandom(state));
        std::fwrite(block.data(), 1, block.size(), f);
    }
    return std::fclose(f) == 0;
}

void BM_KvReadLine(benchmark::State &state)
{
    for (auto _ : state) {
        // Reopened in each iteration to start at the first line again; opening and closing are
        // therefore timed, as in BM_Getline.
        FILE *f = std::fopen(textFile.c_str(), "rb");
        size_t bytes = 0;
        for (const char *line; (line = kvReadLine(f));)
            bytes += std::strlen(line);
        std::fclose(f);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(BM_KvReadLine)->Unit(benchmark::kMillisecond);

void BM_Getline(benchmark::State &state)
{
    for (auto _ : state) {
        FILE *f = std::fopen(textFile.c_str(), "rb");
        // getline allocates and grows this buffer, reuses it from line to line, and leaves it to
        // the caller to free.
        char *line = nullptr;
        size_t capacity = 0;
        size_t bytes = 0;
        for (ssize_t n; (n = getline(&line, &capacity, f)) > 0;)
            bytes += static_cast<size_t>(n);
        std::free(line);
        std::fclose(f);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(BM_Getline)->Unit(benchmark::kMillisecond);

void BM_KvFileCopy(benchmark::State &state)
{
    for (auto _ : state) {
        if (kvFileCopy(copySource.c_str(), copyDest.c_str()) != kvOk)
            state.SkipWithError("kvFileCopy failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
// Eight iterations fixed, as for cp, so both copy the same 2 GiB.
BENCHMARK(BM_KvFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void BM_CpCommand(benchmark::State &state)
{
    char *argv[] = {const_cast<char *>("cp"), const_cast<char *>("--preserve=timestamps"),
                    copySource.data(), copyDest.data(), nullptr};
    for (auto _ : state) {
        pid_t pid;
        int status = 0;
        // WEXITSTATUS means something only after a normal exit, hence WIFEXITED first.
        if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
// Real time is essential here: the copying happens in a child process, whose CPU time is not this
// one's.
BENCHMARK(BM_CpCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_kvfileXXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    dataDir = pattern;
    textFile = dataDir + "/lines.txt";
    copySource = dataDir + "/source.bin";
    copyDest = dataDir + "/copy.bin";
    int rc = 0;
    if (makeTextFile(textFile) && makeBinaryFile(copySource)) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        std::fputs("cannot write the benchmark files\n", stderr);
        rc = 1;
    }
    benchmark::Shutdown();
    // Runs after a failed setup too, when some files may not exist; unlink then just fails. The
    // files must go first, as rmdir removes only an empty directory.
    for (const std::string &file : {textFile, copySource, copyDest})
        unlink(file.c_str());
    rmdir(dataDir.c_str());
    return rc;
}
