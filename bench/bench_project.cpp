// The project model at scale, 10,000 and 100,000 libraries, each against plain stdio on the
// same bytes in the same run (files in a temporary directory, removed at the end):
// - Load: the document's open of a .kpj (CQuondelDoc::OnOpenDocument as a program without a
//   window opens it: the file's checks, the read, the decode into the library list with its
//   tests on disk), and the file's decoder alone (KpjRead into records); baselines: fread of
//   the same file, fread with a bare decoding loop (no checks, plain records), and the
//   same with the one stat call per library that the open's disk test of a read-only
//   library that is there makes (its sym subdirectory).
// - Save: the document's save (CQuondelDoc::OnSaveDocument: the primary directory's check,
//   the encoding, the file's lock, the atomic replacement with fsync, the stamp of what was
//   written), and the record writer alone (encode records made before, replace
//   atomically); baselines: fwrite of
//   the same bytes, and fwrite followed by fsync, which takes turns with the routine in the
//   same rounds (alternating.h), as the disk's write-back would otherwise favour one side.
// - plotvane.ini: WriteSearchOrderFile (template, backup, temporary file, fsync, rename);
//   baselines: fwrite of the same resulting bytes, with fsync (taking turns) and without.
// - UpdateImage over the whole list (read-only libraries that are there: one test of the
//   sym subdirectory each); baseline: a bare loop of the same stat calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <kvlib/kvtdir.h>

#include "framework/core/atomicfile.h"
#include "framework/core/documentfile.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"

#include "alternating.h"
#include "benchdoubles.h"

namespace fs = std::filesystem;

namespace {

// Distinct library directories; entries cycle through them.
constexpr int kDirectories = 1000;

// Absolute path of the run's temporary directory. Setup fills it before any benchmark body runs,
// and main removes the whole tree at the end.
std::string g_root;

// The index wraps, so 12,345 gives library345. Setup creates the directories for 0 to 999, which
// means every non-negative index names a directory that exists.
std::string LibraryDir(int i)
{
    return g_root + "/libs/library" + std::to_string(i % kDirectories);
}

void Setup()
{
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // rather than a pointer to a literal.
    char pattern[] = "/tmp/quondel-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_root = pattern;
    for (int i = 0; i < kDirectories; ++i)
        fs::create_directories(LibraryDir(i) + "/sym");
    fs::create_directories(g_root + "/prim");
    fs::current_path(g_root + "/prim");
    // TDIR goes before the reset, so a value inherited from the caller's shell is no longer in the
    // environment when kvTdirReset runs.
    unsetenv("TDIR");
    kvTdirReset();
}

// The project file's record of a document, as the document writes it.
KpjProject Record(const CQuondelDoc &doc)
{
    KpjProject project;
    for (const auto &entry : doc.GetLibraries().Entries())
        project.entries.push_back(KpjEntry{entry->GetPath(), entry->GetAlias(), entry->GetType()});
    project.primaryDirectory = doc.GetPrimaryDirectory();
    return project;
}

// A document with its two collaborators. The order of the members matters: doc is built from
// prompt and host, so they are declared first, constructed first and destroyed last.
struct Project {
    CSilentPrompt prompt;
    CBenchHost host;
    CQuondelDoc doc{prompt, host};

    explicit Project(int count)
    {
        doc.SetPrimaryDirectory((g_root + "/prim").c_str());
        // With 10,000 entries each directory is passed ten times, with 100,000 a hundred times.
        // Every third entry gets an alias, so repeats of a directory can differ: index 0 passes
        // library0 with an alias, index 1000 passes it without one.
        for (int i = 0; i < count; ++i)
            doc.AddLib(LibraryDir(i).c_str(), i % 3 == 0 ? "alias" : "", LibReadonly, -1);
    }
};

// The size comes from seeking to the end, so the path must name a seekable file. The bytes land
// directly in the string's buffer, and a short read ends the run instead of yielding a truncated
// baseline.
std::string ReadWithStdio(const std::string &path)
{
    std::string bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        std::abort();
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
    return bytes;
}

void WriteWithStdio(const std::string &path, const std::string &bytes, bool sync)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    // fsync covers only what the kernel already has, so stdio's own buffer must be flushed first
    // or the tail of the data would be left out of the measured sync.
    std::fflush(f);
    if (sync)
        ::fsync(fileno(f));
    std::fclose(f);
}

