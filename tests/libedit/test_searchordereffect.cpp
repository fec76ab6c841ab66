// The line under the Library Search Order list that says which names the pending operations
// would send to another library, on a small temporary tree whose libraries share a name:
// moves by button and by drag, a move undone by the opposite move, additions, removals and
// a change, the Details table, a Megafile, and OK and Cancel as before. And the worker
// under the line: an added library read once for all requests, a new start answering the
// last request against the new list. Every wait is on a condition; the deadline only ends
// a test that failed.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"
#include "libedit/cnamechangeline.h"
#include "libedit/csearchorderdlg.h"
#include "libedit/namechangepreview.h"
#include "project/cquondeldoc.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"

namespace {

using Strings = std::vector<std::string>;
constexpr int kDeadlineMs = 60'000;

// primary/          (nothing)
// a/sym/res.sym a/sym/cap.sym
// b/sym/Res.sym b/sch/top.sch        a and b share res.sym (letter case ignored)
// c/sym/res.sym c/sym/new.sym        not in the project: for additions and changes
// m/sym.lib                          a Megafile
struct Tree {
    Tree()
    {
        for (const char *file : {"a/sym/res.sym", "a/sym/cap.sym", "b/sym/Res.sym", "b/sch/top.sch", "c/sym/res.sym",
                                 "c/sym/new.sym", "m/sym.lib"})
            Write(file);
        QDir(dir.path()).mkpath(QStringLiteral("primary"));
    }
    void Write(const char *file)
    {
        const QString path = dir.filePath(QLatin1String(file));
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
    }
    std::string Path(const char *name) const { return dir.filePath(QLatin1String(name)).toStdString(); }
    // "path (alias)", as the Details table names a place.
    std::string Label(const char *name) const { return Path(name) + " (" + name + ")"; }

    QTemporaryDir dir;
};

// Agrees to everything but removals, which it refuses at OK: the run stops part-way.
class CEditorRefusingRemoval : public CFakeEditor {
public:
    std::optional<bool> RemoveLibrary(int) override { return false; }
};

struct Fixture {
    explicit Fixture(IEditorLink *editor = nullptr)
    {
        host.m_pEditor = editor;
        doc.TakePrimaryDirectory(tree.Path("primary"));
        doc.AddLib(tree.Path("a").c_str(), "a", LibReadonly, -1);
        doc.AddLib(tree.Path("b").c_str(), "b", LibReadonly, -1);
        doc.SetModifiedFlag(false);
        dialog = std::make_unique<CSearchOrderDlg>(doc, prompt);
        dialog->show();
    }
    template <typename T> T *Child(const char *name) { return dialog->findChild<T *>(QLatin1String(name)); }
    QPushButton *Button(const char *name) { return Child<QPushButton>(name); }
    CNameChangeLine *Effect() { return Child<CNameChangeLine>("nameChangeLine"); }
    QLabel *Line() { return Child<QLabel>("nameChangeSummary"); }
    QPushButton *Details() { return Button("nameChangeDetailsButton"); }
    QTreeWidget *Table() { return Child<QTreeWidget>("nameChangeTable"); }
    void Select(int row) { Child<CTreeComponent>("searchOrderList")->SelectItemAt(row); }
    void Press(const char *button) { Button(button)->click(); }
    void Add(const char *name, int type)
    {
        Child<QLineEdit>("pathEdit")->setText(QString::fromStdString(tree.Path(name)));
        Child<QLineEdit>("aliasEdit")->setText(QLatin1String(name));
        Child<QComboBox>("typeList")->setCurrentIndex(type);
        Press("addButton");
    }
    // The line's text once it shows the effect of the operations recorded last.
    QString Settled()
    {
        if (!QTest::qWaitFor([this] { return Effect()->IsCurrent(); }, kDeadlineMs))
            return QStringLiteral("(the effect never arrived)");
        return Line()->text();
    }
    // The Details table's rows as "name|kind|from|to".
    Strings TableRows()
    {
        Strings rows;
        for (int i = 0; i < Table()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = Table()->topLevelItem(i);
            rows.push_back((item->text(0) + '|' + item->text(1) + '|' + item->text(2) + '|' + item->text(3)).toStdString());
        }
        return rows;
    }
    Strings DocPaths() const
    {
        Strings paths;
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            paths.push_back(doc.GetLibraryPath(i));
        return paths;
    }

