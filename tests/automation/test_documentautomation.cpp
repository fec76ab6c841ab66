// The document's service Korvalent.Document, called over the private bus as another
// program would: the members' results and edge cases, Invoke by dispatch id, untrusted
// arguments that must leave the document alone, the program members with their delayed
// replies, the clients' coming and going, and one outside client (gdbus call).

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTranslator>
#include <QXmlStreamReader>

#include <kvlib/kvtdir.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "automation/cdocumentautomation.h"
#include "automation/iautomationroutes.h"
#include "tests/automation/serveddocument.h"
#include "framework/core/cunattendedprompt.h"
#include "framework/core/settingsstore.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "suite/ctarnwickoffice.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/privatebus.h"

namespace {

// Calls the document's D-Bus object over a private bus as another program would, while the service
// itself runs in the test's own thread. SetUp serves a fresh document under Korvalent.Document and
// TearDown withdraws it. Calls wait with the event loop running, which lets the service answer,
// and tests then compare the reply with the state of m_doc. Fake routes record the windows that
// would have opened. The scripted prompt shows whether a person would have been asked, while
// refusals come back as results or D-Bus errors and as the text of MemberDone.
PrivateBusEnvironment *const bus = RegisterPrivateBus();

const QString kService = QStringLiteral("Korvalent.Document");
const QString kPath = QStringLiteral("/Korvalent/Document");
const QString kInterface = QStringLiteral("Korvalent.Document");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// A 16-bit integer argument (D-Bus type n).
QVariant N(int value)
{
    // QtDBus takes the wire type from the C++ type, so a plain int would go out as i where AddLib
    // declares n. A value past 16 bits does not survive this cast, which is why the test for 70000
    // passes an int instead.
    return QVariant::fromValue(static_cast<short>(value));
}

// Records the PropertiesChanged signals it receives.
class PropertiesListener : public QObject {
    Q_OBJECT

public slots:
    // The parameters must match the signature given to SLOT when connecting. Each changed property
    // becomes one text, such as "Korvalent.Document PrimaryDirectory=/designs/new"; the list of
    // invalidated properties is ignored.
    void Changed(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        for (auto it = changed.begin(); it != changed.end(); ++it)
            seen << QStringLiteral("%1 %2=%3").arg(interface, it.key(), it.value().toString());
    }

public:
    QStringList seen;
};

// Takes the main window's place: posted commands and opened windows are only recorded or counted,
// so a test can check both what was asked for and that nothing was.
class FakeRoutes : public IAutomationRoutes {
public:
    void PostCommand(int commandId) override { posted.push_back(commandId); }
    bool EditorHasOpenWindows() override { return openWindows; }
    // All three windows exist by default; a test empties the set to act as a build without them.
    bool HasWindow(Window window) const override { return windows.count(window) != 0; }
    void RunLibrariesDialog() override
    {
        ++libraries;
        if (duringModal)
            duringModal();
    }
    bool RunWizardDialog() override
    {
        ++wizards;
        if (duringModal)
            duringModal();
        return finish;
    }
    void RunTutorialWizard(const char *name) override
    {
        tutorials.push_back(name);
        if (duringModal)
            duringModal();
    }

    std::vector<int> posted;
    std::set<Window> windows{Window::Libraries, Window::Wizard, Window::Tutorial};
    int libraries = 0;
    bool openWindows = false;
    // What the wizard answers on closing: true as if finished, false as if cancelled.
    bool finish = true;
    int wizards = 0;
    std::vector<std::string> tutorials;
    // Runs inside the three modal members before they return, at the moment when a real window
    // would be open. It is empty by default and tested before use, since calling an empty
    // std::function throws.
    std::function<void()> duringModal;
};

// The document served on a connection of its own, owning Korvalent.Document; the test
// calls it through the session connection like any other program.
class DocumentService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Served only now, when the document and its automation are fully built. A failed
        // assertion in SetUp makes GoogleTest skip the test body, so no test goes on to call a
        // service that is not there.
        m_served = std::make_unique<CServedDocument>(m_automation);
        ASSERT_TRUE(m_served->IsServed());
    }
    // CServedDocument uses one fixed connection name, and connectToBus hands back an existing
    // connection of that name. The old one must therefore be gone before the next SetUp.
    void TearDown() override { m_served.reset(); }

    // A call of the member that lets the event loop (and so the service) run meanwhile.
    QDBusMessage Call(const QString &member, const QVariantList &arguments = {},
                      QDBusConnection client = QDBusConnection::sessionBus())
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, member);
        call.setArguments(arguments);
        // With plain QDBus::Block this thread would wait for a reply that only this thread can
        // produce, and the call would end in its 10000 ms time-out.
        return client.call(call, QDBus::BlockWithGui, 10000);
    }
    QVariant Result(const QString &member, const QVariantList &arguments = {})
    {
        // A failure is reported with EXPECT, as ASSERT cannot be used in a function that returns a
        // value. A member without a result gives an invalid QVariant, because value(0) does not
        // read past an empty list.
        const QDBusMessage reply = Call(member, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << member.toStdString() << ": " << reply.errorMessage().toStdString();
        return reply.arguments().value(0);
    }
    // Invoke(id, args): the unwrapped result, or the error name prefixed with '!'.
    QVariant Invoke(int id, const QVariantList &arguments)
    {
        QVariantList boxed;
        for (const QVariant &argument : arguments)
            boxed.append(QVariant::fromValue(QDBusVariant(argument)));
        const QDBusMessage reply = Call(QStringLiteral("Invoke"), {id, boxed});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("!") + reply.errorName();
        // The result arrives boxed in a variant. It is unwrapped here so that tests can compare it
        // with a plain value such as QVariant(2).
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Goes straight to the document, not over the bus, and appends in the order given. The
    // modified flag is cleared at the end, so a later IsModified tells only what the calls under
    // test have done.
    void AddAlone(const std::vector<std::string> &paths)
    {
        for (const std::string &path : paths)
            ASSERT_TRUE(m_doc.AddLib(path.c_str(), "", LibReadonly, -1));
        m_doc.SetModifiedFlag(false);
    }
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < m_doc.GetNumLibraries(); ++i)
            paths.push_back(m_doc.GetLibraryPath(i));
        return paths;
    }

    // The order of these members matters: each object is built from ones declared above it, and
    // destruction runs the other way, with the sandbox directory going last.
    Sandbox m_box;
    // Nothing is expected of it: a member never asks a person.
    CScriptedPrompt m_prompt;
    // The document and its automation share this router. The tests look at m_prompt behind it to
    // see whether a question got through.
    CPromptRouter m_router{m_prompt};
    CTestHost m_host;
    CQuondelDoc m_doc{m_router, m_host};
    FakeRoutes m_routes;
    CDocumentAutomation m_automation{m_doc, m_routes, m_router};
    std::unique_ptr<CServedDocument> m_served;
};

