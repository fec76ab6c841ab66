// The tree component's shown rows: a flat list of the rows that a tree would show, each
// change of the tree one change of the list, and the tree's expanding, collapsing, keys,
// mouse, current row and accessibility on top of it.

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include <random>
#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"

#include "treerowsfixture.h"

namespace {

// The shown rows as "text/depth".
std::vector<std::string> Shown(const CTreeComponent &tree)
{
    std::vector<std::string> rows;
    const QAbstractItemModel &model = *tree.model();
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(model.index(row, 0).data().toString().toStdString() + "/" +
                       std::to_string(tree.Shown().RowAt(row)->depth));
    return rows;
}

// What a tree shows, walked from the nodes: a row, then its rows when it is expanded.
void Walk(const CTreeComponent &tree, const CNodeTreeModel::Node *parent, int depth, std::vector<std::string> &rows)
{
    for (const auto &child : tree.Model().ChildrenOf(parent)) {
        rows.push_back(child->text + "/" + std::to_string(depth));
        if (tree.Shown().IsExpanded(child.get()))
            Walk(tree, child.get(), depth + 1, rows);
    }
}

std::vector<std::string> Walked(const CTreeComponent &tree)
{
    std::vector<std::string> rows;
    Walk(tree, nullptr, 0, rows);
    return rows;
}

class Names : public CListedRows {
public:
    explicit Names(int count) : m_count(count) {}
    int Count() const override { return m_count; }
    QString Text(int row) const override { return QStringLiteral("n%1").arg(row); }
    QString ToolTip(int) const override { return {}; }
    bool Dimmed(int) const override { return false; }

private:
    int m_count;
};

} // namespace

// Counts the rows whose size is asked for.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

