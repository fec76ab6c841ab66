// The names under the project tree's library rows: two libraries that share a name, the
// shadowed copy dimmed with a tool tip naming the place that wins, the rows' tool tips
// counting shadowed names, groups made only for a row that is expanded, Find name's answer,
// and the kept index changing a row's picture when its directory appears. Every wait is on
// a condition.

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <tuple>

#include "framework/widgets/ctreecomponent.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "project/currentresolution.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "view/cfindnamebar.h"
#include "view/cquondelview.h"

class TestLibraryNamesView : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    CQtScriptedPrompt m_prompt;
    CTestHost m_host;
    std::unique_ptr<CQuondelDoc> m_document;
    std::unique_ptr<QMainWindow> m_frame;
    CQuondelView *m_view = nullptr;

    std::string Path(const char *name) const { return (m_dir.path() + "/" + name).toStdString(); }
    void Touch(const char *name)
    {
        const QString path = QString::fromStdString(Path(name));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    CTreeComponent &Tree() { return *m_view->Tree().Component(); }
    // A shown row's index in the tree's own model, where rows have their rows as children.
    QModelIndex TreeIndex(const QModelIndex &shown) { return Tree().Shown().TreeIndexOf(shown); }
    NodeItem Row(int entry) { return Tree().GetChildAt(Tree().GetItemAt(0), entry); }
    bool Settled()
    {
        return m_view->Resolution().Index() && !m_view->Resolution().IsBuilding() && !m_view->Names().IsShowing();
    }
    // A row's index in the tree's own model (the rows as nodes, shown or not).
    QModelIndex NodeIndex(NodeItem item) { return Tree().Model().IndexOf(Tree().Model().NodeOf(item)); }
    // The list indexes of the library rows the model says changed (their data, from now on).
    std::shared_ptr<std::set<int>> ChangedRows(QObject *context)
    {
        auto rows = std::make_shared<std::set<int>>();
        const QModelIndex root = NodeIndex(Tree().GetItemAt(0));
        connect(&Tree().Model(), &QAbstractItemModel::dataChanged, context,
                [rows, root](const QModelIndex &first, const QModelIndex &last) {
                    // Rows under a group count as their library's row.
                    QModelIndex top = first;
                    while (top.parent().isValid() && top.parent() != root)
                        top = top.parent();
                    if (top.parent() == root)
                        for (int row = top.row(); row <= (first == top ? last.row() : top.row()); ++row)
                            rows->insert(row);
                });
        return rows;
    }
    // Each library row's picture tag, tool tip and expand box.
    std::vector<std::tuple<int, std::string, bool>> Shown()
    {
        std::vector<std::tuple<int, std::string, bool>> shown;
        for (int entry = 0; entry < Tree().GetChildCount(Tree().GetItemAt(0)); ++entry)
            shown.emplace_back(Tree().PictureTag(Tree().GetItemPicture(Row(entry))), Tree().GetItemToolTip(Row(entry)),
                               Tree().IsItemFetchable(Row(entry)));
        return shown;
    }
    // The view shown in a window, its index read.
    void Show()
    {
        m_frame = std::make_unique<QMainWindow>();
        m_view = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, m_frame.get());
        m_frame->setCentralWidget(m_view);
        m_frame->resize(600, 500);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QVERIFY(QTest::qWaitFor([this] { return Settled(); }, 60000));
        Tree().expand(Tree().IndexOf(Tree().GetItemAt(0)));
    }
    bool IndexIsOfDocument() { return IndexIsOf(*m_view->Resolution().Index(), m_document->ToRecord()); }
    // Expands a row and waits for the view to have laid its children out.
    void Expand(const QModelIndex &row)
    {
        Tree().expand(row);
        QVERIFY(QTest::qWaitFor([&] { return Tree().Model().rowCount(TreeIndex(row)) > 0; }, 60000));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        m_prompt = CQtScriptedPrompt();
        m_host = CTestHost();
        // a (std) and b share res.sym (letter case apart); b alone holds cap.sym and top.sch.
        Touch("a/sym/res.sym");
        Touch("a/sym/only.sym");
        Touch("b/sym/RES.sym");
        Touch("b/sym/cap.sym");
        Touch("b/sch/top.sch");
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("primary"))));
        m_document = std::make_unique<CQuondelDoc>(m_prompt, m_host);
        m_document->SetPrimaryDirectory(Path("primary").c_str());
        m_document->GetLibraries().Add(LibReadonly, Path("a").c_str(), "std");
        m_document->GetLibraries().Add(LibWriteable, Path("b").c_str(), "");
        m_document->SetModifiedFlag(false);
    }

    void cleanup()
    {
        m_frame.reset();
        m_view = nullptr;
        m_document.reset();
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void aShadowedNameIsDimmedAndSaysWhichPlaceWins()
    {
        Show();
        QCOMPARE(Tree().GetItemToolTip(Row(0)), std::string("Names: 2, none shadowed"));
        QCOMPARE(Tree().GetItemToolTip(Row(1)), std::string("Names: 3, shadowed by earlier places: 1"));

        const QModelIndex b = Tree().IndexOf(Row(1));
        Expand(b);
        QCOMPARE(Tree().GetChildCount(Row(1)), 2);
        QCOMPARE(Tree().GetItemText(Tree().GetChildAt(Row(1), 0)), std::string("Symbols (2)"));
        QCOMPARE(Tree().GetItemText(Tree().GetChildAt(Row(1), 1)), std::string("Schematics (1)"));
        const QModelIndex symbols = Tree().IndexOf(Tree().GetChildAt(Row(1), 0));
        Expand(symbols);
        const QAbstractItemModel &model = Tree().Model();
        QCOMPARE(model.rowCount(TreeIndex(symbols)), 2);
        const QBrush dimmed = Tree().palette().brush(QPalette::Disabled, QPalette::Text);
        struct Case {
            int row;
            QString text;
            bool dimmed;
            QString tip;
        };
        const Case cases[] = {
            {0, QStringLiteral("cap.sym"), false, QString()}, // sorted with letter case ignored
            {1, QStringLiteral("RES.sym"), true, QStringLiteral("hidden by %1 (std)").arg(QString::fromStdString(Path("a")))},
        };
        for (const Case &c : cases) {
            const QModelIndex name = model.index(c.row, 0, TreeIndex(symbols));
            QCOMPARE(name.data(Qt::DisplayRole).toString(), c.text);
            QCOMPARE(name.data(Qt::ForegroundRole).isValid(), c.dimmed);
            if (c.dimmed)
                QCOMPARE(name.data(Qt::ForegroundRole).value<QBrush>(), dimmed);
            QCOMPARE(name.data(Qt::ToolTipRole).toString(), c.tip);
            QVERIFY(model.flags(name) & Qt::ItemNeverHasChildren);
            QVERIFY(!(model.flags(name) & Qt::ItemIsDragEnabled));
        }

        // A name row is no library: Delete there deletes nothing.
        Tree().setFocus();
        Tree().setCurrentIndex(model.index(1, 0, symbols));
        QCOMPARE(Tree().GetCurrentItem(), NodeItem(0));
        QTest::keyClick(&Tree(), Qt::Key_Delete);
        QCOMPARE(m_document->GetNumLibraries(), 2);
        // Nor on a group's row.
        Tree().setCurrentIndex(symbols);
        QTest::keyClick(&Tree(), Qt::Key_Delete);
        QCOMPARE(m_document->GetNumLibraries(), 2);
        QVERIFY(m_prompt.Failures().empty());
    }

    void aCollapsedRowHasNoChildrenUntilItIsExpanded()
    {
        Show();
        for (int entry : {0, 1}) {
            QCOMPARE(Tree().GetChildCount(Row(entry)), 0);
            QVERIFY(Tree().IsItemFetchable(Row(entry)));
            QVERIFY(Tree().HasRows(Tree().IndexOf(Row(entry)))); // it shows its expand box
        }
        Expand(Tree().IndexOf(Row(0)));
        QCOMPARE(Tree().GetChildCount(Row(0)), 2);
        // The groups list their names without a node for any: the collapsed group has none,
        // and the other library's row is still empty.
        QCOMPARE(Tree().GetChildCount(Tree().GetChildAt(Row(0), 0)), 0);
        QCOMPARE(Tree().Model().rowCount(TreeIndex(Tree().IndexOf(Tree().GetChildAt(Row(0), 0)))), 2);
        QCOMPARE(Tree().GetChildCount(Row(1)), 0);
        // The model's rows stay right when a library is added before the expanded one.
        QVERIFY(m_document->AddLib(Path("c").c_str(), "", LibReadonly, 0));
        QVERIFY(QTest::qWaitFor([this] { return Settled() && m_view->Names().SourceOfEntry(0) == 1; }, 60000));
        QCOMPARE(Tree().GetItemText(Row(1)), Path("a") + " (std)");
        // The missing library has no names to offer, so no expand box; once a name appears
        // in it, it has one.
        QVERIFY(!Tree().HasRows(Tree().IndexOf(Row(0))));
        Touch("c/sym/new.sym");
        QVERIFY(QTest::qWaitFor([this] { return Tree().HasRows(Tree().IndexOf(Row(0))); }, 60000));
    }

    void findNameGivesEveryCopyInOrderAndRevealsTheLibraryUsed()
    {
        Show();
        m_view->OpenFindName();
        CFindNameBar &bar = *m_view->FindBar();
        QVERIFY(bar.isVisible());
        QCOMPARE(bar.Field()->accessibleName(), QStringLiteral("Find name"));
        QVERIFY(QTest::qWaitFor([&] { return bar.Field()->hasFocus(); }));
        QTest::keyClicks(bar.Field(), QStringLiteral("Res.Sym"));
        const QString a = QString::fromStdString(Path("a")), b = QString::fromStdString(Path("b"));
        QCOMPARE(bar.Answer()->text(), QStringLiteral("Symbol:\n1. %1 (std): used\n2. %2: hidden").arg(a, b));
        QCOMPARE(Tree().GetCurrentItem(), Row(0));

        bar.Field()->setText(QStringLiteral("top.sch"));
        QCOMPARE(bar.Answer()->text(), QStringLiteral("Schematic:\n1. %1: used").arg(b));
        QCOMPARE(Tree().GetCurrentItem(), Row(1));
        // A new reading answers again but leaves the row the user chose since.
        Tree().SelectItem(Row(0));
        Touch("b/sch/later.sch");
        QVERIFY(QTest::qWaitFor(
            [this] { return Settled() && m_view->Resolution().Index()->HolderCount("later.sch", NameKind::Schematic) == 1; },
            60000));
        QCOMPARE(bar.Answer()->text(), QStringLiteral("Schematic:\n1. %1: used").arg(b));
        QCOMPARE(Tree().GetCurrentItem(), Row(0));
        bar.Field()->setText(QStringLiteral("nowhere.sym"));
        QCOMPARE(bar.Answer()->text(), QStringLiteral("No place holds this name."));

        // A Megafile before the place used may hide it, and says so.
        Touch("mega/sym.lib");
        QVERIFY(m_document->AddLib(Path("mega").c_str(), "", LibMegafile, 0));
        QVERIFY(QTest::qWaitFor([this] { return Settled() && m_view->Names().SourceOfEntry(0) == 1; }, 60000));
        bar.Field()->setText(QStringLiteral("cap.sym"));
        QCOMPARE(bar.Answer()->text(),
                 QStringLiteral("Symbol:\n1. %1: a Megafile, may hold it\n2. %2: used\n"
                                "A Megafile before the place used may hide it.")
                     .arg(QString::fromStdString(Path("mega")), b));

        // Under the tree, b's cap.sym says so too.
        const QModelIndex b2 = Tree().IndexOf(Row(2));
        Expand(b2);
        const QModelIndex symbols = Tree().IndexOf(Tree().GetChildAt(Row(2), 0));
        Expand(symbols);
        const QModelIndex cap = Tree().Model().index(0, 0, TreeIndex(symbols));
        QCOMPARE(cap.data(Qt::DisplayRole).toString(), QStringLiteral("cap.sym"));
        QCOMPARE(cap.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("may be hidden by the Megafile %1").arg(QString::fromStdString(Path("mega"))));
        QVERIFY(!cap.data(Qt::ForegroundRole).isValid());
        bar.Field()->setFocus();

        QTest::keyClick(bar.Field(), Qt::Key_Escape);
        QVERIFY(bar.isHidden());
        QVERIFY(QTest::qWaitFor([this] { return Tree().hasFocus(); }));
        // Ctrl+F opens it again.
        QTest::keyClick(m_frame.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return bar.isVisible() && bar.Field()->hasFocus(); }));
    }

    void aLargeProjectsReadingIsShownUntilItEnds()
    {
        for (int i = 0; i < 60; ++i)
            m_document->GetLibraries().Add(LibReadonly, Path(("many/" + std::to_string(i)).c_str()).c_str(), "");
        QStringList said;
        m_frame = std::make_unique<QMainWindow>();
        m_view = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, m_frame.get());
        connect(m_view, &CQuondelView::ReadingProgress, [&said](const QString &text) { said << text; });
        // Nothing is read for a window nobody has seen: the reading starts after its first
        // paint.
        QCoreApplication::processEvents();
        QVERIFY(!m_view->Resolution().Index() && !m_view->Resolution().IsBuilding());
        m_frame->setCentralWidget(m_view);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QVERIFY(QTest::qWaitFor([&] { return Settled() && !said.isEmpty() && said.last().isEmpty(); }, 60000));
        QVERIFY2(said.first().startsWith(QStringLiteral("Reading the libraries' names: ")), qPrintable(said.first()));
        QVERIFY(said.first().endsWith(QStringLiteral(" of 63"))); // the primary directory, a, b and 60
    }

    void aLibraryDirectoryThatAppearsChangesItsRowsPicture()
    {
        m_document->GetLibraries().Add(LibReadonly, Path("later").c_str(), "");
        Show();
        const NodeItem row = Row(2);
        const auto tag = [&] { return Tree().PictureTag(Tree().GetItemPicture(row)); };
        QCOMPARE(tag(), int(LibReadonly + kMissingImageOffset));
        Touch("later/sym/new.sym");
        QVERIFY(QTest::qWaitFor([&] { return tag() == int(LibReadonly); }, 60000));
        QVERIFY(QTest::qWaitFor([&] { return Tree().GetItemToolTip(row) == "Names: 1, none shadowed"; }, 60000));
        // An open group follows the files that come and go.
        Expand(Tree().IndexOf(row));
        const QModelIndex symbols = Tree().IndexOf(Tree().GetChildAt(row, 0));
        Expand(symbols);
        Touch("later/sym/res.sym"); // hidden by a's
        QVERIFY(QTest::qWaitFor([&] { return Tree().Model().rowCount(TreeIndex(symbols)) == 2; }, 60000));
        QVERIFY(Tree().isExpanded(symbols));
        QCOMPARE(Tree().GetItemText(Tree().GetChildAt(row, 0)), std::string("Symbols (2)"));
        QCOMPARE(Tree().Model().index(1, 0, TreeIndex(symbols)).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("hidden by %1 (std)").arg(QString::fromStdString(Path("a"))));
        // And goes again.
        QVERIFY(QDir(QString::fromStdString(Path("later"))).removeRecursively());
        QVERIFY(QTest::qWaitFor([&] { return tag() == int(LibReadonly + kMissingImageOffset); }, 60000));
    }

    void aFollowUpShowsOnlyTheRowsWhoseNamesPlaceChanged()
    {
        for (int i = 0; i < 20; ++i) {
            const std::string name = "f" + std::to_string(i);
            Touch((name + "/sym/" + name + ".sym").c_str());
            m_document->GetLibraries().Add(LibReadonly, Path(name.c_str()).c_str(), "");
        }
        Show();
        QObject context;
        const auto changed = ChangedRows(&context);
        // A library in front that holds cap.sym hides b's copy: only b's row and the new one
        // have anything new to show.
        Touch("front/sym/cap.sym");
        QVERIFY(m_document->AddLib(Path("front").c_str(), "", LibReadonly, 0));
        QVERIFY(QTest::qWaitFor([this] { return Settled() && m_view->Names().SourceOfEntry(0) == 1; }, 60000));
        QCOMPARE(m_view->Names().RowsLookedAt(), 2);
        QCOMPARE(Tree().GetItemToolTip(Row(2)), std::string("Names: 3, shadowed by earlier places: 2"));
        QCOMPARE(Tree().GetItemToolTip(Row(0)), std::string("Names: 1, none shadowed"));
        QCOMPARE(*changed, (std::set<int>{0, 2}));

        // The last library deleted: nothing left has anything new to show.
        changed->clear();
        const int builds = m_view->Resolution().Builds();
        QVERIFY(m_document->DeleteLib(m_document->GetNumLibraries() - 1));
        QVERIFY(QTest::qWaitFor([&] { return Settled() && m_view->Resolution().Builds() > builds; }, 60000));
        QCOMPARE(m_view->Names().RowsLookedAt(), 0);
        QVERIFY(changed->empty());
    }

    void anIndexThatChangesNothingShownReachesNoRow()
    {
        Show();
        Expand(Tree().IndexOf(Row(1)));
        Expand(Tree().IndexOf(Tree().GetChildAt(Row(1), 0)));
        QObject context;
        const auto changed = ChangedRows(&context);
        // A subdirectory of sym is no name: b is read again and shows just what it showed.
        const int builds = m_view->Resolution().Builds();
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("b/sym/sub"))));
        QVERIFY(QTest::qWaitFor([&] { return Settled() && m_view->Resolution().Builds() > builds; }, 60000));
        QCOMPARE(m_view->Names().RowsLookedAt(), 1);
        QVERIFY(changed->empty());
        QCOMPARE(Tree().Model().rowCount(NodeIndex(Tree().GetChildAt(Row(1), 0))), 2);
    }

    void operationsInQuickSuccessionLoseNothing()
    {
        for (int i = 0; i < 12; ++i) {
            const std::string name = "q" + std::to_string(i);
            Touch((name + "/sym/" + (i % 3 == 0 ? "res.sym" : name + ".sym")).c_str());
            m_document->GetLibraries().Add(LibReadonly, Path(name.c_str()).c_str(), "");
        }
        Show();
        Expand(Tree().IndexOf(Row(1)));
        // Operations with no wait, and with waits that let a reading start, end or be
        // shown between them: whatever the order, the rows end as a new window shows them.
        QRandomGenerator random(23);
        for (int step = 0; step < 40; ++step) {
            const int count = m_document->GetNumLibraries();
            switch (step % 3) {
            case 0:
                QVERIFY(m_document->MoveLib(random.bounded(count), random.bounded(count)));
                break;
            case 1:
                QVERIFY(m_document->DeleteLib(random.bounded(count)));
                break;
            default: {
                const std::string name = "n" + std::to_string(step);
                Touch((name + "/sym/" + (step % 2 ? "cap.sym" : name + ".sym")).c_str());
                QVERIFY(m_document->AddLib(Path(name.c_str()).c_str(), "", LibReadonly, random.bounded(count + 1)));
            }
            }
            if (step % 4 == 1)
                Touch(("q" + std::to_string(step % 12) + "/sym/late" + std::to_string(step) + ".sym").c_str());
            QTest::qWait(static_cast<int>(random.bounded(180)));
        }
        QVERIFY(QTest::qWaitFor([this] { return Settled() && IndexIsOfDocument(); }, 60000));
        const auto shown = Shown();

        QMainWindow other;
        auto *fresh = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, &other);
        other.setCentralWidget(fresh);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        std::swap(m_view, fresh);
        QVERIFY(QTest::qWaitFor([this] { return Settled() && IndexIsOfDocument(); }, 60000));
        const auto expected = Shown();
        std::swap(m_view, fresh);
        QCOMPARE(shown.size(), expected.size());
        for (std::size_t row = 0; row < shown.size(); ++row)
            QVERIFY2(shown[row] == expected[row],
                     qPrintable(QStringLiteral("row %1: %2 instead of %3")
                                    .arg(row)
                                    .arg(QString::fromStdString(std::get<1>(shown[row])),
                                         QString::fromStdString(std::get<1>(expected[row])))));
    }

    void aLargeFirstIndexIsShownInSlices()
    {
        const int count = CLibraryNamesDisplay::kSliceRows + CLibraryNamesDisplay::kSliceRows / 2;
        for (int i = 0; i < count; ++i) {
            const std::string name = "s/" + std::to_string(i);
            if (i % 2 == 0)
                Touch((name + "/sym/n.sym").c_str());
            m_document->GetLibraries().Add(LibReadonly, Path(name.c_str()).c_str(), "");
        }
        m_frame = std::make_unique<QMainWindow>();
        m_view = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, m_frame.get());
        int firstSlice = -1;
        bool showing = false;
        QObject context;
        connect(&m_view->Resolution(), &CResolutionWatcher::IndexChanged, &context, [&] {
            if (firstSlice < 0) {
                firstSlice = m_view->Names().RowsLookedAt();
                showing = m_view->Names().IsShowing();
            }
        });
        m_frame->setCentralWidget(m_view);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        QVERIFY(QTest::qWaitFor([this] { return Settled(); }, 60000));
        QVERIFY(firstSlice > 0 && firstSlice <= CLibraryNamesDisplay::kSliceRows);
        QVERIFY(showing);
        QCOMPARE(m_view->Names().RowsLookedAt(), count + 2);
        // The last rows were shown too: a present library after a's copy of n.sym.
        QCOMPARE(Tree().GetItemToolTip(Row(count)), std::string("Names: 1, shadowed by earlier places: 1"));
        QVERIFY(Tree().IsItemFetchable(Row(count)));
    }
};

QTEST_MAIN(TestLibraryNamesView)
#include "test_librarynamesview.moc"
