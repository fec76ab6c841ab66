// Inside the library: open message files, the message cache, and raising the library's
// own messages.
#ifndef KVLIB_SRC_KVMSGINT_H
#define KVLIB_SRC_KVMSGINT_H

#include <kvlib/kvexit.h>
#include <kvlib/kvlibmsg.h> // the numbers of the library's messages, made from kvlib.msg

#include <kvlib/kvdufsb.h>
#include <kvlib/kvmsg.h>

#include <cstdarg>
#include <cstdint>

// The header of a message file: 15 longs.
enum {
    kvMsgHeaderLongs = 15,
    kvMsgMagic = 66051,
    kvMsgHeaderMagic = 0,
    kvMsgHeaderMajor = 1,
    kvMsgHeaderMinor = 2,
    kvMsgHeaderPatch = 3,
    kvMsgHeaderIndex = 4,
    kvMsgHeaderProduct = 6,
    kvMsgHeaderVersion = 7,
    kvMsgMaxCount = 200000
};

// A message file's index as loaded: count entries of (number, text offset, text length).
struct kvMsgIndexT {
    kvDufsBT *file;
    char *path;
    int32_t count;
    int32_t *entries;
    int32_t header[kvMsgHeaderLongs];
    long size; // bytes after the prologue
};

struct kvMsgFileT {
    kvMsgFileT *next; // the open files, newest first
    kvMsgFileT *previous;
    kvMsgIndexT *index;
    char *name;
    char *product;
    char *version;
    char *minimum;
    char *maximum;
    int references;
};

// Raises 1020 unless the handle is an open message file.
void kvMsgVerify(kvMsgFileT *f, const char *routine);
// An open file opened under the name "kvlib".
bool kvMsgIsLibFile(const kvMsgFileT *f);
// KV_MSGFILEDBG as read at the latest open.
bool kvMsgPlaceholders(void);
// Drops every cached text of a file that is closed for the last time.
void kvMsgCacheForget(const kvMsgFileT *f);
// Raises a Fatal error of facility "kvlib" with the text made from the format.
KV_NORETURN void kvMsgRaiseFixed(int mask, const char *format, ...);

// The number that the fixed text of a damaged kvlib.kmb carries; it is not in the file.
constexpr int kvMsgFixedLibDamaged = 1008;

// Raises the library's message `number` with the context of the routine and the arguments.
KV_NORETURN void kvMsgRaiseLib(int mask, const char *routine, int number, ...);
KV_NORETURN void kvMsgRaiseLibVa(int mask, const char *routine, int number, va_list ap);

#endif
