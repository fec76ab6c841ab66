/* The library's formatter: printf-style conversions with positional arguments and 64-bit
   integers. kvSprintf returns a shared buffer that the next call overwrites. An invalid
   format raises error 1600 of the library; %n, %hn and %ln are accepted and store nothing. */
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
/* The flag bits of kvInt64ToText. */
enum {
    kvInt64Unsigned = 1,  /* the value has no sign */
    kvInt64Upper = 2,     /* upper-case hexadecimal digits and prefix */
    kvInt64Left = 4,      /* pad with spaces on the right */
    kvInt64ZeroPad = 8,   /* pad with zeros after the sign and prefix */
    kvInt64Plus = 16,     /* '+' before a value that is not negative */
    kvInt64Space = 32,    /* ' ' before a value that is not negative */
    kvInt64Alternate = 64 /* "0" before octal, "0x" or "0X" before hexadecimal */
};
const char *kvInt64ToText(long long value, int base, int width, int minDigits, int flags);

/* kvSnprintf that also reports the size the whole text needs (its characters + 1). */
int kvSnprintfNeed(char *buf, int size, int *needed, const char *format, ...);
int kvSnprintfNeedVa(char *buf, int size, int *needed, const char *format, va_list ap);

#ifdef __cplusplus
}
#endif

#endif
