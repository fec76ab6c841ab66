#pragma once
// A child program run on the test's private bus (it inherits DBUS_SESSION_BUS_ADDRESS).
// Its output goes to the test's own output so that a failing test shows what the child
// said. The destructor ends it.
//
// A name on the bus can outlive its owner for a moment: the bus frees it only once it has
// seen the connection close. So a start waits until the name is owned by this child (not by
// one that has just ended), and an end waits until the bus has let go of every connection
// of the child, whose names are then free for the next start.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// How long the waits below allow at most: long enough for a child built with sanitizers
// on a loaded machine. Only a failure takes that long; every wait ends as soon as what it
// waits for holds.
constexpr int kBusWaitMs = 30000;

class BusChild {
public:
    BusChild(QString program, QStringList arguments);
    ~BusChild();
    BusChild(const BusChild &) = delete;
    BusChild &operator=(const BusChild &) = delete;

    // Starts the program and, when busName is not empty, waits until it owns that name.
    // False when it cannot be started, ends early, or never takes the name.
    bool Start(const QString &busName = QString(), int waitMs = kBusWaitMs);
    // Asks the program to end (SIGTERM), then kills it if it does not; waits until the bus
    // has seen it go.
    void Stop();
    // Ends it at once without letting it clean up (an editor that vanishes); waits until
    // the bus has seen it go.
    void Kill();
    // Waits for it to end by itself and for the bus to see it go; false when it is still
    // running, or still on the bus, after waitMs.
    bool WaitForExit(int waitMs = kBusWaitMs);

    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    int ExitCode() const { return m_process.exitCode(); }
    // The process id of the last start, also after it has ended; 0 before.
    qint64 Pid() const { return m_pid; }
    QProcess &Process() { return m_process; }

private:
    // After the child has ended: waits until none of its connections is left on the bus.
    bool WaitUntilGone(int waitMs);

    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
    qint64 m_pid = 0;
    bool m_gone = true; // the bus has seen the last start go
};

// Waits (processing events) until busName has an owner on the session bus, or is free
// again when owned is false; false when that does not happen within waitMs. A program the
// test starts waits through BusChild (or WaitForBusNameOwner) instead, which knows whose
// name it is.
bool WaitForBusName(const QString &busName, bool owned = true, int waitMs = kBusWaitMs);

// The process id of busName's owner on the session bus; 0 when it has none.
qint64 BusNameOwnerPid(const QString &busName);

// Waits (processing events) until busName is owned by one of the processes pids, and
// returns that one's id; 0 when that does not happen within waitMs.
qint64 WaitForBusNameOwner(const QString &busName, const QList<qint64> &pids, int waitMs = kBusWaitMs);

// Waits (processing events) until the session bus holds no connection of the process pid,
// which has ended: its names are free then. False when one is still there after waitMs.
bool WaitUntilGoneFromBus(qint64 pid, int waitMs = kBusWaitMs);
