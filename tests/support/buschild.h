#pragma once
// A child program run on the test's private bus (it inherits DBUS_SESSION_BUS_ADDRESS).
// Its output goes to the test's own output so that a failing test shows what the child
// said. The destructor ends it.

#include <QProcess>
#include <QString>
#include <QStringList>

class BusChild {
public:
    BusChild(QString program, QStringList arguments);
    ~BusChild();
    BusChild(const BusChild &) = delete;
    BusChild &operator=(const BusChild &) = delete;

    // Starts the program and, when busName is not empty, waits until it owns that name.
    // False when it cannot be started, ends early, or never takes the name.
    bool Start(const QString &busName = QString(), int waitMs = 10000);
    // Asks the program to end (SIGTERM), then kills it if it does not.
    void Stop();
    // Ends it at once without letting it clean up (an editor that vanishes).
    void Kill();
    // Waits for it to end by itself; false when it is still running after waitMs.
    bool WaitForExit(int waitMs = 10000);

    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    int ExitCode() const { return m_process.exitCode(); }
    QProcess &Process() { return m_process; }

private:
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
};

// Waits (processing events) until busName has an owner on the session bus, or is free
// again when owned is false; false when that does not happen within waitMs.
bool WaitForBusName(const QString &busName, bool owned = true, int waitMs = 10000);
