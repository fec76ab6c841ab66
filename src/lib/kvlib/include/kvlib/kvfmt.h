/* The library's formatter: printf-style conversions with positional arguments and 64-bit
   integers. kvSprintf returns a shared buffer that the next call overwrites. */
#ifndef KVLIB_KVFMT_H
#define KVLIB_KVFMT_H

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

int kvSnprintf(char *buf, int size, const char *format, ...);
int kvSnprintfVa(char *buf, int size, const char *format, va_list ap);
const char *kvSprintf(const char *format, ...);
const char *kvSprintfVa(const char *format, va_list ap);
const char *kvInt64ToText(long long value, int base, int width, int minDigits, int flags);

#ifdef __cplusplus
}
#endif

#endif
