#include "framework/core/filelock.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/framework/scratch.h"

namespace {

// Whether another open file description could take the lock on what path names now:
// the test's own stand-in for a second program.
bool OthersCanLock(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

// Whether process pid asks for a lock that it has to wait for, within ten seconds: the
// system lists such a request in /proc/locks, marked "->", with the process's id.
bool WaitsForALockSoon(pid_t pid)
{
    const std::string id = " " + std::to_string(pid) + " ";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find("->") != std::string::npos && line.find(id) != std::string::npos)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace

TEST(FileLock, HeldLockKeepsOthersOutUntilReleasedAndIsSharedWithinTheProcess)
{
    ScratchDir dir;
    const std::string path = dir / "p.kpj";
    WriteFileBytes(path, "x");
    CFileLock lock(path);
    ASSERT_TRUE(lock.IsHeld());
    EXPECT_FALSE(OthersCanLock(path));
    {
        // Asking again inside the process does not wait for itself.
        CFileLock nested(path);
        EXPECT_TRUE(nested.IsHeld());
    }
    EXPECT_FALSE(OthersCanLock(path)); // the outer hold still stands
    lock.Release();
    EXPECT_TRUE(OthersCanLock(path));
}

TEST(FileLock, FileReplacedWhileWaitingIsLockedAgainAsTheNewFile)
{
    ScratchDir dir;
    const std::string path = dir / "p.kpj";
    WriteFileBytes(path, "old");
    // Forked before the lock is taken, so that the child shares neither descriptor nor lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[1]);
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1)
            _exit(2);
        // Waits: the parent holds the lock.
        CFileLock waiting(path);
        // Now it must hold the file the path names at this moment, not the replaced one.
        const bool ok = waiting.IsHeld() && ReadFileBytes(path) == "new" && !OthersCanLock(path);
        _exit(ok ? 0 : 1);
    }
    close(ready[0]);
    CFileLock lock(path);
    ASSERT_EQ(write(ready[1], "x", 1), 1);
    close(ready[1]);
    // Once the child waits on the old file, replace the file as an atomic save does and let go.
    EXPECT_TRUE(WaitsForALockSoon(pid));
    WriteFileBytes(dir / "p.kpj.new", "new");
    ASSERT_EQ(rename((dir / "p.kpj.new").c_str(), path.c_str()), 0);
    lock.Release();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FileLock, MissingFileIsGuardedThroughItsDirectory)
{
    ScratchDir dir;
    const std::string path = dir / "new.kpj";
    CFileLock lock(path);
    ASSERT_TRUE(lock.IsHeld());
    EXPECT_FALSE(OthersCanLock(dir.Path()));
    lock.Release();
    EXPECT_TRUE(OthersCanLock(dir.Path()));
    // A path in a directory that does not exist gives no lock and no wait.
    EXPECT_FALSE(CFileLock(dir / "gone/p.kpj").IsHeld());
}

// A lock held by another open file description (as another program would hold it) is
// waited for only as long as asked: then no lock is held, and the caller was told once
// that it had to wait.
TEST(FileLock, LockHeldElsewhereIsGivenUpAfterTheTimeOut)
{
    ScratchDir dir;
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "file" : "no file yet (its directory is locked)");
        const std::string path = dir / "p.kpj";
        std::filesystem::remove(path);
        if (exists)
            WriteFileBytes(path, "x");
        const int other = open(exists ? path.c_str() : dir.Path().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        int told = 0;
        CFileLock lock(path, LockWait{std::chrono::milliseconds(30), [&told] { ++told; }});
        EXPECT_FALSE(lock.IsHeld());
        EXPECT_TRUE(lock.TimedOut());
        EXPECT_EQ(told, 1);
        // Free again: taken at once, without a word.
        close(other);
        told = 0;
        CFileLock free(path, LockWait{std::chrono::milliseconds(30), [&told] { ++told; }});
        EXPECT_TRUE(free.IsHeld());
        EXPECT_FALSE(free.TimedOut());
        EXPECT_EQ(told, 0);
    }
}
