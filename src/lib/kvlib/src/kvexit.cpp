// Fatal termination, the out-of-memory rule and the exit registry.
//
// The registry (kept only under KV_MEMDBG or KV_PURIFY, where the usage report shows its
// records) maps the pair (release routine, argument) to nothing; the order table, kept in every
// mode, maps a release routine to its order. Both are records only: nothing walks them, and
// neither the fatal nor the normal end calls the routines.
#include "kvmemint.h"

#include <kvlib/kverr.h>
#include <kvlib/kvexit.h>
#include <kvlib/kvhash.h>
#include <kvlib/kvmem.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int kRegistryChains = 401;
constexpr int kOrderChains = 29;

struct ExitPair {
    kvExitFnT routine;
    void *argument;
};

// The order table's key; a routine's address needs a pointer's width, not 4 bytes.
struct OrderKey {
    kvExitFnT routine;
};

enum class Registry { Undecided, None, Kept };

Registry registryMode = Registry::Undecided;
kvHashT *registry = nullptr;
kvHashT *orderTable = nullptr;
bool purging = false;

uintptr_t address(kvExitFnT routine)
{
    return reinterpret_cast<uintptr_t>(routine);
}

unsigned pairHash(const void *key)
{
    auto *pair = static_cast<const ExitPair *>(key);
    return static_cast<unsigned>(address(pair->routine) + reinterpret_cast<uintptr_t>(pair->argument));
}

int pairEqual(const void *stored, const void *probe)
{
    auto *a = static_cast<const ExitPair *>(stored);
    auto *b = static_cast<const ExitPair *>(probe);
    return a->routine == b->routine && a->argument == b->argument;
}

void *pairCopy(const void *probe)
{
    auto *copy = static_cast<ExitPair *>(kvMemAlloc(sizeof(ExitPair), "kvExitHandler"));
    *copy = *static_cast<const ExitPair *>(probe);
    return copy;
}

unsigned orderHash(const void *key)
{
    return static_cast<unsigned>(address(static_cast<const OrderKey *>(key)->routine));
}

int orderEqual(const void *stored, const void *probe)
{
    return static_cast<const OrderKey *>(stored)->routine == static_cast<const OrderKey *>(probe)->routine;
}

void *orderCopy(const void *probe)
{
    auto *copy = static_cast<OrderKey *>(kvMemAlloc(sizeof(OrderKey), "kvOnExitSetOrder"));
    *copy = *static_cast<const OrderKey *>(probe);
    return copy;
}

bool registryKept()
{
    if (registryMode == Registry::Undecided) {
        registryMode = kvMemSwitchSet("KV_MEMDBG") || kvMemSwitchSet("KV_PURIFY") ? Registry::Kept : Registry::None;
        if (registryMode == Registry::Kept) {
            registry = kvHashCreate(kRegistryChains, pairHash, pairEqual, pairCopy, kvMemFree);
            kvHashSetGrowth(registry, 2.0, 2.0);
        }
    }
    return registryMode == Registry::Kept;
}

void printLine(const char *line)
{
    std::printf("%s\n", line);
}

} // namespace

void kvExitHandler(kvExitFnT routine, void *argument)
{
    if (!registryKept())
        return;
    ExitPair probe = {routine, argument};
    kvHashInsert(registry, &probe, nullptr);
}

void kvExitHandlerRemove(kvExitFnT routine, void *argument)
{
    if (!registry)
        return;
    ExitPair probe = {routine, argument};
    kvHashRemove(registry, &probe);
}

int kvOnExitSetOrder(kvExitFnT routine, int order)
{
    if (!orderTable)
        orderTable = kvHashCreate(kOrderChains, orderHash, orderEqual, orderCopy, kvMemFree);
    OrderKey probe = {routine};
    void *before = kvHashInsert(orderTable, &probe, reinterpret_cast<void *>(static_cast<intptr_t>(order)));
    return static_cast<int>(reinterpret_cast<intptr_t>(before));
}

// Without a console the text is shown in a box, and the process ends at once after it.
void kvAbnormalExit(int status)
{
    if (kvHasConsole()) {
        std::fputs("Abnormal program termination\n", stderr);
        std::exit(status);
    }
    kvErrShow("Abnormal program termination");
    _exit(status);
}

void kvFatalExit(void)
{
    kvAbnormalExit(3);
}

// The end goes to standard error even without a console, and the usage report (debug mode
// only) to standard output.
void kvMemOutOfMemory(int attempt)
{
    if (attempt < 2 && attempt >= 0 && !purging) {
        purging = true;
        kvMemRunPurges();
        purging = false;
        return;
    }
    kvMemReport(printLine);
    std::fflush(stdout);
    std::fputs("Out of memory.\n", stderr);
    kvFatalExit();
}
