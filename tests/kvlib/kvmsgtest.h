// Test helpers for message files and typed data files: catching what the library raises.
#ifndef TESTS_KVLIB_KVMSGTEST_H
#define TESTS_KVLIB_KVMSGTEST_H

#include <kvlib/kverr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "kvtestenv.h"

namespace kvtest {

// What reached a handler frame: the first error's number and facility, the terse text of
// the whole chain, and the class of the raise.
struct Caught {
    bool caught = false;
    int number = 0;
    std::string facility;
    std::string text;
    int mask = 0;
};

template <class Body>
Caught catchIn(Body body)
{
    Caught c;
    kvErrProtect(kvErrClassAll, body, [&](kvErrT *chain, int raised) {
        c.caught = true;
        c.number = kvErrNumber(chain);
        c.facility = kvErrFacility(chain) ? kvErrFacility(chain) : "";
        c.text = kvErrText(chain, kvErrCntxT::StatusLine);
        c.mask = raised;
        kvErrRelease(chain);
    });
    return c;
}

// What a run of the message compiler printed and its exit status.
struct Compiled {
    int status = -1;
    std::string output;
};

inline std::string shellQuote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the compiler with the arguments; standard error and output together in output.
inline Compiled runCompiler(const std::string &arguments)
{
    Compiled result;
    std::string command = shellQuote(KVMSGC_PATH) + " " + arguments + " 2>&1";
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return result;
    }
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        result.output.append(buf, n);
    int status = pclose(p);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Writes dir/<name>.msg and compiles it to dir/<name>.kmb (and dir/<name>.h).
inline Compiled compileMessages(const std::string &dir, const std::string &name,
                                const std::string &source)
{
    std::string base = dir + "/" + name;
    writeFile(base + ".msg", source);
    return runCompiler("--header " + shellQuote(base + ".h") + " " + shellQuote(base + ".msg") +
                       " " + shellQuote(base + ".kmb"));
}

} // namespace kvtest

#endif
