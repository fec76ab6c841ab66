// The tree component: item lists, top-level index operations, pictures, the unavailable
// mark, the current item, the four notifications and the keys; children inserted at a
// position and found by index.

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"

namespace {

// Inserts rows with the given texts at the end of the top level; returns their items.
std::vector<NodeItem> AddTopRows(CTreeComponent &tree, const std::vector<std::string> &texts,
                                 NodeItem parent = 0)
{
    // The list is only a staging area: texts are set by list position, and InsertItems turns the
    // entries into rows. The handles are read after the insert and before FreeItemList, because
    // that order keeps the list usable while GetListItem reads from it. A nonzero parent puts the
    // rows under that row instead of at the top level, which is how the tests below make children.
    NodeItemList *list = tree.CreateItemList(static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        tree.SetListItemText(list, static_cast<int>(i), texts[i]);
    tree.InsertItems(parent, static_cast<int>(texts.size()), list);
    std::vector<NodeItem> items;
    for (size_t i = 0; i < texts.size(); ++i)
        items.push_back(tree.GetListItem(list, static_cast<int>(i)));
    tree.FreeItemList(list);
    return items;
}

// Reads by index up to GetItemCount, which counts top-level rows, so children never show up in the
// result.
std::vector<std::string> TopTexts(CTreeComponent &tree)
{
    std::vector<std::string> texts;
    for (int i = 0; i < tree.GetItemCount(); ++i)
        texts.push_back(tree.GetItemTextAt(i));
    return texts;
}

} // namespace

class TestTreeComponent : public QObject {
    Q_OBJECT

private slots:
    void listItemNamesTheInsertedRowAfterTheListIsFreed()
    {
        CTreeComponent tree;
        NodeItemList *list = tree.CreateItemList(1);
        // The row keeps this address, and the test compares the pointer it gets back with &value.
        // The 7 itself plays no part.
        int value = 7;
        tree.SetListItemText(list, 0, "Plotvane Libraries");
        tree.SetListItemData(list, 0, &value);
        tree.InsertItems(0, 1, list);
        // The handle is taken while the list still exists and used after the list is freed, so it
        // has to name the row in the tree and not the entry in the list.
        const NodeItem item = tree.GetListItem(list, 0);
        tree.FreeItemList(list);

        QVERIFY(item != 0);
        QCOMPARE(tree.GetItemIndex(item), 0);
        QCOMPARE(tree.GetItemTextAt(0), std::string("Plotvane Libraries"));
        QCOMPARE(tree.GetItemData(item), static_cast<void *>(&value));
        QCOMPARE(tree.GetFirstItem(), item);
    }

    void insertAtPositionsTheFirstNewRowAndAppendsAtTheCount()
    {
        struct Case {
            int position;
            std::vector<std::string> expected;
        };
        const Case cases[] = {
            {0, {"x", "y", "a", "b"}},
            {1, {"a", "x", "y", "b"}},
            {2, {"a", "b", "x", "y"}}, // position == count appends
        };
        // Each case starts from a fresh tree holding a and b, so that no insert shifts the rows of
        // the next case.
        for (const Case &c : cases) {
            CTreeComponent tree;
            AddTopRows(tree, {"a", "b"});
            NodeItemList *list = tree.CreateItemList(2);
            tree.SetListItemText(list, 0, "x");
            tree.SetListItemText(list, 1, "y");
            tree.InsertItemsAt(c.position, 2, list);
            // The first list entry must name the row that landed at the requested position. For
            // position 1, x takes index 1 and y index 2, and b moves from 1 to 3.
            QCOMPARE(tree.GetItemIndex(tree.GetListItem(list, 0)), c.position);
            tree.FreeItemList(list);
            QCOMPARE(TopTexts(tree), c.expected);
        }
    }

    void childrenAreWalkedAndDeletedWithoutTouchingTheirParent()
    {
        CTreeComponent tree;
        const NodeItem root = AddTopRows(tree, {"root"})[0];
        // Both rows go in with one call, so the order of the returned handles is the sibling order
        // the walk below expects: one, then two, then 0 as the end mark.
        const std::vector<NodeItem> children = AddTopRows(tree, {"one", "two"}, root);

        QCOMPARE(tree.GetFirstChild(root), children[0]);
        QCOMPARE(tree.GetNextSibling(children[0]), children[1]);
        QCOMPARE(tree.GetNextSibling(children[1]), NodeItem(0));
        QCOMPARE(tree.GetItemIndex(children[0]), -1); // index operations: top level only
        // Two children exist by now and the count is still 1, so loops over GetItemCount see the
        // root alone.
        QCOMPARE(tree.GetItemCount(), 1);

        tree.DeleteChildren(root);
        QCOMPARE(tree.GetFirstChild(root), NodeItem(0));
        QCOMPARE(tree.GetItemIndex(root), 0);
        // A handle whose row went away names nothing, and new rows get new handles.
        QCOMPARE(tree.GetItemData(children[0]), nullptr);
        QCOMPARE(tree.GetItemText(children[1]), std::string());
        // Inserted after the deletion on purpose: if handles were reused, a caller still holding
        // the old handle of one or two would silently reach three.
        const NodeItem again = AddTopRows(tree, {"three"}, root)[0];
        QVERIFY(again != children[0] && again != children[1]);
    }

