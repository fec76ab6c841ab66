// Moving a library while the stand-in editor is linked: an agreed move changes both lists,
// and a move whose new place the editor refuses puts the library back where it was, in the
// document and (offered again) in the editor, so that a refused move never loses it.

#include <memory>

#include <gtest/gtest.h>

#include "automation/ceditorlink.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "tests/automation/simclient.h"
#include "tests/project/projecttest.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/privatebus.h"

namespace {

PrivateBusEnvironment *const bus = RegisterPrivateBus();

class MoveWithEditor : public ::testing::Test {
protected:
    // Three libraries in both lists, then linked.
    void SetUp() override
    {
        m_sim = StartSim({"--quiet", "--primary", "/prim", "--library", "2:/a:A", "--library", "1:/b",
                          "--library", "3:/c:C"});
        ASSERT_NE(m_sim, nullptr);
        ASSERT_TRUE(m_doc.AddLib("/a", "A", LibReadonly, -1));
        ASSERT_TRUE(m_doc.AddLib("/b", "", LibWriteable, -1));
        ASSERT_TRUE(m_doc.AddLib("/c", "C", LibMegafile, -1));
        m_link = CEditorLink::ConnectToRunningEditor(QDBusConnection::sessionBus(), 10000);
        ASSERT_NE(m_link, nullptr);
        QObject::connect(m_link.get(), &CEditorLink::Dropped, [this] { m_host.m_pEditor = nullptr; });
        m_host.m_pEditor = m_link.get();
    }

    QStringList DocumentPaths() const
    {
        QStringList paths;
        for (int i = 0; i < m_doc.GetNumLibraries(); ++i)
            paths << QString::fromStdString(m_doc.GetLibraryPath(i));
        return paths;
    }

    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CQuondelDoc m_doc{m_prompt, m_host};
    std::unique_ptr<BusChild> m_sim;
    std::unique_ptr<CEditorLink> m_link;
};

TEST_F(MoveWithEditor, AnAgreedMoveChangesBothLists)
{
    EXPECT_TRUE(m_doc.MoveLib(0, 2));
    EXPECT_EQ(DocumentPaths(), QStringList({"/b", "/c", "/a"}));
    SimDebug debug;
    EXPECT_EQ(debug.Libraries(), QStringList({"1\t/b\t", "3\t/c\tC", "2\t/a\tA"}));
    EXPECT_TRUE(m_link->IsLinked());
}

TEST_F(MoveWithEditor, ARefusedAddPutsTheLibraryBackWhereItWas)
{
    struct Case {
        int from;
        int to;
    };
    const Case cases[] = {{0, 2}, {2, 0}, {1, -1}};
    for (const Case &c : cases) {
        SimDebug debug;
        debug.Call(QStringLiteral("SetRefuseAdd"), false);
        const QStringList before = DocumentPaths();
        const QStringList editorBefore = debug.Libraries();
        m_doc.SetModifiedFlag(false);

        // The delete is agreed, the add at the new place refused; the library then goes
        // back (the editor refuses that as well, so the document keeps it alone).
        debug.Call(QStringLiteral("SetRefuseAdd"), true);
        EXPECT_FALSE(m_doc.MoveLib(c.from, c.to)) << c.from << "->" << c.to;
        EXPECT_EQ(DocumentPaths(), before) << c.from << "->" << c.to;
        EXPECT_EQ(m_doc.GetLibraryAlias(c.from), c.from == 1 ? "" : c.from == 0 ? "A" : "C");
        EXPECT_TRUE(m_link->IsLinked());

        // Offered to the editor again at its old position (editor positions count from 1).
        const QStringList adds = debug.Calls().filter(QStringLiteral("AddLibrary"));
        ASSERT_GE(adds.size(), 2);
        EXPECT_TRUE(adds.last().endsWith(QStringLiteral(", %1)").arg(c.from + 1))) << adds.last().toStdString();
        EXPECT_EQ(debug.Libraries().size(), editorBefore.size() - 1);

        // Put the editor back in step for the next case.
        debug.Call(QStringLiteral("SetRefuseAdd"), false);
        m_doc.PushToEditor();
        ASSERT_EQ(debug.Libraries(), editorBefore);
    }
}

// An editor that refuses one position only: the first offer is refused, the second (the
// old position) agreed.
class CRefuseOnceLink : public IEditorLink {
public:
    bool IsEditorAlive() override { return true; }
    bool EditorHasOpenWindows() override { return false; }
    std::optional<bool> CanRemoveLibrary(int) override { return true; }
    std::optional<bool> AddLibrary(const std::string &path, const std::string &, int, int position) override
    {
        adds.push_back(path + "@" + std::to_string(position));
        return adds.size() > 1;
    }
    std::optional<bool> RemoveLibrary(int position) override
    {
        removes.push_back(position);
        return true;
    }
    std::optional<bool> NewProject() override { return true; }
    void SetProjectPath(const std::string &) override {}
    std::optional<std::vector<EditorLibrary>> SearchList() override { return std::vector<EditorLibrary>(); }

    std::vector<std::string> adds;
    std::vector<int> removes;
};

TEST(MoveLibRefused, TheLibraryGoesBackToItsPlaceInTheEditorToo)
{
    Sandbox box;
    CScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc(prompt, host);
    ASSERT_TRUE(doc.AddLib("/a", "A", LibReadonly, -1));
    ASSERT_TRUE(doc.AddLib("/b", "", LibWriteable, -1));
    ASSERT_TRUE(doc.AddLib("/c", "", LibWriteable, -1));
    CRefuseOnceLink link;
    host.m_pEditor = &link;

    EXPECT_FALSE(doc.MoveLib(0, 1));
    EXPECT_EQ(link.removes, std::vector<int>({1}));
    EXPECT_EQ(link.adds, std::vector<std::string>({"/a@2", "/a@1"}));
    ASSERT_EQ(doc.GetNumLibraries(), 3);
    EXPECT_EQ(doc.GetLibraryPath(0), "/a");
    EXPECT_EQ(doc.GetLibraryAlias(0), "A");
    EXPECT_EQ(doc.GetLibraryType(0), LibReadonly);
    EXPECT_EQ(doc.GetLibraryPath(1), "/b");
}

} // namespace
