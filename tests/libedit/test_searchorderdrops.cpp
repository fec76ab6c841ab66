// Drag and drop on the Library Search Order list: a row dropped on another row's place
// records exactly the moves the Move Up and Move Down buttons record (so OK, Cancel and the
// document's Primary entries behave as for them), directories from a file manager are
// added as Add adds them, and anything else is refused at the door. And the additions of
// directories dropped on the project tree, run against the document at once.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/rowdrag.h"
#include "libedit/clibop.h"
#include "libedit/csearchorderdlg.h"
#include "libedit/droppedlibraries.h"
#include "project/cquondeldoc.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "tests/support/simulateddrop.h"

namespace {

using Strings = std::vector<std::string>;
using Moves = std::vector<std::pair<int, int>>;

struct Fixture {
    explicit Fixture(std::initializer_list<std::pair<LibraryType, const char *>> entries)
    {
        for (const auto &[type, path] : entries)
            doc.AddLib(path, "", type, -1);
        doc.SetModifiedFlag(false);
        dialog = std::make_unique<CSearchOrderDlg>(doc, prompt);
        dialog->show();
    }
    // Through the item view's own interface, whichever class the list has.
    QAbstractItemView *Rows() { return dialog->findChild<QAbstractItemView *>(QStringLiteral("searchOrderList")); }
    QModelIndex Row(int row) { return Rows()->model()->index(row, 0); }
    int RowCount() { return Rows()->model()->rowCount(); }
    void Select(int row) { Rows()->setCurrentIndex(Row(row)); }
    QWidget &Viewport() { return *Rows()->viewport(); }
    CRowDrag *Drag() { return Rows()->findChild<CRowDrag *>(); }
    QPoint RowPoint(int row) { return Rows()->visualRect(Row(row)).center(); }
    QPushButton *Button(const char *name) { return dialog->findChild<QPushButton *>(QLatin1String(name)); }
    Strings RowTexts()
    {
        Strings texts;
        for (int i = 0; i < RowCount(); ++i)
            texts.push_back(Row(i).data().toString().toStdString());
        return texts;
    }
    Strings DocPaths() const
    {
        Strings paths;
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            paths.push_back(doc.GetLibraryPath(i));
        return paths;
    }
    Moves RecordedMoves() const
    {
        Moves moves;
        for (const auto &operation : dialog->m_operations.m_ops) {
            const auto *move = dynamic_cast<const CLibMove *>(operation.get());
            moves.emplace_back(move ? move->m_nFrom : -100, move ? move->m_nTo : -100);
        }
        return moves;
    }
    CQtScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
    std::unique_ptr<CSearchOrderDlg> dialog;
};

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(Strings)

class TestSearchOrderDrops : public QObject {
    Q_OBJECT

private slots:
    void RowDropRecordsTheButtonsMoves_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<Strings>("after");
        // The Primary entry /p stands between /a and /b in the document and has no row.
        QTest::newRow("down two") << 0 << 2 << Strings{"/p", "/b", "/c", "/a", "/d"};
        QTest::newRow("up three") << 3 << 0 << Strings{"/d", "/a", "/p", "/b", "/c"};
        QTest::newRow("down one") << 1 << 2 << Strings{"/a", "/p", "/c", "/b", "/d"};
        QTest::newRow("below the rows") << 1 << -1 << Strings{"/a", "/p", "/c", "/d", "/b"};
    }
    void RowDropRecordsTheButtonsMoves()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(Strings, after);
        const auto entries = {std::pair{LibReadonly, "/a"}, std::pair{LibPrimary, "/p"}, std::pair{LibReadonly, "/b"},
                              std::pair{LibReadonly, "/c"}, std::pair{LibReadonly, "/d"}};
        Fixture dropped(entries);
        Fixture clicked(entries);
        const int last = dropped.RowCount() - 1;
        const QPoint target = to == -1 ? QPoint(5, dropped.Viewport().height() - 2) : dropped.RowPoint(to);
        const int place = to == -1 ? last : to;

        const std::unique_ptr<QMimeData> row = dropped.Drag()->RowData(from);
        QVERIFY(DropOn(dropped.Viewport(), *row, target));
        QTRY_COMPARE(dropped.dialog->m_operations.GetCount(), std::abs(place - from));

