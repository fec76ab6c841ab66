// The project tree: the library list's rows (label and picture by type and by what is on
// disk), notifications and keys handed to the node of the current row, and the Delete key
// deleting a library through the document.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "framework/core/idocumentview.h"
#include "framework/core/iuserprompt.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/clibtree.h"
#include "libedit/programpictures.h"
#include "project/cquondeldoc.h"
#include "tests/support/ctesthost.h"

namespace {

// Any question at all is a failure here: these stories ask nothing.
class CNoQuestions : public IUserPrompt {
public:
    PromptAnswer Message(const std::string &text, PromptIcon, PromptButtons) override
    {
        asked.push_back(text);
        return PromptAnswer::Cancel;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return {}; }
    std::vector<std::string> asked;
};

// Redraws the tree after every change, as the project view does.
class CTreeView : public IDocumentView {
public:
    explicit CTreeView(CLibTree &tree) : m_tree(tree) {}
    void OnUpdate(CDocument &document) override
    {
        static_cast<CQuondelDoc &>(document).GetLibraries().Refresh(&m_tree);
    }

private:
    CLibTree &m_tree;
};

// A node that records what reached it.
class CRecordingNode : public CTreeNode {
public:
    void OnActivate(INodeControl *) override { calls.push_back("activate"); }
    void OnSelect(INodeControl *) override { calls.push_back("select"); }
    void OnEvent4BE(INodeControl *) override { calls.push_back("4BE"); }
    void OnEvent4C8(INodeControl *) override { calls.push_back("4C8"); }
    int OnKey(INodeControl *, int key) override
    {
        calls.push_back("key " + std::to_string(key));
        return 1;
    }
    std::vector<std::string> calls;
};

QImage Rendered(const QIcon &icon)
{
    return icon.pixmap(QSize(22, 22)).toImage();
}

void MakeDir(const QString &path)
{
    QVERIFY(QDir().mkpath(path));
}

void MakeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestLibTree : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QWidget m_parent;
    std::string Path(const char *name) const { return (m_dir.path() + "/" + name).toStdString(); }

    // A tree created and set up as the view does it.
    static void SetUp(CLibTree &tree, QWidget &parent)
    {
        QVERIFY(tree.Create(&parent, 1));
        tree.Setup(&parent);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void rowsShowLabelAndPictureByTypeAndByWhatIsOnDisk()
    {
        MakeDir(m_dir.path() + "/ro/sym");
        MakeDir(m_dir.path() + "/ro-nosym");
        MakeDir(m_dir.path() + "/rw");
        MakeDir(m_dir.path() + "/mega");
        MakeFile(m_dir.path() + "/mega/sch.lib");
        MakeDir(m_dir.path() + "/mega-empty");

        struct Case {
            int type;
            std::string path;
            const char *alias;
            std::string label;
            int bitmap;
        };
        const Case cases[] = {
            {LibReadonly, Path("ro"), "std", Path("ro") + " (std)", kBitmapReadonly},
            {LibReadonly, Path("ro-nosym"), "", Path("ro-nosym"), kBitmapReadonlyMissing},
            {LibWriteable, Path("rw"), "mine", Path("rw") + " (mine)", kBitmapWriteable},
            {LibWriteable, Path("absent"), "", Path("absent"), kBitmapWriteableMissing},
            {LibMegafile, Path("mega"), "", Path("mega"), kBitmapMegafile},
            {LibMegafile, Path("mega-empty"), "", Path("mega-empty"), kBitmapMegafileMissing},
            {LibPrimary, Path("absent"), "", Path("absent"), kBitmapPrimary},
        };
        CLibraryGroup group;
        for (const Case &c : cases)
            group.Add(c.type, c.path.c_str(), c.alias);

        CLibTree tree;
        SetUp(tree, m_parent);
        group.InitDisplay(&tree);
        CTreeComponent &component = *tree.Component();

        QCOMPARE(component.GetItemCount(), 1);
        const NodeItem root = component.GetItemAt(0);
        QCOMPARE(root, group.GetRootItem());
        QCOMPARE(component.GetItemText(root), std::string("Plotvane Libraries"));
        QCOMPARE(component.GetItemData(root), nullptr);
        QVERIFY(group.IsShown());

        NodeItem row = component.GetFirstChild(root);
        for (int i = 0; i < group.GetCount(); ++i, row = component.GetNextSibling(row)) {
            const Case &c = cases[i];
            QVERIFY(row != 0);
            QCOMPARE(component.GetItemText(row), c.label);
            QCOMPARE(component.GetItemData(row), static_cast<void *>(static_cast<CTreeNode *>(group.GetAt(i))));
            const QIcon shown = component.PictureIcon(component.GetItemPicture(row));
            QVERIFY(!Rendered(shown).isNull());
            QVERIFY2(Rendered(shown) == Rendered(ProgramPicture(c.bitmap)), c.label.c_str());
        }
        QCOMPARE(row, NodeItem(0));
        group.ReleaseDisplay(&tree);
        QCOMPARE(group.GetRootItem(), NodeItem(0));
    }

    void refreshShowsTheListAsItIsNowAndTestsTheDiskAgain()
    {
        CLibraryGroup group;
        group.Add(LibWriteable, Path("later").c_str(), "");
        group.Add(LibWriteable, Path("other").c_str(), "");
        CLibTree tree;
        SetUp(tree, m_parent);
        group.InitDisplay(&tree);
        CTreeComponent &component = *tree.Component();
        const NodeItem first = component.GetFirstChild(group.GetRootItem());
        QCOMPARE(component.PictureTag(component.GetItemPicture(first)), LibWriteable + kMissingImageOffset);

        MakeDir(m_dir.path() + "/later");
        group.Remove(group.GetAt(1));
        group.Refresh(&tree);

        const NodeItem row = component.GetFirstChild(group.GetRootItem());
        QCOMPARE(component.GetItemText(row), Path("later"));
        QCOMPARE(component.PictureTag(component.GetItemPicture(row)), int(LibWriteable));
        QCOMPARE(component.GetNextSibling(row), NodeItem(0));
        group.ReleaseDisplay(&tree);
    }

    void notificationsAndKeysReachTheNodeOfTheCurrentRowOnly()
    {
        CLibTree tree;
        SetUp(tree, m_parent);
        CTreeComponent &component = *tree.Component();
        CRecordingNode node;
        NodeItemList *list = tree.CreateItemList(2);
        tree.SetListItemText(list, 0, "root");
        tree.SetListItemText(list, 1, "library");
        tree.SetListItemData(list, 1, static_cast<CTreeNode *>(&node));
        tree.InsertTopItems(2, list);
        tree.FreeItemList(list);
        m_parent.show();
        component.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&m_parent));

