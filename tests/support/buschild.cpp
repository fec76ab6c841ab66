/*
 * Runs a child process for a test and ties its life to what the session bus reports. A start can
 * wait until the child owns a name; an end waits first for the process and then for its
 * connections to leave the bus. The process id saved at the start links the two, since bus names
 * are matched to the child by their owner's id. The free functions poll the bus and let the test's
 * events run between rounds.
 */
#include "tests/support/buschild.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>

BusChild::BusChild(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

BusChild::~BusChild()
{
    Stop();
}

bool BusChild::Start(const QString &busName, int waitMs)
{
    m_process.start(m_program, m_arguments);
    if (!m_process.waitForStarted(waitMs))
        return false;
    // Saved because QProcess reports 0 once the process has ended, while the wait for the bus
    // needs the id after that.
    m_pid = m_process.processId();
    m_gone = false;
    if (busName.isEmpty())
        return true;
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (!IsRunning())
            return false;
        // Waits in slices of 50 ms so that IsRunning is asked again in between: a child that ends
        // early fails the start soon, not after the whole waitMs.
        if (WaitForBusNameOwner(busName, {m_pid}, 50) == m_pid)
            return true;
    }
    return false;
}

void BusChild::Stop()
{
    if (IsRunning()) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Also reached when the child ended by itself. Before any start m_gone is true, so this
    // returns at once.
    WaitUntilGone(kBusWaitMs);
}

void BusChild::Kill()
{
    if (IsRunning()) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    WaitUntilGone(kBusWaitMs);
}

bool BusChild::WaitForExit(int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    if (IsRunning() && !m_process.waitForFinished(waitMs))
        return false;
    // Both waits share one limit: with 30000 ms, a process that ends after 12000 leaves 18000 for
    // the bus.
    return WaitUntilGone(static_cast<int>(qMax<qint64>(deadline.remainingTime(), 0)));
}

bool BusChild::WaitUntilGone(int waitMs)
{
    if (IsRunning())
        return false;
    // Only success is remembered; after a timeout the next call asks the bus again.
    if (!m_gone && m_pid > 0)
        m_gone = WaitUntilGoneFromBus(m_pid, waitMs);
    return m_gone;
}

namespace {

QDBusConnectionInterface *SessionBus()
{
    return QDBusConnection::sessionBus().interface();
}

// One round of waiting: lets the test's own events run, then pauses briefly.
void Pause()
{
    QCoreApplication::processEvents();
    QThread::msleep(10);
}

} // namespace

bool WaitForBusName(const QString &busName, bool owned, int waitMs)
{
    QDBusConnectionInterface *bus = SessionBus();
    if (bus == nullptr)
        return false;
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const QDBusReply<bool> reply = bus->isServiceRegistered(busName);
        // A failed reply counts neither as owned nor as free. The deadline is tested after the
        // question, so a wait of 0 still asks once.
        if (reply.isValid() && reply.value() == owned)
            return true;
        if (deadline.hasExpired())
            return false;
        Pause();
    }
}

qint64 BusNameOwnerPid(const QString &busName)
{
    QDBusConnectionInterface *bus = SessionBus();
    if (bus == nullptr)
        return 0;
    // GetConnectionUnixProcessID: an error when the name has no owner.
    const QDBusReply<uint> pid = bus->servicePid(busName);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

qint64 WaitForBusNameOwner(const QString &busName, const QList<qint64> &pids, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const qint64 owner = BusNameOwnerPid(busName);
        if (owner > 0 && pids.contains(owner))
            return owner;
        if (deadline.hasExpired())
            return 0;
        Pause();
    }
}

bool WaitUntilGoneFromBus(qint64 pid, int waitMs)
{
    QDBusConnectionInterface *bus = SessionBus();
    if (bus == nullptr || pid <= 0)
        return true; // no bus to be on
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        bool present = false;
        const QDBusReply<QStringList> names = bus->registeredServiceNames();
        if (names.isValid()) {
            // Every connection has a unique name (":1.7"); the bus drops it, and frees the
            // connection's other names with it, when it sees the connection close.
            for (const QString &name : names.value())
                if (name.startsWith(QLatin1Char(':')) && BusNameOwnerPid(name) == pid)
                    present = true;
        }
        // A failed listing proves nothing, so it leads to another round. A name freed between the
        // listing and the owner query yields 0, which never equals pid here.
        if (names.isValid() && !present)
            return true;
        if (deadline.hasExpired())
            return false;
        Pause();
    }
}