TEST_F(DocumentService, MembersHaveTheirTypesOnTheBus)
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                       QStringLiteral("Introspect")),
        QDBus::BlockWithGui, 10000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    // Compared without the blanks between tags.
    const QRegularExpression between(QStringLiteral(">\\s+<"));
    // Applied to the reply and to each expected fragment alike, so indentation does not count. For
    // example, <method name="Save"> </method> becomes <method name="Save"></method> on both sides.
    const QString xml = reply.arguments().value(0).toString().replace(between, QStringLiteral("><"));
    // Whole methods are compared, which pins the order, names, directions and types of their
    // arguments. In AddLib the library type is n while the position is i, and a client that builds
    // its own message has to send just these.
    const char *expected[] = {
        R"(<property name="PrimaryDirectory" type="s" access="readwrite"/>)",
        R"(<method name="Open"> <arg name="path" type="s" direction="in"/> <arg name="result" type="b" direction="out"/> </method>)",
        R"(<method name="EditLibraries"> <arg name="result" type="b" direction="out"/> </method>)",
        R"(<method name="Save"> </method>)",
        R"(<method name="RemoveAllLibraries"> <arg name="change" type="i" direction="out"/> </method>)",
        R"(<method name="GetNumLibraries"> <arg name="count" type="i" direction="out"/> </method>)",
        R"(<method name="GetLibraryType"> <arg name="index" type="i" direction="in"/> <arg name="type" type="i" direction="out"/> </method>)",
        R"(<method name="GetLibraryPath"> <arg name="index" type="i" direction="in"/> <arg name="path" type="s" direction="out"/> </method>)",
        R"(<method name="GetLibraryAlias"> <arg name="index" type="i" direction="in"/> <arg name="alias" type="s" direction="out"/> </method>)",
        R"(<method name="SaveAs"> <arg name="path" type="s" direction="in"/> </method>)",
        R"(<method name="SetActive"> </method>)",
        R"(<method name="AddLib"> <arg name="path" type="s" direction="in"/> <arg name="alias" type="s" direction="in"/> <arg name="type" type="n" direction="in"/> <arg name="position" type="i" direction="in"/> <arg name="result" type="b" direction="out"/> </method>)",
        R"(<method name="DeleteLib"> <arg name="index" type="i" direction="in"/> <arg name="result" type="b" direction="out"/> </method>)",
        R"(<method name="IsLibDeleteable"> <arg name="path" type="s" direction="in"/> <arg name="alias" type="s" direction="in"/> <arg name="type" type="n" direction="in"/> <arg name="deleteable" type="b" direction="out"/> </method>)",
        R"(<method name="MoveLib"> <arg name="from" type="i" direction="in"/> <arg name="to" type="i" direction="in"/> <arg name="result" type="b" direction="out"/> </method>)",
        R"(<method name="RunWizard"> <arg name="now" type="b" direction="in"/> <arg name="finished" type="b" direction="out"/> </method>)",
        R"(<method name="SetEnvVariable"> <arg name="name" type="s" direction="in"/> <arg name="value" type="s" direction="in"/> <arg name="result" type="b" direction="out"/> </method>)",
        R"(<method name="RunTutorial"> <arg name="name" type="s" direction="in"/> </method>)",
        R"(<method name="Invoke"> <arg name="dispatchId" type="i" direction="in"/> <arg name="arguments" type="av" direction="in"/> <arg name="result" type="v" direction="out"/> </method>)",
    };
    for (const char *fragment : expected)
        EXPECT_NE(xml.indexOf(QString::fromLatin1(fragment).replace(between, QStringLiteral("><"))), -1)
            << fragment << "\nin\n"
            << xml.toStdString();

    // Read as XML: each interface once, every argument named, and the signal the object
    // emits listed.
    std::map<QString, int> interfaces;
    std::set<QString> signalNames;
    int unnamed = 0;
    // Reads the reply's XML as it came, not the copy with the blanks removed.
    QXmlStreamReader reader(reply.arguments().value(0).toString());
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView element = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        // A missing map entry starts at 0, so the value is the number of times an interface is
        // declared. One declared twice would give 2 and fail the comparison below.
        if (element == QLatin1String("interface"))
            ++interfaces[attributes.value(QLatin1String("name")).toString()];
        else if (element == QLatin1String("signal"))
            signalNames.insert(attributes.value(QLatin1String("name")).toString());
        else if (element == QLatin1String("arg") && attributes.value(QLatin1String("name")).isEmpty())
            ++unnamed;
    }
    // atEnd is also true after a parse error, so without this check a broken document would end
    // the loop early and be judged by its first part only.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(interfaces, (std::map<QString, int>{{kInterface, 1},
                                                  {"org.freedesktop.DBus.Properties", 1},
                                                  {"org.freedesktop.DBus.Introspectable", 1},
                                                  {"org.freedesktop.DBus.Peer", 1}}));
    EXPECT_EQ(unnamed, 0);
    EXPECT_EQ(signalNames, (std::set<QString>{"PropertiesChanged"}));
}

