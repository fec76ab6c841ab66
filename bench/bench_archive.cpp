// archive.exe --output x.tar.gz of a project tree of 10,000 files (200 MiB in all, text that
// compresses about as source and netlists do), against `bsdtar czf` of the same tree at the
// same gzip level, both started as processes in the same run. bsdtar deflates with zlib in
// its own process, as the archiver does through libarchive; `tar czf` would pipe through a
// separate gzip, which is slower than zlib and no fair measure. Wall-clock time per archive;
// the archive's size is reported as the counter archive_bytes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

void Archive(benchmark::State &state, const std::string &command, const fs::path &output)
{
    for (auto _ : state) {
        fs::remove(output);
        if (std::system(command.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
    }
    state.counters["archive_bytes"] = static_cast<double>(fs::file_size(output));
    fs::remove(output);
}

void BM_ArchiveExe(benchmark::State &state)
{
    Tree &tree = TheTree();
    const fs::path output = tree.root / "x.tar.gz";
    Archive(state,
            "'" + std::string(ARCHIVE_EXE) + "' --output '" + output.string() + "' --project '" + tree.project.string()
                + "' 2>/dev/null",
            output);
}

void BM_BsdtarCzf(benchmark::State &state)
{
    if (std::system("command -v bsdtar >/dev/null 2>&1") != 0) {
        state.SkipWithError("bsdtar is missing (tools/setup.sh installs libarchive-tools)");
        return;
    }
    Tree &tree = TheTree();
    const fs::path output = tree.root / "y.tar.gz";
    Archive(state,
            "bsdtar --options gzip:compression-level=" + std::to_string(kGzipLevel) + " -czf '" + output.string()
                + "' -C '" + tree.primary.parent_path().string() + "' cpu",
            output);
}

} // namespace

BENCHMARK(BM_BsdtarCzf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ArchiveExe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
