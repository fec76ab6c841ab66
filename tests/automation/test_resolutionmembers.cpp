// ResolveName and PreviewMove on the document's service, called over the private bus as
// another program would: their places and changes, their names in the introspection, the
// refusals of unfitting arguments, and answers while a dialog is up (nobody is asked).

#include <gtest/gtest.h>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QRegularExpression>

#include "automation/cdocumentautomation.h"
#include "automation/iautomationroutes.h"
#include "automation/resolutionreplies.h"
#include "framework/core/cunattendedprompt.h"
#include "project/cquondeldoc.h"
#include "tests/automation/serveddocument.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/privatebus.h"

namespace {

// A fixture builds two libraries and a primary directory on disk, serves a document over the
// session bus from the test process, and calls it back through that bus. Each reply is flattened
// into a list of strings joined with bars, so one comparison covers both answers and refusals. The
// members are reached by name and also through Invoke with a numeric id, and both ways have to
// give the same answer. The routes object stands for the program's window: its two fields let a
// test pretend that a dialog is up or that a ready index exists.
PrivateBusEnvironment *const bus = RegisterPrivateBus();

const QString kService = QStringLiteral("Korvalent.Document");
const QString kPath = QStringLiteral("/Korvalent/Document");
const QString kInterface = QStringLiteral("Korvalent.Document");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// Inert routes: commands and dialogs do nothing, and only the two public fields change what the
// service sees.
class QuietRoutes : public IAutomationRoutes {
public:
    void PostCommand(int) override {}
    bool EditorHasOpenWindows() override { return false; }
    bool HasWindow(Window) const override { return false; }
    void RunLibrariesDialog() override {}
    bool RunWizardDialog() override { return false; }
    void RunTutorialWizard(const char *) override {}
    bool ModalWindowOpen() const override { return modal; }
    // Null, the default, means the window has no current index, and the members then read the
    // disk. The project passed in is ignored, so a test must itself set an index that fits the
    // document.
    std::shared_ptr<const ResolutionIndex> CurrentResolution(const KpjProject &) const override { return current; }

    bool modal = false;
    std::shared_ptr<const ResolutionIndex> current; // the window's index, when it is current
};

class ResolutionMembers : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running. The files are laid out so that
    // res.sym exists in both libraries under different case, cap.sym only in b, and top only as a
    // schematic of the primary directory.
    void SetUp() override
    {
        // QtDBus can marshal only registered custom types, so this comes before the first call.
        RegisterResolutionReplyTypes();
        for (const char *file : {"a/sym/res.sym", "b/sym/RES.sym", "b/sym/cap.sym", "primary/sch/top"})
            WriteFile(m_box / file, "");
        m_doc.TakePrimaryDirectory(m_box / "primary");
        // Position -1 appends, so a gets index 0 and b index 1; the expected orders and the moves
        // below rely on that.
        ASSERT_TRUE(m_doc.AddLib((m_box / "a").c_str(), "std", LibReadonly, -1));
        ASSERT_TRUE(m_doc.AddLib((m_box / "b").c_str(), "", LibWriteable, -1));
        m_served = std::make_unique<CServedDocument>(m_automation);
        ASSERT_TRUE(m_served->IsServed());
    }
    void TearDown() override { m_served.reset(); }

