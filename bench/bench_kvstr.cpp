// Small managed strings against the system allocator (baseline: malloc/free of the same
// sizes). Each iteration allocates a batch of strings of 1 to 62 bytes, writes each one's
// first and last byte as a user would, then frees the batch in allocation order.
#include <kvlib/kvstr.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int batch = 1024;

// Sizes cycle through 1..62 bytes (0 to 61 characters plus the terminator).
int sizeAt(int i)
{
    return i % 62 + 1;
}

void touch(char *s, int size)
{
    s[0] = 0;
    s[size - 1] = 0;
    benchmark::DoNotOptimize(s);
}

void BM_KvStrAllocFree(benchmark::State &state)
{
    std::vector<char *> strings(batch);
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            strings[i] = kvStrAlloc(sizeAt(i));
            touch(strings[i], sizeAt(i));
        }
        for (char *s : strings)
            kvStrFree(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_KvStrAllocFree);

void BM_MallocFree(benchmark::State &state)
{
    std::vector<char *> strings(batch);
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            strings[i] = static_cast<char *>(std::malloc(static_cast<size_t>(sizeAt(i))));
            touch(strings[i], sizeAt(i));
        }
        for (char *s : strings)
            std::free(s);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MallocFree);

} // namespace

BENCHMARK_MAIN();
