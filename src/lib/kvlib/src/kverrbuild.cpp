// Errors whose texts come from a message file. A text begins with a severity tag, '[', a
// severity letter and ']'; the text after it is the error's message. A text without a
// well-formed tag becomes a chain led by the library's message about the tag, with the bad
// error behind it.
#include <kvlib/kverr.h>
#include <kvlib/kvmsg.h>
#include <kvlib/kvstr.h>

#include "kvmsgint.h"

#include <cstring>

namespace {

constexpr int kTagSize = 128;
const char kInternalProblem[] = "Problem building internal Error Handling message.  Perhaps "
                                "someone should not have alterned the kvlib message file.";

// Builds in progress. Formatting a message can raise (an invalid format raises the
// library's message 1600), and that raise builds again: when kvlib's own 1600 is itself an
// invalid format, only this bound ends the recursion.
int building = 0;
constexpr int kMaxBuilding = 4;

struct Building {
    char *context;
    explicit Building(const char *c) : context(c ? kvStrDup(c) : nullptr) { ++building; }
    ~Building()
    {
        --building;
        kvStrFree(context);
    }
};

kvErrT *internalProblem()
{
    return kvErrCreate(kvErrRoutineContext("kvErrBuildVa"), "kvlib", 0, kvErrSevT::Error,
                       kInternalProblem);
}

// The code of what is wrong with the tag, or 0 with the severity and the text after the tag.
int readTag(const char *text, kvErrSevT &severity, const char *&message)
{
    if (text[0] != '[')
        return KVLIB_E_TAG_MISSING;
    char tag[kTagSize];
    const char *end = kvStrToken(text + 1, tag, sizeof tag, "]");
    if (!end || *end != ']')
        return KVLIB_E_TAG_UNCLOSED;
    const char *letter = kvStrSkipSpace(tag);
    if (!*letter)
        return KVLIB_E_TAG_EMPTY;
    severity = kvErrSevFromLetter(*letter);
    if (!end[1])
        return KVLIB_E_TAG_NO_TEXT;
    message = end + 1;
    return 0;
}

} // namespace

kvErrT *kvErrBuildVa(const char *context, kvMsgFileT *file, int number, va_list ap)
{
    // The context may live in kvErrRoutineContext's buffer, which building can reuse.
    Building build(context);
    if (building > kMaxBuilding)
        return internalProblem();
    const char *text = kvMsgGenerate(file, number, ap);
    const char *facility = kvMsgGetFilename(file);
    kvErrSevT severity = kvErrSevT::Error;
    const char *message = nullptr;
    int code = readTag(text, severity, message);
    if (!code)
        return kvErrCreate(build.context, facility, number, severity, message);

    kvErrT *bad = kvErrCreate(build.context, facility, number, severity, text);
    // The bound stops the recursion when kvlib's own tag messages are malformed.
    if (std::strcmp(facility, "kvlib") == 0 && number >= 1101 && number <= 1110)
        return kvErrAppend(internalProblem(), bad);
    return kvErrAppend(kvErrBuild(nullptr, kvMsgLibFile(), code), bad);
}

kvErrT *kvErrBuild(const char *context, kvMsgFileT *file, int number, ...)
{
    va_list ap;
    va_start(ap, number);
    kvErrT *e = kvErrBuildVa(context, file, number, ap);
    va_end(ap);
    return e;
}

void kvErrThrowMsg(int mask, const char *context, kvMsgFileT *file, int number, ...)
{
    va_list ap;
    va_start(ap, number);
    kvErrT *e = kvErrBuildVa(context, file, number, ap);
    va_end(ap);
    kvErrThrow(mask, e);
}

void kvMsgRaiseLibVa(int mask, const char *routine, int number, va_list ap)
{
    kvMsgFileT *lib = kvMsgLibFile();
    kvErrThrow(mask, kvErrBuildVa(kvErrRoutineContext(routine), lib, number, ap));
}

void kvMsgRaiseLib(int mask, const char *routine, int number, ...)
{
    va_list ap;
    va_start(ap, number);
    kvMsgRaiseLibVa(mask, routine, number, ap);
}
