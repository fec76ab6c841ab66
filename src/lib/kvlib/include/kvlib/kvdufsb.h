/* Typed data files: compiled files written on one machine and read on another.

   A file begins with a two-byte prologue: the format version (1) and the flags of the
   writing machine (bit 0 opposite byte order, bit 1 long size 8, bits 2-3 int size 2 << n,
   bit 4 short size 4, bit 5 float size 8, bit 6 double size 16, bit 7 always set). A file
   written here starts with 1, 0x84. Every item read is converted to this machine's byte
   order and item size. Offsets from the start of the file (kvDufsBSeek with SEEK_SET) count
   from the first byte after the prologue.

   Errors of this module end the process (status 3) unless a handler frame catches them; for
   the library's own message file kvlib.kmb they carry a fixed text, so that a damaged
   message file never needs itself to report. */
#ifndef KVLIB_KVDUFSB_H
#define KVLIB_KVDUFSB_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvDufsBT kvDufsBT;

/* Item types of kvDufsBRead and the size each is stored in at the destination. */
enum kvDufsBTypeT {
    kvDufsBRaw = 0,    /* bytes, no conversion; the count is a byte count */
    kvDufsBShort = 1,  /* 2 bytes */
    kvDufsBInt = 2,    /* 4 bytes */
    kvDufsBInt2 = 3,   /* 4 bytes, the same as kvDufsBInt */
    kvDufsBLong = 4,   /* 4 bytes: the file format's long, not the C++ long */
    kvDufsBFloat = 5,  /* 4 bytes */
    kvDufsBDouble = 6, /* 8 bytes */
    kvDufsBString = 7  /* a length byte n and n characters; the destination holds 256 bytes */
};

/* Mode "r", "w" or "w+". None when the file will not open or its prologue cannot be read
   or written; errno then tells why. Another mode is refused (1306) before the file is
   touched. */
kvDufsBT *kvDufsBFopen(const char *path, const char *mode);
/* Items read (bytes for kvDufsBRaw; 1 or 0 for kvDufsBString); a value too large for its
   destination size raises 1320. An unknown type or a negative count reads nothing. */
long kvDufsBRead(kvDufsBT *h, void *dst, long count, int type, int isSigned);
/* count raw bytes at offset (from the first byte after the prologue) in one system call,
   leaving the position of the sequential reads as it was; the bytes read, or -1. */
long kvDufsBReadAt(kvDufsBT *h, void *dst, long count, long offset);
/* 0 on success. A negative offset from the start of the file fails. */
int kvDufsBSeek(kvDufsBT *h, long offset, int origin);
void kvDufsBClose(kvDufsBT *h);
/* Returns only when the handle is an open typed data file (otherwise raises 1310). */
void kvDufsBIDIsValid(kvDufsBT *h);
/* The bytes after the prologue, or -1 when the size cannot be found. */
long kvDufsBSize(kvDufsBT *h);

#ifdef __cplusplus
}
#endif

#endif