    QDBusMessage Call(const QString &member, const QVariantList &arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, member);
        call.setArguments(arguments);
        // The served object lives in this same process, so the wait of at most 10 seconds keeps
        // the event loop running.
        return QDBusConnection::sessionBus().call(call, QDBus::BlockWithGui, 10000);
    }
    // "path|alias|type" for each place, or the error name.
    QStringList Places(const QDBusMessage &reply)
    {
        // An error becomes a single line holding its name, which keeps a refusal distinct from a
        // successful but empty answer.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {reply.errorName()};
        QVariant value = reply.arguments().value(0);
        // A reply to Invoke carries its result inside a variant, while a call by name carries it
        // bare; taking off that one layer lets the same reader serve both.
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        QList<BusNamePlace> places;
        value.value<QDBusArgument>() >> places;
        QStringList lines;
        for (const BusNamePlace &place : places)
            lines << QStringLiteral("%1|%2|%3").arg(place.path, place.alias).arg(place.type);
        return lines;
    }
    QStringList Changes(const QDBusMessage &reply)
    {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {reply.errorName()};
        QVariant value = reply.arguments().value(0);
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        QList<BusNameChange> changes;
        value.value<QDBusArgument>() >> changes;
        QStringList lines;
        // The four texts are substituted in one pass, so a percent sign and digit within a path is
        // not taken for a later placeholder.
        for (const BusNameChange &change : changes)
            lines << QStringLiteral("%1|%2|%3|%4").arg(change.name, change.kind, change.from, change.to);
        return lines;
    }
    // Each argument is boxed in its own variant so that strings and integers fit into one list,
    // which travels as the second argument beside the id.
    QDBusMessage Invoke(int id, const QVariantList &arguments)
    {
        QVariantList boxed;
        for (const QVariant &argument : arguments)
            boxed.append(QVariant::fromValue(QDBusVariant(argument)));
        return Call(QStringLiteral("Invoke"), {id, boxed});
    }
    QString Dir(const char *name) { return QString::fromStdString(m_box / name); }

    Sandbox m_box;
    CScriptedPrompt m_prompt; // nothing is expected: a member never asks
    CPromptRouter m_router{m_prompt};
    CTestHost m_host;
    CQuondelDoc m_doc{m_router, m_host};
    QuietRoutes m_routes;
    CDocumentAutomation m_automation{m_doc, m_routes, m_router};
    std::unique_ptr<CServedDocument> m_served;
};

} // namespace

TEST_F(ResolutionMembers, ResolveNameGivesEveryPlaceInSearchOrder)
{
    const QString a = Dir("a"), b = Dir("b"), primary = Dir("primary");
    // The name is matched without regard to case, and each place is the library's directory, not
    // the file found in it. The last number is the type: 0 for the read-only a, 1 for the
    // writeable b, and 3 for the primary directory below.
    EXPECT_EQ(Places(Call("ResolveName", {"Res.Sym", "sym"})), (QStringList{a + "|std|0", b + "||1"}));
    EXPECT_EQ(Places(Call("ResolveName", {"top", "sch"})), (QStringList{primary + "||3"}));
    // The file exists only as a schematic; asking for it as a symbol succeeds with no places
    // rather than failing.
    EXPECT_EQ(Places(Call("ResolveName", {"top", "sym"})), QStringList{});
    EXPECT_EQ(Places(Invoke(CDocumentAutomation::idResolveName, {"cap.sym", "sym"})), (QStringList{b + "||1"}));
    // A dialog of the program being up does not keep a reading member waiting.
    m_routes.modal = true;
    EXPECT_EQ(Places(Call("ResolveName", {"cap.sym", "sym"})), (QStringList{b + "||1"}));
}

TEST_F(ResolutionMembers, PreviewMoveNamesTheChangesAndLeavesTheListAlone)
{
    const QString a = Dir("a"), b = Dir("b");
    // Moving b to the front makes its RES.sym win over a's res.sym, so the name now resolves to b
    // instead of a. cap.sym is found in b either way and is not listed.
    EXPECT_EQ(Changes(Call("PreviewMove", {1, 0})), (QStringList{"RES.sym|sym|" + a + "|" + b}));
    // A target of -1 means the end: a goes behind b, which gives the same order as the move above.
    EXPECT_EQ(Changes(Call("PreviewMove", {0, -1})), (QStringList{"RES.sym|sym|" + a + "|" + b}));
    EXPECT_EQ(Changes(Call("PreviewMove", {0, 0})), QStringList{});
    EXPECT_EQ(Changes(Invoke(CDocumentAutomation::idPreviewMove, {1, 0})), (QStringList{"RES.sym|sym|" + a + "|" + b}));
    EXPECT_EQ(m_doc.GetLibraryPath(0), a.toStdString());
    EXPECT_EQ(m_doc.GetLibraryPath(1), b.toStdString());
}

