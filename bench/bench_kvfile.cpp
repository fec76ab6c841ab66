// Line reads and file copies against their usual counterparts, on files made for the run in
// a temporary directory (removed at the end):
// - kvReadLine over 50 MB of text lines of varied length; baseline: POSIX getline().
// - kvFileCopy of a 256 MiB file, against two baselines: the cp program as a whole process
//   (cp --preserve=timestamps, since kvFileCopy carries the times too, started with
//   posix_spawn), and in this process the cheapest honest copy: open, a copy_file_range loop,
//   futimens, close. Wall-clock time. The three run one copy per repetition, the repetitions
//   of all of them shuffled together (random interleaving, on unless the command line says
//   otherwise), so that the disk's write-back weighs on each alike.
#include <kvlib/kvfile.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// One copy per repetition, twenty repetitions, only their mean, median and spread shown.
void copyRounds(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(20);
    b->DisplayAggregatesOnly(true);
}

void BM_KvFileCopy(benchmark::State &state)
{
    for (auto _ : state) {
        if (kvFileCopy(copySource.c_str(), copyDest.c_str()) != kvOk)
            state.SkipWithError("kvFileCopy failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_KvFileCopy)->Apply(copyRounds);

// The same work with nothing around it: the bytes moved by the kernel, then the times.
bool copyFileRange(const char *src, const char *dst)
{
    int in = open(src, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = open(dst, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    struct stat st;
    bool ok = out >= 0 && fstat(in, &st) == 0;
    ssize_t n = 0;
    while (ok && (n = copy_file_range(in, nullptr, out, nullptr, 1u << 30, 0)) > 0) {
    }
    ok = ok && n == 0;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ok && futimens(out, times) == 0;
    if (out >= 0 && close(out) != 0)
        ok = false;
    close(in);
    return ok;
}

void BM_CopyFileRangeLoop(benchmark::State &state)
{
    for (auto _ : state) {
        if (!copyFileRange(copySource.c_str(), copyDest.c_str()))
            state.SkipWithError("copy_file_range failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_CopyFileRangeLoop)->Apply(copyRounds);

void BM_CpCommand(benchmark::State &state)
{
    char *argv[] = {const_cast<char *>("cp"), const_cast<char *>("--preserve=timestamps"),
                    copySource.data(), copyDest.data(), nullptr};
    for (auto _ : state) {
        pid_t pid;
        int status = 0;
        if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kCopyBytes));
}
BENCHMARK(BM_CpCommand)->Apply(copyRounds);

} // namespace

int main(int argc, char **argv)
{
    // The copies and their baselines take turns unless the caller chose otherwise.
    std::vector<char *> args(argv, argv + argc);
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!chosen)
        args.push_back(interleave);
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench_kvfileXXXXXX";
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
    for (const std::string &file : {textFile, copySource, copyDest})
        unlink(file.c_str());
    rmdir(dataDir.c_str());
    return rc;
}