TEST_F(DocumentService, APrimaryDirectoryChangeIsAnnounced)
{
    // A second connection receives the signal, as a separate program watching the property would.
    // It subscribes before the Set, since a signal sent earlier would be lost.
    QDBusConnection listener = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "listener");
    PropertiesListener changes;
    ASSERT_TRUE(listener.connect(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"), &changes,
                                 SLOT(Changed(QString, QVariantMap, QStringList))));
    QDBusMessage set = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Set"));
    // Set takes interface, property name and a variant; without QDBusVariant the value would go
    // out as a bare string and the signature would not match.
    set << kInterface << QStringLiteral("PrimaryDirectory") << QVariant::fromValue(QDBusVariant(QStringLiteral("/designs/new")));
    EXPECT_EQ(Call("GetNumLibraries").type(), QDBusMessage::ReplyMessage); // no change: nothing said
    EXPECT_EQ(QDBusConnection::sessionBus().call(set, QDBus::BlockWithGui, 10000).type(), QDBusMessage::ReplyMessage);
    // The reply to Set does not show that the listener already has the signal, so events are
    // processed until it is seen. The count ends the loop if it never comes.
    for (int i = 0; i < 100 && changes.seen.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Exactly one entry is expected, so a signal caused by the earlier read would show up here as
    // well.
    EXPECT_EQ(changes.seen, QStringList{"Korvalent.Document PrimaryDirectory=/designs/new"});
    QDBusConnection::disconnectFromBus("listener");
}

TEST_F(DocumentService, LibraryMembersWithoutAnEditor)
{
    EXPECT_EQ(Result("GetNumLibraries").toInt(), 0);
    // Outside the list the getters do not fail: the type is answered with -1, the path with an
    // empty text. The same holds further down for index 3 of three libraries and for index -1.
    EXPECT_EQ(Result("GetLibraryType", {0}).toInt(), -1);
    EXPECT_EQ(Result("GetLibraryPath", {0}).toString(), "");
    EXPECT_TRUE(Result("AddLib", {"/a", "A", N(LibReadonly), -1}).toBool());
    EXPECT_TRUE(Result("AddLib", {"/b", "", N(LibWriteable), 1}).toBool()); // count: appends
    EXPECT_FALSE(Result("AddLib", {"/x", "", N(LibWriteable), 3}).toBool()); // count + 1
    EXPECT_TRUE(Result("AddLib", {"/c", "", N(LibMegafile), 0}).toBool());
    // Position -1 appended /a, position 1 was the count and appended /b, position 3 was refused
    // with two entries present, and position 0 put /c in front.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/c", "/a", "/b"}));
    EXPECT_EQ(Result("GetNumLibraries").toInt(), 3);
    EXPECT_EQ(Result("GetLibraryType", {2}).toInt(), LibWriteable);
    EXPECT_EQ(Result("GetLibraryAlias", {1}).toString(), "A");
    EXPECT_EQ(Result("GetLibraryPath", {3}).toString(), "");
    EXPECT_EQ(Result("GetLibraryType", {-1}).toInt(), -1);
    // The library is not in the list and 7 is no type that AddLib takes, yet without an editor the
    // answer is true.
    EXPECT_TRUE(Result("IsLibDeleteable", {"/nowhere", "", N(7)}).toBool());
    EXPECT_TRUE(Result("MoveLib", {0, 2}).toBool());
    // The target index counts after the entry is taken out: moving 0 to 2 in /c, /a, /b leaves /a,
    // /b and then puts /c at index 2.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/a", "/b", "/c"}));
    EXPECT_FALSE(Result("MoveLib", {5, 0}).toBool());
    EXPECT_FALSE(Result("DeleteLib", {3}).toBool());
    EXPECT_TRUE(Result("DeleteLib", {1}).toBool());
    // Index 3 was refused because it equals the count; index 1 took out /b.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/a", "/c"}));
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(DocumentService, RemoveAllLibrariesAnswersTheChange)
{
    AddAlone({"/1", "/2", "/3", "/4"});
    // The answer is the new count minus the old one, 0 - 4 = -4. The second call finds an empty
    // list, so the change is 0.
    EXPECT_EQ(Result("RemoveAllLibraries").toInt(), -4);
    EXPECT_EQ(Result("RemoveAllLibraries").toInt(), 0);
}

TEST_F(DocumentService, UntrustedLibraryArgumentsAreRefused)
{
    AddAlone({"/keep"});
    struct Case {
        const char *name;
        QVariantList arguments;
    };
    // Each case spoils one argument and leaves the others acceptable, so a refusal can be put down
    // to that argument. Among negative positions only -1 has a meaning, to append, and INT_MIN and
    // INT_MAX would show arithmetic done before the range check.
    const Case cases[] = {
        {"line break in path", {"/a\nb", "", N(0), -1}},
        {"tab in alias", {"/a", "x\ty", N(0), -1}},
        {"delete character", {"/a\x7f", "", N(0), -1}},
        {"empty path", {"", "", N(0), -1}},
        {"blank path", {"   ", "", N(0), -1}},
        {"path over the limit", {QString(255, 'p'), "", N(0), -1}},
        {"alias over the limit", {"/a", QString(255, 'a'), N(0), -1}},
        {"unknown type", {"/a", "", N(4), -1}},
        {"negative type", {"/a", "", N(-1), -1}},
        {"position below -1", {"/a", "", N(0), INT_MIN}},
        {"position far past the end", {"/a", "", N(0), INT_MAX}},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(Result("AddLib", c.arguments).toBool()) << c.name;
    // One slash and 253 letters make 254 characters, which is accepted, while 255 was refused
    // above. This pins the limit from both sides and makes the list two entries long.
    EXPECT_TRUE(Result("AddLib", {QStringLiteral("/") + QString(253, 'p'), "", N(0), -1}).toBool());
    EXPECT_EQ(m_doc.GetNumLibraries(), 2);
    // Valid indexes are now 0 and 1. The source and the target are put out of range separately,
    // then both together.
    for (const auto &[from, to] : {std::pair{0, 5}, {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, INT_MAX}})
        EXPECT_FALSE(Result("MoveLib", {from, to}).toBool()) << from << " " << to;
    // Index 2 is the count, the first one past the end.
    for (int index : {INT_MIN, -1, 2, INT_MAX})
        EXPECT_FALSE(Result("DeleteLib", {index}).toBool()) << index;
    EXPECT_EQ(m_doc.GetLibraryPath(0), "/keep");
    EXPECT_EQ(m_doc.GetNumLibraries(), 2);
}

TEST_F(DocumentService, BadPathsForOpenSaveAsAndThePrimaryDirectoryAreErrors)
{
    m_doc.SetPrimaryDirectory("/prim");
    // The flag is set beforehand because a load or save that went through could clear it; still
    // finding it set shows that no call got that far.
    m_doc.SetModifiedFlag(true);
    // The null QString travels as an empty string, as D-Bus has no null. The other two hold a
    // control character and 300 letters, which is over the limit.
    for (const QString &path : {QString(), QStringLiteral("/a\rb"), QString(300, 'x')}) {
        for (const char *member : {"Open", "SaveAs"}) {
            const QDBusMessage reply = Call(member, {path});
            EXPECT_EQ(reply.errorName(), kInvalidArgs) << member;
        }
        QDBusMessage set = QDBusMessage::createMethodCall(kService, kPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
        set << kInterface << QStringLiteral("PrimaryDirectory") << QVariant::fromValue(QDBusVariant(path));
        const QDBusMessage reply = QDBusConnection::sessionBus().call(set, QDBus::BlockWithGui, 10000);
        // The property's Set must give the same error name as Open and SaveAs do for the same bad
        // path.
        EXPECT_EQ(reply.errorName(), kInvalidArgs);
    }
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), "/prim");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.GetPathName().empty());
    EXPECT_FALSE(std::filesystem::exists(m_box / "x"));
}