class TestShownRows : public QObject {
    Q_OBJECT

private slots:
    void expandingShowsARowsRowsAndCollapsingHidesThemKeepingTheirOwnState()
    {
        CTreeComponent tree;
        const NodeItem a = AddRows(tree, 0, 0, {"a", "b"})[0];
        const std::vector<NodeItem> under = AddRows(tree, a, 0, {"a1", "a2"}); // expands a
        AddRows(tree, under[1], 0, {"x", "y"});                                   // expands a2
        QCOMPARE(Shown(tree), (std::vector<std::string>{"a/0", "a1/1", "a2/1", "x/2", "y/2", "b/0"}));

        QSignalSpy removed(tree.model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(tree.model(), &QAbstractItemModel::rowsInserted);
        tree.collapse(tree.IndexOf(a));
        QCOMPARE(Shown(tree), (std::vector<std::string>{"a/0", "b/0"}));
        QCOMPARE(removed.count(), 1); // the row's four rows in one change
        QVERIFY(!tree.IndexOf(under[1]).isValid()); // hidden: no shown row
        tree.expand(tree.IndexOf(a));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(Shown(tree), (std::vector<std::string>{"a/0", "a1/1", "a2/1", "x/2", "y/2", "b/0"}));
        QVERIFY(tree.isExpanded(tree.IndexOf(under[1])));
        QVERIFY(!tree.isExpanded(tree.IndexOf(under[0]))); // no rows: nothing to expand
        tree.expand(tree.IndexOf(under[0]));
        QVERIFY(!tree.isExpanded(tree.IndexOf(under[0])));
    }

    // Random changes of a small tree: after each one the shown rows are what a tree would
    // show, and each change is at most one change of them.
    void everyChangeOfTheTreeIsOneChangeOfTheShownRows()
    {
        CTreeComponent tree;
        std::vector<NodeItem> nodes = AddRows(tree, 0, 0, {"r0", "r1", "r2"});
        std::mt19937 random(23);
        int made = 0;
        const QAbstractItemModel *shown = tree.model();
        QSignalSpy inserted(shown, &QAbstractItemModel::rowsInserted), removed(shown, &QAbstractItemModel::rowsRemoved),
            moved(shown, &QAbstractItemModel::rowsMoved), reset(shown, &QAbstractItemModel::modelReset);
        for (int step = 0; step < 600; ++step) {
            std::erase_if(nodes, [&](NodeItem item) { return tree.Model().NodeOf(item) == nullptr; });
            const NodeItem node = nodes.empty() ? 0 : nodes[random() % nodes.size()];
            const CNodeTreeModel::Node *row = tree.Model().NodeOf(node);
            const int siblings = row ? tree.GetChildCount(row->parent ? row->parent->item : 0) : 0;
            inserted.clear(), removed.clear(), moved.clear();
            switch (random() % 6) {
            case 0:
            case 1: { // rows among a node's rows, which expands it
                const NodeItem parent = random() % 4 == 0 ? 0 : node;
                const int count = static_cast<int>(random() % 3) + 1;
                std::vector<std::string> texts;
                for (int i = 0; i < count; ++i)
                    texts.push_back("n" + std::to_string(made++));
                const int at = static_cast<int>(random() % (tree.GetChildCount(parent) + 1));
                for (NodeItem item : AddRows(tree, parent, at, texts))
                    nodes.push_back(item);
                QVERIFY(inserted.count() <= 1 && removed.count() == 0); // none under a hidden row
                break;
            }
            case 2:
                if (node && nodes.size() > 3)
                    tree.DeleteItem(node);
                QVERIFY(inserted.count() == 0 && removed.count() <= 1);
                break;
            case 3:
                if (node && siblings > 1)
                    QVERIFY(tree.MoveItem(node, static_cast<int>(random() % siblings)));
                QVERIFY(inserted.count() == 0 && removed.count() == 0 && moved.count() <= 1);
                break;
            case 4: {
                const CNodeTreeModel::Node *above = row ? row->parent : nullptr;
                const bool hidden = above && !tree.Shown().IsShown(row);
                if (node && !hidden)
                    tree.collapse(tree.IndexOf(node));
                QVERIFY(removed.count() <= 1);
                break;
            }
            default:
                if (node && tree.IndexOf(node).isValid())
                    tree.expand(tree.IndexOf(node));
                QVERIFY(inserted.count() <= 1);
                break;
            }
            QCOMPARE(Shown(tree), Walked(tree));
            for (NodeItem item : nodes) {
                const QModelIndex index = tree.IndexOf(item);
                if (index.isValid())
                    QCOMPARE(tree.ItemOf(index), item); // a handle finds its shown row
                else
                    QVERIFY(!tree.Shown().IsShown(tree.Model().NodeOf(item)));
            }
        }
        QCOMPARE(reset.count(), 0);
    }

    void aGroupShowsItsListedRowsAndFollowsTheirList()
    {
        CTreeComponent tree;
        const NodeItem library = AddRows(tree, 0, 0, {"lib", "next"})[0];
        const NodeItem group = AddRows(tree, library, 0, {"Symbols"})[0];
        tree.SetItemListedRows(group, std::make_shared<Names>(3));
        QCOMPARE(Shown(tree), (std::vector<std::string>{"lib/0", "Symbols/1", "next/0"}));
        QVERIFY(tree.HasRows(tree.IndexOf(group)));
        tree.expand(tree.IndexOf(group));
        QCOMPARE(Shown(tree), (std::vector<std::string>{"lib/0", "Symbols/1", "n0/2", "n1/2", "n2/2", "next/0"}));
        QCOMPARE(tree.ItemOf(tree.model()->index(2, 0)), NodeItem(0)); // a listed row has no handle
        tree.SetItemListedRows(group, std::make_shared<Names>(1));
        QCOMPARE(Shown(tree), (std::vector<std::string>{"lib/0", "Symbols/1", "n0/2", "next/0"}));
        tree.SetItemListedRows(group, nullptr);
        QCOMPARE(Shown(tree), (std::vector<std::string>{"lib/0", "Symbols/1", "next/0"}));
        QVERIFY(!tree.HasRows(tree.IndexOf(group)));
    }

    // As in a tree: the row before the removed ones among their siblings becomes current,
    // else the one after them, else none; collapsing a row above the current one makes the
    // collapsed row current.
    void theCurrentRowMovesAsATreesWhenRowsGoOrCloseAboveIt()
    {
        CTreeComponent tree;
        const NodeItem root = AddRows(tree, 0, 0, {"root"})[0];
        const std::vector<NodeItem> rows = AddRows(tree, root, 0, {"a", "b", "c"});
        AddRows(tree, rows[0], 0, {"a1"}); // the row before b is expanded: a, not a1, is next
        struct Case {
            int current;
            int deleted;
            int expected; // -1: none
        };
        const Case cases[] = {{1, 1, 0}, {0, 0, 1}, {2, 2, 1}};
        for (const Case &c : cases) {
            CTreeComponent other;
            const NodeItem top = AddRows(other, 0, 0, {"root"})[0];
            const std::vector<NodeItem> under = AddRows(other, top, 0, {"a", "b", "c"});
            AddRows(other, under[0], 0, {"a1"});
            other.SelectItem(under[c.current]);
            other.DeleteItem(under[c.deleted]);
            QCOMPARE(other.GetCurrentItem(), c.expected < 0 ? NodeItem(0) : under[c.expected]);
        }
        tree.SelectItem(tree.GetChildAt(rows[0], 0));
        tree.DeleteItem(rows[0]); // the current row's parent goes: none is current
        QCOMPARE(tree.GetCurrentItem(), NodeItem(0));

        tree.SelectItem(rows[2]);
        std::vector<int> codes;
        QObject::connect(&tree, &CTreeComponent::Notified, [&codes](int code, int *) { codes.push_back(code); });
        tree.collapse(tree.IndexOf(root));
        QCOMPARE(tree.GetCurrentItem(), root);
        QCOMPARE(codes, (std::vector<int>{kNotifyItemSelected, kNotifyItemCollapsed}));
        tree.SelectItem(rows[2]); // a hidden row: the rows above it are expanded first
        QCOMPARE(tree.GetCurrentItem(), rows[2]);
        QVERIFY(tree.isExpanded(tree.IndexOf(root)));
    }

    void keysAndTheMouseExpandAndCollapseAsInATree()
    {
        CTreeComponent tree;
        const NodeItem root = AddRows(tree, 0, 0, {"root", "last"})[0];
        const std::vector<NodeItem> rows = AddRows(tree, root, 0, {"a", "b"});
        tree.resize(300, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.SelectItem(root);
        struct Case {
            Qt::Key key;
            bool expanded;
            NodeItem current;
        };
        const Case cases[] = {
            {Qt::Key_Left, false, root}, {Qt::Key_Right, true, root}, {Qt::Key_Minus, false, root},
            {Qt::Key_Plus, true, root},  {Qt::Key_End, true, 0},      {Qt::Key_Home, true, root},
        };
        const NodeItem last = tree.GetItemAt(1);
        for (const Case &c : cases) {
            QTest::keyClick(&tree, c.key);
            QCOMPARE(tree.isExpanded(tree.IndexOf(root)), c.expanded);
            QCOMPARE(tree.GetCurrentItem(), c.current ? c.current : last);
        }

        // Typing a row's first letter makes it current, as in a tree. Each search starts
        // anew once the typing interval has passed (the + above was typed too).
        for (const auto &[letter, expected] : {std::pair{QStringLiteral("l"), last}, std::pair{QStringLiteral("b"), rows[1]}}) {
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClicks(&tree, letter);
            QCOMPARE(tree.GetCurrentItem(), expected);
        }

        // A click on the box opens and closes the row without making it current.
        tree.SelectItem(last);
        const QModelIndex top = tree.IndexOf(root);
        const QRect box = tree.BoxRect(top);
        QVERIFY(!box.isEmpty());
        QVERIFY(box.right() < tree.visualRect(top).left());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(!tree.isExpanded(tree.IndexOf(root)));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(tree.isExpanded(tree.IndexOf(root)));
        QCOMPARE(tree.GetCurrentItem(), last);
        // A double-click on the row itself does too (a press, a release, the double-click).
        const QPoint onRow = tree.visualRect(tree.IndexOf(root)).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onRow);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, onRow);
        QVERIFY(!tree.isExpanded(tree.IndexOf(root)));
    }

