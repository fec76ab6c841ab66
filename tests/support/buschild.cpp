/*
 * Runs a child process for a test and waits on it by polling. Start() launches the program and
 * then repeats short waits for its bus name, checking between them that the child is still alive.
 * Stop() and Kill() do nothing once the child has ended, so the destructor may follow either.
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
    // waitMs bounds this wait and the wait for the name separately, so Start() can take up to
    // twice as long.
    if (!m_process.waitForStarted(waitMs))
        return false;
    if (busName.isEmpty())
        return true;
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (!IsRunning())
            return false;
        // Slices of 50 ms let the loop notice a child that died early. The events processed inside
        // also let QProcess update the state that IsRunning() reads.
        if (WaitForBusName(busName, true, 50))
            return true;
    }
    return false;
}

void BusChild::Stop()
{
    if (!IsRunning())
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void BusChild::Kill()
{
    if (!IsRunning())
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool BusChild::WaitForExit(int waitMs)
{
    return !IsRunning() || m_process.waitForFinished(waitMs);
}

bool WaitForBusName(const QString &busName, bool owned, int waitMs)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (bus == nullptr)
        return false;
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const QDBusReply<bool> reply = bus->isServiceRegistered(busName);
        // Checked before the deadline, so a waitMs of 0 still gets one look.
        if (reply.isValid() && reply.value() == owned)
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}
