// Errors whose texts come from a message file.
#include <kvlib/kverr.h>

#include "kvmsgint.h"

void kvMsgRaiseLibVa(int mask, const char *routine, int number, va_list ap)
{
    kvErrThrow(mask, kvErrCreate(kvErrRoutineContext(routine), "kvlib", number, kvErrSevT::Error,
                                 nullptr));
}

void kvMsgRaiseLib(int mask, const char *routine, int number, ...)
{
    va_list ap;
    va_start(ap, number);
    kvMsgRaiseLibVa(mask, routine, number, ap);
}
