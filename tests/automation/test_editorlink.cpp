// The editor link between the project document and the stand-in editor: the type codes
// each library operation sends and takes back, refusals that keep the link, and automation
// errors (vanished, killed, too slow) that drop it once, after which the link stays quiet
// and the document goes on alone.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "automation/ceditorlink.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "suite/cplotvaneeditor.h"
#include "tests/automation/simclient.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/privatebus.h"

namespace {

// Runs a project document against a simulated editor process over D-Bus and checks both ends after
// each operation. The fixture starts the simulator, connects a link to it and hands that link to
// the document's host; document calls then reach the editor through the host's pointer, and a
// separate debug connection reads back what arrived. An editor that refuses blocks the document's
// change but keeps the link. An editor that dies or answers too late drops the link, which clears
// the host's pointer, and the change goes ahead in the document alone.
PrivateBusEnvironment *const bus = RegisterPrivateBus();

// A document whose host holds a link to the stand-in editor while it stays linked.
class LinkedDocument : public ::testing::Test {
protected:
    // Starts the editor with the switches and links the document to it.
    bool Link(const QStringList &switches, int timeoutMs = 10000)
    {
        // The simulator has to be up before the connection attempt, because connecting finds a
        // running editor and does not start one.
        m_sim = StartSim(QStringList{"--quiet"} + switches);
        if (!m_sim)
            return false;
        m_link = CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), timeoutMs);
        if (!m_link)
            return false;
        // The host holds a plain pointer, so a drop has to clear it before the document looks for
        // an editor again. The link object itself stays owned by the fixture, which lets tests go
        // on calling it after the drop.
        QObject::connect(m_link.get(), &CEditorLink::Dropped, [this] {
            ++m_nDrops;
            m_host.m_pEditor = nullptr;
        });
        m_host.m_pEditor = m_link.get();
        return true;
    }

    // Declaration order matters: the document keeps references to the prompt and the host, so both
    // come before it. Destruction runs in reverse, so the link goes before the simulator it talks
    // to and before the host its drop handler writes to.
    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CQuondelDoc m_doc{m_prompt, m_host};
    std::unique_ptr<BusChild> m_sim;
    std::unique_ptr<CEditorLink> m_link;
    int m_nDrops = 0;
};

TEST(EditorLink, ARunningEditorGivesALinkAndNoneGivesNone)
{
    EXPECT_EQ(CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), 1000), nullptr);
    std::unique_ptr<BusChild> sim = StartSim({"--quiet"});
    ASSERT_NE(sim, nullptr);
    const std::unique_ptr<CEditorLink> link = CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), 10000);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsLinked());
    EXPECT_TRUE(link->IsEditorAlive());
    // Gone again: no link.
    sim->Kill();
    ASSERT_TRUE(WaitForBusName(kSimService, false));
    EXPECT_EQ(CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), 1000), nullptr);
}

