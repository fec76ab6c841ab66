/* Error objects, their texts, raising through handler frames, reporting and the error log. */
#ifndef KVLIB_KVERR_H
#define KVLIB_KVERR_H

#include <kvlib/kvexit.h>

enum class kvErrSevT { Error, Status, Note, Warning, Fatal, Internal, Disabled };
enum class kvErrCntxT { Stderr, StatusLine, AlertBox, LogFile };

extern "C" {

typedef struct kvErrT kvErrT;

kvErrT *kvErrCreate(const char *context, const char *facility, int number, kvErrSevT severity,
                    const char *message);
kvErrT *kvErrCreateText(const char *facility, kvErrSevT severity, const char *message);
kvErrT *kvErrAppend(kvErrT *first, kvErrT *second);
void kvErrRelease(kvErrT *e);
const char *kvErrFacility(const kvErrT *e);
int kvErrNumber(const kvErrT *e);
kvErrSevT kvErrSeverity(const kvErrT *e);
const char *kvErrFormat(const kvErrT *e, int verbose);
const char *kvErrText(const kvErrT *e, kvErrCntxT destination);
const char *kvErrRoutineContext(const char *routine);
const char *kvErrPlainContext(const char *text);
const char *kvErrSevName(kvErrSevT s);
char kvErrSevLetter(kvErrSevT s);
kvErrSevT kvErrSevFromLetter(int c);
KV_NORETURN void kvErrThrow(int mask, kvErrT *e);
KV_NORETURN void kvErrThrowText(int mask, const char *facility, kvErrSevT severity,
                                const char *message);
void kvErrReport(kvErrT *e);
void kvErrReportText(const char *facility, kvErrSevT severity, const char *message);
void kvErrPostText(const char *context, const char *facility, kvErrSevT severity,
                   const char *message);
void kvErrLogWrite(kvErrT *e);
void kvErrShow(const char *text);
void kvPrintMessage(const char *format, ...);
int kvHasConsole(void);

}

#endif
