// Inside the library: raising the library's own messages.
#ifndef KVLIB_SRC_KVMSGINT_H
#define KVLIB_SRC_KVMSGINT_H

#include <kvlib/kvexit.h>
#include <kvlib/kvlibmsg.h> // the numbers of the library's messages, made from kvlib.msg

#include <cstdarg>

// The number that the fixed text of a damaged kvlib.kmb carries; it is not in the file.
constexpr int kvMsgFixedLibDamaged = 1008;

// Raises the library's message `number` with the context of the routine and the arguments.
KV_NORETURN void kvMsgRaiseLib(int mask, const char *routine, int number, ...);
KV_NORETURN void kvMsgRaiseLibVa(int mask, const char *routine, int number, va_list ap);

#endif