TEST_F(ResolutionMembers, UnfittingArgumentsAreRefused)
{
    EXPECT_EQ(Places(Call("ResolveName", {"res.sym", "pcb"})), QStringList{kInvalidArgs});
    EXPECT_EQ(Places(Call("ResolveName", {"", "sym"})), QStringList{kInvalidArgs});
    EXPECT_EQ(Places(Call("ResolveName", {"a\nb", "sym"})), QStringList{kInvalidArgs});
    EXPECT_EQ(Places(Call("ResolveName", {"res.sym"})), QStringList{kInvalidArgs});
    // With two libraries the source must be 0 or 1. A target of 2 is refused as well, while -1 is
    // refused only as a source.
    EXPECT_EQ(Changes(Call("PreviewMove", {2, 0})), QStringList{kInvalidArgs});
    EXPECT_EQ(Changes(Call("PreviewMove", {0, 2})), QStringList{kInvalidArgs});
    EXPECT_EQ(Changes(Call("PreviewMove", {-1, 0})), QStringList{kInvalidArgs});
    // Variants can hold a value of another type, so Invoke's own signature does not rule out the
    // text where an index belongs.
    EXPECT_EQ(Changes(Invoke(CDocumentAutomation::idPreviewMove, {QStringLiteral("x"), 0})), QStringList{kInvalidArgs});
}

TEST_F(ResolutionMembers, TheIntrospectionNamesTheirArguments)
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                       QStringLiteral("Introspect")),
        QDBus::BlockWithGui, 10000);
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    // Dropping the white space between tags makes the match independent of indentation, though
    // attribute order still counts.
    const QRegularExpression between(QStringLiteral(">\\s+<"));
    const QString xml = reply.arguments().value(0).toString().replace(between, QStringLiteral("><"));
    // The raw strings need the x delimiter because a signature such as a(ssi) followed by a quote
    // would end a plain one early.
    for (const char *fragment :
         {R"x(<method name="ResolveName"><arg name="name" type="s" direction="in"/><arg name="kind" type="s" direction="in"/><arg name="places" type="a(ssi)" direction="out"/></method>)x",
          R"x(<method name="PreviewMove"><arg name="from" type="i" direction="in"/><arg name="to" type="i" direction="in"/><arg name="changes" type="a(ssss)" direction="out"/></method>)x"})
        EXPECT_NE(xml.indexOf(QLatin1String(fragment)), -1) << fragment << "\nin\n" << xml.toStdString();
}

TEST_F(ResolutionMembers, TheWindowsCurrentIndexIsAskedInsteadOfReadingTheDisk)
{
    const QString a = Dir("a"), b = Dir("b");
    // The index is a snapshot of the disk as it is now, taken from the document's own record so
    // that it fits the library list.
    std::optional<ResolutionIndex> built = BuildResolutionIndex(m_doc.ToRecord());
    ASSERT_TRUE(built);
    m_routes.current = std::make_shared<const ResolutionIndex>(std::move(*built));
    // The same answers as from a reading of the disk...
    EXPECT_EQ(Places(Call("ResolveName", {"Res.Sym", "sym"})), (QStringList{a + "|std|0", b + "||1"}));
    EXPECT_EQ(Changes(Call("PreviewMove", {1, 0})), (QStringList{"RES.sym|sym|" + a + "|" + b}));
    // ...and they come from the index: a file it has not heard of is not there.
    WriteFile(m_box / "a/sym/late.sym", "");
    EXPECT_EQ(Places(Call("ResolveName", {"late.sym", "sym"})), QStringList{});
    // Without an index the next call reads the disk again and finds the late file in a.
    m_routes.current.reset();
    EXPECT_EQ(Places(Call("ResolveName", {"late.sym", "sym"})), (QStringList{a + "|std|0"}));
}