    void childInsertPositionsAmongTheChildrenAndChildrenAreFoundByIndex()
    {
        struct Case {
            int position;
            std::vector<std::string> expected;
        };
        const Case cases[] = {
            {0, {"x", "a", "b"}},
            {1, {"a", "x", "b"}},
            {2, {"a", "b", "x"}}, // position == child count appends
        };
        for (const Case &c : cases) {
            CTreeComponent tree;
            const NodeItem root = AddTopRows(tree, {"root"})[0];
            const std::vector<NodeItem> old = AddTopRows(tree, {"a", "b"}, root);
            NodeItemList *list = tree.CreateItemList(1);
            tree.SetListItemText(list, 0, "x");
            // The position counts among the children of root and not among all rows. For position
            // 1 the children become a, x, b.
            tree.InsertChildItemsAt(root, c.position, 1, list);
            const NodeItem inserted = tree.GetListItem(list, 0);
            tree.FreeItemList(list);

            QCOMPARE(tree.GetChildCount(root), 3);
            // The lookup by index must give the same handle the list gave. In the case of position
            // 1, index 1 is now x, while b has moved to index 2 and is still reached through
            // old[1].
            QCOMPARE(tree.GetChildAt(root, c.position), inserted);
            std::vector<std::string> texts;
            for (int i = 0; i < tree.GetChildCount(root); ++i)
                texts.push_back(tree.GetItemText(tree.GetChildAt(root, i)));
            QCOMPARE(texts, c.expected);
            // The rows that were there keep their handles.
            QCOMPARE(tree.GetItemText(old[0]), std::string("a"));
            QCOMPARE(tree.GetItemText(old[1]), std::string("b"));
            QCOMPARE(tree.GetItemCount(), 1);
        }

        CTreeComponent tree;
        const NodeItem root = AddTopRows(tree, {"root"})[0];
        QCOMPARE(tree.GetChildCount(root), 0);
        // A row without children answers 0 for index 0, so a caller can probe for a first child
        // without asking for the count.
        QCOMPARE(tree.GetChildAt(root, 0), NodeItem(0));
        const std::vector<NodeItem> children = AddTopRows(tree, {"one"}, root);
        // With one child, 0 is the only valid index. Both -1 and 1 give 0, although an index equal
        // to the count is a valid position for an insert.
        QCOMPARE(tree.GetChildAt(root, -1), NodeItem(0));
        QCOMPARE(tree.GetChildAt(root, 1), NodeItem(0));
        QCOMPARE(tree.GetChildCount(children[0]), 0);
        // The zero handle means the top level when rows are inserted, but not here: the tree has
        // one top-level row and the child count of 0 is still 0.
        QCOMPARE(tree.GetChildCount(0), 0);
        tree.DeleteItem(children[0]);
        QCOMPARE(tree.GetChildCount(root), 0);
    }

