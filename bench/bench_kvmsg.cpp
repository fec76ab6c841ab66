// Message files against their plain counterparts, on a message file of 10,000 messages
// written for the run in a temporary directory (removed at the end):
// - kvMsgGenerate of a cached message with two numbered arguments; baseline: snprintf of
//   the same text and arguments into a buffer.
// - kvMsgText of a message not in the cache (each lookup takes another of the 10,000, so
//   the 80 cached ones never come round again); baseline: one pread of the same text.
#include <kvlib/kvmsg.h>
#include <kvlib/kvtdir.h>

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMessages = 10000;
constexpr int kStride = 7919; // prime: visits every message before any comes again
const char kText[] = "[E]Message %1$d is not in message file `%2$s'.";

std::string dataDir;
struct Place {
    int32_t offset, length;
};
std::vector<Place> places(kMessages + 1);

void putLong(std::string &out, int32_t v)
{
    out.append(reinterpret_cast<const char *>(&v), 4);
}

// Messages 1 .. kMessages, "[E]Message %1$d ..." with its number in front; the layout of
// the message compiler: header, texts, index.
bool writeMessageFile(const std::string &path)
{
    std::string body(60, '\0');
    for (int n = 1; n <= kMessages; ++n) {
        std::string text = std::string(kText) + " (" + std::to_string(n) + ")";
        places[n] = {static_cast<int32_t>(body.size()), static_cast<int32_t>(text.size() + 1)};
        body.append(text.c_str(), text.size() + 1);
    }
    int32_t index = static_cast<int32_t>(body.size());
    putLong(body, kMessages);
    for (int n = 1; n <= kMessages; ++n) {
        putLong(body, n);
        putLong(body, places[n].offset);
        putLong(body, places[n].length);
    }
    int32_t header[15] = {66051, 1, 0, 0, index};
    std::memcpy(body.data(), header, sizeof header);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite("\x01\x84", 1, 2, f) == 2 &&
              std::fwrite(body.data(), 1, body.size(), f) == body.size();
    return std::fclose(f) == 0 && ok;
}

kvMsgFileT *messages()
{
    static kvMsgFileT *f = kvMsgFileOpen("benchmsg", nullptr, nullptr, nullptr, nullptr);
    return f;
}

const char *generate(kvMsgFileT *f, int number, ...)
{
    va_list ap;
    va_start(ap, number);
    const char *text = kvMsgGenerate(f, number, ap);
    va_end(ap);
    return text;
}

int length(void *, const char *text)
{
    return static_cast<int>(std::strlen(text));
}

void BM_KvMsgGenerateCached(benchmark::State &state)
{
    kvMsgFileT *f = messages();
    generate(f, 1021, 1021, "benchmsg.kmb"); // cached from here on
    for (auto _ : state)
        benchmark::DoNotOptimize(generate(f, 1021, 1021, "benchmsg.kmb"));
}
BENCHMARK(BM_KvMsgGenerateCached);

void BM_SnprintfSameText(benchmark::State &state)
{
    std::string format = std::string(kText) + " (1021)";
    char buf[256];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, format.c_str(), 1021, "benchmsg.kmb");
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_SnprintfSameText);

void BM_KvMsgTextUncached(benchmark::State &state)
{
    kvMsgFileT *f = messages();
    int number = 1;
    for (auto _ : state) {
        number = (number - 1 + kStride) % kMessages + 1;
        benchmark::DoNotOptimize(kvMsgText(f, number, length, nullptr));
    }
}
BENCHMARK(BM_KvMsgTextUncached);

void BM_PreadSameText(benchmark::State &state)
{
    int fd = open((dataDir + "/benchmsg.kmb").c_str(), O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("cannot open the message file");
        return;
    }
    char buf[256];
    int number = 1;
    for (auto _ : state) {
        number = (number - 1 + kStride) % kMessages + 1;
        const Place &p = places[number];
        benchmark::DoNotOptimize(pread(fd, buf, p.length, p.offset + 2));
    }
    close(fd);
}
BENCHMARK(BM_PreadSameText);

} // namespace

int main(int argc, char **argv)
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/benchmsgXXXXXX";
    if (!mkdtemp(pattern.data()))
        return 1;
    dataDir = pattern;
    std::string path = dataDir + "/benchmsg.kmb";
    if (!writeMessageFile(path))
        return 1;
    setenv("TDIR", dataDir.c_str(), 1);
    kvTdirReset();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(path.c_str());
    rmdir(dataDir.c_str());
    return 0;
}
