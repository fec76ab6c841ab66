// The tree component's rows as an item model: each insertion, removal and move is one
// change of the model (no reset, no layout change), the texts, pictures, tool tips and
// the grey of unavailable rows are answered on demand, and handles keep naming their rows
// while rows before them come and go.

#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"

#include "treerowsfixture.h"

namespace {

// A row's index in the tree's own model, of which the view shows the rows that are shown.
QModelIndex TreeIndex(const CTreeComponent &tree, NodeItem item)
{
    return tree.Model().IndexOf(tree.Model().NodeOf(item));
}

std::vector<std::string> ChildTexts(const CTreeComponent &tree, NodeItem parent)
{
    std::vector<std::string> texts;
    for (int i = 0; i < tree.GetChildCount(parent); ++i)
        texts.push_back(tree.GetItemText(tree.GetChildAt(parent, i)));
    return texts;
}

// Records every change signal of a model, so that a test can say which ones came.
class ModelSignals {
public:
    explicit ModelSignals(const QAbstractItemModel *model)
        : inserted(model, &QAbstractItemModel::rowsInserted), removed(model, &QAbstractItemModel::rowsRemoved),
          moved(model, &QAbstractItemModel::rowsMoved), reset(model, &QAbstractItemModel::modelReset),
          layout(model, &QAbstractItemModel::layoutChanged), changed(model, &QAbstractItemModel::dataChanged)
    {
    }
    void Clear()
    {
        for (QSignalSpy *spy : {&inserted, &removed, &moved, &reset, &layout, &changed})
            spy->clear();
    }
    QSignalSpy inserted, removed, moved, reset, layout, changed;
};

// Rows of a list of its own: "name i", every odd one dimmed; counts the rows asked for.
class CountingRows : public CListedRows {
public:
    explicit CountingRows(int count) : m_count(count) {}
    int Count() const override { return m_count; }
    QString Text(int row) const override
    {
        ++asked;
        return QStringLiteral("name %1").arg(row);
    }
    QString ToolTip(int row) const override { return row % 2 ? QStringLiteral("hidden") : QString(); }
    bool Dimmed(int row) const override { return row % 2 != 0; }
    mutable int asked = 0;

private:
    int m_count;
};

QImage Rendered(const QIcon &icon)
{
    return icon.pixmap(4, 4).toImage();
}

} // namespace

class TestNodeTreeModel : public QObject {
    Q_OBJECT

private slots:
    void rowsComeGoAndMoveAsSingleChangesUnderTheirParent()
    {
        CTreeComponent tree;
        const QAbstractItemModel *model = &tree.Model();
        const NodeItem root = AddRows(tree, 0, 0, {"root"})[0];
        const std::vector<NodeItem> rows = AddRows(tree, root, 0, {"a", "b", "c"});
        const QModelIndex parent = TreeIndex(tree, root);
        ModelSignals signals_(model);

        const NodeItem x = AddRows(tree, root, 1, {"x"})[0];
        QCOMPARE(signals_.inserted.size(), 1);
        QCOMPARE(signals_.inserted[0][0].value<QModelIndex>(), parent);
        QCOMPARE(signals_.inserted[0][1].toInt(), 1);
        QCOMPARE(signals_.inserted[0][2].toInt(), 1);
        QCOMPARE(ChildTexts(tree, root), (std::vector<std::string>{"a", "x", "b", "c"}));
        QCOMPARE(model->data(model->index(1, 0, parent)).toString(), QStringLiteral("x"));

        QVERIFY(tree.MoveItem(rows[0], 3)); // the first to the end
        QCOMPARE(signals_.moved.size(), 1);
        QCOMPARE(signals_.moved[0][1].toInt(), 0); // source start
        QCOMPARE(signals_.moved[0][2].toInt(), 0); // source end
        QCOMPARE(signals_.moved[0][4].toInt(), 4); // before which it goes, counted with it
        QCOMPARE(ChildTexts(tree, root), (std::vector<std::string>{"x", "b", "c", "a"}));

        tree.DeleteItem(x);
        QCOMPARE(signals_.removed.size(), 1);
        QCOMPARE(signals_.removed[0][0].value<QModelIndex>(), parent);
        QCOMPARE(signals_.removed[0][1].toInt(), 0);
        QCOMPARE(signals_.removed[0][2].toInt(), 0);
        QCOMPARE(ChildTexts(tree, root), (std::vector<std::string>{"b", "c", "a"}));
        QCOMPARE(tree.GetItemText(x), std::string()); // its handle names nothing now

        // None of this redrew the model as a whole.
        QCOMPARE(signals_.reset.size(), 0);
        QCOMPARE(signals_.layout.size(), 0);
        QCOMPARE(signals_.changed.size(), 0);
        QCOMPARE(model->rowCount(parent), 3);
    }

