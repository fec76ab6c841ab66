/* Copies an open input stream to an open output stream in 32767-byte blocks.
   Returns kvOk, kvBadArg (a missing stream) or kvWriteFailed (a short write), the result
   codes of kvlib/kvresult.h. */
#ifndef KSLIB_KSXFER_H
#define KSLIB_KSXFER_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

int ksXfer(FILE *in, FILE *out);

#ifdef __cplusplus
}
#endif

#endif