TEST(EditorLink, DocumentTypesFromTheEditorsCodes)
{
    struct Case {
        int editor;
        int document;
    };
    // Codes 0 to 3 map to document types; codes outside that range, such as 7 and -1, come through
    // unchanged.
    const Case cases[] = {{0, LibPrimary}, {1, LibWriteable}, {2, LibReadonly}, {3, LibMegafile}, {7, 7}, {-1, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(TypeFromEditor(c.editor), c.document) << c.editor;
}

TEST_F(LinkedDocument, AddLibSendsTheEditorsTypeAndPosition)
{
    ASSERT_TRUE(Link({}));
    EXPECT_TRUE(m_doc.AddLib("/r", "R", LibReadonly, -1));
    EXPECT_TRUE(m_doc.AddLib("/w", "", LibWriteable, -1));
    EXPECT_TRUE(m_doc.AddLib("/m", "", LibMegafile, 0));
    EXPECT_TRUE(m_doc.AddLib("/p", "", LibPrimary, 3));
    SimDebug debug;
    // Positions count from 1 on the editor's side and from 0 in the document, where -1 appends.
    // Appending /w to a list of one sends 2, index 0 for /m sends 1, and index 3 for /p sends 4. A
    // primary library added this way goes out as 2, the same code as a read-only one.
    EXPECT_EQ(debug.Calls().filter("AddLibrary"),
              QStringList({"AddLibrary(\"/r\", \"R\", 2, 1)", "AddLibrary(\"/w\", \"\", 1, 2)",
                           "AddLibrary(\"/m\", \"\", 3, 1)", "AddLibrary(\"/p\", \"\", 2, 4)"}));
    EXPECT_EQ(debug.Libraries(), QStringList({"3\t/m\t", "2\t/r\tR", "1\t/w\t", "2\t/p\t"}));
    EXPECT_EQ(m_nDrops, 0);
}

TEST_F(LinkedDocument, PushSendsTheWholeProject)
{
    ASSERT_TRUE(Link({"--library", "1:/old"}));
    m_host.m_pEditor = nullptr; // fill the document alone first
    ASSERT_TRUE(m_doc.AddLib("/r", "", LibReadonly, -1));
    ASSERT_TRUE(m_doc.AddLib("/w", "W", LibWriteable, -1));
    ASSERT_TRUE(m_doc.AddLib("/m", "", LibMegafile, -1));
    ASSERT_TRUE(m_doc.AddLib("/p", "", LibPrimary, -1));
    m_host.m_pEditor = m_link.get();
    // Changing the primary directory triggers the push. The editor's earlier /old entry is gone
    // afterwards, and the primary library arrives as 1 here, not as the 2 a single add sends.
    m_doc.SetPrimaryDirectory("/work/prim");
    SimDebug debug;
    EXPECT_EQ(debug.Value("primary"), "/work/prim");
    EXPECT_EQ(debug.Libraries(), QStringList({"2\t/r\t", "1\t/w\tW", "3\t/m\t", "1\t/p\t"}));
}

TEST_F(LinkedDocument, RefusedNewProjectTakesTheEditorsListBack)
{
    // Each library switch reads as type code, path and optional alias, so 1:/e1:A is a writeable
    // library /e1 with alias A.
    ASSERT_TRUE(Link({"--refuse-new-project", "--library", "0:/e0", "--library", "1:/e1:A", "--library",
                      "2:/e2", "--library", "3:/e3"}));
    m_host.m_pEditor = nullptr;
    ASSERT_TRUE(m_doc.AddLib("/mine", "", LibReadonly, -1));
    m_host.m_pEditor = m_link.get();
    // With the new project refused, the document gives up its own /mine and ends with the editor's
    // four entries, their codes translated to document types.
    EXPECT_EQ(m_doc.RemoveAllLibraries(), 3);
    ASSERT_EQ(m_doc.GetNumLibraries(), 4);
    const int expected[] = {LibPrimary, LibWriteable, LibReadonly, LibMegafile};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_doc.GetLibraryType(i), expected[i]) << i;
        EXPECT_EQ(m_doc.GetLibraryPath(i), "/e" + std::to_string(i));
    }
    EXPECT_EQ(m_doc.GetLibraryAlias(1), "A");
}

TEST_F(LinkedDocument, SearchListKeepsTheEditorsCodes)
{
    ASSERT_TRUE(Link({"--library", "2:/a:x", "--library", "0:/b"}));
    const auto list = m_link->SearchList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    // The link hands over the raw editor codes; translating them is left to the caller.
    EXPECT_EQ((*list)[0].type, 2);
    EXPECT_EQ((*list)[0].alias, "x");
    EXPECT_EQ((*list)[1].type, 0);
    EXPECT_EQ(m_link->GetProjectPath(), "");
}

TEST_F(LinkedDocument, RefusalsKeepTheLinkAndTheDocument)
{
    ASSERT_TRUE(Link({"--refuse-add", "--refuse-remove"}));
    EXPECT_FALSE(m_doc.AddLib("/a", "", LibReadonly, -1));
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    // Only the add refusal is lifted, so the document gets a library on which the remove refusal
    // can then be tried.
    SimDebug().Call("SetRefuseAdd", false);
    ASSERT_TRUE(m_doc.AddLib("/a", "", LibReadonly, -1));
    EXPECT_FALSE(m_doc.DeleteLib(0));
    EXPECT_FALSE(m_doc.IsLibDeleteable("/a", "", LibReadonly));
    EXPECT_EQ(m_doc.GetNumLibraries(), 1);
    EXPECT_TRUE(m_link->IsLinked());
    EXPECT_EQ(m_nDrops, 0);
}

