// Every error that a test raises or reports is logged: keep the log in a temporary
// directory for the whole test program, never in the directory the tests run in.
#ifndef TESTS_KVLIB_KVLOGDIRENV_H
#define TESTS_KVLIB_KVLOGDIRENV_H

#include "kvtestenv.h"

#include <memory>

namespace kvtest {

class LogDirEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        dir_ = std::make_unique<TempDir>();
        setenv("KV_LOGDIR", dir_->path().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("KV_LOGDIR");
        dir_.reset();
    }
    static std::string path() { return getenv("KV_LOGDIR") ? getenv("KV_LOGDIR") : ""; }

private:
    std::unique_ptr<TempDir> dir_;
};

inline testing::Environment *const logDirEnvironment =
    testing::AddGlobalTestEnvironment(new LogDirEnvironment);

} // namespace kvtest

#endif
