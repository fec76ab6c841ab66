// The client of the editor's interface against the stand-in editor: every member, the
// editor's refusals, the errors that mean "unavailable" (not running, too slow, vanished
// mid-call, killed) against other errors, texts that cannot be sent, the no-auto-start
// flag, and where the call time-out comes from.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSemaphore>
#include <QThread>

#include "suite/cplotvaneeditor.h"
#include "tests/automation/simclient.h"
#include "tests/support/privatebus.h"

namespace {

namespace fs = std::filesystem;

// The tests drive CPlotvaneEditor over the private session bus registered here. The peer is mostly
// a child process from StartSim(), held in a local for the length of the test, and in one test an
// object served from a second thread. A call is judged by the optional or bool it returns and then
// by LastFailure(), which tells of the latest call and so has to be read before the next one.
// Where the peer's side matters, SimDebug reads its state or its call log.
PrivateBusEnvironment *const bus = RegisterPrivateBus();

using Failure = CPlotvaneEditor::Failure;

// Reading a property and calling a method must both report a missing editor in the same way, so
// LastFailure() is checked after each kind of access.
TEST(PlotvaneEditor, NoEditorIsUnavailable)
{
    CPlotvaneEditor editor;
    EXPECT_FALSE(editor.IsRunning());
    EXPECT_FALSE(editor.IsRegistered());
    EXPECT_EQ(editor.Visible(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Unavailable);
    EXPECT_EQ(editor.AddLibrary("/a", "", 1, -1), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Unavailable);
}

TEST(PlotvaneEditor, AnActivatableEditorIsRegisteredButNeverStarted)
{
    // The marker lies beside the service directory and not in it, so the bus does not come across
    // it among its service files.
    const fs::path marker = fs::path(bus->Bus().ServiceDirectory()).parent_path() / "started";
    const fs::path service = fs::path(bus->Bus().ServiceDirectory()) / "Plotvane.Application.service";
    {
        std::ofstream out(service);
        // It fails at once after leaving its mark, so that an activation does not wait.
        out << "[D-BUS Service]\nName=Plotvane.Application\nExec=/bin/sh -c 'touch " << marker.string()
            << "; exit 1'\n";
    }
    // Makes the bus reread its service files, so that the name counts as activatable before the
    // checks start.
    QDBusConnection::sessionBus().interface()->call(QStringLiteral("ReloadConfig"));

    CPlotvaneEditor editor;
    EXPECT_TRUE(editor.IsRegistered());
    EXPECT_FALSE(editor.IsRunning());
    EXPECT_EQ(editor.Visible(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Unavailable);
    EXPECT_EQ(editor.GetProjectPath(), std::nullopt);
    // This check has to come before the plain call below, which creates the marker on purpose.
    EXPECT_FALSE(fs::exists(marker)) << "a call started the editor";
    // The same call without the flag would have started it.
    const QDBusMessage autoStart = QDBusMessage::createMethodCall(
        kSimService, QStringLiteral("/Plotvane/Application"), QStringLiteral("Plotvane.Application"),
        QStringLiteral("GetProjectPath"));
    // The reply is ignored, because the service exits without taking the name and the call can
    // only fail. What counts is the marker, which proves that the service file works and that its
    // absence above meant something.
    QDBusConnection::sessionBus().call(autoStart, QDBus::Block, 10000);
    EXPECT_TRUE(fs::exists(marker));

    fs::remove(service);
    fs::remove(marker); // the bus lives on when the tests are repeated
    // Without a second reload the name could stay activatable, and NoEditorIsUnavailable, which
    // expects IsRegistered() to be false, would fail on a repeated run.
    QDBusConnection::sessionBus().interface()->call(QStringLiteral("ReloadConfig"));
    EXPECT_FALSE(editor.IsRegistered());
}

TEST(PlotvaneEditor, MembersReachTheEditor)
{
    // A library switch reads type:path:alias, and the alias may be left out, as "1:/lib/mine"
    // does.
    auto sim = StartSim({"--quiet", "--project", "/d/a.kpj", "--primary", "/d", "--library", "2:/lib/std:STD",
                         "--library", "1:/lib/mine", "--windows", "3"});
    ASSERT_TRUE(sim);
    CPlotvaneEditor editor;
    EXPECT_TRUE(editor.IsRunning());
    EXPECT_TRUE(editor.IsRegistered());
    EXPECT_EQ(editor.Visible(), true);
    EXPECT_EQ(editor.LastFailure(), Failure::None);
    EXPECT_EQ(editor.WindowCount(), 3);
    EXPECT_EQ(editor.GetProjectPath(), "/d/a.kpj");
    EXPECT_EQ(editor.GetPrimaryDirectory(), "/d");
    // Positions count from 1, so with two libraries 2 is the last valid one and 3 is already
    // refused.
    EXPECT_EQ(editor.CanRemoveLibrary(2), true);
    EXPECT_EQ(editor.CanRemoveLibrary(3), false);

    const auto list = editor.ReadSearchList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].path, "/lib/std");
    EXPECT_EQ((*list)[0].alias, "STD");
    EXPECT_EQ((*list)[0].type, 2);
    EXPECT_EQ((*list)[1].path, "/lib/mine");
    EXPECT_EQ((*list)[1].type, 1);

    // Inserting at 1 gives Bücher, std, mine; removing 3 then takes mine away, which leaves the
    // two entries expected below. The umlauts show that path and alias survive the trip as UTF-8.
    EXPECT_EQ(editor.AddLibrary("/lib/Bücher", "Ü", 3, 1), true);
    EXPECT_EQ(editor.RemoveLibrary(3), true);
    EXPECT_TRUE(editor.SetProjectPath("/e/b.kpj"));
    SimDebug debug;
    EXPECT_EQ(debug.Libraries(), QStringList({"3\t/lib/Bücher\tÜ", "2\t/lib/std\tSTD"}));
    EXPECT_EQ(debug.Value("project"), "/e/b.kpj");

    // A new project empties the search list and the primary directory. The empty string that comes
    // back is a valid answer, unlike nullopt, which stands for a failed call.
    EXPECT_EQ(editor.NewProject(), true);
    EXPECT_EQ(editor.ReadSearchList()->size(), 0u);
    EXPECT_EQ(editor.GetPrimaryDirectory(), "");
    EXPECT_EQ(editor.LastFailure(), Failure::None);
}

TEST(PlotvaneEditor, RefusalsAreAnswersNotErrors)
{
    auto sim = StartSim({"--quiet", "--library", "1:/a", "--refuse-remove", "--refuse-add", "--refuse-new-project"});
    ASSERT_TRUE(sim);
    CPlotvaneEditor editor;
    struct Case {
        const char *member;
        std::optional<bool> result;
    };
    // The calls run here, in the order written, while the array is being filled; the loop only
    // compares stored results. LastFailure() after the loop therefore speaks for NewProject, the
    // last call made.
    const Case cases[] = {
        {"CanRemoveLibrary", editor.CanRemoveLibrary(1)},
        {"RemoveLibrary", editor.RemoveLibrary(1)},
        {"AddLibrary", editor.AddLibrary("/b", "", 1, -1)},
        {"NewProject", editor.NewProject()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.result, false) << c.member;
    EXPECT_EQ(editor.LastFailure(), Failure::None);
    EXPECT_EQ(SimDebug().Libraries(), QStringList({"1\t/a\t"}));
}

TEST(PlotvaneEditor, OtherErrorsAreNotUnavailable)
{
    auto sim = StartSim({"--quiet", "--library", "1:/a"});
    ASSERT_TRUE(sim);
    CPlotvaneEditor editor;
    const auto list = editor.SearchList();
    ASSERT_TRUE(list);
    // Items count from 1, so index 0 reaches the editor and comes back as its own error, whose
    // name LastErrorName() keeps.
    EXPECT_EQ(editor.CollectionItem(*list, 0), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Error);
    EXPECT_EQ(editor.LastErrorName(), "Plotvane.Error.BadIndex");
    // A stale item path (the object is gone) is an error of its own kind too.
    EXPECT_EQ(editor.LibraryItem(*list + "/9"), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Error);
}

// An editor whose answers have the wrong D-Bus types, served from a thread of this process.
class WrongTypesEditor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Plotvane.Application")
    Q_PROPERTY(QString Visible READ Visible)
public:
    QString Visible() const { return QStringLiteral("yes"); }
public slots:
    // The value 1 would pass as true in a lenient conversion, so an error here shows that the
    // client checks the type of the reply.
    int AddLibrary(const QString &, const QString &, int, int) { return 1; }
    QString NewProject() { return QStringLiteral("done"); }
};

// Serves the object from a thread of its own, because the test's thread is busy waiting for the
// answers to its calls. Start it, call WaitServing(), and finish with quit() and wait().
class WrongTypesThread : public QThread {
public:
    void run() override
    {
        // Created inside run() so that it belongs to this thread, whose event loop then carries
        // out the incoming calls.
        WrongTypesEditor editor;
        {
            // The inner block lets this connection object go before disconnectFromBus() is called.
            // The name is claimed only after the object is registered, so a caller that sees the
            // name also finds the object.
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "wrong-types");
            m_bServing = bus.registerObject("/Plotvane/Application", &editor,
                                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) &&
                         bus.registerService(kSimService);
        }
        // Released after a failed registration too, or WaitServing() would block for ever. It also
        // makes the write to m_bServing visible to the waiting thread.
        m_ready.release();
        if (m_bServing)
            exec();
        QDBusConnection::disconnectFromBus("wrong-types");
    }
    bool WaitServing()
    {
        // Uses up the single permit that run() releases, so a second call for the same start would
        // block.
        m_ready.acquire();
        return m_bServing;
    }

private:
    QSemaphore m_ready;
    bool m_bServing = false;
};

