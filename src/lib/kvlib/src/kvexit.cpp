// Fatal termination, the out-of-memory rule and the exit registry.
//
// The registry (kept only under KV_MEMDBG or KV_PURIFY) and the order table are records:
// nothing walks them. They are short linked lists here; the number of long-lived buffers
// the library registers is small.
#include <kvlib/kvexit.h>
#include <kvlib/kvmem.h>

#include <cstdio>
#include <cstdlib>

extern "C" void kvMemRunPurges(void);

namespace {

struct ExitRecord {
    kvExitFnT routine;
    void *argument;
    ExitRecord *next;
};

struct OrderRecord {
    kvExitFnT routine;
    int order;
    OrderRecord *next;
};

enum class RegistryMode { Undecided, Kept, None };

RegistryMode registryMode = RegistryMode::Undecided;
ExitRecord *exitRecords = nullptr;
OrderRecord *orderRecords = nullptr;
bool purging = false;

bool switchSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

bool registryKept()
{
    if (registryMode == RegistryMode::Undecided)
        registryMode = switchSet("KV_MEMDBG") || switchSet("KV_PURIFY") ? RegistryMode::Kept
                                                                         : RegistryMode::None;
    return registryMode == RegistryMode::Kept;
}

} // namespace

void kvExitHandler(kvExitFnT routine, void *argument)
{
    if (!registryKept())
        return;
    for (ExitRecord *r = exitRecords; r; r = r->next)
        if (r->routine == routine && r->argument == argument)
            return;
    auto *r = static_cast<ExitRecord *>(kvMemAlloc(sizeof(ExitRecord), "kvExitHandler"));
    *r = {routine, argument, exitRecords};
    exitRecords = r;
}

void kvExitHandlerRemove(kvExitFnT routine, void *argument)
{
    for (ExitRecord **link = &exitRecords; *link; link = &(*link)->next) {
        ExitRecord *r = *link;
        if (r->routine == routine && r->argument == argument) {
            *link = r->next;
            kvMemFree(r);
            return;
        }
    }
}

int kvOnExitSetOrder(kvExitFnT routine, int order)
{
    for (OrderRecord *r = orderRecords; r; r = r->next) {
        if (r->routine == routine) {
            int before = r->order;
            r->order = order;
            return before;
        }
    }
    auto *r = static_cast<OrderRecord *>(kvMemAlloc(sizeof(OrderRecord), "kvOnExitSetOrder"));
    *r = {routine, order, orderRecords};
    orderRecords = r;
    return 0;
}

void kvAbnormalExit(int status)
{
    std::fputs("Abnormal program termination\n", stderr);
    std::exit(status);
}

void kvFatalExit(void)
{
    kvAbnormalExit(3);
}

void kvMemOutOfMemory(int attempt)
{
    if (attempt < 2 && !purging) {
        purging = true;
        kvMemRunPurges();
        purging = false;
        return;
    }
    std::fputs("Out of memory.\n", stderr);
    kvFatalExit();
}