    void aRowThatGetsChildrenLaterIsExpandedAndShowsThem()
    {
        // Rows are made as rows without children; the first children change that.
        CTreeComponent tree;
        const NodeItem root = AddTopRows(tree, {"root"})[0];
        // Qt's tree view does not look for children below an item with this flag, so the flag has
        // to go when the first child arrives or the child would never be displayed.
        QVERIFY(tree.IndexOf(root).flags().testFlag(Qt::ItemNeverHasChildren));
        const NodeItem child = AddTopRows(tree, {"child"}, root)[0];
        QVERIFY(!tree.IndexOf(root).flags().testFlag(Qt::ItemNeverHasChildren));
        // Nothing in the test expands the row, so the tree itself must have done it when the child
        // was inserted.
        QVERIFY(tree.isExpanded(tree.IndexOf(root)));
        // The view needs a size and must be shown before its layout can be relied on. visualRect
        // gives an invalid rectangle for an item that is not laid out, for example one under a
        // collapsed parent.
        tree.resize(200, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(tree.visualRect(tree.IndexOf(child)).isValid()); // the child is laid out in view
        tree.hide();
    }

    void indexOperationsReplaceTextPictureAndDeleteAtTheTopLevel()
    {
        CTreeComponent tree;
        // The tree asks this function for the icon that belongs to a bitmap number. Here 136 gives
        // a red square and any other number a blue one, so no picture files are needed.
        tree.SetPictureSource([](int bitmap) {
            QPixmap pixmap(4, 4);
            pixmap.fill(bitmap == 136 ? Qt::red : Qt::blue);
            return QIcon(pixmap);
        });
        const NodePicture readonly = tree.AddPicture(136, 136);
        const NodePicture other = tree.AddPicture(137, 137);
        // Each picture gets its own nonzero handle. PictureTag leads from the handle back to the
        // number the picture was added with, here 137.
        QVERIFY(readonly != 0 && other != 0 && readonly != other);
        QCOMPARE(tree.PictureTag(other), 137);

        const std::vector<NodeItem> rows = AddTopRows(tree, {"a", "b", "c"});
        tree.SetItemTextAt(1, "B");
        tree.SetItemPictureAt(1, other);
        QCOMPARE(tree.GetItemTextAt(1), std::string("B"));
        // The picture was set by index and is read by handle, which shows that both ways reach the
        // same row and that changing the text did not replace it.
        QCOMPARE(tree.GetItemPicture(rows[1]), other);
        // The handle alone would not prove that anything is drawn. DecorationRole is where the
        // view gets the icon it paints.
        QVERIFY(!tree.IndexOf(rows[1]).data(Qt::DecorationRole).value<QIcon>().isNull());

        // Indexes shift after this call: B moves from 1 to 0 and c from 2 to 1. The handle rows[2]
        // still names c, which is why the next deletion can use it.
        tree.DeleteItemAt(0);
        QCOMPARE(TopTexts(tree), (std::vector<std::string>{"B", "c"}));
        tree.DeleteItem(rows[2]);
        QCOMPARE(TopTexts(tree), (std::vector<std::string>{"B"}));
        tree.DeleteAllItems();
        QCOMPARE(tree.GetItemCount(), 0);
        QCOMPARE(tree.GetCurrentItem(), NodeItem(0));
    }

    void unavailableMarkIsKeptPerItem()
    {
        CTreeComponent tree;
        const std::vector<NodeItem> rows = AddTopRows(tree, {"a", "b"});
        tree.SetItemUnavailable(rows[1], true);
        QVERIFY(!tree.IsItemUnavailable(rows[0]));
        QVERIFY(tree.IsItemUnavailable(rows[1]));
        tree.SetItemUnavailable(rows[1], false);
        QVERIFY(!tree.IsItemUnavailable(rows[1]));
        // The zero handle is accepted and simply counts as not marked.
        QVERIFY(!tree.IsItemUnavailable(0));
    }

    void selectingAtAnIndexMakesTheRowCurrentAndNotifiesOnce()
    {
        CTreeComponent tree;
        std::vector<int> codes;
        // The connected function gets the code and a place for its answer. Notify further down
        // returns the 5 written here.
        QObject::connect(&tree, &CTreeComponent::Notified, [&codes](int code, int *answer) {
            codes.push_back(code);
            *answer = 5;
        });

        const std::vector<NodeItem> rows = AddTopRows(tree, {"a", "b"});
        // Drops whatever the inserts reported, so that the exact comparison below sees the effect
        // of SelectItemAt alone.
        codes.clear();
        tree.SelectItemAt(1);
        QCOMPARE(tree.GetCurrentItem(), rows[1]);
        QCOMPARE(codes, (std::vector<int>{kNotifyItemSelected}));
        // QueryCount follows the selection: 1 once the row is selected, 0 after its selection is
        // taken off.
        QCOMPARE(tree.QueryCount(), 1);
        tree.SetItemSelected(rows[1], false);
        QCOMPARE(tree.QueryCount(), 0);

        QCOMPARE(tree.Notify(kNotifyItemActivated), 5);
        QCOMPARE(tree.Notify(0x123), 0); // unknown code: nothing called
        // The last recorded code is still the one from the call before, which proves that 0x123
        // never reached the connected function.
        QCOMPARE(codes.back(), int(kNotifyItemActivated));
    }

    void deletingRowsRaisesNoSelectionNotification()
    {
        CTreeComponent tree;
        int selections = 0;
        QObject::connect(&tree, &CTreeComponent::Notified,
                         [&selections](int code, int *) { selections += code == kNotifyItemSelected; });
        const NodeItem root = AddTopRows(tree, {"root"})[0];
        AddTopRows(tree, {"one", "two"}, root);
        // Makes a row current that is about to be deleted. Qt's selection model moves the current
        // index away from removed rows and signals the change, and the tree must not pass that on
        // as a selection by the user.
        tree.setCurrentIndex(tree.IndexOf(tree.GetFirstChild(root)));
        // Setting the current row may itself have been counted, so the count restarts just before
        // the deletion.
        selections = 0;
        tree.DeleteChildren(root);
        QCOMPARE(selections, 0);
    }

    void doubleClickAndExpandingReachTheHandler()
    {
        CTreeComponent tree;
        std::vector<int> codes;
        QObject::connect(&tree, &CTreeComponent::Notified, [&codes](int code, int *) { codes.push_back(code); });
        const NodeItem root = AddTopRows(tree, {"root"})[0];
        AddTopRows(tree, {"one"}, root);
        tree.resize(300, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // Inserting and showing may already have notified. Without this, codes[0] and codes[1]
        // below would not be the collapse and the expansion.
        codes.clear();

        // The root can be collapsed because the tree expanded it when its child was inserted.
        // Collapsing a row that is already collapsed would signal nothing.
        tree.collapse(tree.IndexOf(root));
        tree.expand(tree.IndexOf(root));
        // Taken after the expansion, because a child under a collapsed row has no rectangle to
        // click in.
        const QRect rect = tree.visualRect(tree.IndexOf(tree.GetFirstChild(root)));
        // Qt's item views take a double click as such only on the row they last saw pressed;
        // otherwise they treat it as a plain press. Hence the press at the same point first.
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rect.center());

        // The press may add a selection notification between the expansion and the activation, so
        // the activation is searched for and not expected at index 2.
        QVERIFY(codes.size() >= 3);
        QCOMPARE(codes[0], int(kNotifyItemCollapsed));
        QCOMPARE(codes[1], int(kNotifyItemExpanded));
        QVERIFY(std::find(codes.begin(), codes.end(), int(kNotifyItemActivated)) != codes.end());
    }

    void keysReachTheKeyHandlerAsVirtualKeyCodesAfterTheTreeMoved()
    {
        CTreeComponent tree;
        const std::vector<NodeItem> rows = AddTopRows(tree, {"a", "b"});
        tree.SelectItemAt(0);
        std::vector<std::pair<int, NodeItem>> seen;
        // The current row is recorded at the moment of the call, because the order matters: a
        // handler that acts on the current row has to see where the key has moved it.
        QObject::connect(&tree, &CTreeComponent::KeyPressed, [&](int key, bool *actedOn) {
            seen.emplace_back(key, tree.GetCurrentItem());
            *actedOn = true;
        });
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));