    Tree tree;
    CQtScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
    std::unique_ptr<CSearchOrderDlg> dialog;
};

using Edit = std::function<void(Fixture &)>;

// "name|kind|A|B" with the places A, B, C (the libraries a, b, c) as the table names them.
std::string WithLabels(const std::string &row, const Tree &tree)
{
    QStringList fields = QString::fromStdString(row).split(QLatin1Char('|'));
    for (qsizetype i = 2; i < fields.size(); ++i)
        if (fields[i].size() == 1 && fields[i][0] >= QLatin1Char('A') && fields[i][0] <= QLatin1Char('C'))
            fields[i] = QString::fromStdString(tree.Label(fields[i].toLower().toStdString().c_str()));
    return fields.join(QLatin1Char('|')).toStdString();
}

const QString kOne = QStringLiteral("1 name would come from another library.");
QString Names(int count)
{
    return QStringLiteral("%1 names would come from another library.").arg(count);
}
const QString kMegafile = QStringLiteral(
    "A Megafile library is added, removed or moved: names inside it cannot be listed and may change too.");

} // namespace

Q_DECLARE_METATYPE(Strings)
Q_DECLARE_METATYPE(Edit)

class TestSearchOrderEffect : public QObject {
    Q_OBJECT

private slots:
    void TheLineIsNamedAndEmptyWhileNothingIsPending()
    {
        Fixture f;
        QCOMPARE(f.Line()->accessibleName(), QStringLiteral("Effect of the changes"));
        QCOMPARE(f.Line()->text(), QString());
        QVERIFY(!f.Details()->isEnabled());
        QVERIFY(f.Table()->isHidden());
    }

    void AMoveSaysWhichNameItSendsElsewhereAndTheOppositeMoveEmptiesTheLine()
    {
        Fixture f;
        f.Select(1);
        f.Press("moveUpButton");
        // The index is announced through the event loop, which has not run since the
        // dialog was shown: the line says that the effect is being worked out.
        QCOMPARE(f.Line()->text(), QStringLiteral("Working out which names would change…"));
        QCOMPARE(f.Settled(), kOne);
        QCOMPARE(f.Line()->accessibleDescription(), kOne);
        QVERIFY(f.Details()->isEnabled());
        f.Details()->click();
        QVERIFY(f.Table()->isVisible());
        // The name as the place that wins afterwards spells it.
        QCOMPARE(f.TableRows(), Strings({"Res.sym|Symbol|" + f.tree.Label("a") + "|" + f.tree.Label("b")}));

        f.Press("moveDownButton"); // b, still selected, back below a
        QCOMPARE(f.Settled(), QString());
        QCOMPARE(f.Line()->accessibleDescription(), QString());
        QVERIFY(!f.Details()->isEnabled());
        QVERIFY(f.Table()->isHidden());
        // Nothing reached the document, and Cancel keeps it so.
        QCOMPARE(f.DocPaths(), Strings({f.tree.Path("a"), f.tree.Path("b")}));
        f.Press("cancelButton");
        QCOMPARE(f.DocPaths(), Strings({f.tree.Path("a"), f.tree.Path("b")}));
    }

