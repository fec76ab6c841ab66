/* Copies an open input stream to an open output stream in 32767-byte blocks.
   Returns 0, 2 (a missing stream) or 3 (a short write). */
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
