// The private bus of the tests: it is not the user's bus, it serves QtDBus and child
// programs, and a child's bus name is seen to come and go: a child started for a name owns
// it when the start returns, and has left the bus when its end returns.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include "tests/support/buschild.h"
#include "tests/support/privatebus.h"

namespace {

// Runs during static initialisation, so the bus is registered before the first test body reads it.
PrivateBusEnvironment *const bus = RegisterPrivateBus();

TEST(PrivateBus, SessionAddressIsThePrivateDaemon)
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Fatal, because building a std::string from a null pointer below is undefined behaviour.
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(std::string(address), bus->Bus().Address());
    EXPECT_NE(std::string(address).find("quondel-bus-"), std::string::npos);
    EXPECT_TRUE(QDBusConnection::sessionBus().isConnected());
}

TEST(PrivateBus, ChildProgramReachesTheSameBus)
{
    // A D-Bus daemon has an id of its own, so two clients that get the same id talk to the same
    // daemon. One asks through QtDBus, the other is the child.
    const QDBusReply<QString> id = QDBusConnection::sessionBus().interface()->call(
        QStringLiteral("GetId"));
    ASSERT_TRUE(id.isValid());
    BusChild child(QStringLiteral("gdbus"),
                   {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("--object-path"),
                    QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
                    QStringLiteral("org.freedesktop.DBus.GetId")});
    // Keeps standard error out of the text compared below, so a warning of gdbus cannot spoil the
    // match.
    child.Process().setProcessChannelMode(QProcess::SeparateChannels);
    ASSERT_TRUE(child.Start());
    ASSERT_TRUE(child.WaitForExit());
    EXPECT_EQ(child.ExitCode(), 0);
    // gdbus prints the reply as a tuple, so an id abc comes out as ('abc',) and a line end, which
    // trimmed() removes.
    EXPECT_EQ(QString::fromUtf8(child.Process().readAllStandardOutput()).trimmed(),
              QStringLiteral("('%1',)").arg(id.value()));
}

TEST(PrivateBus, NameIsSeenToComeAndGo)
{
    const QString name = QStringLiteral("Quondel.Test.Child");
    {
        // The connection closes when its last handle goes.
        QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                               QStringLiteral("second"));
        ASSERT_TRUE(second.isConnected());
        ASSERT_TRUE(second.registerService(name));
        EXPECT_TRUE(WaitForBusName(name, true));
    }
    // QtDBus keeps a reference of its own under the connection's name. Only when that goes too,
    // after the handle in the block, does the connection close and the daemon free the bus name.
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    EXPECT_TRUE(WaitForBusName(name, false));
}

// A name owned by another connection (as the stand-in of a case that has just ended, not
// yet seen gone by the bus) is not the child's: a start waits for the child itself.
TEST(BusChild, StartWaitsForTheChildToOwnTheNameNotAnotherOwner)
{
    const QString name = QStringLiteral("Plotvane.Application");
    {
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        ASSERT_TRUE(other.isConnected());
        ASSERT_TRUE(other.registerService(name));
        EXPECT_EQ(BusNameOwnerPid(name), QCoreApplication::applicationPid());
        // The stand-in finds the name taken and ends without owning it.
        BusChild sim(QStringLiteral(PLOTVANE_SIM_PATH), {QStringLiteral("--quiet")});
        EXPECT_FALSE(sim.Start(name));
        EXPECT_FALSE(sim.IsRunning());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    ASSERT_TRUE(WaitForBusName(name, false));
    BusChild sim(QStringLiteral(PLOTVANE_SIM_PATH), {QStringLiteral("--quiet")});
    ASSERT_TRUE(sim.Start(name));
    EXPECT_EQ(BusNameOwnerPid(name), sim.Pid());
}

// Once a stop or a kill returns, the bus has let go of the child: its name is free for the
// next start, whichever way the child ended.
TEST(BusChild, EndReturnsOnceTheBusHasFreedTheChildsNames)
{
    const QString name = QStringLiteral("Plotvane.Application");
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "kill" : "stop");
        BusChild sim(QStringLiteral(PLOTVANE_SIM_PATH), {QStringLiteral("--quiet")});
        ASSERT_TRUE(sim.Start(name));
        const qint64 pid = sim.Pid();
        if (kill)
            sim.Kill();
        else
            sim.Stop();
        EXPECT_EQ(BusNameOwnerPid(name), 0);
        EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value());
        EXPECT_TRUE(WaitUntilGoneFromBus(pid, 0));
    }
}

TEST(PrivateBus, StopEndsTheDaemonAndRemovesItsDirectory)
{
    PrivateBus own;
    ASSERT_TRUE(own.Start()) << own.Error();
    // Copied before Stop, since the path is still needed once the daemon has gone.
    const std::string services = own.ServiceDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(services));
    EXPECT_NE(own.Address(), bus->Bus().Address());
    own.Stop();
    EXPECT_FALSE(own.IsRunning());
    EXPECT_FALSE(std::filesystem::exists(services));
}

} // namespace
