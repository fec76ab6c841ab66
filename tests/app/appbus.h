#pragma once
// The private session bus of a QtTest executable of the application: started in
// initTestCase (before anything uses the bus), exported as DBUS_SESSION_BUS_ADDRESS for the
// test and the programs it starts, and stopped in cleanupTestCase. The user's buses are
// never reached.

#include <cstdlib>
#include <string>

#include "tests/support/privatebus.h"

class AppTestBus {
public:
    // False, with the reason in Error(), when the daemon does not start.
    bool Start()
    {
        if (!m_bus.Start())
            return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().c_str(), 1);
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        unsetenv("DBUS_STARTER_ADDRESS");
        return true;
    }
    void Stop() { m_bus.Stop(); }
    const std::string &Error() const { return m_bus.Error(); }
    PrivateBus &Bus() { return m_bus; }

private:
    PrivateBus m_bus;
};
