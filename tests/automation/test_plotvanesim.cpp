// The stand-in editor's own rules, called directly over the bus: its start-up switches,
// the positions of AddLibrary, removal, a new project, the collections and its refusals.

#include <gtest/gtest.h>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>

#include <quondelversion.h>

#include "tests/automation/simclient.h"
#include "tests/support/privatebus.h"

namespace {

PrivateBusEnvironment *const bus = RegisterPrivateBus();

// Blocks for up to 5 seconds and hands back whatever arrives. An error or a time-out is returned
// as a message of type ErrorMessage, so callers have to look at the type.
QDBusMessage CallApplication(const QString &member, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(kSimService, QStringLiteral("/Plotvane/Application"),
                                                       QStringLiteral("Plotvane.Application"), member);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

// A reply without arguments would also read as false, so the type check is what tells a refusal
// from a failed call. It is an EXPECT because ASSERT cannot be used in a function that returns a
// value.
bool BoolResult(const QDBusMessage &reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().value(0).toBool();
}

TEST(PlotvaneSim, StartsWithTheStateItsSwitchesGive)
{
    auto sim = StartSim({"--quiet", "--project", "/p/x.kpj", "--primary", "/p", "--library", "1:/l/one:ONE",
                         "--library", "3:/l/mega", "--windows", "2"});
    ASSERT_TRUE(sim);
    SimDebug debug;
    EXPECT_EQ(debug.Value("project"), "/p/x.kpj");
    EXPECT_EQ(debug.Value("primary"), "/p");
    EXPECT_EQ(debug.Value("windows"), "2");
    // A library without an alias keeps its last tab, so each line has three fields.
    EXPECT_EQ(debug.Libraries(), QStringList({"1\t/l/one\tONE", "3\t/l/mega\t"}));
}

TEST(PlotvaneSim, RejectsBadSwitches)
{
    // In turn: a type out of range, a missing type, a negative count, a delay that is no number,
    // and an argument that is no switch.
    for (const QStringList &switches :
         {QStringList{"--library", "7:/x"}, QStringList{"--library", "/x"}, QStringList{"--windows", "-1"},
          QStringList{"--slow", "soon"}, QStringList{"stray"}}) {
        BusChild sim(QStringLiteral(PLOTVANE_SIM_PATH), switches);
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(sim.WaitForExit());
        // Exit code 2 stands for bad switches; a bus name already taken gives 1, as
        // SecondCopyFindsTheNameTaken checks.
        EXPECT_EQ(sim.ExitCode(), 2) << switches.join(' ').toStdString();
    }
}

TEST(PlotvaneSim, AddLibraryPositions)
{
    struct Case {
        const char *name;
        QString path;
        int type;
        int position;
        bool added;
        QStringList libraries; // after the call, starting from "A" and "B"
        QString primary;
    };
    const QStringList ab{"1\t/A\t", "1\t/B\t"};
    // With two libraries, positions 1 to 3 insert and -1 appends; 3 is the count plus one and so
    // appends as well, while 4 is refused. Position 0 with type 0 replaces the primary directory
    // and leaves the list as it was. Refused calls change neither.
    const Case cases[] = {
        {"append", "/C", 2, -1, true, {"1\t/A\t", "1\t/B\t", "2\t/C\t"}, "/p"},
        {"first", "/C", 2, 1, true, {"2\t/C\t", "1\t/A\t", "1\t/B\t"}, "/p"},
        {"second", "/C", 3, 2, true, {"1\t/A\t", "3\t/C\t", "1\t/B\t"}, "/p"},
        {"count plus one", "/C", 1, 3, true, {"1\t/A\t", "1\t/B\t", "1\t/C\t"}, "/p"},
        {"past the end", "/C", 1, 4, false, ab, "/p"},
        {"below -1", "/C", 1, -2, false, ab, "/p"},
        {"primary in front", "/q", 0, 0, true, ab, "/q"},
        {"position 0 needs type 0", "/q", 1, 0, false, ab, "/p"},
        {"unknown type", "/C", 4, -1, false, ab, "/p"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh process, so a library added by one case cannot shift the
        // positions of the next.
        auto sim = StartSim({"--quiet", "--primary", "/p", "--library", "1:/A", "--library", "1:/B"});
        ASSERT_TRUE(sim);
        EXPECT_EQ(BoolResult(CallApplication("AddLibrary", {c.path, QString(), c.type, c.position})), c.added);
        SimDebug debug;
        EXPECT_EQ(debug.Libraries(), c.libraries);
        EXPECT_EQ(debug.Value("primary"), c.primary);
    }
}

TEST(PlotvaneSim, RemovesByPositionFromOne)
{
    auto sim = StartSim({"--quiet", "--library", "1:/A", "--library", "2:/B"});
    ASSERT_TRUE(sim);
    // 0 and 3 are the nearest invalid positions on either side of a list of two.
    EXPECT_FALSE(BoolResult(CallApplication("CanRemoveLibrary", {0})));
    EXPECT_FALSE(BoolResult(CallApplication("CanRemoveLibrary", {3})));
    EXPECT_TRUE(BoolResult(CallApplication("CanRemoveLibrary", {2})));
    EXPECT_FALSE(BoolResult(CallApplication("RemoveLibrary", {0})));
    // Removing position 1 leaves /B, which shows that the count starts at 1; counted from 0, /A
    // would have stayed.
    EXPECT_TRUE(BoolResult(CallApplication("RemoveLibrary", {1})));
    SimDebug debug;
    EXPECT_EQ(debug.Libraries(), QStringList({"2\t/B\t"}));
}

TEST(PlotvaneSim, RefusalSwitchesLeaveTheStateAlone)
{
    auto sim = StartSim({"--quiet", "--project", "/p/x.kpj", "--library", "1:/A", "--refuse-remove",
                         "--refuse-add", "--refuse-new-project"});
    ASSERT_TRUE(sim);
    EXPECT_FALSE(BoolResult(CallApplication("CanRemoveLibrary", {1})));
    EXPECT_FALSE(BoolResult(CallApplication("RemoveLibrary", {1})));
    EXPECT_FALSE(BoolResult(CallApplication("AddLibrary", {"/B", "", 1, -1})));
    EXPECT_FALSE(BoolResult(CallApplication("NewProject")));
    SimDebug debug;
    EXPECT_EQ(debug.Libraries(), QStringList({"1\t/A\t"}));
    EXPECT_EQ(debug.Value("project"), "/p/x.kpj");
    // The switches can be turned off at run time.
    debug.Call("SetRefuseNewProject", false);
    // Once allowed, the same call clears both the list and the project path, so the refusal above
    // was what had kept them.
    EXPECT_TRUE(BoolResult(CallApplication("NewProject")));
    EXPECT_EQ(debug.Libraries(), QStringList());
    EXPECT_EQ(debug.Value("project"), "");
}

TEST(PlotvaneSim, CollectionsCountAndIndexFromOne)
{
    auto sim = StartSim({"--quiet", "--library", "2:/A:a", "--library", "3:/B:b", "--windows", "1"});
    ASSERT_TRUE(sim);
    const QDBusMessage listReply = CallApplication("SearchList");
    ASSERT_EQ(listReply.type(), QDBusMessage::ReplyMessage);
    // The reply carries only the object path of the collection; its count and items are read
    // through a second interface at that path.
    const QString list = listReply.arguments().value(0).value<QDBusObjectPath>().path();
    QDBusInterface collection(kSimService, list, "Plotvane.Collection");
    EXPECT_EQ(collection.property("Count").toInt(), 2);
    // Item() again answers with an object path, and the library's fields are properties of the
    // object found there.
    const QDBusReply<QDBusObjectPath> second = collection.call("Item", 2);
    ASSERT_TRUE(second.isValid());
    QDBusInterface item(kSimService, second.value().path(), "Plotvane.Library");
    EXPECT_EQ(item.property("Path").toString(), "/B");
    EXPECT_EQ(item.property("Alias").toString(), "b");
    EXPECT_EQ(item.property("Type").toInt(), 3);
    // Both neighbours of the valid range 1 to 2 must give the named error, not an empty path.
    for (int bad : {0, 3}) {
        const QDBusMessage reply = collection.call("Item", bad);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), "Plotvane.Error.BadIndex");
    }

    QDBusInterface application(kSimService, "/Plotvane/Application", "Plotvane.Application");
    const QString windowsPath = application.property("Windows").value<QDBusObjectPath>().path();
    QDBusInterface windows(kSimService, windowsPath, "Plotvane.Collection");
    EXPECT_EQ(windows.property("Count").toInt(), 1);
    // The collection object obtained earlier is asked again, so its count has to follow the change
    // and not stay at the value it had when first read.
    SimDebug().Call("SetWindows", 0);
    EXPECT_EQ(windows.property("Count").toInt(), 0);
}

TEST(PlotvaneSim, QuitOnVanishesWithoutAnswering)
{
    auto sim = StartSim({"--quiet", "--quit-on", "RemoveLibrary", "--library", "1:/A"});
    ASSERT_TRUE(sim);
    EXPECT_TRUE(BoolResult(CallApplication("CanRemoveLibrary", {1})));
    // The process ends during the call, so the caller gets an error message in place of a bool.
    // BoolResult() would report that as a failure, hence the direct look at the type.
    const QDBusMessage reply = CallApplication("RemoveLibrary", {1});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(sim->WaitForExit());
    // The name must be gone too, or later calls would still find an owner.
    EXPECT_TRUE(WaitForBusName(kSimService, false));
}

TEST(PlotvaneSim, SecondCopyFindsTheNameTaken)
{
    // The first copy has to hold the name before the second starts, or the second could win it and
    // keep running.
    auto first = StartSim({"--quiet"});
    ASSERT_TRUE(first);
    BusChild second(QStringLiteral(PLOTVANE_SIM_PATH), {"--quiet"});
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitForExit());
    EXPECT_EQ(second.ExitCode(), 1);
}

TEST(PlotvaneSim, CallsAreLoggedInOrder)
{
    auto sim = StartSim({"--quiet"});
    ASSERT_TRUE(sim);
    CallApplication("SetProjectPath", {"/p/x.kpj"});
    CallApplication("AddLibrary", {"/A", "a", 2, -1});
    // The log writes texts in quotes and numbers bare, oldest call first; other tests search these
    // lines by member name and position.
    EXPECT_EQ(SimDebug().Calls(), QStringList({"SetProjectPath(\"/p/x.kpj\")", "AddLibrary(\"/A\", \"a\", 2, -1)"}));
}

// --version is answered without the bus, as the suite's other tools answer it.
TEST(PlotvaneSim, AnswersVersion)
{
    // A QProcess is used here because the test needs the program's standard output, which has to
    // match exactly, including the final line break.
    QProcess sim;
    sim.start(QStringLiteral(PLOTVANE_SIM_PATH), {QStringLiteral("--version")});
    ASSERT_TRUE(sim.waitForFinished(30000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_EQ(sim.readAllStandardOutput().toStdString(),
              std::string("plotvane-sim ") + QUONDEL_VERSION + " (commit " + QUONDEL_COMMIT + ")\n");
}

} // namespace
