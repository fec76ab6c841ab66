#include "framework/core/childprogram.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// How often a child is looked at where the kernel offers no process descriptor.
constexpr int kPollMilliseconds = 100;

// Waits for one child on the event loop: through its process descriptor (readable when it
// has ended), or by looking at it now and then where there is none. Reaps the child once
// it has ended; one that outlives the watcher is not touched.
class CChildWatch : public QObject {
public:
    CChildWatch(QObject &owner, pid_t pid, ProgramEnded ended)
        : QObject(&owner), m_pid(pid), m_ended(std::move(ended))
    {
        m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (m_pidfd >= 0) {
            m_notifier = std::make_unique<QSocketNotifier>(m_pidfd, QSocketNotifier::Read);
            connect(m_notifier.get(), &QSocketNotifier::activated, this, &CChildWatch::Look);
        } else {
            auto *timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, &CChildWatch::Look);
            timer->start(kPollMilliseconds);
        }
        // It may have ended already, before the descriptor existed.
        QTimer::singleShot(0, this, &CChildWatch::Look);
    }

    ~CChildWatch() override
    {
        m_notifier.reset();
        if (m_pidfd >= 0)
            ::close(m_pidfd);
    }

    CChildWatch(const CChildWatch &) = delete;
    CChildWatch &operator=(const CChildWatch &) = delete;

private:
    void Look()
    {
        if (m_done)
            return;
        int status = 0;
        pid_t got = 0;
        do
            got = ::waitpid(m_pid, &status, WNOHANG);
        while (got < 0 && errno == EINTR);
        if (got == 0)
            return; // still running
        m_done = true;
        if (m_notifier)
            m_notifier->setEnabled(false);
        ProgramEnd end;
        if (got == m_pid && WIFSIGNALED(status)) {
            end.signalled = true;
            end.status = WTERMSIG(status);
        } else if (got == m_pid && WIFEXITED(status)) {
            end.status = WEXITSTATUS(status);
        } else {
            // Reaped by someone else: how it ended cannot be known, so nothing is said.
            end.status = 0;
        }
        ProgramEnded ended = std::move(m_ended);
        deleteLater();
        if (ended)
            ended(end);
    }

    pid_t m_pid;
    ProgramEnded m_ended;
    int m_pidfd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_done = false;
};

} // namespace

bool StartChildProgram(QObject &owner, const std::string &program, const std::vector<std::string> &args,
                       ProgramEnded ended, std::optional<Reason> &reason)
{
    reason.reset();
    if (program.empty()) {
        reason = SystemErrorReason(ENOENT);
        return false;
    }
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH only for a name without '/', as a shell would.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        reason = SystemErrorReason(error);
        return false;
    }
    new CChildWatch(owner, pid, std::move(ended)); // owned by owner, gone once it has reported
    return true;
}