TEST_F(DocumentService, PrimaryDirectoryIsAProperty)
{
    const auto properties = [](const QString &member, const QVariantList &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath,
                                                           QStringLiteral("org.freedesktop.DBus.Properties"), member);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 10000);
    };
    m_doc.SetPrimaryDirectory("/designs/one");
    QDBusMessage reply = properties("Get", {kInterface, "PrimaryDirectory"});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // Get answers with a variant, which has to be opened before the text inside can be compared.
    EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant(), QVariant("/designs/one"));
    reply = properties("Set", {kInterface, "PrimaryDirectory", QVariant::fromValue(QDBusVariant("/designs/two"))});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), "/designs/two");
    reply = properties("GetAll", {kInterface});
    // The dictionary comes as a QDBusArgument that has not been read yet; qdbus_cast turns it into
    // a map.
    const QVariantMap all = qdbus_cast<QVariantMap>(reply.arguments().value(0).value<QDBusArgument>());
    EXPECT_EQ(all.value("PrimaryDirectory"), QVariant("/designs/two"));
    // Other types, properties and interfaces are refused.
    EXPECT_EQ(properties("Set", {kInterface, "PrimaryDirectory", QVariant::fromValue(QDBusVariant(5))}).errorName(),
              kInvalidArgs);
    EXPECT_EQ(properties("Get", {kInterface, "Primary"}).errorName(),
              "org.freedesktop.DBus.Error.UnknownProperty");
    EXPECT_EQ(properties("Get", {"Other.Interface", "PrimaryDirectory"}).errorName(),
              "org.freedesktop.DBus.Error.UnknownInterface");
    // The refused Set with the number 5 must not have changed the value, for instance to the text
    // "5".
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), "/designs/two");
}

TEST_F(DocumentService, FailingMembersAnswerTheDocumentsMessageAsAnErrorAndAskNobody)
{
    const QString failed = QLatin1String(CDocumentAutomation::kFailedError);
    const std::string missing = m_box / "missing.kpj";
    const std::string empty = m_box / "empty.kpj";
    WriteFile(empty, "");
    const std::string gone = m_box / "gone";
    struct Case {
        const char *name;
        std::string primary;
        std::string pathName; // empty: untitled
        QString member;
        QVariantList arguments;
        std::string message;
    };
    // Each row sets the primary directory and path name, makes one call and gives the start of the
    // message expected. Some failures come from the document's own checks, others where a person
    // would be asked for a file name or a decision; both kinds must reach the caller as the same
    // error name.
    const Case cases[] = {
        {"open a missing file", m_box.Root(), "", "Open", {QString::fromStdString(missing)},
         "The project file " + missing + " does not exist"},
        {"open by id", m_box.Root(), "", "Invoke",
         {2, QVariantList{QVariant::fromValue(QDBusVariant(QString::fromStdString(missing)))}},
         "The project file " + missing + " does not exist"},
        {"open an empty file", m_box.Root(), "", "Open", {QString::fromStdString(empty)},
         "The project file " + empty + " is empty"},
        {"save with a blank primary directory", "  ", m_box / "p.kpj", "Save", {},
         "A blank Primary Directory string is not allowed"},
        // The question "create it?" gets Cancel: nothing is created for a caller who cannot be asked.
        {"save with a missing primary directory", gone, m_box / "p.kpj", "Save", {},
         "Primary directory '" + gone + "' does not exist, create it?"},
        {"save an untitled project", m_box.Root(), "", "Save", {}, CUnattendedPrompt::kNoFileChooser.text},
        {"save as into a missing directory", m_box.Root(), "", "SaveAs", {QString::fromStdString(gone + "/p.kpj")},
         "Unable to save the project file " + gone + "/p.kpj: "},
        {"activate an untitled project", m_box.Root(), "", "SetActive", {}, CUnattendedPrompt::kNoFileChooser.text},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both are set again in each round, since an earlier call may have changed them.
        m_doc.SetPrimaryDirectory(c.primary.c_str());
        if (c.pathName.empty())
            m_doc.ClearPathName();
        else
            m_doc.SetPathName(c.pathName, false);
        // A new spy for each case starts its count at 0. The count is read without waiting, so the
        // signal must have been emitted by the time the reply is in.
        QSignalSpy done(&m_automation, &CDocumentAutomation::MemberDone);
        const QDBusMessage reply = Call(c.member, c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), failed);
        // (The save failure's reason is the system's; its beginning is the document's.)
        EXPECT_EQ(reply.errorMessage().toStdString().substr(0, c.message.size()), c.message);
        // The window shows the same message in its status bar.
        ASSERT_EQ(done.count(), 1);
        EXPECT_EQ(done.at(0).at(0).toString(), reply.errorMessage());
    }
    // Neither the question about the missing primary directory nor SaveAs into that directory may
    // have created it.
    EXPECT_FALSE(std::filesystem::exists(gone));
    // front() is evaluated only if the check fails, that is, when the log has an entry, so it is
    // not called on an empty log.
    EXPECT_TRUE(m_prompt.Log().empty()) << m_prompt.Log().front();
}

