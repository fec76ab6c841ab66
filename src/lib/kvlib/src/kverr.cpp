// Error objects, their texts, and the output services that show a text or end the process.
#include <kvlib/kverr.h>
#include <kvlib/kvfmt.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvstr.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Builds errors as linked chains with the newest in front, renders a chain as text, and shows it
// through an installed message box routine or on standard error. kvErrReport ties these steps
// together: it takes over the pending chain, logs the result, then shows and releases it, or
// passes it to kvErrFatal, which ends the process. The two context functions share one buffer, so
// their result must be copied, as kvErrCreate does, before either is called again.
extern "C" void kvErrPendingClear(void);

struct kvErrT {
    char *facility;
    char *context;
    char *message;
    kvErrT *next; // older errors stand behind newer ones
    int number;
    kvErrSevT severity;
    // Starts at 1; kvErrRelease lowers it and frees the object once it reaches zero.
    int references;
};

namespace {

constexpr int kContextSize = 512;
constexpr int kMessageBoxSize = 8096;

// The shared buffer of kvErrRoutineContext and kvErrPlainContext.
char contextBuffer[kContextSize];

// Null means that texts go to standard error; kvHasConsole tests exactly this.
kvMessageBoxFnT messageBox = nullptr;

struct SeverityName {
    const char *name;
    char letter;
};

// Indexed by the numeric value of kvErrSevT, so the rows must keep the enum's order. severityIndex
// sends a value out of range to row 0, Error.
const SeverityName severityNames[] = {
    {"Error", 'E'}, {"Status", 'S'},         {"Note", 'I'},     {"Warning", 'W'},
    {"Fatal", 'F'}, {"Internal Error", 'Z'}, {"Disabled", 'D'},
};

int severityIndex(kvErrSevT s)
{
    int i = static_cast<int>(s);
    return i >= 0 && i <= static_cast<int>(kvErrSevT::Disabled) ? i : 0;
}

// Compares addresses, not contents: two errors with equal texts are still different links.
bool isInChain(const kvErrT *chain, const kvErrT *e)
{
    for (; chain; chain = chain->next)
        if (chain == e)
            return true;
    return false;
}

// Cuts the text at 511 characters to leave room for the terminator.
const char *copyToContext(const char *text)
{
    std::size_t n = strnlen(text, kContextSize - 1);
    std::memcpy(contextBuffer, text, n);
    contextBuffer[n] = '\0';
    return contextBuffer;
}

} // namespace

kvErrT *kvErrCreate(const char *context, const char *facility, int number, kvErrSevT severity,
                    const char *message)
{
    auto *e = static_cast<kvErrT *>(kvMemFlAlloc(sizeof(kvErrT), "errorObject"));
    e->facility = facility ? kvStrDup(facility) : nullptr;
    e->context = context ? kvStrDup(context) : nullptr;
    e->message = message ? kvStrDup(message) : nullptr;
    e->next = nullptr;
    e->number = number;
    e->severity = severity;
    e->references = 1;
    return e;
}

kvErrT *kvErrCreateText(const char *facility, kvErrSevT severity, const char *message)
{
    return kvErrCreate(nullptr, facility, 0, severity, message);
}

// Appending C, D to A, B gives A, B, C, D and returns A. With a null first the head is second, so
// a caller whose first may be null must keep the result.
kvErrT *kvErrAppend(kvErrT *first, kvErrT *second)
{
    if (!first)
        return second;
    // Linking a chain behind itself would make a loop that every walk follows for ever.
    if (!second || isInChain(first, second) || isInChain(second, first))
        return first;
    kvErrT *last = first;
    while (last->next)
        last = last->next;
    last->next = second;
    return first;
}

// Drops one reference from every error along the chain, not just from the head, so the caller
// gives up the whole chain.
void kvErrRelease(kvErrT *e)
{
    while (e) {
        // Read before the release below, which may free the object that holds the link.
        kvErrT *next = e->next;
        if (--e->references <= 0) {
            kvStrFree(e->facility);
            kvStrFree(e->context);
            kvStrFree(e->message);
            kvMemFlFree(e, sizeof(kvErrT));
        }
        e = next;
    }
}

const char *kvErrFacility(const kvErrT *e)
{
    return e ? e->facility : nullptr;
}

int kvErrNumber(const kvErrT *e)
{
    return e ? e->number : 0;
}

kvErrSevT kvErrSeverity(const kvErrT *e)
{
    return e ? e->severity : kvErrSevT::Error;
}

