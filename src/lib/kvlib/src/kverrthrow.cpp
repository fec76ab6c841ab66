// Raising errors through the stack of handler frames.
//
// The frame that catches a raise is found by walking the stack here; the error then travels
// to it as a C++ exception naming that frame, which only kvErrProtect catches. With no frame
// to catch it, the raise is reported and the process ends: no exception is thrown at all.
#include <kvlib/kverr.h>

namespace {

kvErrT *pendingChain = nullptr; // the error most recently raised, older ones behind it
int pendingClass = 0;
kvErrFrame *topFrame = nullptr;

} // namespace

extern "C" void kvErrPendingClear(void)
{
    pendingChain = nullptr;
}

kvErrT *kvErrPending(void)
{
    return pendingChain;
}

kvErrT *kvErrTakePending(void)
{
    kvErrT *chain = pendingChain;
    pendingChain = nullptr;
    return chain;
}

int kvErrPendingClass(void)
{
    return pendingClass;
}

void kvErrFramePush(kvErrFrame *frame, int mask)
{
    frame->mask = mask;
    frame->previous = topFrame;
    frame->pendingAtEntry = pendingChain;
    topFrame = frame;
}

void kvErrFramePop(kvErrFrame *frame)
{
    if (topFrame == frame)
        topFrame = frame->previous;
}

void kvErrThrow(int mask, kvErrT *e)
{
    pendingClass = mask;
    if (e && pendingChain && pendingChain != e)
        kvErrAppend(e, pendingChain);
    if (e)
        pendingChain = e;

    while (kvErrFrame *frame = topFrame) {
        topFrame = frame->previous;
        if (frame->mask & mask)
            throw kvErrDelivery{frame};
    }
    kvErrReport(pendingChain);
    kvFatalExit();
}

void kvErrThrowText(int mask, const char *facility, kvErrSevT severity, const char *message)
{
    kvErrThrow(mask, kvErrCreate(nullptr, facility, 0, severity, message));
}
