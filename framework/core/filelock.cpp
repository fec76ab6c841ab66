#include "framework/core/filelock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/filepaths.h"

// One open descriptor carrying the flock; closing it lets the lock go.
struct CFileLock::Held {
    using Key = std::pair<dev_t, ino_t>;
    Held(int descriptor, Key id) : fd(descriptor), key(id) {}
    ~Held();
    int fd;
    Key key;
};

namespace {

// The locks this process holds, by the object locked. A second open descriptor of the same
// file would wait for the first one's flock, so a process asks the system only once.
std::mutex &RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<CFileLock::Held::Key, std::weak_ptr<CFileLock::Held>> &Registry()
{
    static std::map<CFileLock::Held::Key, std::weak_ptr<CFileLock::Held>> registry;
    return registry;
}

int LockWaiting(int fd)
{
    for (;;) {
        if (flock(fd, LOCK_EX) == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

// The steps between two tries of a lock that another process holds.
constexpr std::chrono::milliseconds kRetryStep{5};

// 0 when locked; -1 with errno EWOULDBLOCK when the deadline passed first. onWaiting runs
// once, when the first try finds the lock taken.
int LockUntil(int fd, std::chrono::steady_clock::time_point deadline, const std::function<void()> &onWaiting,
              bool &told)
{
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return -1;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            errno = EWOULDBLOCK;
            return -1;
        }
        if (!told) {
            told = true;
            if (onWaiting)
                onWaiting();
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kRetryStep, deadline - now));
    }
}

} // namespace

CFileLock::Held::~Held()
{
    {
        std::lock_guard<std::mutex> guard(RegistryMutex());
        auto &registry = Registry();
        const auto found = registry.find(key);
        if (found != registry.end() && found->second.expired())
            registry.erase(found);
    }
    close(fd);
}

CFileLock::CFileLock(const std::string &path)
{
    Take(path, nullptr);
}

CFileLock::CFileLock(const std::string &path, const LockWait &wait)
{
    Take(path, &wait);
}

void CFileLock::Take(const std::string &path, const LockWait *wait)
{
    if (path.empty())
        return;
    const auto deadline = std::chrono::steady_clock::now() + (wait != nullptr ? wait->timeout : std::chrono::milliseconds(0));
    bool told = false;
    const std::string target = ResolveSymlinkTarget(path);
    // A writer that keeps replacing the file could make the check fail again and again;
    // after that many tries the lock on the last file opened is kept.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        struct stat before;
        const bool exists = stat(target.c_str(), &before) == 0;
        // Only a regular file is opened: opening a device or a pipe could act on it or
        // block. Anything else is guarded through its directory (and refused by the save).
        int fd = -1;
        bool onDirectory = true;
        if (exists && S_ISREG(before.st_mode)) {
            fd = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            onDirectory = fd < 0;
        }
        if (fd < 0)
            fd = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat locked;
        if (fstat(fd, &locked) != 0) {
            close(fd);
            return;
        }
        const Held::Key key{locked.st_dev, locked.st_ino};
        {
            std::lock_guard<std::mutex> guard(RegistryMutex());
            const auto found = Registry().find(key);
            if (found != Registry().end()) {
                if (auto held = found->second.lock()) {
                    close(fd);
                    m_held = std::move(held);
                    return;
                }
            }
        }
        const int taken = wait != nullptr ? LockUntil(fd, deadline, wait->onWaiting, told) : LockWaiting(fd);
        if (taken != 0) {
            m_timedOut = errno == EWOULDBLOCK;
            close(fd);
            return;
        }
        // Still the file we hold (or, for the directory, still no regular file)?
        struct stat now;
        const bool existsNow = stat(target.c_str(), &now) == 0;
        const bool wasRegular = exists && S_ISREG(before.st_mode);
        const bool isRegular = existsNow && S_ISREG(now.st_mode);
        bool current = false;
        if (!onDirectory)
            current = existsNow && now.st_dev == locked.st_dev && now.st_ino == locked.st_ino;
        else if (!wasRegular)
            current = !isRegular; // a file appeared meanwhile: lock that file instead
        else
            current = true; // a regular file we cannot open: its directory is all we have
        if (!current && attempt + 1 < 1000) {
            close(fd);
            continue;
        }
        auto held = std::make_shared<Held>(fd, key);
        {
            std::lock_guard<std::mutex> guard(RegistryMutex());
            Registry()[key] = held;
        }
        m_held = std::move(held);
        return;
    }
}

CFileLock::~CFileLock() = default;
CFileLock::CFileLock(CFileLock &&) noexcept = default;
CFileLock &CFileLock::operator=(CFileLock &&) noexcept = default;

void CFileLock::Release()
{
    m_held.reset();
    m_timedOut = false;
}