// For facility "net", number 7, a warning, context "open" and message "refused", the short style
// gives "net-W-7: open: refused" and the verbose one "net: Warning 7: open: refused". A zero
// number is left out, older errors follow on lines starting with "+", and a null chain gives an
// empty text.
const char *kvErrFormat(const kvErrT *e, int verbose)
{
    const char *text = kvStrJoinStatic("", nullptr);
    for (const kvErrT *p = e; p; p = p->next) {
        if (p != e)
            text = kvStrJoinStatic(text, "\n+");
        if (verbose) {
            text = kvStrJoinStatic(text, kvSprintf("%s: %s", p->facility, kvErrSevName(p->severity)));
            if (p->number != 0)
                text = kvStrJoinStatic(text, kvSprintf(" %d", p->number));
            text = kvStrJoinStatic(text, ": ");
        } else if (p->number != 0) {
            text = kvStrJoinStatic(
                text, kvSprintf("%s-%c-%d: ", p->facility, kvErrSevLetter(p->severity), p->number));
        } else {
            text = kvStrJoinStatic(text,
                                   kvSprintf("%s-%c: ", p->facility, kvErrSevLetter(p->severity)));
        }
        if (p->context && *p->context) {
            text = kvStrJoinStatic(text, p->context);
            text = kvStrJoinStatic(text, ": ");
        }
        if (p->message)
            text = kvStrJoinStatic(text, p->message);
    }
    return text;
}

const char *kvErrText(const kvErrT *e, kvErrCntxT destination)
{
    // The style of each destination is fixed: the standard error and the log are verbose.
    bool verbose = destination == kvErrCntxT::Stderr || destination == kvErrCntxT::LogFile;
    return kvErrFormat(e, verbose ? 1 : 0);
}

const char *kvErrRoutineContext(const char *routine)
{
    if (!routine || !*routine)
        return nullptr;
    return copyToContext(kvSprintf("in call to routine %s()", routine));
}

const char *kvErrPlainContext(const char *text)
{
    if (!text || !*text)
        return nullptr;
    return copyToContext(text);
}

const char *kvErrSevName(kvErrSevT s)
{
    return severityNames[severityIndex(s)].name;
}

char kvErrSevLetter(kvErrSevT s)
{
    return severityNames[severityIndex(s)].letter;
}

// Takes either case; 'E' has no case of its own and reaches Error through the default, as does any
// unknown letter.
kvErrSevT kvErrSevFromLetter(int c)
{
    switch (c) {
    case 'D': case 'd': return kvErrSevT::Disabled;
    case 'F': case 'f': return kvErrSevT::Fatal;
    case 'I': case 'i': return kvErrSevT::Note;
    case 'S': case 's': return kvErrSevT::Status;
    case 'W': case 'w': return kvErrSevT::Warning;
    case 'Z': case 'z': return kvErrSevT::Internal;
    default: return kvErrSevT::Error;
    }
}

void kvErrReport(kvErrT *e)
{
    // The report consumes the pending chain: behind the error, or as the error itself.
    kvErrT *pending = kvErrPending();
    // Cleared before logging because kvErrLogWrite can report a complaint of its own, and that
    // nested call would otherwise take and release the same chain.
    kvErrPendingClear();
    if (!e)
        e = pending;
    else if (pending && pending != e)
        kvErrAppend(e, pending);
    if (!e)
        return;
    kvErrLogWrite(e);
    // The head alone decides how the whole chain is handled, whatever the severity of the errors
    // behind it.
    switch (kvErrSeverity(e)) {
    case kvErrSevT::Fatal:
    case kvErrSevT::Internal:
        // Does not return, so there is no fall into the next case.
        kvErrFatal(e);
    case kvErrSevT::Disabled:
        // Not shown, but already passed to the log and still released below.
        break;
    default:
        kvErrShow(kvErrText(e, kvErrCntxT::AlertBox));
        break;
    }
    kvErrRelease(e);
}

void kvErrReportText(const char *facility, kvErrSevT severity, const char *message)
{
    kvErrReport(kvErrCreate(nullptr, facility, 0, severity, message));
}

void kvErrPostText(const char *context, const char *facility, kvErrSevT severity,
                   const char *message)
{
    kvErrReport(kvErrCreate(context, facility, 0, severity, message));
}

void kvErrFatal(kvErrT *e)
{
    kvPrintMessage("\n*** Fatal error encountered ***\n%s\n", kvErrText(e, kvErrCntxT::Stderr));
    kvFatalExit();
}

void kvSetMessageBoxRoutine(kvMessageBoxFnT routine)
{
    messageBox = routine;
}

int kvHasConsole(void)
{
    return messageBox == nullptr;
}

void kvErrShow(const char *text)
{
    if (!text)
        text = "";
    if (!kvHasConsole()) {
        messageBox(text);
        return;
    }
    std::fputs(text, stderr);
    std::size_t n = std::strlen(text);
    if (n == 0 || text[n - 1] != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

void kvPrintMessage(const char *format, ...)
{
    if (!format)
        return;
    // Formatted on the stack, not in kvSprintf's shared buffers: the memory manager prints
    // its watch lines through here while it may be growing one of those buffers.
    char text[kMessageBoxSize];
    va_list ap;
    va_start(ap, format);
    va_list again;
    // Formatting uses up the first argument list, so a second pass needs its own copy, taken
    // beforehand.
    va_copy(again, ap);
    int needed = 0;
    kvSnprintfNeedVa(text, sizeof text, &needed, format, ap);
    if (!kvHasConsole()) {
        messageBox(text); // a longer text is cut to the box's buffer
    } else {
        // Only a text too long for the stack buffer is formatted again, this time through the
        // shared buffers.
        std::fputs(needed > kMessageBoxSize ? kvSprintfVa(format, again) : text, stderr);
        std::fflush(stderr);
    }
    va_end(again);
    va_end(ap);
}
