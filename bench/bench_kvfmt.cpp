// kvSprintf over a mix of the library's own formats, against the platform's snprintf with
// the same formats and arguments into a buffer of the same start size.
#include <kvlib/kvfmt.h>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Passes eight formats with their arguments to whichever formatter the caller supplies, so that
// kvSprintf and snprintf get identical work. One iteration of the two mix benchmarks is thus eight
// calls, while the positional pair makes a single call per iteration, and their times compare only
// within each pair. Results go through DoNotOptimize, which keeps the compiler from dropping the
// calls.
template <class Format>
void mix(Format format)
{
    format("%s: %s", "kvRegexp", "Error");
    format(" %d", 1120);
    format("in call to routine %s()", "kvFileOpen");
    format("kvMemWATCH: %s, %d [%ld] bytes\n", "malloc", 48, 17L);
    format("%20s:%7ld (%2d%%) ", "kvStaticBuffer", 4096L, 37);
    format("Maximum memory usage=%ld, current memory usage=%ld", 123456L, 7890L);
    format("Can't open error log file `%s', logging disabled.", "/var/log/quondel/unknown.err");
    format("%s-%c-%d: ", "kvErrLog", 'W', 1120);
}

void BM_KvSprintf(benchmark::State &state)
{
    for (auto _ : state)
        mix([](const char *f, auto... args) { benchmark::DoNotOptimize(kvSprintf(f, args...)); });
}
BENCHMARK(BM_KvSprintf);

void BM_Snprintf(benchmark::State &state)
{
    static char buf[512];
    for (auto _ : state)
        mix([](const char *f, auto... args) {
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, f, args...));
            // Makes the compiler treat the text in buf as read, so the writes to it count as
            // needed.
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Snprintf);

void BM_KvSprintfPositional(benchmark::State &state)
{
    // Arguments are taken by number, not order: the result is "kvRegexp: Error 1120".
    for (auto _ : state)
        benchmark::DoNotOptimize(kvSprintf("%2$s: %1$s %3$d", "Error", "kvRegexp", 1120));
}
BENCHMARK(BM_KvSprintfPositional);

void BM_SnprintfPositional(benchmark::State &state)
{
    static char buf[512];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%2$s: %1$s %3$d", "Error", "kvRegexp", 1120));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnprintfPositional);

} // namespace

BENCHMARK_MAIN();