// Builds the project file for a given count once and returns its path. Later callers with the same
// count find p10000.kpj or p100000.kpj and reuse it, so the load benchmarks and the save baselines
// work on identical bytes. It is called before the timing loops, which keeps the building out of
// the results.
std::string SavedProject(int count)
{
    const std::string path = g_root + "/p" + std::to_string(count) + ".kpj";
    if (!fs::exists(path)) {
        Project project(count);
        std::string error;
        if (!WriteFileAtomically(path, KpjWrite(Record(project.doc)), error))
            std::abort();
    }
    return path;
}

// The open as the program makes it, into the one document it keeps: the list read before is
// destroyed inside each round, as the baselines destroy theirs.
// The document's open; range(1) 0 leaves out the disk tests, as an open that shows no
// picture makes it (the command-line tool, the bus-only document).
void BM_KpjLoad(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = SavedProject(count);
    CSilentPrompt prompt;
    CBenchHost host;
    CQuondelDoc doc{prompt, host};
    doc.SetTestLibrariesWhenRead(state.range(1) != 0);
    for (auto _ : state) {
        if (!doc.OnOpenDocument(path.c_str()))
            std::abort();
        benchmark::DoNotOptimize(doc.GetNumLibraries());
    }
    if (doc.GetNumLibraries() != count)
        std::abort();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void BM_KpjLoad_Decoder(benchmark::State &state)
{
    const std::string path = SavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string bytes, error;
        if (!ReadWholeFile(path, bytes, error))
            std::abort();
        KpjProject read;
        if (!KpjRead(bytes, read, error))
            std::abort();
        benchmark::DoNotOptimize(read.entries.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

void BM_KpjLoad_BaselineStdioRead(benchmark::State &state)
{
    const std::string path = SavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithStdio(path));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// The least any decoder does: the fields into plain records, trusting the file.
struct PlainEntry {
    std::string path, alias;
    int32_t type;
};

std::vector<PlainEntry> BareDecode(const std::string &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    auto u16 = [&p] { const unsigned v = p[0] | p[1] << 8; p += 2; return v; };
    auto str = [&p, &u16] {
        unsigned n = *p++;
        if (n == 0xFF)
            n = u16();
        std::string s(reinterpret_cast<const char *>(p), n);
        p += n;
        return s;
    };
    unsigned count = u16();
    if (count == 0xFFFF) {
        std::memcpy(&count, p, 4);
        p += 4;
    }
    std::vector<PlainEntry> entries;
    entries.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        p += i == 0 ? 22 : 2;
        PlainEntry e;
        e.path = str();
        e.alias = str();
        std::memcpy(&e.type, p, 4);
        p += 4;
        entries.push_back(std::move(e));
    }
    benchmark::DoNotOptimize(str());
    return entries;
}

void BM_KpjLoad_BaselineStdioDecode(benchmark::State &state)
{
    const std::string path = SavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<PlainEntry> entries = BareDecode(ReadWithStdio(path));
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// The same, and the disk test the open makes of each read-only library that is there: its
// sym subdirectory is a directory (found only inside one).
void BM_KpjLoad_BaselineStdioDecodeStat(benchmark::State &state)
{
    const std::string path = SavedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<PlainEntry> entries = BareDecode(ReadWithStdio(path));
        int missing = 0;
        for (const PlainEntry &entry : entries) {
            struct stat st;
            if (::stat((entry.path + "/sym").c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                ++missing;
        }
        benchmark::DoNotOptimize(missing);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

// The bytes of a document of count libraries, as its save writes them.
std::string SavedBytes(int count)
{
    return Project(count).doc.ContentsBytes();
}

// One stdio write + fsync of bytes to path; its seconds.
double TimeStdioWriteFsync(const std::string &path, const std::string &bytes)
{
    const auto start = std::chrono::steady_clock::now();
    WriteWithStdio(path, bytes, true);
    return alternating::Since(start);
}

// The save as the program makes it (without the activation a window adds, which
// BM_PlotvaneIni_AgainstStdioWriteFsync times), taking turns with stdio write + fsync of
// the same bytes: both meet the disk's write-back in the same state.
void BM_KpjSave_AgainstStdioWriteFsync(benchmark::State &state)
{
    Project project(static_cast<int>(state.range(0)));
    const std::string path = g_root + "/save.kpj";
    const std::string bytes = project.doc.ContentsBytes();
    alternating::Measure(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            return project.doc.OnSaveDocument(path.c_str()) ? alternating::Since(start) : -1;
        },
        [&] { return TimeStdioWriteFsync(g_root + "/save-baseline.kpj", bytes); }, "stdio_write_fsync");
    if (ReadWithStdio(path) != bytes)
        std::abort();
}

// The record writer alone: encode records held already, replace atomically. The records
// are made once, untimed: copying every path and alias out of the document is no part of
// writing them (the document's save encodes its list directly).
void BM_KpjSave_RecordWriter_AgainstStdioWriteFsync(benchmark::State &state)
{
    Project project(static_cast<int>(state.range(0)));
    const std::string path = g_root + "/save-record.kpj";
    const std::string bytes = project.doc.ContentsBytes();
    const KpjProject record = Record(project.doc);
    if (KpjWrite(record) != bytes)
        std::abort();
    alternating::Measure(
        state,
        [&] {
            const auto start = std::chrono::steady_clock::now();
            std::string error;
            return WriteFileAtomically(path, KpjWrite(record), error) ? alternating::Since(start) : -1;
        },
        [&] { return TimeStdioWriteFsync(g_root + "/save-baseline.kpj", bytes); }, "stdio_write_fsync");
}

void BM_KpjSave_BaselineStdioWrite(benchmark::State &state)
{
    const std::string bytes = SavedBytes(static_cast<int>(state.range(0)));
    const std::string path = g_root + "/save-baseline.kpj";
    for (auto _ : state)
        WriteWithStdio(path, bytes, false);
}

// Starting content for both the timed runs and the baseline's sample, so that both arrive at the
// same resulting file.
const char *kTemplate = "[Plotvane]\ngrid=10\ndir [p] /template\n";

// The bytes WriteSearchOrderFile produces for this list.
std::string IniBytes(CQuondelDoc &doc)
{
    WriteWithStdio(g_root + "/prim/plotvane.ini", kTemplate, false);
    doc.WriteSearchOrderFile();
    return ReadWithStdio(g_root + "/prim/plotvane.ini");
}

// Each round starts from the same template, written untimed.
void BM_PlotvaneIni_AgainstStdioWriteFsync(benchmark::State &state)
{
    Project project(static_cast<int>(state.range(0)));
    const std::string ini = g_root + "/prim/plotvane.ini";
    const std::string bytes = IniBytes(project.doc);
    alternating::Measure(
        state,
        [&] {
            WriteWithStdio(ini, kTemplate, false);
            const auto start = std::chrono::steady_clock::now();
            return project.doc.WriteSearchOrderFile() ? alternating::Since(start) : -1;
        },
        [&] { return TimeStdioWriteFsync(g_root + "/prim/baseline.ini", bytes); }, "stdio_write_fsync");
}

void BM_PlotvaneIni_BaselineStdioWrite(benchmark::State &state)
{
    Project project(static_cast<int>(state.range(0)));
    const std::string bytes = IniBytes(project.doc);
    const std::string path = g_root + "/prim/baseline.ini";
    for (auto _ : state)
        WriteWithStdio(path, bytes, false);
}

void BM_UpdateImage(benchmark::State &state)
{
    Project project(static_cast<int>(state.range(0)));
    for (auto _ : state)
        project.doc.GetLibraries().UpdateImages();
    // Setup made library0 and its sym directory, so a missing first entry means the loop did not
    // measure the intended case.
    if (project.doc.GetLibraries().GetAt(0)->IsMissing())
        std::abort();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UpdateImage_BaselineStat(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> syms;
    for (int i = 0; i < count; ++i)
        syms.push_back(LibraryDir(i) + "/sym");
    for (auto _ : state) {
        int missing = 0;
        for (int i = 0; i < count; ++i) {
            struct stat st;
            if (::stat(syms[static_cast<size_t>(i)].c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                ++missing;
        }
        benchmark::DoNotOptimize(missing);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_KpjLoad)
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->ArgNames({"libraries", "tested"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KpjLoad_Decoder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KpjLoad_BaselineStdioRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KpjLoad_BaselineStdioDecode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KpjLoad_BaselineStdioDecodeStat)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KpjSave_AgainstStdioWriteFsync)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_KpjSave_RecordWriter_AgainstStdioWriteFsync)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_KpjSave_BaselineStdioWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotvaneIni_AgainstStdioWriteFsync)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PlotvaneIni_BaselineStdioWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateImage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateImage_BaselineStat)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before the benchmarks run, since their paths are built from g_root.
    Setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The working directory lies inside the tree about to be deleted, so it is left first. The
    // error_code overloads keep a failed cleanup from throwing after the results are out.
    fs::current_path("/", ec);
    fs::remove_all(g_root, ec);
    return 0;
}