    void ADraggedRowUpdatesTheLineAndOkRunsTheMove()
    {
        Fixture f;
        f.dialog->MoveRowTo(1, 0);
        QCOMPARE(f.Settled(), kOne);
        f.Press("okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.DocPaths(), Strings({f.tree.Path("b"), f.tree.Path("a")}));
    }

    // Each case starts from the list a, b and runs its edits through the dialog's controls.
    void EachEditShowsTheNamesItMoves_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("line");
        QTest::addColumn<Strings>("rows"); // with A, B, C for the labels of a, b, c

        QTest::newRow("remove the first") << Edit([](Fixture &f) {
            f.Select(0);
            f.Press("removeButton");
        }) << Names(2) << Strings{"cap.sym|Symbol|A|(nowhere)", "Res.sym|Symbol|A|B"};
        QTest::newRow("remove the second, whose res.sym is hidden")
            << Edit([](Fixture &f) {
                   f.Select(1);
                   f.Press("removeButton");
               })
            << kOne << Strings{"top.sch|Schematic|B|(nowhere)"};
        QTest::newRow("add at the end") << Edit([](Fixture &f) { f.Add("c", LibReadonly); })
                                        << kOne << Strings{"new.sym|Symbol|(nowhere)|C"};
        QTest::newRow("add and move to the top") << Edit([](Fixture &f) {
            f.Add("c", LibReadonly);
            f.dialog->MoveRowTo(2, 0);
        }) << Names(2) << Strings{"new.sym|Symbol|(nowhere)|C", "res.sym|Symbol|A|C"};
        QTest::newRow("add and remove again") << Edit([](Fixture &f) {
            f.Add("c", LibWriteable);
            f.Select(2);
            f.Press("removeButton");
        }) << QString() << Strings{};
        QTest::newRow("change the first into another library") << Edit([](Fixture &f) {
            f.Select(0);
            f.Child<QLineEdit>("pathEdit")->setText(QString::fromStdString(f.tree.Path("c")));
            f.Child<QLineEdit>("aliasEdit")->setText(QStringLiteral("c"));
            f.Press("changeButton");
        }) << Names(3) << Strings{"cap.sym|Symbol|A|(nowhere)", "new.sym|Symbol|(nowhere)|C", "res.sym|Symbol|A|C"};
        QTest::newRow("add a Megafile") << Edit([](Fixture &f) { f.Add("m", LibMegafile); })
                                        << kMegafile << Strings{};
        QTest::newRow("move the second to the top and add a Megafile")
            << Edit([](Fixture &f) {
                   f.Select(1);
                   f.Press("moveUpButton");
                   f.Add("m", LibMegafile);
               })
            << kOne + ' ' + kMegafile << Strings{"Res.sym|Symbol|A|B"};
    }
    void EachEditShowsTheNamesItMoves()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, line);
        QFETCH(Strings, rows);
        Fixture f;
        edit(f);
        QCOMPARE(f.Settled(), line);
        QCOMPARE(f.Details()->isEnabled(), !rows.empty());
        if (rows.empty())
            return;
        f.Details()->click();
        for (std::string &row : rows)
            row = WithLabels(row, f.tree);
        QCOMPARE(f.TableRows(), rows);
    }

    // The table follows further edits while it is shown.
    void TheShownTableFollowsTheNextEdit()
    {
        Fixture f;
        f.Select(1);
        f.Press("moveUpButton");
        QCOMPARE(f.Settled(), kOne);
        f.Details()->click();
        QCOMPARE(f.TableRows().size(), 1u);
        f.Add("c", LibReadonly);
        QCOMPARE(f.Settled(), Names(2));
        QCOMPARE(f.TableRows().size(), 2u);
        QVERIFY(f.Table()->isVisible());
    }

    // After a run of OK that stopped part-way the list is the document's again, and the
    // effect of the next edits is worked out against it.
    void AfterARunThatStoppedTheLineFollowsTheDocumentsNewList()
    {
        CEditorRefusingRemoval editor;
        Fixture f(&editor);
        f.Add("c", LibReadonly);
        f.Select(0);
        f.Press("removeButton");
        QCOMPARE(f.Settled(), Names(3)); // cap.sym to nowhere, res.sym to b, new.sym to c
        f.prompt.ExpectMessage("Failed deleting " + f.tree.Path("a") + "\nLibrary is in use.", PromptIcon::Exclamation);
        f.Press("okButton");
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.DocPaths(), Strings({f.tree.Path("a"), f.tree.Path("b"), f.tree.Path("c")}));
        QCOMPARE(f.Settled(), QString());
        // c, which the run added, to the top: against the list the dialog opened on it would
        // be no edit at all.
        f.dialog->MoveRowTo(2, 0);
        QCOMPARE(f.Settled(), kOne);
        f.Details()->click();
        QCOMPARE(f.TableRows(), Strings({WithLabels("res.sym|Symbol|A|C", f.tree)}));
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    void AnAddedLibraryIsReadOnceForAllRequests()
    {
        Tree tree;
        CNameChangePreview preview;
        preview.Start({{{tree.Path("a"), "a", LibReadonly}, {tree.Path("b"), "b", LibReadonly}}, tree.Path("primary")});
        const LibraryEdit adding = LibraryEdit::Adding(tree.Path("c"), "c", LibReadonly, -1);
        preview.Request({adding});
        QVERIFY(QTest::qWaitFor([&] { return preview.IsCurrent(); }, kDeadlineMs));
        QCOMPARE(preview.Result()->changes.size(), 1u);
        preview.Request({adding, LibraryEdit::Moving(2, 0)});
        QVERIFY(QTest::qWaitFor([&] { return preview.IsCurrent(); }, kDeadlineMs));
        QCOMPARE(preview.Result()->changes.size(), 2u);
        QCOMPARE(preview.DirectoriesRead(), 1L);
    }

    // Started again on another list (as after a run of OK that stopped half-way), the last
    // request is answered against that list.
    void ANewStartAnswersTheLastRequestAgainstTheNewList()
    {
        Tree tree;
        CNameChangePreview preview;
        preview.Start({{{tree.Path("a"), "a", LibReadonly}, {tree.Path("b"), "b", LibReadonly}}, tree.Path("primary")});
        preview.Request({LibraryEdit::Deleting(0)});
        QVERIFY(QTest::qWaitFor([&] { return preview.IsCurrent(); }, kDeadlineMs));
        QCOMPARE(preview.Result()->changes.size(), 2u); // res.sym to b, cap.sym to nowhere
        preview.Start({{{tree.Path("b"), "b", LibReadonly}}, tree.Path("primary")});
        QVERIFY(!preview.IsCurrent());
        QVERIFY(QTest::qWaitFor([&] { return preview.IsCurrent(); }, kDeadlineMs));
        QVERIFY(preview.IsIndexReady());
        QCOMPARE(preview.Result()->changes.size(), 2u); // Res.sym and top.sch to nowhere
        QCOMPARE(preview.Result()->before->size(), 2u); // the primary directory and b
    }
};

QTEST_MAIN(TestSearchOrderEffect)
#include "test_searchordereffect.moc"