        // The same row moved with the buttons, one place per click.
        clicked.Select(from);
        for (int i = from; i != place; i += place > from ? 1 : -1)
            clicked.Button(place > from ? "moveDownButton" : "moveUpButton")->click();
        QCOMPARE(dropped.RecordedMoves(), clicked.RecordedMoves());
        QCOMPARE(dropped.RowTexts(), clicked.RowTexts());
        // The dropped row is the current one at its new place, as after the buttons.
        QCOMPARE(dropped.dialog->m_nSelection, place);

        dropped.Button("okButton")->click();
        QCOMPARE(dropped.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dropped.DocPaths(), after);
        QVERIFY(dropped.doc.IsModified());
        QCOMPARE(dropped.prompt.Failures(), Strings());
    }

    void ALineShowsWhereTheDraggedRowWouldLand()
    {
        Fixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}, {LibReadonly, "/c"}, {LibReadonly, "/d"}});
        const auto third = f.Drag()->RowData(2);
        auto rowRect = [&f](int row) { return f.Rows()->visualRect(f.Row(row)); };
        // Up: above the row whose place it takes.
        QVERIFY(DragMoves(f.Viewport(), *third, f.RowPoint(2), f.RowPoint(0)));
        QVERIFY(f.Drag()->DropMarker() != nullptr);
        QVERIFY(std::abs(f.Drag()->DropMarker()->geometry().center().y() - rowRect(0).top()) <= 1);
        // Down: below it.
        QVERIFY(DragMoves(f.Viewport(), *third, f.RowPoint(2), f.RowPoint(3)));
        QVERIFY(std::abs(f.Drag()->DropMarker()->geometry().center().y() - rowRect(3).bottom()) <= 1);
        // Its own place, a drag that left, a drag of directories: no line.
        QVERIFY(DragMoves(f.Viewport(), *third, f.RowPoint(3), f.RowPoint(2)));
        QVERIFY(f.Drag()->DropMarker() == nullptr);
        QVERIFY(DragMoves(f.Viewport(), *third, f.RowPoint(2), f.RowPoint(0)));
        DragLeaves(f.Viewport());
        QVERIFY(f.Drag()->DropMarker() == nullptr);
        QTemporaryDir dir;
        QVERIFY(DragMoves(f.Viewport(), *UriListData({dir.path()}), f.RowPoint(2), f.RowPoint(0)));
        QVERIFY(f.Drag()->DropMarker() == nullptr);
        // Gone once the row is dropped.
        QVERIFY(DropOn(f.Viewport(), *third, f.RowPoint(0)));
        QVERIFY(f.Drag()->DropMarker() == nullptr);
    }

    void CancelAfterARowDropLeavesTheDocument()
    {
        Fixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        QVERIFY(DropOn(f.Viewport(), *f.Drag()->RowData(1), f.RowPoint(0)));
        QTRY_COMPARE(f.RowTexts(), Strings({"[r] /b", "[r] /a"}));
        f.Button("cancelButton")->click();
        QCOMPARE(f.DocPaths(), Strings({"/a", "/b"}));
        QVERIFY(!f.doc.IsModified());
    }

    void RowOnItsOwnPlaceRecordsNothing()
    {
        Fixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        QVERIFY(DropOn(f.Viewport(), *f.Drag()->RowData(1), f.RowPoint(1)));
        QCoreApplication::processEvents();
        QVERIFY(f.dialog->m_operations.IsEmpty());
    }

    void DirectoriesAreAddedAsAddDoes()
    {
        QTemporaryDir root;
        const QString named = root.filePath("named"), mega = root.filePath("mega"), plain = root.filePath("plain");
        for (const QString &dir : {named, mega, plain})
            QVERIFY(QDir().mkpath(dir));
        WriteFile(named + "/lib.cfg", "ALIAS mylib\n");
        WriteFile(mega + "/sym.lib", "");

        Fixture f({{LibReadonly, "/a"}});
        f.Select(0); // a selected row is not what a drop changes
        const auto data = UriListData({named, mega + "/", plain, named}); // the last: named twice
        QVERIFY(DropOn(f.Viewport(), *data, f.RowPoint(0)));
        QTRY_COMPARE(f.dialog->m_operations.GetCount(), 3);
        const std::string base = root.path().toStdString();
        QCOMPARE(f.RowTexts(), Strings({"[r] /a", "[r] " + base + "/named (mylib)", "[rm] " + base + "/mega",
                                        "[r] " + base + "/plain"}));
        f.Button("okButton")->click();
        QCOMPARE(f.DocPaths(), Strings({"/a", base + "/named", base + "/mega", base + "/plain"}));
        QCOMPARE(f.doc.GetLibraryAlias(1), std::string("mylib"));
        QCOMPARE(f.doc.GetLibraryType(2), int(LibMegafile));
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    void DroppedDirectoriesMeetAddsChecks()
    {
        QTemporaryDir root;
        const QString known = root.filePath("known"), digit = root.filePath("digit"), fresh = root.filePath("fresh");
        for (const QString &dir : {known, digit, fresh})
            QVERIFY(QDir().mkpath(dir));
        WriteFile(digit + "/lib.cfg", "alias 9parts\n");

        Fixture f({{LibReadonly, known.toUtf8().constData()}});
        // The duplicate is refused with Add's message, the alias with its digit too; the
        // third directory is still added.
        f.prompt.ExpectMessage("Duplicate library entry, ignored.", PromptIcon::Exclamation);
        f.prompt.ExpectMessage("Alias strings may not start with the digits 0-9.", PromptIcon::Error);
        QVERIFY(DropOn(f.Viewport(), *UriListData({known, digit, fresh}), f.RowPoint(0)));
        QTRY_COMPARE(f.dialog->m_operations.GetCount(), 1);
        QCOMPARE(f.RowTexts(), Strings({"[r] " + known.toStdString(), "[r] " + fresh.toStdString()}));
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    // A directory that Add put in the list before the drop is a duplicate as well; so is
    // one named a second time in letters of another case within one drop on the tree.
    void DroppedDirectoriesMeetRowsAddedBefore()
    {
        QTemporaryDir root;
        const QString lib = root.filePath("lib");
        QVERIFY(QDir().mkpath(lib));
        Fixture f({{LibReadonly, "/a"}});
        f.dialog->findChild<QLineEdit *>(QStringLiteral("pathEdit"))->setText(lib);
        f.dialog->findChild<QComboBox *>(QStringLiteral("typeList"))->setCurrentIndex(0);
        f.Button("addButton")->click();
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);
        f.prompt.ExpectMessage("Duplicate library entry, ignored.", PromptIcon::Exclamation);
        QVERIFY(DropOn(f.Viewport(), *UriListData({lib}), f.RowPoint(0)));
        QTRY_COMPARE(f.prompt.Failures(), Strings());
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);
        f.Button("okButton")->click();
        QCOMPARE(f.DocPaths(), Strings({"/a", lib.toStdString()}));

        const QString upper = root.filePath("LIB");
        QVERIFY(QDir().mkpath(upper));
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc doc{prompt, host};
        prompt.ExpectMessage("Duplicate library entry, ignored.", PromptIcon::Exclamation);
        QVERIFY(AddDroppedLibraries(doc, {lib.toStdString(), upper.toStdString()}));
        QCOMPARE(doc.GetNumLibraries(), 1);
        QCOMPARE(prompt.Failures(), Strings());
    }

    void AnythingElseIsRefused_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("plain file") << QStringList{"@/notes.txt"};
        QTest::newRow("project file") << QStringList{"@/alu.kpj"};
        QTest::newRow("directory and file") << QStringList{"@/lib", "@/notes.txt"};
        QTest::newRow("missing directory") << QStringList{"@/gone"};
        QTest::newRow("remote URL") << QStringList{"https://example.com/lib"};
        QTest::newRow("remote file URL") << QStringList{"file://otherhost/srv/lib"};
        QTest::newRow("no URL") << QStringList{};
    }
    void AnythingElseIsRefused()
    {
        QFETCH(QStringList, urls);
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath("lib")));
        WriteFile(root.filePath("notes.txt"), "x");
        WriteFile(root.filePath("alu.kpj"), "");
        for (QString &url : urls)
            url.replace(QLatin1Char('@'), root.path());

        Fixture f({{LibReadonly, "/a"}});
        const auto data = UriListData(urls);
        QVERIFY(!DragEnters(f.Viewport(), *data, f.RowPoint(0)));
        QVERIFY(!DropOn(f.Viewport(), *data, f.RowPoint(0)));
        QCoreApplication::processEvents();
        QVERIFY(f.dialog->m_operations.IsEmpty());
        QCOMPARE(f.RowTexts(), Strings({"[r] /a"}));
    }

    void RowOfAnotherListIsRefused()
    {
        Fixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        Fixture other({{LibReadonly, "/x"}, {LibReadonly, "/y"}});
        const auto foreign = other.Drag()->RowData(1);
        QVERIFY(!DragEnters(f.Viewport(), *foreign, f.RowPoint(0)));
        QVERIFY(!DropOn(f.Viewport(), *foreign, f.RowPoint(0)));
        // A row number the list does not have.
        QVERIFY(!DragEnters(f.Viewport(), *f.Drag()->RowData(7), f.RowPoint(0)));
        QCoreApplication::processEvents();
        QVERIFY(f.dialog->m_operations.IsEmpty());
    }

    // The project tree's drop runs the additions against the document at once.
    void TreeAdditionsReachTheEditorAndStopAtItsRefusal()
    {
        QTemporaryDir root;
        const QString first = root.filePath("first"), second = root.filePath("second");
        for (const QString &dir : {first, second})
            QVERIFY(QDir().mkpath(dir));
        CFakeEditor editor;
        CQtScriptedPrompt prompt;
        CTestHost host;
        host.m_pRunningEditor = &editor; // linked by the drop, as the dialog links it
        CQuondelDoc doc{prompt, host};
        doc.SetModifiedFlag(false);

        QVERIFY(AddDroppedLibraries(doc, {first.toStdString(), first.toStdString()}));
        QCOMPARE(doc.GetNumLibraries(), 1); // named twice, added once
        QVERIFY(doc.IsModified());
        // A read-only library at the editor's first place.
        QCOMPARE(editor.m_calls, Strings({"add " + first.toStdString() + "  2 1"}));

        doc.SetModifiedFlag(false);
        editor.m_answer = false;
        prompt.ExpectMessage("Failed adding a library", PromptIcon::Exclamation);
        QVERIFY(!AddDroppedLibraries(doc, {second.toStdString()}));
        QCOMPARE(doc.GetNumLibraries(), 1);
        QVERIFY(!doc.IsModified());
        QCOMPARE(prompt.Failures(), Strings());
    }

    // A refusal after some were added: those stay and the project is modified, but the
    // drop is no success.
    void TreeAdditionsRefusedPartwayKeepWhatWasAdded()
    {
        QTemporaryDir root;
        const QString first = root.filePath("first"), second = root.filePath("second");
        for (const QString &dir : {first, second})
            QVERIFY(QDir().mkpath(dir));
        class CEditorRefusingSecond : public CFakeEditor {
        public:
            std::optional<bool> AddLibrary(const std::string &path, const std::string &alias, int type,
                                           int position) override
            {
                CFakeEditor::AddLibrary(path, alias, type, position);
                return m_calls.size() < 2;
            }
        } editor;
        CQtScriptedPrompt prompt;
        CTestHost host;
        host.m_pRunningEditor = &editor;
        CQuondelDoc doc{prompt, host};
        doc.SetModifiedFlag(false);

        prompt.ExpectMessage("Failed adding a library", PromptIcon::Exclamation);
        QVERIFY(!AddDroppedLibraries(doc, {first.toStdString(), second.toStdString()}));
        QCOMPARE(doc.GetNumLibraries(), 1);
        QCOMPARE(doc.GetLibraryPath(0), first.toStdString());
        QVERIFY(doc.IsModified());
        QCOMPARE(prompt.Failures(), Strings());
    }
};

QTEST_MAIN(TestSearchOrderDrops)
#include "test_searchorderdrops.moc"
