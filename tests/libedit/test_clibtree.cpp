// The project tree: the library list's rows (label and picture by type and by what is on
// disk), kept in step row by row after library operations, notifications and keys reported
// with the node of the current row, and the Delete key deleting a library through the
// document.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/core/idocumentview.h"
#include "framework/core/iuserprompt.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/clibrarygroupdisplay.h"
#include "libedit/clibtree.h"
#include "framework/widgets/programpictures.h"
#include "project/cquondeldoc.h"
#include "project/librarychange.h"
#include "tests/support/ctesthost.h"

namespace {

// Any question at all is a failure here: these stories ask nothing.
class CNoQuestions : public IUserPrompt {
public:
    // Keeps the English text, so that a test can check at its end that nothing was asked and, if
    // something was, see what. The answer is Cancel.
    PromptAnswer Show(const UserMessage &message, PromptIcon, PromptButtons) override
    {
        const std::string text = message.English();
        asked.push_back(text);
        return PromptAnswer::Cancel;
    }
    // An empty optional stands for no file chosen, here and in the save form.
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return {}; }
    std::vector<std::string> asked;
};

// Keeps the tree in step with the document as the project view does: the row of a library
// that came or went alone, or the whole tree. Counts the whole redraws.
class CTreeView : public IDocumentView {
public:
    // Only a reference to the display is kept, so the display must outlive the view. The tests
    // declare it first for that reason.
    explicit CTreeView(CLibraryGroupDisplay &display) : m_display(display) {}
    void OnUpdate(CDocument &) override
    {
        ++refreshes;
        m_display.Refresh();
    }
    // The cast gives null for any other kind of hint. ShowChange answers false when it cannot show
    // the change as a single row. Both cases fall back to OnUpdate, so refreshes counts every
    // redraw that was not done row by row.
    void OnHintedUpdate(CDocument &document, const CUpdateHint &hint) override
    {
        const auto *change = dynamic_cast<const CLibraryChange *>(&hint);
        if (!change || !m_display.ShowChange(*change))
            OnUpdate(document);
    }
    int refreshes = 0;

private:
    CLibraryGroupDisplay &m_display;
};

// A node that records the tree's events reported with it (and acts on every key).
class CRecordingNode : public CTreeNode {
public:
    // The connections have no context object, so nothing cuts them when the node goes: the node
    // must exist for as long as the tree can emit. Calling this twice on one tree would record
    // each event twice.
    void Listen(CLibTree &tree)
    {
        // Builds one handler per event name. A row without a node reports null, which never equals
        // this, so it leaves no entry.
        const auto record = [this](const char *event) {
            return [this, event](CTreeNode *node) {
                if (node == this)
                    calls.push_back(event);
            };
        };
        QObject::connect(&tree, &CLibTree::Selected, record("select"));
        QObject::connect(&tree, &CLibTree::Activated, record("activate"));
        QObject::connect(&tree, &CLibTree::Expanded, record("expanded"));
        QObject::connect(&tree, &CLibTree::Collapsed, record("collapsed"));
        // The answer goes back through the pointer while the signal is being emitted, which works
        // because the connection is direct. Setting it tells the tree that the key was used.
        QObject::connect(&tree, &CLibTree::KeyPressed, [this](CTreeNode *node, int key, bool *actedOn) {
            if (node == this) {
                calls.push_back("key " + std::to_string(key));
                *actedOn = true;
            }
        });
    }
    std::vector<std::string> calls;
};

// QIcon has no comparison, so pictures are compared as pixels at one fixed size. Two null icons
// would give equal null images, so callers check for null first.
QImage Rendered(const QIcon &icon)
{
    return icon.pixmap(QSize(22, 22)).toImage();
}

// Creates missing parents too, and an existing directory is no error. A failed QVERIFY returns
// only from this helper: the failure is recorded, but the calling test runs on.
void MakeDir(const QString &path)
{
    QVERIFY(QDir().mkpath(path));
}

