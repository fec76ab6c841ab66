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

/* Class bits of a raise: misuse of an interface, and failures caused by data, files or the
   environment. Handler frames of the library catch every class. */
enum { kvErrClassUsage = 1, kvErrClassData = 2, kvErrClassAll = -1 };

/* The routine that shows a text in a message box. Until one is installed the process has a
   console and every text goes to standard error; the application installs one, a test or a
   command-line tool does not, so neither ever waits for a box. */
typedef void (*kvMessageBoxFnT)(const char *text);
void kvSetMessageBoxRoutine(kvMessageBoxFnT routine);

/* The fatal banner with the error's text, then the end of the process with status 3. */
KV_NORETURN void kvErrFatal(kvErrT *e);

/* A handler frame: the classes it catches, the frame below it and the pending chain as it
   was when the frame was entered. Use kvErrProtect rather than pushing frames by hand. */
typedef struct kvErrFrame {
    int mask;
    struct kvErrFrame *previous;
    kvErrT *pendingAtEntry;
} kvErrFrame;
void kvErrFramePush(kvErrFrame *frame, int mask);
/* Removes the frame when it is still on the stack (a normal exit). */
void kvErrFramePop(kvErrFrame *frame);
/* The pending chain (the error most recently raised first) and the class of that raise. */
kvErrT *kvErrPending(void);
int kvErrPendingClass(void);
/* Hands the pending chain to the caller, who then owns it; none is pending afterwards. */
kvErrT *kvErrTakePending(void);

}

/* The error travels to its frame as this exception; it never leaves kvErrProtect. */
struct kvErrDelivery {
    kvErrFrame *frame;
};

/* Runs body() inside a handler frame for the class mask. When an error of one of those
   classes is raised inside, the frame is already gone and handler(chain, mask) runs with
   the pending chain, which it now owns: the library's handlers release what body acquired
   and raise the chain again with kvErrThrow(mask, chain). */
template <class Body, class Handler>
void kvErrProtect(int mask, Body &&body, Handler &&handler)
{
    kvErrFrame frame;
    kvErrFramePush(&frame, mask);
    try {
        body();
    } catch (const kvErrDelivery &delivery) {
        if (delivery.frame != &frame)
            throw;
        int raised = kvErrPendingClass();
        handler(kvErrTakePending(), raised);
        return;
    } catch (...) {
        kvErrFramePop(&frame);
        throw;
    }
    kvErrFramePop(&frame);
}

#endif