TEST_F(LinkedDocument, EachLinkTellsItsOwnWaitAroundEveryCall)
{
    ASSERT_TRUE(Link({}));
    std::vector<bool> told;
    const QObject receiver; // goes before told, and takes the connection with it
    QObject::connect(m_link.get(), &CEditorLink::Waiting, &receiver,
                     [&told](bool waiting) { told.push_back(waiting); });
    const std::unique_ptr<CEditorLink> other =
        CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), 10000);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsEditorAlive());
    // The call on the second link must leave the first one's listener untold, although both talk
    // to the same editor.
    EXPECT_EQ(told, std::vector<bool>());
    EXPECT_TRUE(m_link->IsEditorAlive());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(LinkedDocument, TextThatCannotBeSentIsRefusedWithoutDropping)
{
    ASSERT_TRUE(Link({}));
    // The byte 0xff never occurs in valid UTF-8, which D-Bus strings require, so the add fails
    // before any call leaves and the editor's log stays empty.
    EXPECT_FALSE(m_doc.AddLib("/lib/\xff", "", LibReadonly, -1));
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    EXPECT_TRUE(m_link->IsLinked());
    EXPECT_EQ(SimDebug().Calls().filter("AddLibrary"), QStringList());
}

TEST_F(LinkedDocument, EditorVanishingMidCallDropsTheLinkOnce)
{
    ASSERT_TRUE(Link({"--quit-on", "AddLibrary"}));
    // Losing the editor during the call does not fail the add, unlike a refusal: the library is
    // kept and the document carries on alone.
    EXPECT_TRUE(m_doc.AddLib("/a", "", LibReadonly, -1));
    EXPECT_EQ(m_doc.GetNumLibraries(), 1);
    EXPECT_EQ(m_nDrops, 1);
    EXPECT_FALSE(m_link->IsLinked());
    EXPECT_EQ(m_host.m_pEditor, nullptr);
    // The dropped link answers without calling anybody and does not report again.
    EXPECT_FALSE(m_link->IsEditorAlive());
    EXPECT_EQ(m_link->NewProject(), std::nullopt);
    EXPECT_EQ(m_link->SearchList(), std::nullopt);
    EXPECT_TRUE(m_doc.AddLib("/b", "", LibReadonly, -1));
    EXPECT_EQ(m_nDrops, 1);
}

TEST_F(LinkedDocument, ErrorInsidePushDropsOnceAndStaysSafe)
{
    // PushToEditor goes on calling the link it holds after NewProject fails: the dropped
    // link must stay safe to call and must not report the drop twice.
    ASSERT_TRUE(Link({"--quit-on", "NewProject"}));
    m_doc.SetPrimaryDirectory("/elsewhere");
    EXPECT_EQ(m_nDrops, 1);
    EXPECT_FALSE(m_link->IsLinked());
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), "/elsewhere");
}

TEST_F(LinkedDocument, KilledEditorIsFoundOutAtTheNextUse)
{
    ASSERT_TRUE(Link({"--library", "1:/a"}));
    ASSERT_TRUE(m_doc.AddLib("/a", "", LibWriteable, -1));
    m_sim->Kill();
    // Waiting until the name has left the bus makes sure the delete meets a missing editor and not
    // one still shutting down.
    ASSERT_TRUE(WaitForBusName(kSimService, false));
    EXPECT_TRUE(m_doc.DeleteLib(0));
    EXPECT_EQ(m_doc.GetNumLibraries(), 0);
    EXPECT_EQ(m_nDrops, 1);
}

TEST_F(LinkedDocument, SlowEditorIsDroppedAfterTheTimeout)
{
    // The editor takes 3000 ms to answer while the link waits 200 ms, so the first call runs out
    // of time although the process is still alive.
    ASSERT_TRUE(Link({"--slow", "3000"}, 200));
    EXPECT_FALSE(m_link->IsEditorAlive());
    EXPECT_EQ(m_nDrops, 1);
    EXPECT_TRUE(m_doc.AddLib("/a", "", LibReadonly, -1));
}

TEST_F(LinkedDocument, OpenWindowsAreReported)
{
    ASSERT_TRUE(Link({"--windows", "2"}));
    EXPECT_TRUE(m_link->EditorHasOpenWindows());
    // The window count changes in the running simulator, so the second answer shows that the link
    // asks again and does not reuse the first reply.
    SimDebug().Call("SetWindows", 0);
    EXPECT_FALSE(m_link->EditorHasOpenWindows());
    EXPECT_TRUE(m_link->IsLinked());
}

} // namespace