// Opening for writing creates the file empty, and the destructor closes it. The directory must
// already be there.
void MakeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// The tests share one temporary directory, and what one creates stays for those after it. Each
// therefore uses names of its own, and "absent" must never be created, since rows rely on it
// missing.
class TestLibTree : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QWidget m_parent;
    // Returns a string by value, so a c_str() taken from it is good only until the end of the full
    // expression, as when it is passed straight to a call.
    std::string Path(const char *name) const { return (m_dir.path() + "/" + name).toStdString(); }

    // A tree created and set up as the view does it.
    static void SetUp(CLibTree &tree, QWidget &parent)
    {
        // The control has to exist before Setup works on it. If Create fails, the helper returns
        // before Setup.
        QVERIFY(tree.Create(&parent, 1));
        tree.Setup(&parent);
    }

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so no test works
    // without the directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // What makes a library present depends on its type: a read-only one needs a sym directory
    // inside, a writeable one only its own directory, a megafile one the file sch.lib. The primary
    // one keeps its picture even though its path is absent.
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
        // The label is the path alone when the alias is empty, otherwise the path followed by the
        // alias in brackets.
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
            group.Add(static_cast<LibraryType>(c.type), c.path.c_str(), c.alias);

        CLibTree tree;
        SetUp(tree, m_parent);
        CLibraryGroupDisplay display(tree, &group);
        display.InitDisplay();
        CTreeComponent &component = *tree.Component();

        // The count is 1 although the root has a child for each library, so the rows below it are
        // reached through GetFirstChild and GetNextSibling.
        QCOMPARE(component.GetItemCount(), 1);
        const NodeItem root = component.GetItemAt(0);
        QCOMPARE(root, display.GetRootItem());
        QCOMPARE(component.GetItemText(root), std::string("Plotvane Libraries"));
        // The root carries no node, so events on it concern no library.
        QCOMPARE(component.GetItemData(root), nullptr);
        QVERIFY(display.IsShown());

        // Walks the list and the sibling rows together. The check after the loop, that the next
        // row is 0, rules out surplus rows.
        NodeItem row = component.GetFirstChild(root);
        for (int i = 0; i < group.GetCount(); ++i, row = component.GetNextSibling(row)) {
            const Case &c = cases[i];
            QVERIFY(row != 0);
            QCOMPARE(component.GetItemText(row), c.label);
            // Item data is an untyped pointer holding the address of the CTreeNode part. That may
            // differ from the address of the library object, so the cast to the base must come
            // before the cast to void.
            QCOMPARE(component.GetItemData(row), static_cast<void *>(static_cast<CTreeNode *>(group.GetAt(i))));
            const QIcon shown = component.PictureIcon(component.GetItemPicture(row));
            QVERIFY(!Rendered(shown).isNull());
            QVERIFY2(Rendered(shown) == Rendered(ProgramPicture(c.bitmap)), c.label.c_str());
        }
        QCOMPARE(row, NodeItem(0));
        display.ReleaseDisplay();
        QCOMPARE(display.GetRootItem(), NodeItem(0));
    }

    // An entry is looked up on disk once and keeps the result until its path is set. DiskTests
    // counts the lookups, which makes the caching visible.
    void refreshShowsTheListAsItIsNowAndTestsOnlyEntriesNotTestedSince()
    {
        CLibraryGroup group;
        group.Add(LibWriteable, Path("later").c_str(), "");
        group.Add(LibWriteable, Path("other").c_str(), "");
        QCOMPARE(group.DiskTests(), 0L); // nothing is tested before a row asks
        CLibTree tree;
        SetUp(tree, m_parent);
        CLibraryGroupDisplay display(tree, &group);
        display.InitDisplay();
        CTreeComponent &component = *tree.Component();
        const NodeItem first = component.GetFirstChild(display.GetRootItem());
        // The tag of a missing library is its type plus the offset, so one number tells both
        // facts.
        QCOMPARE(component.PictureTag(component.GetItemPicture(first)), LibWriteable + kMissingImageOffset);
        QCOMPARE(group.DiskTests(), 2L); // one per row

        // The list as it is now; the entry shown before keeps its picture untested, the new
        // one is tested.
        MakeDir(m_dir.path() + "/later");
        // Made before the entry is added, so the new row's first lookup finds it.
        MakeDir(m_dir.path() + "/added");
        group.Remove(group.GetAt(1));
        group.Add(LibWriteable, Path("added").c_str(), "");
        display.Refresh();
        NodeItem row = component.GetFirstChild(display.GetRootItem());
        QCOMPARE(component.GetItemText(row), Path("later"));
        QCOMPARE(component.PictureTag(component.GetItemPicture(row)), LibWriteable + kMissingImageOffset);
        row = component.GetNextSibling(row);
        QCOMPARE(component.GetItemText(row), Path("added"));
        QCOMPARE(component.PictureTag(component.GetItemPicture(row)), int(LibWriteable));
        QCOMPARE(component.GetNextSibling(row), NodeItem(0));
        // Two lookups from the first drawing plus one for the new entry. The redraw asked nothing
        // about "later", which is why that row still shows as missing although its directory now
        // exists.
        QCOMPARE(group.DiskTests(), 3L);

        // A path set anew is tested anew.
        group.GetAt(0)->SetPath(Path("later"));
        // The path set is the same text as before: setting it is what discards the old result.
        // Only this entry is looked up again, so the count goes from 3 to 4.
        display.Refresh();
        row = component.GetFirstChild(display.GetRootItem());
        QCOMPARE(component.PictureTag(component.GetItemPicture(row)), int(LibWriteable));
        QCOMPARE(group.DiskTests(), 4L);
        display.ReleaseDisplay();
    }

    // Runs a chain of operations on one document, each starting from the list the last one left.
    // After every step the tree must match the list without a whole redraw, and untouched rows
    // must keep their handles.
    void libraryOperationsChangeOnlyTheirRowsAndKeepTheTreeInStep()
    {
        CNoQuestions prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        MakeDir(m_dir.path() + "/step/present/sym");
        for (const char *name : {"step/a", "step/b", "step/c"})
            QVERIFY(document.AddLib(Path(name).c_str(), "", LibWriteable, -1)); // all missing
        CLibraryGroup &group = document.GetLibraries();
        CLibTree tree;
        SetUp(tree, m_parent);
        CLibraryGroupDisplay display(tree, &group);
        CTreeView view(display);
        document.AddView(&view);
        display.InitDisplay();
        CTreeComponent &component = *tree.Component();
        const NodeItem root = display.GetRootItem();

        // The rows shown before each step: those of the libraries it did not touch stay (an
        // entry's address may be reused by the next one, so rows are told by their handles).
        std::set<NodeItem> before;
        // Takes the handles of the rows as they stand now, for comparison after the next step.
        const auto remember = [&] {
            before.clear();
            for (int i = 0; i < component.GetChildCount(root); ++i)
                before.insert(component.GetChildAt(root, i));
        };
        // rowsGone is how many of the remembered rows the step should have removed. A failed check
        // leaves only the lambda, so the snapshot is then not renewed.
        const auto verifyInStep = [&](const char *step, size_t rowsGone) {
            QVERIFY2(component.GetChildCount(root) == group.GetCount(), step);
            size_t kept = 0;
            for (int i = 0; i < group.GetCount(); ++i) {
                const CPlotvaneLibrary *entry = group.GetAt(i);
                const NodeItem row = component.GetChildAt(root, i);
                QVERIFY2(component.GetItemData(row) == static_cast<const CTreeNode *>(entry), step);
                QVERIFY2(component.GetItemText(row) == entry->GetLabel(), step);
                QVERIFY2(component.PictureTag(component.GetItemPicture(row)) == entry->GetImage(), step);
                kept += before.count(row);
            }
            // Moving one of three libraries keeps two handles and loses one, 2 + 1 = 3. Had all
            // rows been rebuilt with new handles, kept would be 0 and the sum 1.
            QVERIFY2(kept + rowsGone == before.size(), step);
            QVERIFY2(view.refreshes == 0, step);
            remember();
        };
        remember();

        // What the disk says now reaches the new row only: "a" stays shown as missing.
        MakeDir(m_dir.path() + "/step/a");
        QVERIFY(document.AddLib(Path("step/present").c_str(), "p", LibReadonly, -1));
        verifyInStep("append", 0);
        // The library just added has its sym directory and shows as present. The first one keeps
        // the missing picture from its earlier lookup.
        QCOMPARE(component.PictureTag(component.GetItemPicture(component.GetChildAt(root, 3))), int(LibReadonly));
        QCOMPARE(component.PictureTag(component.GetItemPicture(component.GetChildAt(root, 0))),
                 LibWriteable + kMissingImageOffset);

        QVERIFY(document.AddLib(Path("step/first").c_str(), "", LibMegafile, 0));
        verifyInStep("insert at the front", 0);
        QVERIFY(document.AddLib(Path("step/middle").c_str(), "m", LibPrimary, 2));
        verifyInStep("insert in the middle", 0);
        // The list is now first, a, middle, b, c, present. The three deletions take first, present
        // and middle, and leave a, b, c.
        QVERIFY(document.DeleteLib(0));
        verifyInStep("delete the first", 1);
        QVERIFY(document.DeleteLib(group.GetCount() - 1));
        verifyInStep("delete the last", 1);
        QVERIFY(document.DeleteLib(1));
        verifyInStep("delete in the middle", 1);
        // A move takes the library's row out and inserts a new one at the target, so one old
        // handle goes although the number of rows stays the same.
        QVERIFY(document.MoveLib(0, group.GetCount() - 1));
        verifyInStep("move the first to the end", 1);
        QVERIFY(document.MoveLib(group.GetCount() - 1, 0));
        verifyInStep("move the last to the front", 1);
        QVERIFY(!document.DeleteLib(group.GetCount())); // nothing changes, nothing redrawn
        verifyInStep("a refused delete", 0);
        // Read before the loop, which empties the list without renewing the snapshot. All
        // remembered rows are then gone at once: 0 kept plus 3 gone.
        const size_t all = static_cast<size_t>(group.GetCount());
        while (group.GetCount() > 0)
            QVERIFY(document.DeleteLib(0));
        verifyInStep("delete them all", all);
        // With no library left the display does not count as shown, yet the root row is still
        // there to take the next one.
        QVERIFY(!display.IsShown());
        QVERIFY(document.AddLib(Path("step/again").c_str(), "", LibWriteable, 0));
        verifyInStep("add to an empty list", 0);
        QVERIFY(display.IsShown());

        // The whole tree is drawn again where the whole list changes.
        document.RemoveAllLibraries();
        // Clearing the list comes as one redraw, not as one hint per library, and the root handle
        // from the start is still good.
        QCOMPARE(view.refreshes, 1);
        QCOMPARE(component.GetChildCount(root), 0);

        // The view is taken off the document before it goes out of scope, so the document is not
        // left pointing to it. The display is released while its tree still exists.
        document.RemoveView(&view);
        display.ReleaseDisplay();
    }

    // Changes made directly on the group send the view nothing. The next operation's hint then
    // describes one change while the tree lacks more than that, and the view must notice this and
    // draw the whole tree.
    void aTreeOutOfStepWithTheListIsDrawnAsAWhole()
    {
        CNoQuestions prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        CLibraryGroup &group = document.GetLibraries();
        group.Add(LibWriteable, Path("one").c_str(), "");
        CLibTree tree;
        SetUp(tree, m_parent);
        CLibraryGroupDisplay display(tree, &group);
        CTreeView view(display);
        document.AddView(&view);
        display.InitDisplay();
        CTreeComponent &component = *tree.Component();
        const NodeItem root = display.GetRootItem();

        // The cases run in order on one document and one tree, so each starts from the list the
        // one before left. Reordering them changes what the indexes refer to.
        struct Case {
            const char *name;
            std::function<void()> behindTheViewsBack;
            std::function<bool()> operation;
        };
        const Case cases[] = {
            {"a library added unseen, then another",
             [&] { group.Add(LibWriteable, Path("unseen").c_str(), ""); },
             [&] { return document.AddLib(Path("two").c_str(), "", LibWriteable, -1); }},
            {"a library removed unseen, then another deleted",
             [&] { group.Remove(group.GetAt(0)); }, [&] { return document.DeleteLib(0); }},
            {"two libraries swapped unseen, then one added between them",
             [&] {
                 // The list holds only "two" at this point, so these make it two, x, y.
                 group.Add(LibWriteable, Path("x").c_str(), "");
                 group.Add(LibWriteable, Path("y").c_str(), "");
                 // Brings the tree level with the list first, so that the edits below are the only
                 // thing it has not seen.
                 document.UpdateAllViews();
                 // Turns two, x, y into x, x, y. There are still three entries, so the number of
                 // rows would fit after the next insertion: only comparing the entries themselves
                 // shows that the tree is stale.
                 group.Remove(group.GetAt(0));
                 group.InsertAt(LibWriteable, Path("x").c_str(), "", 1);
             },
             [&] { return document.AddLib(Path("z").c_str(), "", LibWriteable, 1); }},
        };
        for (const Case &c : cases) {
            c.behindTheViewsBack();
            // Reset after the unseen change, because the last case draws the tree inside it. What
            // is counted next belongs to the operation alone.
            view.refreshes = 0;
            QVERIFY2(c.operation(), c.name);
            QVERIFY2(view.refreshes == 1, c.name);
            QVERIFY2(component.GetChildCount(root) == group.GetCount(), c.name);
            // The right number of rows is not enough: each row must also carry the node of the
            // entry at its index.
            for (int i = 0; i < group.GetCount(); ++i)
                QVERIFY2(component.GetItemData(component.GetChildAt(root, i)) ==
                             static_cast<CTreeNode *>(group.GetAt(i)),
                         c.name);
        }
        document.RemoveView(&view);
        display.ReleaseDisplay();
    }

    // Builds two rows by hand, without a display, so that only the tree's own reporting is tested.
    // Just the second row carries a node.
    void notificationsAndKeysReachTheNodeOfTheCurrentRowOnly()
    {
        CLibTree tree;
        SetUp(tree, m_parent);
        CTreeComponent &component = *tree.Component();
        CRecordingNode node;
        node.Listen(tree);
        NodeItemList *list = component.CreateItemList(2);
        component.SetListItemText(list, 0, "root");
        component.SetListItemText(list, 1, "library");
        // The node is stored through its base pointer, the type in which the tree hands it back to
        // the listeners.
        component.SetListItemData(list, 1, static_cast<CTreeNode *>(&node));
        component.InsertTopItems(2, list);
        // The item list only carries the rows into the component and is freed once they are
        // inserted.
        component.FreeItemList(list);
        m_parent.show();
        component.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&m_parent));

        // No current row: nothing reaches a node.
        QTest::keyClick(&component, Qt::Key_Delete);
        // Without a current row the notification is answered with 0.
        QCOMPARE(tree.Dispatch(kNotifyItemActivated), 0);
        QVERIFY(node.calls.empty());

        component.SelectItemAt(0); // the root-like row carries no node
        QTest::keyClick(&component, Qt::Key_Delete);
        QVERIFY(node.calls.empty());

        component.SelectItemAt(1);
        // Making the row current is itself reported as a selection, so the record is not empty
        // before the first notification is sent.
        QCOMPARE(node.calls, (std::vector<std::string>{"select"}));
        tree.Dispatch(kNotifyItemActivated);
        tree.Dispatch(kNotifyItemExpanded);
        tree.Dispatch(kNotifyItemCollapsed);
        QTest::keyClick(&component, Qt::Key_Delete);
        // Delete arrives as 46, not as the value of Qt::Key_Delete, so nodes must compare with the
        // tree's own key numbers.
        QCOMPARE(node.calls, (std::vector<std::string>{"select", "activate", "expanded", "collapsed", "key 46"}));

        // A current row that is not selected (QueryCount 0) gets no key.
        component.SetItemSelected(component.GetCurrentItem(), false);
        QTest::keyClick(&component, Qt::Key_Delete);
        // Still five entries: taking the selection off was not recorded as an event, and the key
        // after it was not passed on.
        QCOMPARE(node.calls.size(), size_t(5));
        m_parent.hide();
    }

    // Follows the key from the control to the document and back: the row's library is deleted, the
    // document is marked as modified, and the view brings the tree in step.
    void deleteKeyOnALibraryRowDeletesItThroughTheDocument()
    {
        CNoQuestions prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        CLibraryGroup &group = document.GetLibraries();
        group.Add(LibWriteable, Path("one").c_str(), "a");
        group.Add(LibWriteable, Path("two").c_str(), "b");
        // The check after the Insert key needs a clean start, whatever filling the group did to
        // the flag.
        document.SetModifiedFlag(false);

        CLibTree tree;
        SetUp(tree, m_parent);
        CLibraryGroupDisplay display(tree, &group);
        CTreeView view(display);
        document.AddView(&view);
        display.InitDisplay();
        CTreeComponent &component = *tree.Component();
        m_parent.show();
        component.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&m_parent));

        // Makes the first library's row current through the Qt view itself. The root would not do,
        // as it carries no library.
        component.setCurrentIndex(component.IndexOf(component.GetFirstChild(display.GetRootItem())));
        QTest::keyClick(&component, Qt::Key_Insert); // another key deletes nothing
        QCOMPARE(document.GetNumLibraries(), 2);
        QVERIFY(!document.IsModified());
        QTest::keyClick(&component, Qt::Key_Delete);

        QCOMPARE(document.GetNumLibraries(), 1);
        QCOMPARE(document.GetLibraryPath(0), Path("two"));
        QVERIFY(document.IsModified());
        // The remaining row must be the second library's, with its alias, and have no sibling: the
        // tree followed the deletion.
        const NodeItem row = component.GetFirstChild(display.GetRootItem());
        QCOMPARE(component.GetItemText(row), Path("two") + " (b)");
        QCOMPARE(component.GetNextSibling(row), NodeItem(0));
        // Deleting by key asks for no confirmation.
        QVERIFY(prompt.asked.empty());

        document.RemoveView(&view);
        display.ReleaseDisplay();
        m_parent.hide();
    }

    void everyPictureOfTheLibraryDisplaysIsOursAndSharpAtDoubleScale()
    {
        const int bitmaps[] = {130, 131, 132, 133, 134, 135, 136, 137, 160, 161, 162, 163};
        // The number is used as the failure text, so a missing picture can be told from the
        // others.
        for (int bitmap : bitmaps) {
            const QIcon icon = ProgramPicture(bitmap);
            QVERIFY2(!icon.isNull(), std::to_string(bitmap).c_str());
            // Drawn from the vector source at the doubled size, not scaled up.
            QCOMPARE(icon.pixmap(QSize(44, 44)).size(), QSize(44, 44));
        }
        // Were these two the same, the comparison of row pictures above could not tell a present
        // library from a missing one.
        QVERIFY(Rendered(ProgramPicture(kBitmapReadonly)) != Rendered(ProgramPicture(kBitmapReadonlyMissing)));
        // A number without a picture gives a null icon, which callers can test for.
        QVERIFY(ProgramPicture(999).isNull());
    }

    // SetUp has already made the tree ready. If the second Initialize connected its handlers
    // again, one selection would be recorded twice.
    void aSecondInitializeRegistersNoSecondHandler()
    {
        CLibTree tree;
        SetUp(tree, m_parent);
        QVERIFY(tree.Initialize()); // a second time
        CRecordingNode node;
        node.Listen(tree);
        CTreeComponent &component = *tree.Component();
        NodeItemList *list = component.CreateItemList(1);
        component.SetListItemData(list, 0, static_cast<CTreeNode *>(&node));
        component.InsertTopItems(1, list);
        component.FreeItemList(list);
        component.SelectItemAt(0);
        QCOMPARE(node.calls, std::vector<std::string>{"select"}); // once
        // This code is answered with 0 and reaches no node, so the record stays at one entry.
        QCOMPARE(component.Notify(0x4A1), 0);
        QCOMPARE(node.calls.size(), size_t(1));
    }

    // The null list must be accepted by every call of the display. No root row is inserted, so its
    // handle stays 0.
    void aDisplayWithoutAListShowsNothing()
    {
        // A view without a document: its tree stays empty, and a change asks for a redraw.
        CLibTree tree;
        SetUp(tree, m_parent);
        CLibraryGroupDisplay display(tree, nullptr);
        display.InitDisplay();
        display.Refresh();
        QCOMPARE(tree.Component()->GetItemCount(), 0);
        QCOMPARE(display.GetRootItem(), NodeItem(0));
        // The false answer is what makes a view fall back to a whole redraw, which is harmless
        // here because there is nothing to draw.
        QVERIFY(!display.ShowChange(CLibraryChange(CLibraryChange::Inserted, 0)));
        QVERIFY(!display.IsShown());
    }

    // Create is never called, so there is no control. The group does hold a library, which shows
    // that the missing control, not an empty list, keeps the root at 0.
    void aTreeWithoutAControlDoesNothing()
    {
        CLibTree tree;
        tree.Setup(nullptr);
        CLibraryGroup group;
        group.Add(LibPrimary, "/", "");
        CLibraryGroupDisplay display(tree, &group);
        display.InitDisplay();
        QCOMPARE(display.GetRootItem(), NodeItem(0));
        QCOMPARE(tree.GetCurrentItem(), NodeItem(0));
        // Unlike the repeated call on a tree that was created, Initialize fails here because there
        // is nothing to connect to.
        QVERIFY(!tree.Initialize());
    }
};

// These tests create and show widgets, so they need the full application object that this macro
// sets up.
QTEST_MAIN(TestLibTree)
#include "test_clibtree.moc"
