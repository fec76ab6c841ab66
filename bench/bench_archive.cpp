// archive.exe --output x.tar.gz of a project tree of 10,000 files (200 MiB in all, text that
// compresses about as source and netlists do), against `bsdtar czf` of the same tree at the
// same gzip level, both started as processes in the same run. bsdtar deflates with zlib in
// its own process, as the archiver does through libarchive; `tar czf` would pipe through a
// separate gzip, which is slower than zlib and no fair measure. The two take turns in the
// same rounds (alternating.h); wall-clock time per archive; the archives' sizes are reported
// as the counters archive_bytes and bsdtar_bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "alternating.h"
#include "project/kpjfile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 10000;
constexpr size_t kFileBytes = 200 * 1024 * 1024 / kFiles;
// The archiver leaves libarchive's gzip filter at zlib's default level, which is 6.
constexpr int kGzipLevel = 6;

// The tree, made once per run and removed at exit.
struct Tree {
    fs::path root;
    fs::path primary;
    fs::path project;

    Tree()
    {
        std::string pattern = (fs::temp_directory_path() / "quondel-bench-archive-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        primary = root / "designs/cpu";
        std::mt19937 random(7);
        static const char *const words[] = {"net", "wire", "gate", "and2", "or3", "clk", "reset", "bus[7:0]",
                                            "inst", "pin", "(", ")", "=", ";", "\n", "  "};
        for (int i = 0; i < kFiles; ++i) {
            const fs::path dir = primary / ("block" + std::to_string(i / 100));
            fs::create_directories(dir);
            std::string text;
            text.reserve(kFileBytes + 16);
            while (text.size() < kFileBytes) {
                text += words[random() % 16];
                text += ' ';
                if (random() % 5 == 0)
                    text += std::to_string(random() % 100000);
            }
            text.resize(kFileBytes);
            std::ofstream(dir / ("cell" + std::to_string(i) + ".sch"), std::ios::binary) << text;
        }
        project = primary / "cpu.kpj";
        KpjProject kpj;
        kpj.primaryDirectory = primary.string();
        std::ofstream(project, std::ios::binary) << KpjWrite(kpj);
    }
    ~Tree() { fs::remove_all(root); }
};

Tree &TheTree()
{
    static Tree tree;
    return tree;
}

// Runs one archiving command into output; the seconds it took, or a negative number. The
// archive's size is kept in bytes.
double TimeArchive(const std::string &command, const fs::path &output, double &bytes)
{
    fs::remove(output);
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    const double seconds = alternating::Since(start);
    bytes = static_cast<double>(fs::file_size(output));
    fs::remove(output);
    return seconds;
}

void BM_ArchiveExe_AgainstBsdtar(benchmark::State &state)
{
    if (std::system("command -v bsdtar >/dev/null 2>&1") != 0) {
        state.SkipWithError("bsdtar is missing (tools/setup.sh installs libarchive-tools)");
        return;
    }
    Tree &tree = TheTree();
    const fs::path archiveOutput = tree.root / "x.tar.gz";
    const fs::path bsdtarOutput = tree.root / "y.tar.gz";
    const std::string archive = "'" + std::string(ARCHIVE_EXE) + "' --output '" + archiveOutput.string()
                                + "' --project '" + tree.project.string() + "' 2>/dev/null";
    const std::string bsdtar = "bsdtar --options gzip:compression-level=" + std::to_string(kGzipLevel) + " -czf '"
                               + bsdtarOutput.string() + "' -C '" + tree.primary.parent_path().string() + "' cpu";
    double archiveBytes = 0, bsdtarBytes = 0;
    alternating::Measure(
        state, [&] { return TimeArchive(archive, archiveOutput, archiveBytes); },
        [&] { return TimeArchive(bsdtar, bsdtarOutput, bsdtarBytes); }, "bsdtar");
    state.counters["archive_bytes"] = archiveBytes;
    state.counters["bsdtar_bytes"] = bsdtarBytes;
}

} // namespace

BENCHMARK(BM_ArchiveExe_AgainstBsdtar)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

BENCHMARK_MAIN();