    void movesKeepTheOrderAndRefusePlacesOutsideTheSiblings()
    {
        struct Case {
            int from;
            int to;
            bool moved;
            std::vector<std::string> expected;
        };
        const Case cases[] = {
            {0, 2, true, {"b", "c", "a"}},
            {2, 0, true, {"c", "a", "b"}},
            {1, 1, true, {"a", "b", "c"}}, // to where it is: nothing changes
            {0, 3, false, {"a", "b", "c"}},
            {0, -1, false, {"a", "b", "c"}},
        };
        for (const Case &c : cases) {
            CTreeComponent tree;
            const std::vector<NodeItem> rows = AddRows(tree, 0, 0, {"a", "b", "c"});
            ModelSignals signals_(&tree.Model());
            const std::string what = std::to_string(c.from) + " to " + std::to_string(c.to);
            QVERIFY2(tree.MoveItem(rows[c.from], c.to) == c.moved, what.c_str());
            QVERIFY2(TopTexts(tree) == c.expected, what.c_str());
            QVERIFY2(signals_.moved.size() == (c.moved && c.from != c.to ? 1 : 0), what.c_str());
            QCOMPARE(tree.GetItemIndex(rows[c.from]), c.moved ? c.to : c.from);
        }
        CTreeComponent tree;
        QVERIFY(!tree.MoveItem(0, 0));
        QVERIFY(!tree.MoveItem(12345, 0));
    }

    void dataAnswersTextPictureToolTipAndGreyOnDemand()
    {
        CTreeComponent tree;
        tree.SetPictureSource([](int bitmap) {
            QPixmap pixmap(4, 4);
            pixmap.fill(bitmap == 136 ? Qt::red : Qt::blue);
            return QIcon(pixmap);
        });
        const NodePicture red = tree.AddPicture(0, 136);
        const NodePicture blue = tree.AddPicture(1, 137);
        NodeItemList *list = tree.CreateItemList(2);
        tree.SetListItemText(list, 0, "/libs/ttl (ttl)");
        tree.SetListItemPicture(list, 0, red);
        tree.SetListItemToolTip(list, 0, "The directory does not exist.");
        tree.SetListItemText(list, 1, "Gr\xc3\xbc\xc3\x9f" "e");
        tree.InsertTopItems(2, list);
        const NodeItem first = tree.GetListItem(list, 0);
        const NodeItem second = tree.GetListItem(list, 1);
        tree.FreeItemList(list);

        const QModelIndex one = TreeIndex(tree, first);
        const QModelIndex two = TreeIndex(tree, second);
        QCOMPARE(one.data(Qt::DisplayRole).toString(), QStringLiteral("/libs/ttl (ttl)"));
        QCOMPARE(two.data(Qt::DisplayRole).toString(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"));
        QCOMPARE(Rendered(one.data(Qt::DecorationRole).value<QIcon>()), Rendered(tree.PictureIcon(red)));
        QVERIFY(!two.data(Qt::DecorationRole).isValid()); // no picture
        QCOMPARE(one.data(Qt::ToolTipRole).toString(), QStringLiteral("The directory does not exist."));
        QVERIFY(!two.data(Qt::ToolTipRole).isValid());
        QVERIFY(!one.data(Qt::ForegroundRole).isValid());

        // A change of one row is a change of that row alone, and the view is answered anew.
        ModelSignals signals_(&tree.Model());
        tree.SetItemPictureAt(0, blue);
        tree.SetItemUnavailable(second, true);
        QCOMPARE(signals_.changed.size(), 2);
        QCOMPARE(signals_.changed[0][0].value<QModelIndex>(), one);
        QCOMPARE(signals_.changed[1][0].value<QModelIndex>(), two);
        QCOMPARE(Rendered(one.data(Qt::DecorationRole).value<QIcon>()), Rendered(tree.PictureIcon(blue)));
        QCOMPARE(two.data(Qt::ForegroundRole).value<QBrush>(),
                 tree.palette().brush(QPalette::Disabled, QPalette::Text));
        tree.SetItemUnavailable(second, true); // no change, no signal
        QCOMPARE(signals_.changed.size(), 2);
    }

    void handlesKeepNamingTheirRowsWhileRowsBeforeThemComeAndGo()
    {
        CTreeComponent tree;
        const NodeItem root = AddRows(tree, 0, 0, {"root"})[0];
        std::vector<std::string> texts;
        for (int i = 0; i < 50; ++i)
            texts.push_back("r" + std::to_string(i));
        const std::vector<NodeItem> rows = AddRows(tree, root, 0, texts);
        AddRows(tree, root, 0, {"new0", "new1", "new2"});
        for (int i = 0; i < 10; ++i)
            tree.DeleteItem(rows[i]);
        // r10 is now the fourth child, r49 the last.
        QCOMPARE(TreeIndex(tree, rows[10]).row(), 3);
        QCOMPARE(tree.GetNextSibling(rows[10]), rows[11]);
        QCOMPARE(TreeIndex(tree, rows[49]).row(), 42);
        QCOMPARE(tree.GetNextSibling(rows[49]), NodeItem(0));
        QCOMPARE(TreeIndex(tree, rows[49]).parent(), TreeIndex(tree, root));
        QCOMPARE(tree.Model().NodeAt(tree.Model().index(42, 0, TreeIndex(tree, root)))->item, rows[49]);
        QVERIFY(!TreeIndex(tree, rows[0]).isValid());
    }

private:
    static std::vector<std::string> TopTexts(const CTreeComponent &tree)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < tree.GetItemCount(); ++i)
            texts.push_back(tree.GetItemTextAt(i));
        return texts;
    }

private slots:
    void aFetchableRowGetsItsChildrenOnlyWhenExpanded()
    {
        CTreeComponent tree;
        const std::vector<NodeItem> top = AddRows(tree, 0, 0, {"lazy", "plain"});
        const QAbstractItemModel &model = tree.Model();
        const QModelIndex lazy = TreeIndex(tree, top[0]);
        QVERIFY(model.flags(lazy) & Qt::ItemNeverHasChildren);
        int fetched = 0;
        tree.SetFetcher([&](NodeItem row) {
            ++fetched;
            AddRows(tree, row, 0, {"made"}); // as a fetcher does: into the row being expanded
        });
        tree.SetItemFetchable(top[0], true);
        QVERIFY(!(model.flags(lazy) & Qt::ItemNeverHasChildren)); // the expand box shows
        QVERIFY(model.hasChildren(lazy));
        QCOMPARE(model.rowCount(lazy), 0);
        QVERIFY(model.canFetchMore(lazy));
        QVERIFY(!model.canFetchMore(TreeIndex(tree, top[1])));
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.expand(tree.IndexOf(top[0]));
        QVERIFY(QTest::qWaitFor([&] { return model.rowCount(lazy) == 1; }));
        QCOMPARE(fetched, 1);
        QVERIFY(!tree.IsItemFetchable(top[0]));
        QVERIFY(!model.canFetchMore(lazy)); // once
        QCOMPARE(ChildTexts(tree, top[0]), std::vector<std::string>{"made"});

        // A fetcher that makes nothing leaves a row without children, as it was.
        tree.SetFetcher([](NodeItem) {});
        tree.SetItemFetchable(top[1], true);
        tree.expand(tree.IndexOf(top[1])); // a fetch that makes nothing
        QVERIFY(model.flags(TreeIndex(tree, top[1])) & Qt::ItemNeverHasChildren);
        QVERIFY(!model.hasChildren(TreeIndex(tree, top[1])));
    }

