#pragma once
// A private session bus for one test process. PrivateBus starts its own dbus-daemon with
// a configuration of its own in a temporary directory (its socket and an empty service
// directory live there too), so nothing reaches or comes from the user's session bus.
//
// Tests register the bus once per executable, before any test runs:
//
//     static auto *const bus = RegisterPrivateBus();
//
// which starts the daemon before the first test, points DBUS_SESSION_BUS_ADDRESS at it
// (for this process and every child it starts), creates the QCoreApplication that QtDBus
// needs, and stops the daemon after the last test.

#include <string>
#include <sys/types.h>

#include <gtest/gtest.h>

class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus() { Stop(); }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Starts the daemon and waits for its address; false (with error()) when it cannot.
    bool Start();
    // Ends the daemon and removes its directory; harmless when not started.
    void Stop();

    bool IsRunning() const { return m_pid > 0; }
    const std::string &Address() const { return m_address; }
    // Where a test may put .service files to make a name activatable (the daemon rereads
    // the directory when it changes; ReloadConfig forces it).
    std::string ServiceDirectory() const { return m_dir + "/services"; }
    const std::string &Error() const { return m_error; }

private:
    std::string m_dir;
    std::string m_address;
    std::string m_error;
    pid_t m_pid = -1;
};

// The gtest environment that owns the process's private bus.
class PrivateBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    PrivateBus &Bus() { return m_bus; }

private:
    PrivateBus m_bus;
};

// Registers the environment with gtest (which owns it) and returns it.
PrivateBusEnvironment *RegisterPrivateBus();
