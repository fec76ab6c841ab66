// File helpers for the runtime library's tests; the scratch directory and the scoped
// environment and current directory are tests/support/scratch.h's.
#ifndef TESTS_KVLIB_KVTESTENV_H
#define TESTS_KVLIB_KVTESTENV_H

#include <gtest/gtest.h>

#include "../support/scratch.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kvtest {

inline void writeFile(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

inline std::string readFile(const std::string &path)
{
    std::string bytes;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

} // namespace kvtest

#endif