TEST(PlotvaneEditor, AnswersOfTheWrongTypeAreErrors)
{
    WrongTypesThread server;
    server.start();
    ASSERT_TRUE(server.WaitServing());
    CPlotvaneEditor editor;
    EXPECT_EQ(editor.Visible(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Error);
    EXPECT_EQ(editor.AddLibrary("/a", "", 1, -1), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Error);
    EXPECT_EQ(editor.NewProject(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Error);
    // A member it does not have is an error too, not "unavailable".
    EXPECT_EQ(editor.GetProjectPath(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Error);
    // quit() ends exec(), and wait() holds the test until run() has disconnected. The name is then
    // free for the next test, and the QThread is not destroyed while running.
    server.quit();
    server.wait();
}

TEST(PlotvaneEditor, TextsThatAreNotUtf8AreNotSent)
{
    auto sim = StartSim({"--quiet"});
    ASSERT_TRUE(sim);
    CPlotvaneEditor editor;
    // The byte 0xff cannot occur in UTF-8, and 0xc3 below opens a two-byte sequence that never
    // gets its second byte. Path, alias and project path are each tried with a bad text.
    EXPECT_EQ(editor.AddLibrary("/lib/\xff", "", 1, -1), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::NotSent);
    EXPECT_EQ(editor.AddLibrary("/lib", "\xc3", 1, -1), std::nullopt);
    EXPECT_FALSE(editor.SetProjectPath("/p/\xfe.kpj"));
    EXPECT_EQ(editor.LastFailure(), Failure::NotSent);
    // The empty log shows that the calls were stopped on the client's side.
    EXPECT_EQ(SimDebug().Calls(), QStringList());
}

TEST(PlotvaneEditor, SlowEditorBeyondTheTimeoutIsUnavailable)
{
    auto sim = StartSim({"--quiet", "--slow", "3000"});
    ASSERT_TRUE(sim);
    // The limit of 200 ms runs out long before the delayed answer, so the result does not hang on
    // exact timing.
    CPlotvaneEditor editor(QDBusConnection::sessionBus(), 200);
    EXPECT_EQ(editor.TimeoutMs(), 200);
    EXPECT_EQ(editor.Visible(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Unavailable);
}

TEST(PlotvaneEditor, EditorVanishingMidCallIsUnavailable)
{
    auto sim = StartSim({"--quiet", "--quit-on", "AddLibrary"});
    ASSERT_TRUE(sim);
    CPlotvaneEditor editor;
    // Proves that the editor was reachable, so the failure of the next call comes from its exit.
    EXPECT_EQ(editor.Visible(), true);
    EXPECT_EQ(editor.AddLibrary("/a", "", 1, -1), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Unavailable);
    // Waiting for the process to end makes the calls below meet an absent editor, not one still
    // shutting down.
    EXPECT_TRUE(sim->WaitForExit());
    EXPECT_EQ(editor.Visible(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Unavailable);
    EXPECT_FALSE(editor.IsRunning());
}

TEST(PlotvaneEditor, KilledEditorIsUnavailable)
{
    auto sim = StartSim({"--quiet"});
    ASSERT_TRUE(sim);
    CPlotvaneEditor editor;
    EXPECT_EQ(editor.NewProject(), true);
    sim->Kill();
    // The bus gives up the name only once it notices the closed connection. Without the wait, the
    // next call could race with that.
    ASSERT_TRUE(WaitForBusName(kSimService, false));
    EXPECT_EQ(editor.NewProject(), std::nullopt);
    EXPECT_EQ(editor.LastFailure(), Failure::Unavailable);
}

TEST(PlotvaneEditor, UnavailableErrors)
{
    struct Case {
        QDBusError::ErrorType type;
        bool unavailable;
    };
    // The true cases mean that no answer came from a live editor; the false ones are answers that
    // report a failed or rejected call.
    const Case cases[] = {
        {QDBusError::ServiceUnknown, true}, {QDBusError::NoReply, true},      {QDBusError::Disconnected, true},
        {QDBusError::Timeout, true},        {QDBusError::TimedOut, true},     {QDBusError::UnknownMethod, false},
        {QDBusError::InvalidArgs, false},   {QDBusError::AccessDenied, false}, {QDBusError::Failed, false},
    };
    for (const Case &c : cases) {
        const QDBusError error(c.type, QStringLiteral("test"));
        EXPECT_EQ(CPlotvaneEditor::IsUnavailable(error), c.unavailable) << error.name().toStdString();
    }
    // Qt has no error type for this name, so it arrives as QDBusError::Other, just like the custom
    // error below. Only the name can tell the two apart.
    const QDBusMessage noOwner = QDBusMessage::createError(
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"), QStringLiteral("gone"));
    EXPECT_TRUE(CPlotvaneEditor::IsUnavailable(QDBusError(noOwner)));
    const QDBusMessage custom =
        QDBusMessage::createError(QStringLiteral("Plotvane.Error.BadIndex"), QStringLiteral("no"));
    EXPECT_FALSE(CPlotvaneEditor::IsUnavailable(QDBusError(custom)));
}

TEST(PlotvaneEditor, TimeoutComesFromTheSettingsStore)
{
    const fs::path config = fs::path(bus->Bus().ServiceDirectory()).parent_path() / "config";
    fs::create_directories(config / "Korvalent");
    const char *oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv() may invalidate the pointer from getenv(). Afterwards oldConfig is
    // only tested for null.
    const std::string saved = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    struct Case {
        const char *value; // nullptr: no setting
        int expectedMs;
    };
    // The setting is in seconds and the result in milliseconds: "5" gives 5000. 3600 is the
    // largest value accepted; 3601, 0, negative numbers and text fall back to 10000.
    const Case cases[] = {
        {nullptr, 10000}, {"5", 5000}, {"3600", 3600000}, {"0", 10000},
        {"-3", 10000},    {"soon", 10000}, {"3601", 10000},
    };
    for (const Case &c : cases) {
        // Opening truncates the file, so the nullptr case leaves it empty and nothing carries over
        // between cases.
        std::ofstream out(config / "Korvalent" / "Korvalent Project Manager.ini");
        if (c.value != nullptr)
            out << "[Automation]\nEditorCallTimeout=" << c.value << "\n";
        // Closed before the read, as buffered text might not have reached the file yet.
        out.close();
        EXPECT_EQ(CPlotvaneEditor::TimeoutFromSettings(), c.expectedMs) << (c.value ? c.value : "none");
    }
    // A variable that was unset must be unset again, since setting it to an empty string is a
    // different state.
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace

#include "test_plotvaneeditor.moc"
