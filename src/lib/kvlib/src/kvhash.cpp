// Hash tables of chains. The table and its entries are small blocks; the keys are copied in
// and released through the owner's routines. New entries go to the head of their chain.
#include <kvlib/kvhash.h>
#include <kvlib/kvmem.h>

#include <climits>

namespace {

struct Entry {
    Entry *next;
    void *key;
    void *value;
};

struct Growth {
    double loadLimit; // entries per chain
    double factor;
};

} // namespace

struct kvHashT {
    unsigned (*hash)(const void *key);
    int (*equal)(const void *stored, const void *probe);
    void *(*copyKey)(const void *probe);
    void (*releaseKey)(void *stored);
    void *defaultValue;
    Entry **chains;
    int chainCount;
    int entryCount;
    Growth *growth;
};

namespace {

Entry **newChains(int count)
{
    return static_cast<Entry **>(kvMemCalloc(static_cast<size_t>(count), sizeof(Entry *), "Hash Slots"));
}

Entry **chainOf(const kvHashT *t, const void *key)
{
    return &t->chains[t->hash(key) % static_cast<unsigned>(t->chainCount)];
}

// The link that points at the probe's entry, or at the end of its chain when it is absent.
Entry **find(const kvHashT *t, Entry **chain, const void *key)
{
    Entry **link = chain;
    while (*link && !t->equal((*link)->key, key))
        link = &(*link)->next;
    return link;
}

// Growth never shrinks the table: a rule whose target is not above the present count (a
// factor of 1 or less) would otherwise rebuild the chains on every insertion.
void applyGrowth(kvHashT *t)
{
    if (!t->growth || t->entryCount <= t->chainCount * t->growth->loadLimit)
        return;
    double target = t->entryCount * t->growth->factor;
    int chains = kvNextPrime(target >= INT_MAX - 1 ? INT_MAX - 1 : static_cast<int>(target));
    if (chains > t->chainCount)
        kvHashResize(t, chains);
}

} // namespace

// A chain count below 1 is served as 1.
kvHashT *kvHashCreate(int chains, unsigned (*hash)(const void *key),
                      int (*equal)(const void *stored, const void *probe),
                      void *(*copyKey)(const void *probe), void (*releaseKey)(void *stored))
{
    if (chains < 1)
        chains = 1;
    auto *t = static_cast<kvHashT *>(kvMemFlAlloc(sizeof(kvHashT), "Hash Table"));
    *t = {hash, equal, copyKey, releaseKey, nullptr, newChains(chains), chains, 0, nullptr};
    return t;
}

void kvHashSetDefault(kvHashT *t, void *value)
{
    t->defaultValue = value;
}

void kvHashSetGrowth(kvHashT *t, double loadLimit, double factor)
{
    if (!t->growth)
        t->growth = static_cast<Growth *>(kvMemAlloc(sizeof(Growth), "Hash Dynamic Info"));
    *t->growth = {loadLimit, factor};
    applyGrowth(t);
}

// A count below 1 keeps the present count (and still rebuilds the chains).
void kvHashResize(kvHashT *t, int chains)
{
    if (chains < 1)
        chains = t->chainCount;
    Entry **old = t->chains;
    int oldCount = t->chainCount;
    t->chains = newChains(chains);
    t->chainCount = chains;
    for (int i = 0; i < oldCount; ++i) {
        while (Entry *e = old[i]) {
            old[i] = e->next;
            Entry **chain = chainOf(t, e->key);
            e->next = *chain;
            *chain = e;
        }
    }
    kvMemFree(old);
}

void *kvHashInsert(kvHashT *t, const void *key, void *value)
{
    void *before = t->defaultValue;
    Entry **chain = chainOf(t, key);
    Entry **link = find(t, chain, key);
    if (Entry *e = *link) {
        // Copied before the release, so that the stored key itself may be the probe.
        void *copy = t->copyKey(key);
        before = e->value;
        t->releaseKey(e->key);
        e->key = copy;
        e->value = value;
    } else {
        auto *fresh = static_cast<Entry *>(kvMemFlAlloc(sizeof(Entry), "Hash Entry"));
        *fresh = {*chain, t->copyKey(key), value};
        *chain = fresh;
        ++t->entryCount;
    }
    applyGrowth(t);
    return before;
}

void *kvHashRemove(kvHashT *t, const void *key)
{
    Entry **link = find(t, chainOf(t, key), key);
    Entry *e = *link;
    if (!e)
        return t->defaultValue;
    void *value = e->value;
    *link = e->next;
    --t->entryCount;
    t->releaseKey(e->key);
    kvMemFlFree(e, sizeof(Entry));
    return value;
}

int kvHashChainCount(const kvHashT *t)
{
    return t->chainCount;
}

// Trial division by odd numbers up to the square root; counts below 1 start at 1.
int kvNextPrime(int n)
{
    if (n < 1)
        n = 1;
    if (n % 2 == 0)
        ++n;
    for (;; n += 2) {
        bool prime = true;
        for (long long d = 3; d * d <= n; d += 2) {
            if (n % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime)
            return n;
    }
}