    void listedRowsAreAnsweredFromTheirListWithoutNodes()
    {
        CTreeComponent tree;
        const std::vector<NodeItem> top = AddRows(tree, 0, 0, {"group"});
        const QAbstractItemModel &model = tree.Model();
        ModelSignals spies(&model);
        auto rows = std::make_shared<CountingRows>(100000);
        tree.SetItemListedRows(top[0], rows);
        QCOMPARE(spies.inserted.count(), 1); // one change for all of them
        const QModelIndex group = TreeIndex(tree, top[0]);
        QCOMPARE(model.rowCount(group), 100000);
        QCOMPARE(rows->asked, 0); // nothing asked before a view shows a row
        const QModelIndex odd = model.index(99999, 0, group);
        QCOMPARE(odd.data(Qt::DisplayRole).toString(), QStringLiteral("name 99999"));
        QCOMPARE(odd.data(Qt::ToolTipRole).toString(), QStringLiteral("hidden"));
        QCOMPARE(odd.data(Qt::ForegroundRole).value<QBrush>(), tree.palette().brush(QPalette::Disabled, QPalette::Text));
        QVERIFY(!model.index(0, 0, group).data(Qt::ForegroundRole).isValid());
        QVERIFY(!model.index(0, 0, group).data(Qt::ToolTipRole).isValid());
        QCOMPARE(model.parent(odd), group);
        QCOMPARE(tree.Model().NodeAt(odd), nullptr); // no node, no handle
        QCOMPARE(tree.GetChildCount(top[0]), 0);
        QCOMPARE(model.flags(odd), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
        QVERIFY(!model.index(100000, 0, group).isValid());

        // Another list of as many rows changes their contents; one of another length takes
        // the rows away and brings the new ones; none leaves the group empty.
        spies.Clear();
        tree.SetItemListedRows(top[0], std::make_shared<CountingRows>(100000));
        QCOMPARE(spies.changed.count(), 1);
        QCOMPARE(spies.removed.count(), 0);
        tree.SetItemListedRows(top[0], std::make_shared<CountingRows>(3));
        QCOMPARE(spies.removed.count(), 1);
        QCOMPARE(spies.inserted.count(), 1);
        QCOMPARE(model.rowCount(group), 3);
        tree.SetItemListedRows(top[0], nullptr);
        QCOMPARE(model.rowCount(group), 0);
        QVERIFY(model.flags(group) & Qt::ItemNeverHasChildren);
    }
};

QTEST_MAIN(TestNodeTreeModel)
#include "test_nodetreemodel.moc"
