// The error log: unknown.err in KV_LOGDIR (or the current directory), emptied at the first
// logged error of every run and appended to for the rest of it.
#include <kvlib/kverr.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvfmt.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvpath.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char *kProgramName = "unknown";
constexpr int kLogComplaint = 1120; // the log's own warnings, never logged

bool nameMade = false;
bool loggingOn = true;
bool freshLog = true;
char *logName = nullptr; // kvPathBufSize bytes, tag "errorLogFilename"
std::FILE *logStream = nullptr;

void complain(const char *text)
{
    kvErrReport(kvErrCreate(nullptr, "kvErrLog", kLogComplaint, kvErrSevT::Warning, text));
}

void openLog()
{
    nameMade = true;
    logName = static_cast<char *>(kvMemAlloc(kvPathBufSize, "errorLogFilename"));
    logName[0] = '\0';

    // Copied out of kvGetEnv's shared buffer, and larger than a path so that a value over
    // the limit stays over it.
    char dir[2 * kvPathBufSize] = "";
    if (const char *value = kvGetEnv("KV_LOGDIR")) {
        std::size_t n = strnlen(value, sizeof dir - 1);
        std::memcpy(dir, value, n);
        dir[n] = '\0';
    }
    char base[kvPathBufSize] = "";
    if (kvPathSplit(kProgramName, nullptr, nullptr, base, nullptr) != kvOk ||
        kvPathMake(logName, nullptr, dir, base, "err") != kvOk) {
        if (kvPathMake(logName, nullptr, dir, "unknown", "err") != kvOk)
            std::strcpy(logName, "unknown.err");
        complain(kvSprintf("Error creating name for error log file, trying `%s' instead (I was "
                           "given KV_LOGDIR=`%s' and program=`%s').",
                           logName, dir, kProgramName));
    }

    std::FILE *f = std::fopen(logName, "a");
    if (!f) {
        loggingOn = false;
        complain(kvSprintf("Can't open error log file `%s', logging disabled.", logName));
        return;
    }
    std::fclose(f);
    if (freshLog) {
        freshLog = false;
        std::remove(logName);
    }
    kvPathFullInPlace(logName);
}

} // namespace

void kvErrLogWrite(kvErrT *e)
{
    if (!e || kvErrSeverity(e) == kvErrSevT::Status)
        return;
    if (!nameMade)
        openLog();
    if (!loggingOn || kvErrNumber(e) == kLogComplaint)
        return;
    if (!logStream) {
        logStream = std::fopen(logName, "a");
        if (!logStream) {
            complain(kvSprintf("Can't re-open error log file `%s'.", logName));
            return;
        }
    }
    std::fputs(kvErrText(e, kvErrCntxT::LogFile), logStream);
    std::fputc('\n', logStream);
    std::fflush(logStream);
}