        QTest::keyClick(&tree, Qt::Key_Down);
        QTest::keyClick(&tree, Qt::Key_Delete);
        // One call for each key. Down starts at row a and is reported with row b already current;
        // Delete moves nothing and is reported with b again.
        QCOMPARE(seen.size(), size_t(2));
        QCOMPARE(seen[0], std::make_pair(0x28, rows[1])); // the tree's own move came first
        QCOMPARE(seen[1], std::make_pair(46, rows[1]));
    }

    // A key the handler does not act on goes on to the parent, as the view's own unused
    // keys do (Escape and Enter reach a dialog); one it acts on stays in the tree.
    void keysTheHandlerDoesNotActOnReachTheParent()
    {
        // Stands in the place of a dialog. Qt offers a key event to the parent widget only when
        // the child ignored it, so the recorded keys are the ones the tree let through.
        class CKeyRecorder : public QWidget {
        public:
            std::vector<int> keys;

        protected:
            void keyPressEvent(QKeyEvent *event) override { keys.push_back(event->key()); }
        };
        CKeyRecorder parent;
        // The parent widget owns the tree and deletes it, so there is no delete here.
        auto *tree = new CTreeComponent(&parent);
        AddTopRows(*tree, {"a", "b"});
        tree->SelectItemAt(0);
        const QMetaObject::Connection deleteOnly = QObject::connect(
            tree, &CTreeComponent::KeyPressed, [](int key, bool *actedOn) { *actedOn = key == 46; });
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Delete, Qt::Key_F5, Qt::Key_Down})
            QTest::keyClick(tree, key);
        // Two of the five keys are missing: Delete because the handler acted on it, and Down
        // because the view used it to move from a to b, even though the handler left actedOn false
        // for it.
        QCOMPARE(parent.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5}));

        // Without a receiver as well.
        parent.keys.clear();
        QObject::disconnect(deleteOnly);
        QTest::keyClick(tree, Qt::Key_Escape);
        QCOMPARE(parent.keys, (std::vector<int>{Qt::Key_Escape}));
    }

    // A mouse press makes a row current before it selects it; the notification comes after
    // both, so that a handler that takes the selection off the row leaves it unselected. A
    // click that only selects the current row again is reported too.
    void aClickIsReportedAfterTheRowIsSelected()
    {
        CTreeComponent tree;
        const std::vector<NodeItem> rows = AddTopRows(tree, {"a", "b", "c"});
        std::vector<std::pair<NodeItem, bool>> seen; // the current row, and whether it was selected
        // Looks at the selection from inside the notification, since only there can the test tell
        // whether the row was already selected when it was reported.
        QObject::connect(&tree, &CTreeComponent::Notified, [&](int code, int *) {
            if (code == kNotifyItemSelected) {
                const NodeItem item = tree.GetCurrentItem();
                seen.emplace_back(item, tree.selectionModel()->isSelected(tree.IndexOf(item)));
                tree.SetItemSelected(item, false); // as the FPGA tree does for a vendor row
            }
        });
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        seen.clear(); // the focus may have made the first row current
        // The rectangle is worked out anew for each click and is in viewport coordinates, so the
        // click goes to the viewport and not to the tree.
        const auto click = [&tree](NodeItem item) {
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(tree.IndexOf(item)).center());
        };
        click(rows[1]);
        QCOMPARE(seen, (std::vector<std::pair<NodeItem, bool>>{{rows[1], true}}));
        // The handler took the selection off during the click, and the rest of the click must not
        // put it back.
        QVERIFY(tree.selectionModel()->selectedIndexes().isEmpty());
        // Row b is still current from the first click, so the current row does not change this
        // time. A notification tied to that change alone would miss this click.
        click(rows[1]); // the same row again: selected by the click, reported, unselected
        QCOMPARE(seen.size(), size_t(2));
        QCOMPARE(seen[1], std::make_pair(rows[1], true));
        QVERIFY(tree.selectionModel()->selectedIndexes().isEmpty());
    }

    // After ClearCurrentItem no row is current or selected, and taking the focus makes none
    // current.
    void clearedCurrentRowStaysClearedWhenTheTreeTakesTheFocus()
    {
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *tree = new CTreeComponent(&window);
        tree->move(0, 40);
        AddTopRows(*tree, {"a", "b"});
        // Done before the connection below, so that this selection is not counted and the one
        // notice afterwards comes from ClearCurrentItem.
        tree->SelectItemAt(1);
        int notices = 0;
        QObject::connect(tree, &CTreeComponent::Notified, [&](int code, int *) { notices += code == kNotifyItemSelected; });
        tree->ClearCurrentItem();
        QCOMPARE(tree->GetCurrentItem(), NodeItem(0));
        QVERIFY(tree->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(notices, 1); // the current row went away
        window.show();
        // The focus goes to the line edit first, so that the tree really gains it later, with its
        // rows in place and none of them current.
        before->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A Qt item view that gains the focus without a current index normally makes its first row
        // current. The checks below require that this does not happen and that nothing is
        // notified.
        tree->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tree->hasFocus());
        QCOMPARE(tree->GetCurrentItem(), NodeItem(0));
        QCOMPARE(notices, 1);
    }

    void virtualKeyCodesOfQtKeys()
    {
        struct Case {
            int qtKey;
            int expected;
        };
        // Return and Enter share 13, while letters and digits keep their character codes. The
        // function keys run on without gaps, so F12 is 0x70 + 11 = 0x7B. A key without a code in
        // this mapping, here Shift, gives 0.
        const Case cases[] = {
            {Qt::Key_Delete, 46}, {Qt::Key_Insert, 45}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
            {Qt::Key_F1, 0x70},   {Qt::Key_F12, 0x7B},  {Qt::Key_A, 'A'},     {Qt::Key_9, '9'},
            {Qt::Key_Up, 0x26},   {Qt::Key_Shift, 0},
        };
        for (const Case &c : cases)
            QCOMPARE(CTreeComponent::VirtualKeyCode(c.qtKey), c.expected);
    }

    void pictureSlotSizeSetsTheRowPictureSize()
    {
        CTreeComponent tree;
        tree.SetPictureSize(0, 22, 22);
        tree.SetPictureSize(1, 17, 17);
        // The rows follow slot 0. The later call for slot 1 with 17 by 17 must leave the 22 by 22
        // alone.
        QCOMPARE(tree.iconSize(), QSize(22, 22));
    }
};

QTEST_MAIN(TestTreeComponent)
#include "test_ctreecomponent.moc"