        // No current row: nothing reaches a node.
        QTest::keyClick(&component, Qt::Key_Delete);
        QCOMPARE(tree.Dispatch(kNotifyItemActivated), 0);
        QVERIFY(node.calls.empty());

        tree.SelectItemAt(0); // the root-like row carries no node
        QTest::keyClick(&component, Qt::Key_Delete);
        QVERIFY(node.calls.empty());

        tree.SelectItemAt(1);
        QCOMPARE(node.calls, (std::vector<std::string>{"select"}));
        tree.Dispatch(kNotifyItemActivated);
        tree.Dispatch(kNotifyItemA);
        tree.Dispatch(kNotifyItemB);
        QTest::keyClick(&component, Qt::Key_Delete);
        QCOMPARE(node.calls, (std::vector<std::string>{"select", "activate", "4BE", "4C8", "key 46"}));

        // A current row that is not selected (QueryCount 0) gets no key.
        tree.SetItemSelected(tree.GetCurrentItem(), false);
        QTest::keyClick(&component, Qt::Key_Delete);
        QCOMPARE(node.calls.size(), size_t(5));
        m_parent.hide();
    }

    void deleteKeyOnALibraryRowDeletesItThroughTheDocument()
    {
        CNoQuestions prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        host.m_pDocument = &document;
        CLibraryGroup &group = document.GetLibraries();
        group.Add(LibWriteable, Path("one").c_str(), "a");
        group.Add(LibWriteable, Path("two").c_str(), "b");
        document.SetModifiedFlag(false);

        CLibTree tree;
        SetUp(tree, m_parent);
        CTreeView view(tree);
        document.AddView(&view);
        group.InitDisplay(&tree);
        CTreeComponent &component = *tree.Component();
        m_parent.show();
        component.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&m_parent));

        component.setCurrentItem(component.RowOf(component.GetFirstChild(group.GetRootItem())));
        QTest::keyClick(&component, Qt::Key_Delete);

        QCOMPARE(document.GetNumLibraries(), 1);
        QCOMPARE(document.GetLibraryPath(0), Path("two"));
        QVERIFY(document.IsModified());
        const NodeItem row = component.GetFirstChild(group.GetRootItem());
        QCOMPARE(component.GetItemText(row), Path("two") + " (b)");
        QCOMPARE(component.GetNextSibling(row), NodeItem(0));
        QVERIFY(prompt.asked.empty());

        document.RemoveView(&view);
        group.ReleaseDisplay(&tree);
        m_parent.hide();
    }

    void everyPictureOfTheLibraryDisplaysIsOursAndSharpAtDoubleScale()
    {
        const int bitmaps[] = {130, 131, 132, 133, 134, 135, 136, 137, 160, 161, 162, 163};
        for (int bitmap : bitmaps) {
            const QIcon icon = ProgramPicture(bitmap);
            QVERIFY2(!icon.isNull(), std::to_string(bitmap).c_str());
            // Drawn from the vector source at the doubled size, not scaled up.
            QCOMPARE(icon.pixmap(QSize(44, 44)).size(), QSize(44, 44));
        }
        QVERIFY(Rendered(ProgramPicture(kBitmapReadonly)) != Rendered(ProgramPicture(kBitmapReadonlyMissing)));
        QVERIFY(ProgramPicture(999).isNull());
    }

    void aSecondInitializeRegistersNoSecondHandler()
    {
        CLibTree tree;
        SetUp(tree, m_parent);
        QVERIFY(tree.Initialize()); // a second time
        CRecordingNode node;
        NodeItemList *list = tree.CreateItemList(1);
        tree.SetListItemData(list, 0, static_cast<CTreeNode *>(&node));
        tree.InsertTopItems(1, list);
        tree.FreeItemList(list);
        tree.SelectItemAt(0);
        QCOMPARE(node.calls, std::vector<std::string>{"select"}); // once
        QCOMPARE(tree.Component()->Notify(0x4A1), 0);
        QCOMPARE(node.calls.size(), size_t(1));
    }

    void aTreeWithoutAControlDoesNothing()
    {
        CLibTree tree;
        tree.Setup(nullptr);
        CLibraryGroup group;
        group.Add(LibPrimary, "/", "");
        group.InitDisplay(&tree);
        QCOMPARE(group.GetRootItem(), NodeItem(0));
        QCOMPARE(tree.GetCurrentItem(), NodeItem(0));
        QVERIFY(!tree.Initialize());
    }
};

QTEST_MAIN(TestLibTree)
#include "test_clibtree.moc"
