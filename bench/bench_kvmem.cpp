// Small blocks against the system allocator (baseline: malloc/free of the same sizes).
// Batch: allocate 1024 blocks of 8 to 160 bytes, touch each one's first and last byte, then
// release them in allocation order. Pair: one 32-byte block allocated and released at once.
#include <kvlib/kvmem.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int batch = 1024;

// Every class, with sizes that are not always whole multiples of 8; made once, outside the
// measured loops.
std::vector<size_t> makeSizes()
{
    std::vector<size_t> sizes(batch);
    for (int i = 0; i < batch; ++i)
        sizes[i] = static_cast<size_t>(i % 20 + 1) * 8 - static_cast<size_t>(i % 3);
    return sizes;
}

void touch(void *p, size_t size)
{
    auto *bytes = static_cast<char *>(p);
    bytes[0] = 1;
    bytes[size - 1] = 1;
    benchmark::DoNotOptimize(p);
}

void BM_KvMemFlBatch(benchmark::State &state)
{
    const std::vector<size_t> sizes = makeSizes();
    std::vector<void *> blocks(batch);
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            blocks[i] = kvMemFlAlloc(sizes[i], "bench");
            touch(blocks[i], sizes[i]);
        }
        for (int i = 0; i < batch; ++i)
            kvMemFlFree(blocks[i], sizes[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_KvMemFlBatch);

void BM_MallocBatch(benchmark::State &state)
{
    const std::vector<size_t> sizes = makeSizes();
    std::vector<void *> blocks(batch);
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            blocks[i] = std::malloc(sizes[i]);
            touch(blocks[i], sizes[i]);
        }
        for (int i = 0; i < batch; ++i)
            std::free(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MallocBatch);

void BM_KvMemFlPair(benchmark::State &state)
{
    for (auto _ : state) {
        void *p = kvMemFlAlloc(32, "bench");
        touch(p, 32);
        kvMemFlFree(p, 32);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KvMemFlPair);

void BM_MallocPair(benchmark::State &state)
{
    for (auto _ : state) {
        void *p = std::malloc(32);
        touch(p, 32);
        std::free(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MallocPair);

} // namespace

BENCHMARK_MAIN();