TEST_F(DocumentService, ManyQueuedFailingCallsAllAnswerWithoutABox)
{
    const QString missing = QString::fromStdString(m_box / "missing.kpj");
    // Five clients (the bus lets one connection wait for at most 128 replies at a time).
    std::vector<QDBusPendingCall> calls;
    std::vector<QString> names;
    for (int client = 0; client < 5; ++client) {
        names.push_back(QStringLiteral("queued-%1").arg(client));
        QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, names.back());
        // 100 open calls per connection stay below the limit of 128, and five connections make 500
        // calls. They are sent without waiting, so they pile up before the loop below lets the
        // service handle them.
        for (int i = 0; i < 100; ++i) {
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Open"));
            call.setArguments({missing});
            calls.push_back(connection.asyncCall(call, 20000));
        }
    }
    // The service runs in this thread: its event loop answers them.
    const auto allAnswered = [&calls] {
        return std::all_of(calls.begin(), calls.end(), [](const QDBusPendingCall &call) { return call.isFinished(); });
    };
    // Ends even without answers, because each call finishes with an error after its own 20000 ms.
    while (!allAnswered())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    int errors = 0;
    // A call that timed out is finished and an error too, but under another name. Comparing the
    // name keeps it out of the sum, which then falls short of 500.
    for (const QDBusPendingCall &call : calls)
        errors += call.isError() && call.error().name() == QLatin1String(CDocumentAutomation::kFailedError);
    EXPECT_EQ(errors, 500);
    EXPECT_TRUE(m_prompt.Log().empty());
    // The QDBusConnection objects above were only handles; the connections stay open until they
    // are closed by name.
    for (const QString &name : names)
        QDBusConnection::disconnectFromBus(name);
}

TEST_F(DocumentService, SuccessfulSaveAndOpenAnswerAsBefore)
{
    m_box.SetTdir(m_box / "suite");
    // Gives SetActive a plotvane.ini to work from; without one it fails, as the last test shows.
    WriteFile(m_box / "suite/plotvane.ini", "[Plotvane]\n");
    AddAlone({"/lib/a"});
    m_doc.SetPrimaryDirectory(m_box.Root().c_str());
    const std::string file = m_box / "ok.kpj";
    m_doc.SetPathName(file, false);
    EXPECT_EQ(Call("Save").type(), QDBusMessage::ReplyMessage);
    // Making the project active records it with the office library.
    CTarnwickOffice office;
    m_host.m_pOffice = &office;
    EXPECT_EQ(Call("SetActive").type(), QDBusMessage::ReplyMessage);
    // The office is a local object while m_host belongs to the fixture, so the pointer is taken
    // back and does not outlive what it points to.
    m_host.m_pOffice = nullptr;
    EXPECT_TRUE(Result("Open", {QString::fromStdString(file)}).toBool());
    // The list has to hold the library that Save put into the file.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/lib/a"}));
    EXPECT_TRUE(m_prompt.Log().empty());
}

// A caller on the bus is answered within the lock's time-out, with the reason, when another
// program holds the project file's lock and never lets go.
TEST_F(DocumentService, SaveOfAProjectLockedElsewhereFailsWithTheReason)
{
    {
        // The braces end the life of the QSettings object before the call; its destructor writes
        // the value to disk, where the service can find it. With 30 ms the test need not sit
        // through a long lock wait.
        QSettings settings(SettingsStorePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Files/LockTimeoutMilliseconds"), 30);
    }
    m_doc.SetPrimaryDirectory(m_box.Root().c_str());
    const std::string file = m_box / "locked.kpj";
    // Known contents let the last check show that the failed save did not touch the file.
    WriteFile(file, "held");
    m_doc.SetPathName(file, false);
    const int other = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file description, so a second open of the file in the same
    // process conflicts with it as another program's would. LOCK_NB makes the test fail at once
    // instead of hanging if the lock cannot be had.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const QDBusMessage reply = Call("Save");
    ::close(other);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QLatin1String(CDocumentAutomation::kFailedError));
    EXPECT_EQ(reply.errorMessage().toStdString(),
              "Unable to save the project file " + file + ": the project file is locked by another program.");
    EXPECT_EQ(ReadFile(file), "held");
    EXPECT_TRUE(m_prompt.Log().empty());
}

TEST_F(DocumentService, SaveAsWritesTheProject)
{
    AddAlone({"/lib/a"});
    m_doc.SetPrimaryDirectory(m_box.Root().c_str());
    const std::string file = m_box / "saved.kpj";
    // SaveAs has no result, so success shows only in the kind of reply and in the file being
    // there.
    const QDBusMessage reply = Call("SaveAs", {QString::fromStdString(file)});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(m_prompt.Verify());
}