    // The column is as wide as the rows in view need, before the view is first shown too:
    // filling a long list measures a view's worth of rows, not every row.
    void theColumnIsMeasuredOnTheRowsInViewOnly()
    {
        CTreeComponent tree;
        tree.resize(300, 200);
        CountingDelegate counting;
        tree.setItemDelegate(&counting);
        const NodeItem root = AddRows(tree, 0, 0, {"root"})[0];
        std::vector<std::string> texts(10000, "/home/user/libraries/lib (alias)");
        texts[5] = "/home/user/libraries/a-much-longer-library-name-in-view (alias)";
        texts[9000] = "/home/user/libraries/an-even-longer-library-name-far-out-of-view (alias)";
        AddRows(tree, root, 0, texts);
        counting.measured = 0;
        const int width = tree.sizeHintForColumn(0);
        QVERIFY2(counting.measured > 0 && counting.measured < 100, qPrintable(QString::number(counting.measured)));
        QCOMPARE(width, tree.sizeHintForIndex(tree.IndexOf(tree.GetChildAt(root, 5))).width());
        tree.setItemDelegate(nullptr);
    }

    void screenReadersSeeATreeOfRowsAsTreeItems()
    {
        CTreeComponent tree;
        tree.setAccessibleName(QStringLiteral("Libraries"));
        const NodeItem root = AddRows(tree, 0, 0, {"root"})[0];
        const NodeItem child = AddRows(tree, root, 0, {"child"})[0];
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.SelectItem(child);
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&tree);
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::Tree);
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Libraries"));
        QVERIFY(view->tableInterface());
        QCOMPARE(view->tableInterface()->rowCount(), 2);
        QCOMPARE(view->childCount(), 3); // the column's header cell first, as a tree view's
        QCOMPARE(view->child(0)->role(), QAccessible::ColumnHeader);
        QAccessibleInterface *top = view->child(1);
        QAccessibleInterface *below = view->child(2);
        QCOMPARE(top->role(), QAccessible::TreeItem);
        QCOMPARE(top->text(QAccessible::Name), QStringLiteral("root"));
        QCOMPARE(below->text(QAccessible::Name), QStringLiteral("child"));
        QCOMPARE(view->indexOfChild(below), 2);
        QCOMPARE(view->tableInterface()->cellAt(1, 0), below);
        QVERIFY(top->state().expandable && top->state().expanded);
        QVERIFY(!below->state().expandable);
        QVERIFY(below->state().selected && below->state().focused && !top->state().selected);

        QVERIFY(top->actionInterface()->actionNames().contains(QStringLiteral("collapse")));
        top->actionInterface()->doAction(QStringLiteral("collapse"));
        QVERIFY(!tree.isExpanded(tree.IndexOf(root)));
        QCOMPARE(view->childCount(), 2);
        QVERIFY(!below->isValid()); // its row went
        QVERIFY(top->isValid() && !top->state().expanded);
        top->actionInterface()->doAction(QStringLiteral("expand"));
        QCOMPARE(view->child(2)->text(QAccessible::Name), QStringLiteral("child"));
        view->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tree.GetCurrentItem(), child);
    }
};

QTEST_MAIN(TestShownRows)
#include "test_shownrows.moc"
