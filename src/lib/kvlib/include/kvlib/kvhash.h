/* Hash tables of chains: keys are copied in and released by the table's own routines. */
#ifndef KVLIB_KVHASH_H
#define KVLIB_KVHASH_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvHashT kvHashT;

kvHashT *kvHashCreate(int chains, unsigned (*hash)(const void *key),
                      int (*equal)(const void *stored, const void *probe),
                      void *(*copyKey)(const void *probe), void (*releaseKey)(void *stored));
void kvHashSetDefault(kvHashT *t, void *value);
void kvHashSetGrowth(kvHashT *t, double loadLimit, double factor);
void kvHashResize(kvHashT *t, int chains);
void *kvHashInsert(kvHashT *t, const void *key, void *value);
void *kvHashRemove(kvHashT *t, const void *key);
int kvHashChainCount(const kvHashT *t);
int kvNextPrime(int n);

#ifdef __cplusplus
}
#endif

#endif