TEST_F(DocumentService, InvokeCallsMembersByDispatchId)
{
    // Apart from this call the ids are written as bare numbers, so that a renumbered member, which
    // would break callers who stored its id, makes the test fail.
    EXPECT_EQ(Invoke(CDocumentAutomation::idAddLib, {"/a", "A", N(LibWriteable), -1}), QVariant(true));
    // Integers of another width are taken when they fit.
    EXPECT_EQ(Invoke(12, {"/b", "", int(LibMegafile), qint64(-1)}), QVariant(true));
    EXPECT_EQ(Invoke(6, {}), QVariant(2));
    // The second AddLib sent its type as a 32-bit integer and its position as a 64-bit one; the
    // stored type shows that the value came through the narrowing intact.
    EXPECT_EQ(Invoke(7, {1}), QVariant(int(LibMegafile)));
    EXPECT_EQ(Invoke(8, {0}), QVariant(QStringLiteral("/a")));
    EXPECT_EQ(Invoke(9, {0}), QVariant(QStringLiteral("A")));
    EXPECT_EQ(Invoke(14, {"/a", "A", N(1)}), QVariant(true));
    EXPECT_EQ(Invoke(15, {1, 0}), QVariant(true));
    // Moving index 1 to 0 turned /a, /b into /b, /a. The deletion of index 0 that follows leaves
    // only /a, so removing all libraries later answers -1.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/b", "/a"}));
    EXPECT_EQ(Invoke(13, {0}), QVariant(true));
    // Id 1 is the property: with one argument it sets the value and answers an empty text, with
    // none it reads the value.
    EXPECT_EQ(Invoke(1, {"/prim/dir"}), QVariant(QString()));
    EXPECT_EQ(Invoke(1, {}), QVariant(QStringLiteral("/prim/dir")));
    EXPECT_EQ(Invoke(17, {"QUONDEL_TEST_VAR", "on"}), QVariant(true));
    EXPECT_STREQ(std::getenv("QUONDEL_TEST_VAR"), "on");
    EXPECT_EQ(Invoke(5, {}), QVariant(-1));
    EXPECT_EQ(Paths(), std::vector<std::string>());
    // The environment belongs to the whole test program, and another test expects this variable to
    // be unset.
    unsetenv("QUONDEL_TEST_VAR");
}

TEST_F(DocumentService, InvokeRefusesUnknownIdsAndUnfittingArguments)
{
    m_doc.SetPrimaryDirectory("/prim");
    // Comes after the primary directory is set, as AddAlone clears the modified flag at its end.
    // The loop below relies on a clear flag.
    AddAlone({"/keep"});
    struct Case {
        const char *name;
        int id;
        QVariantList arguments;
        QString error;
    };
    const QString unknown = QStringLiteral("!org.freedesktop.DBus.Error.UnknownMethod");
    const QString invalid = QStringLiteral("!") + kInvalidArgs;
    // Integers may change width but not kind: a text "0", a double 1.0 and a 1 for a bool are
    // refused even though they could be converted. The id -12 comes with good AddLib arguments, so
    // it would succeed if the sign were lost, and the huge unsigned number would turn into -1 if
    // it were simply cut.
    const Case cases[] = {
        {"id 0", 0, {}, unknown},
        {"id past the last", 21, {}, unknown},
        {"negative id", -12, {"/a", "", N(0), -1}, unknown},
        {"too few", 12, {"/a", "", N(0)}, invalid},
        {"too many", 13, {0, 0}, invalid},
        {"text for an integer", 13, {"0"}, invalid},
        {"integer for a text", 12, {5, "", N(0), -1}, invalid},
        {"type past 16 bits", 12, {"/a", "", 70000, -1}, invalid},
        {"position past 32 bits", 12, {"/a", "", N(0), qint64(1) << 40}, invalid},
        {"huge unsigned", 13, {Q_UINT64_C(0xffffffffffffffff)}, invalid},
        {"double", 13, {1.0}, invalid},
        {"integer for a bool", 16, {1}, invalid},
        {"two for the property", 1, {"/a", "/b"}, invalid},
        {"bad primary directory", 1, {"/a\nb"}, invalid},
        {"bad open path", 2, {""}, invalid},
        {"argument for Save", 4, {1}, invalid},
        {"list for a text", 8, {QVariantList{1}}, invalid},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Invoke(c.id, c.arguments), QVariant(c.error)) << c.name;
        // Checked in each round, so that a call which was refused but still changed the document
        // is reported by its name.
        EXPECT_FALSE(m_doc.IsModified()) << c.name;
    }
    EXPECT_EQ(Paths(), std::vector<std::string>{"/keep"});
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), "/prim");
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentService, SetEnvVariableRefusesBadNamesAndRebuildsTheSearchPath)
{
    struct Case {
        QString name;
        QString value;
    };
    // The cases are an empty name, names with an equals sign, line breaks in name and value, a
    // name of 255 characters, and a value one character over kMaxEnvValue.
    const Case refused[] = {
        {"", "x"}, {"A=B", "x"}, {"=", ""}, {"LINE\nBREAK", "x"}, {"QUONDEL_TEST_VAR", "two\nlines"},
        {QString(255, 'N'), "x"}, {"QUONDEL_TEST_VAR", QString(CDocumentAutomation::kMaxEnvValue + 1, 'v')},
    };
    for (const Case &c : refused)
        EXPECT_FALSE(Result("SetEnvVariable", {c.name, c.value}).toBool()) << c.name.toStdString();
    // Two of the refused calls used this valid name with a bad value, so an unset variable shows
    // that the value was checked before anything was stored.
    EXPECT_EQ(std::getenv("QUONDEL_TEST_VAR"), nullptr);

    const std::string suite = m_box / "suite";
    WriteFile(suite + "/libs.lst", "x\n");
    char found[kvPathMax + 2];
    // The file exists but must not be found yet; otherwise finding it below would say nothing
    // about TDIR.
    EXPECT_NE(kvTdirFindFile("libs.lst", found), kvOk);
    EXPECT_TRUE(Result("SetEnvVariable", {"TDIR", QString::fromStdString(suite)}).toBool());
    // The service runs in this process, so the lookup here sees the environment and the search
    // path that the call has changed.
    ASSERT_EQ(kvTdirFindFile("libs.lst", found), kvOk);
    EXPECT_EQ(std::string(found), suite + "/libs.lst");
}

TEST_F(DocumentService, EditLibrariesAndRunWizardLaterPostToTheMainWindow)
{
    // The fixture's host starts without a main window. All three requests then answer false as a
    // normal result, not as an error, and nothing is posted or run.
    EXPECT_FALSE(Result("EditLibraries").toBool());
    EXPECT_FALSE(Result("RunWizard", {false}).toBool());
    EXPECT_FALSE(Result("RunWizard", {true}).toBool());
    EXPECT_TRUE(m_routes.posted.empty());
    EXPECT_EQ(m_routes.wizards, 0);

    m_host.m_bMainWindow = true;
    EXPECT_TRUE(Result("RunWizard", {false}).toBool());
    // With false as its argument RunWizard only posts a command and answers true at once; it does
    // not wait for the wizard.
    EXPECT_EQ(m_routes.posted, (std::vector<int>{32777}));

    // The refusal is the member's result; its text goes to the status bar, not into a box.
    m_routes.openWindows = true;
    QSignalSpy done(&m_automation, &CDocumentAutomation::MemberDone);
    EXPECT_FALSE(Result("RunWizard", {false}).toBool());
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(),
              QStringLiteral("Please close all schematics in Plotvane before running the Wizard."));
    EXPECT_TRUE(m_prompt.Log().empty());
    // Still the one command from before: the refused call has posted nothing.
    EXPECT_EQ(m_routes.posted.size(), 1u);
}

