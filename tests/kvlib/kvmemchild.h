// Test helpers for the memory manager, the exit registry and the hash tables: each layer of
// the memory manager decides its mode once a process, so every case that needs switches (or a
// fresh layer) runs in a child process of its own. Threadsafe death tests start the child by
// re-executing the test binary, so the switches set inside the child are read afresh.
#ifndef TESTS_KVLIB_KVMEMCHILD_H
#define TESTS_KVLIB_KVMEMCHILD_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace kvtest {

inline void clearMemSwitches()
{
    for (const char *name : {"KV_MEMDBG", "KV_PURIFY", "KV_MEMWATCH", "KV_MEMFLDISABLE", "KV_BLOCKSIZE"})
        unsetenv(name);
}

// Ends a child whose checks ran to the end: status 0 and nothing on standard error when all
// held, otherwise status 1 with the failures.
[[noreturn]] inline void finishChild(const std::string &failures)
{
    std::fputs(failures.c_str(), stderr);
    std::fflush(nullptr);
    std::_Exit(failures.empty() ? 0 : 1);
}

// Collects the failed checks of a child.
class ChildChecks {
public:
    template <typename A, typename B> void equal(const A &actual, const B &expected, const char *what)
    {
        if (!(actual == expected))
            failures_ += std::string(what) + " differs\n";
    }
    void check(bool ok, const char *what)
    {
        if (!ok)
            failures_ += std::string(what) + " failed\n";
    }
    [[noreturn]] void finish() { finishChild(failures_); }

private:
    std::string failures_;
};

} // namespace kvtest

// Every test of these executables may start children.
#define KVTEST_THREADSAFE_CHILDREN() GTEST_FLAG_SET(death_test_style, "threadsafe")

#endif
