/* Fatal termination and the exit registry. The registry and the order table are records
   only: nothing walks them, and neither the fatal nor the normal end calls the routines. */
#ifndef KVLIB_KVEXIT_H
#define KVLIB_KVEXIT_H

#ifdef __cplusplus
#define KV_NORETURN [[noreturn]]
extern "C" {
#else
#define KV_NORETURN _Noreturn
#endif

/* A release routine as the registry records it; routines of other signatures are recorded
   through a cast, which is safe because the registry never calls them. */
typedef void (*kvExitFnT)(void *);

void kvExitHandler(kvExitFnT routine, void *argument);
void kvExitHandlerRemove(kvExitFnT routine, void *argument);
/* Returns the order recorded before for the routine, or 0. */
int kvOnExitSetOrder(kvExitFnT routine, int order);

/* Writes "Abnormal program termination" and ends the process with the status. */
KV_NORETURN void kvAbnormalExit(int status);
KV_NORETURN void kvFatalExit(void);
/* Called after each failed allocation attempt (0, 1, 2 ...); returns to let the caller retry. */
void kvMemOutOfMemory(int attempt);

#ifdef __cplusplus
}
#endif

#endif