namespace {

// Every text in a made-up language: "DE " before the English.
class CMarkingTranslator : public QTranslator {
public:
    // Ignores context, disambiguation and plural count, so any text that goes through translation
    // is marked. A text without "DE " was not translated.
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QStringLiteral("DE ") + QString::fromUtf8(source);
    }
    // The base class calls a translator empty when no translation file is loaded; this one makes
    // up its texts and needs no file.
    bool isEmpty() const override { return false; }
};

} // namespace

// A refusal raised by identity reaches the caller in English and the status bar in the
// program's language.
TEST_F(DocumentService, TheStatusBarShowsARefusalInTheProgramsLanguage)
{
    CMarkingTranslator translator;
    // Installed after the document and its automation were built, so the marked text can only
    // appear if the translation is looked up when the refusal is shown.
    QCoreApplication::installTranslator(&translator);
    m_host.m_bMainWindow = true;
    m_routes.openWindows = true;
    QSignalSpy done(&m_automation, &CDocumentAutomation::MemberDone);
    EXPECT_FALSE(Result("RunWizard", {false}).toBool());
    QCoreApplication::removeTranslator(&translator);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).toString(),
              QStringLiteral("DE Please close all schematics in Plotvane before running the Wizard."));
    EXPECT_TRUE(m_prompt.Log().empty());
}

TEST_F(DocumentService, WindowsThisBuildDoesNotHaveAnswerNotSupported)
{
    // Set so that the refusals below come from the missing windows; without a main window the
    // answer would be a plain false.
    m_host.m_bMainWindow = true;
    // From here on HasWindow answers false for every window. The calls cover both ways of running
    // the wizard and one call by dispatch id, and each must give the same error.
    m_routes.windows.clear();
    const std::pair<QString, QVariantList> calls[] = {
        {"EditLibraries", {}}, {"RunWizard", {true}}, {"RunWizard", {false}}, {"RunTutorial", {"demo"}},
        {"Invoke", {3, QVariantList{}}},
    };
    for (const auto &[member, arguments] : calls) {
        SCOPED_TRACE(member.toStdString());
        const QDBusMessage reply = Call(member, arguments);
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.NotSupported"));
        EXPECT_TRUE(reply.errorMessage().contains(QLatin1String("not part of this build")));
    }
    // The refusal has to come before anything is posted or opened, so the records of the fake
    // routes stay empty.
    EXPECT_TRUE(m_routes.posted.empty());
    EXPECT_EQ(m_routes.wizards + m_routes.libraries, 0);
    EXPECT_TRUE(m_routes.tutorials.empty());
}

TEST_F(DocumentService, ModalMembersReplyWhenTheWindowCloses)
{
    m_host.m_bMainWindow = true;
    struct Case {
        const char *name;
        QString member;
        QVariantList arguments;
        bool finish;
        QVariant expected;
    };
    // An invalid expected value stands for a reply without arguments. RunTutorial called by name
    // answers like that, but through Invoke, which always declares a result, the same member gives
    // an empty text in a variant.
    const Case cases[] = {
        {"libraries", "EditLibraries", {}, true, QVariant(true)},
        {"wizard finished", "RunWizard", {true}, true, QVariant(true)},
        {"wizard cancelled", "RunWizard", {true}, false, QVariant(false)},
        {"tutorial", "RunTutorial", {"Filters"}, true, QVariant()},
        {"wizard by id", "Invoke", {16, QVariantList{QVariant::fromValue(QDBusVariant(true))}}, true,
         QVariant::fromValue(QDBusVariant(true))},
        {"tutorial by id", "Invoke", {18, QVariantList{QVariant::fromValue(QDBusVariant(QString("Adder")))}},
         true, QVariant::fromValue(QDBusVariant(QString()))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_routes.finish = c.finish;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, c.member);
        call.setArguments(c.arguments);
        // Sent without waiting, because the hook has to look at this very call while the fake
        // window is open.
        QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 10000);
        // Both start with the value that fails the test, so a hook that was never run is noticed.
        bool answeredWhileOpen = true;
        bool otherCallsServed = false;
        // Refers to variables of this round, so it is replaced in each round before the event loop
        // delivers the call to the service.
        m_routes.duringModal = [&] {
            // The window is open: the client still waits, and the program serves others.
            answeredWhileOpen = pending.isFinished();
            // Nested inside the modal member: this call runs an event loop of its own and must be
            // answered while the first reply is still outstanding.
            otherCallsServed = Call("GetNumLibraries").type() == QDBusMessage::ReplyMessage;
        };
        // The reply comes through the event loop (it has a time-out of its own).
        while (!pending.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(pending.isError()) << pending.error().message().toStdString();
        EXPECT_FALSE(answeredWhileOpen);
        EXPECT_TRUE(otherCallsServed);
        const QVariantList reply = pending.reply().arguments();
        if (c.expected.isValid()) {
            ASSERT_EQ(reply.size(), 1);
            // Results of Invoke are boxed, so the contents of the two variants are compared and
            // not the boxes.
            if (c.expected.metaType() == QMetaType::fromType<QDBusVariant>())
                EXPECT_EQ(reply[0].value<QDBusVariant>().variant(), c.expected.value<QDBusVariant>().variant());
            else
                EXPECT_EQ(reply[0], c.expected);
        } else {
            EXPECT_TRUE(reply.isEmpty());
        }
    }
    // Finished, cancelled and by id make three wizard runs; the libraries window opened once.
    EXPECT_EQ(m_routes.wizards, 3);
    EXPECT_EQ(m_routes.libraries, 1);
    EXPECT_EQ(m_routes.tutorials, (std::vector<std::string>{"Filters", "Adder"}));
    // The name holds a control character. It is refused before a window opens, so the count of
    // tutorials stays at two.
    EXPECT_EQ(Call("RunTutorial", {"bad\x01name"}).errorName(), kInvalidArgs);
    EXPECT_EQ(m_routes.tutorials.size(), 2u);
}

