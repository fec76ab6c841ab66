// Inside the library: raising the library's own messages.
#ifndef KVLIB_SRC_KVMSGINT_H
#define KVLIB_SRC_KVMSGINT_H

#include <kvlib/kvexit.h>

#include <cstdarg>

// Numbers of the library's messages.
#define KVLIB_E_DUFSB_VERSION 1300
#define KVLIB_E_DUFSB_FLAGS 1301
#define KVLIB_E_DUFSB_FLOAT 1302
#define KVLIB_E_DUFSB_SIZE 1303
#define KVLIB_E_DUFSB_MODE 1306
#define KVLIB_E_DUFSB_HANDLE 1310
#define KVLIB_E_DUFSB_ARGS 1311
#define KVLIB_E_DUFSB_FIT 1320

// The number that the fixed text of a damaged kvlib.kmb carries; it is not in the file.
constexpr int kvMsgFixedLibDamaged = 1008;

// Raises the library's message `number` with the context of the routine and the arguments.
KV_NORETURN void kvMsgRaiseLib(int mask, const char *routine, int number, ...);
KV_NORETURN void kvMsgRaiseLibVa(int mask, const char *routine, int number, va_list ap);

#endif
