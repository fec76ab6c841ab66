// Hash tables of string keys against std::unordered_map<std::string, void *> (the baseline).
// Each iteration inserts N distinct keys ("key00000" ...) and then removes them all; both
// tables copy their keys. The kvlib table starts at 401 chains and grows (load limit 2,
// factor 2), as the library's own tables do; neither table shrinks, so after the first
// iteration neither one resizes.
#include <kvlib/kvhash.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvstr.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::vector<std::string> makeKeys(int n)
{
    std::vector<std::string> keys;
    char text[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "key%05d", i);
        keys.emplace_back(text);
    }
    return keys;
}

unsigned textHash(const void *key)
{
    return kvStrHash(static_cast<const char *>(key));
}

int textEqual(const void *stored, const void *probe)
{
    return std::strcmp(static_cast<const char *>(stored), static_cast<const char *>(probe)) == 0;
}

void *textCopy(const void *probe)
{
    return kvStrDup(static_cast<const char *>(probe));
}

void textRelease(void *stored)
{
    kvStrFree(static_cast<char *>(stored));
}

void BM_KvHashInsertRemove(benchmark::State &state)
{
    const std::vector<std::string> keys = makeKeys(static_cast<int>(state.range(0)));
    kvHashT *table = kvHashCreate(401, textHash, textEqual, textCopy, textRelease);
    kvHashSetGrowth(table, 2.0, 2.0);
    for (auto _ : state) {
        for (const std::string &key : keys)
            benchmark::DoNotOptimize(kvHashInsert(table, key.c_str(), table));
        for (const std::string &key : keys)
            benchmark::DoNotOptimize(kvHashRemove(table, key.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()) * 2);
}
BENCHMARK(BM_KvHashInsertRemove)->Arg(1000)->Arg(10000);

void BM_UnorderedMapInsertRemove(benchmark::State &state)
{
    const std::vector<std::string> keys = makeKeys(static_cast<int>(state.range(0)));
    std::unordered_map<std::string, void *> table;
    for (auto _ : state) {
        for (const std::string &key : keys)
            benchmark::DoNotOptimize(table.insert_or_assign(key, &table));
        for (const std::string &key : keys)
            benchmark::DoNotOptimize(table.erase(key));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()) * 2);
}
BENCHMARK(BM_UnorderedMapInsertRemove)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