TEST_F(DocumentService, LastClientGoingIsNoticed)
{
    QSignalSpy gone(&m_automation, &CDocumentAutomation::LastClientGone);
    {
        QDBusConnection first = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "first");
        QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second");
        EXPECT_EQ(Call("GetNumLibraries", {}, first).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(Call("GetNumLibraries", {}, second).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(Call("GetNumLibraries", {}, second).type(), QDBusMessage::ReplyMessage);
        // The second client called twice but counts once: clients are told apart by connection,
        // not by call.
        EXPECT_EQ(m_automation.ClientCount(), 2);
    }
    QDBusConnection::disconnectFromBus("first");
    // The bus reports a lost connection a little later. wait(10) is used only to run the event
    // loop in short steps, at most 500 of them, about 5 seconds.
    for (int i = 0; i < 500 && m_automation.ClientCount() > 1; ++i)
        gone.wait(10);
    EXPECT_EQ(m_automation.ClientCount(), 1);
    // One client is still there, so its partner's going must not count as the last.
    EXPECT_EQ(gone.count(), 0);
    QDBusConnection::disconnectFromBus("second");
    // The count is looked at first, because wait only notices a signal emitted after it starts and
    // would miss one that has already come.
    EXPECT_TRUE(gone.count() == 1 || gone.wait(10000));
    EXPECT_EQ(m_automation.ClientCount(), 0);
}

// gdbus as the outside client. Returns its standard output; the event loop runs meanwhile
// so that the service in this process can answer.
std::string Gdbus(QStringList arguments, int *exitCode)
{
    QProcess gdbus;
    // "--" ends the options, so that an argument such as -1 is not taken for one.
    arguments.insert(1, QStringLiteral("--"));
    gdbus.start(QStringLiteral("gdbus"), QStringList{"call", "--session", "--dest", kService, "--object-path",
                                                      kPath, "--method"} + arguments);
    // Where gdbus cannot be started, the exit code is -1 and the text empty, so the caller's
    // comparisons fail instead of waiting for a process that does not exist.
    if (!gdbus.waitForStarted(10000)) {
        *exitCode = -1;
        return {};
    }
    while (!gdbus.waitForFinished(10))
        QCoreApplication::processEvents();
    *exitCode = gdbus.exitCode();
    // Both streams are joined, since gdbus writes a D-Bus error to standard error; the caller can
    // then look for the error's name in a single text.
    return (QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed() +
            QString::fromUtf8(gdbus.readAllStandardError()).trimmed())
        .toStdString();
}

TEST_F(DocumentService, OutsideClientCallsTheMembers)
{
    int status = 0;
    // gdbus reads the argument types from the object's introspection data and turns the plain
    // texts "1" and "-1" into n and i, so this also tests that the description is usable.
    EXPECT_EQ(Gdbus({"Korvalent.Document.AddLib", "/lib/gd", "GD", "1", "-1"}, &status), "(true,)");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Gdbus({"Korvalent.Document.GetLibraryAlias", "0"}, &status), "('GD',)");
    EXPECT_EQ(Gdbus({"Korvalent.Document.Invoke", "8", "[<0>]"}, &status), "(<'/lib/gd'>,)");
    // Inside a variant gdbus has no declared type to go by, so the 16-bit integer is spelled out.
    // Type 2 is LibMegafile, and position 0 puts /lib/two before /lib/gd.
    EXPECT_EQ(Gdbus({"Korvalent.Document.Invoke", "12", "[<'/lib/two'>, <''>, <int16 2>, <0>]"}, &status),
              "(<true>,)");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/lib/two", "/lib/gd"}));
    EXPECT_EQ(m_doc.GetLibraryType(0), LibMegafile);
    const std::string error = Gdbus({"Korvalent.Document.Invoke", "99", "[]"}, &status);
    EXPECT_NE(status, 0);
    EXPECT_NE(error.find("UnknownMethod"), std::string::npos) << error;
}

} // namespace

TEST_F(DocumentService, FailedSetActiveIsAnErrorWithTheMessage)
{
    // No plotvane.ini template anywhere: the project is saved but cannot become active.
    m_doc.SetPrimaryDirectory(m_box.Root().c_str());
    // The project has a name, so SetActive need not ask for one and gets as far as plotvane.ini.
    m_doc.SetPathName(m_box / "p.kpj");
    const QDBusMessage reply = Call("SetActive");
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QLatin1String(CDocumentAutomation::kFailedError));
    EXPECT_EQ(reply.errorMessage(), QStringLiteral("Unable to read plotvane.ini"));

    CTarnwickOffice office;
    m_host.m_pOffice = &office;
    // The same call is repeated with the file now present in the primary directory, so the first
    // failure can be put down to the missing file alone.
    WriteFile(m_box / "plotvane.ini", "dir [p] /x\n");
    const QDBusMessage done = Call("SetActive");
    EXPECT_EQ(done.type(), QDBusMessage::ReplyMessage) << done.errorMessage().toStdString();
    // The entry marked [p] gets the project's primary directory: "dir [p] /x" becomes "dir [p] "
    // followed by the sandbox root.
    EXPECT_EQ(ReadFile(m_box / "plotvane.ini"), "dir [p] " + m_box.Root() + "\n");
    // A second office object reads the record, so it must have been stored outside the object that
    // made it.
    CTarnwickOffice reader;
    const char *recorded = reader.GetActiveProject();
    // A null pointer must not be given to std::string, so it is replaced by an empty text; the
    // comparison then fails in the ordinary way.
    EXPECT_EQ(std::string(recorded != nullptr ? recorded : ""), m_box / "p.kpj");
    m_host.m_pOffice = nullptr;
}

#include "test_documentautomation.moc"
