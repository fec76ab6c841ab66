#pragma once
// An advisory lock (flock) that serialises the programs which read, change and replace one
// file: the window's save, quondelctl's read-modify-write commands, and every atomic save.
//
// A file replaced by rename is a new inode, and a lock on the old inode no longer guards
// the path. So the lock is taken on the file the path names and, once held, the path is
// checked to still name that same file; if it was replaced meanwhile, the lock is let go
// and taken again on the new file. A path that names no file yet is guarded by a lock on
// its directory, held only while the file is still absent. No lock file is left behind.
//
// Within one process the lock is shared: asking again for a file whose lock this process
// already holds (a save inside a quondelctl command) returns the held lock instead of
// waiting for itself. The lock is let go when the last holder releases it.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// How long a lock is waited for, and what to do once it is clear that it must be waited for
// (the window shows it in its status bar).
struct LockWait {
    std::chrono::milliseconds timeout;
    std::function<void()> onWaiting;
};

class CFileLock {
public:
    CFileLock() = default;
    // Waits until the lock is held. A file and a directory that cannot be opened at all
    // give no lock (IsHeld false): the lock is advisory, and the caller goes on as before.
    explicit CFileLock(const std::string &path);
    // Waits at most wait.timeout; when another process holds the lock longer, no lock is
    // held and TimedOut() is true.
    CFileLock(const std::string &path, const LockWait &wait);
    ~CFileLock();
    CFileLock(CFileLock &&) noexcept;
    CFileLock &operator=(CFileLock &&) noexcept;
    CFileLock(const CFileLock &) = delete;
    CFileLock &operator=(const CFileLock &) = delete;

    bool IsHeld() const { return m_held != nullptr; }
    bool TimedOut() const { return m_timedOut; }
    void Release();

    struct Held;

private:
    void Take(const std::string &path, const LockWait *wait);

    std::shared_ptr<Held> m_held;
    bool m_timedOut = false;
};
