// The search-order list: row texts and pictures by type, no rows for Primary entries, the
// row operations and what they tell the dialog, and the document index of each row, so
// that operations recorded from the rows name the entries the user meant even when a
// Primary entry stands among them.

#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"
#include "libedit/cliblist.h"
#include "libedit/clibop.h"
#include "libedit/ilibselection.h"
#include "framework/widgets/programpictures.h"
#include "project/cquondeldoc.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"

namespace {

// Records what the list told it.
class CRecordingDialog : public ILibSelection {
public:
    void ShowLibrary(int index, const std::string &path, const std::string &alias, LibraryType type) override
    {
        // Fields are joined by single spaces, so an empty alias shows as two spaces in a row: row
        // 1, path /c, no alias and type 1 give "show 1 /c  1".
        calls.push_back("show " + std::to_string(index) + " " + path + " " + alias + " " + std::to_string(type));
    }
    void ClearSelection() override { calls.push_back("clear"); }
    std::vector<std::string> calls;
};

// Sets up a document, a recording dialog and the list between them; the aliases start out empty.
// Member order follows dependence: doc is built from prompt and host, and list comes last, so it
// is destroyed before the parent widget, the dialog and the document it was given.
struct ListFixture {
    // entries: "type:path" (alias empty) or "type:path:alias".
    explicit ListFixture(std::initializer_list<std::pair<LibraryType, const char *>> entries)
    {
        for (const auto &[type, path] : entries)
            doc.AddLib(path, "", type, -1);
        // Clears the flag after the entries are added, so that a test can show that filling the
        // list leaves the document unmodified.
        doc.SetModifiedFlag(false);
        QVERIFY(list.Create(&parent, 143));
        list.Fill(&dialog, &doc);
    }
    CTreeComponent &Tree() { return *list.Component(); }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Tree().GetItemCount(); ++i)
            texts.push_back(Tree().GetItemTextAt(i));
        return texts;
    }
    // The document's list without its Primary entries, as rows show it.
    std::vector<std::string> DocumentRows() const
    {
        std::vector<std::string> texts;
        for (const auto &entry : doc.GetLibraries().Entries())
            if (entry->GetType() != LibPrimary)
                texts.push_back(CLibList::RowText(entry->GetType(), entry->GetPath(), entry->GetAlias()));
        return texts;
    }
    CQtScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
    QWidget parent;
    CRecordingDialog dialog;
    CLibList list;
};

using Strings = std::vector<std::string>;

} // namespace

Q_DECLARE_METATYPE(Strings)

class TestCLibList : public QObject {
    Q_OBJECT

private slots:
    // Types 0 and 1 have tags of their own; 2 and the unknown 7 both come out as [rm], so an
    // unexpected type number is shown like a megafile library.
    void RowTextShowsTagPathAndAlias_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("text");
        QTest::newRow("writeable with alias") << 1 << "lib1" << "[w] /work/lib (lib1)";
        QTest::newRow("writeable without alias") << 1 << "" << "[w] /work/lib";
        QTest::newRow("readonly") << 0 << "" << "[r] /work/lib";
        QTest::newRow("megafile") << 2 << "m" << "[rm] /work/lib (m)";
        QTest::newRow("any other type") << 7 << "" << "[rm] /work/lib";
    }
    void RowTextShowsTagPathAndAlias()
    {
        QFETCH(int, type);
        QFETCH(QString, alias);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(CLibList::RowText(static_cast<LibraryType>(type), "/work/lib", alias.toStdString())), text);
    }

    void FillListsTheLibrariesWithoutPrimaryEntries()
    {
        ListFixture f({{LibPrimary, "/p"}, {LibReadonly, "/r"}, {LibMegafile, "/m"}, {LibWriteable, "/w"}});
        QCOMPARE(f.Texts(), Strings({"[r] /r", "[rm] /m", "[w] /w"}));
        const int tags[] = {kBitmapReadonly, kBitmapMegafile, kBitmapWriteable};
        for (int row = 0; row < 3; ++row)
            QCOMPARE(f.Tree().PictureTag(f.Tree().GetItemPicture(f.Tree().GetItemAt(row))), tags[row]);
        // Rows are counted without the Primary entry: row 1 is /m although it stands at index 2 in
        // the document.
        QCOMPARE(f.list.GetRowInfo(1)->m_strPath, std::string("/m"));
        QCOMPARE(f.list.GetRowInfo(1)->m_nType, 2);
        QVERIFY(!f.doc.IsModified());
    }

    void MovingARowUpKeepsItsRecordAndReportsItsNewPlace()
    {
        ListFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}, {LibWriteable, "/c"}});
        const CLibInfo *record = f.list.GetRowInfo(2);
        f.list.MoveRow(2, CLibList::Direction::Up);
        QCOMPARE(f.Texts(), Strings({"[r] /a", "[w] /c", "[r] /b"}));
        // The comparison is of pointers: the record moves along with its row and is not made anew,
        // so a pointer obtained before the move stays valid.
        QCOMPARE(f.list.GetRowInfo(1), record);
        QCOMPARE(f.Tree().GetItemIndex(f.Tree().GetCurrentItem()), 1);
        QVERIFY(!f.dialog.calls.empty());
        QCOMPARE(f.dialog.calls.back(), std::string("show 1 /c  1"));
    }

    void SelectingARowReportsIt()
    {
        ListFixture f({{LibReadonly, "/a"}, {LibMegafile, "/b"}});
        f.list.SelectAt(1);
        QCOMPARE(f.dialog.calls, Strings({"show 1 /b  2"}));
    }

    // From a, b the rows become a, b, n after the add, x, b, n after the change and x, n after the
    // removal. Each edit reports one clear, and no row is shown to the dialog.
    void RowEditsClearTheDialogsSelection()
    {
        ListFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        f.list.AddRow(LibWriteable, "/n", "al");
        f.list.ChangeRow(0, LibMegafile, "/x", "");
        f.list.RemoveRow(1);
        QCOMPARE(f.dialog.calls, Strings({"clear", "clear", "clear"}));
        QCOMPARE(f.Texts(), Strings({"[rm] /x", "[w] /n (al)"}));
        QCOMPARE(f.Tree().PictureTag(f.Tree().GetItemPicture(f.Tree().GetItemAt(0))), int(kBitmapMegafile));
    }

    void ClearDeletesEveryRow()
    {
        ListFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        f.list.Clear();
        QCOMPARE(f.list.GetRowCount(), 0);
        // With no rows left, even row 0 is out of range and maps to -1. Filling again brings both
        // rows back, as Clear leaves the document's entries alone.
        QCOMPARE(f.list.DocumentIndex(0), -1);
        f.list.Fill(&f.dialog, &f.doc);
        QCOMPARE(f.list.GetRowCount(), 2);
    }

    void RowsMapToDocumentIndexesAroundPrimaryEntries()
    {
        ListFixture f({{LibPrimary, "/p"}, {LibReadonly, "/a"}, {LibPrimary, "/q"}, {LibReadonly, "/b"}});
        // The document holds p, a, q, b at 0 to 3. Row 0 is therefore entry 1 and row 1 entry 3.
        // Going back, the Primary entries 0 and 2 have no row and give -1, as do row 2 and entry
        // 4, which lie past the end.
        QCOMPARE(f.list.DocumentIndex(0), 1);
        QCOMPARE(f.list.DocumentIndex(1), 3);
        QCOMPARE(f.list.DocumentIndex(2), -1);
        QCOMPARE(f.list.RowOfDocumentIndex(0), -1);
        QCOMPARE(f.list.RowOfDocumentIndex(1), 0);
        QCOMPARE(f.list.RowOfDocumentIndex(2), -1);
        QCOMPARE(f.list.RowOfDocumentIndex(3), 1);
        QCOMPARE(f.list.RowOfDocumentIndex(4), -1);
    }

    // Operations recorded with the rows' document indexes, as the dialog records them, and
    // run against the document, leave it showing the rows, the Primary entries kept.
    void RecordedEditsReproduceTheRowsWithPrimaryEntriesFirst()
    {
        ListFixture f({{LibPrimary, "/p"}, {LibReadonly, "/a"}, {LibReadonly, "/b"}, {LibWriteable, "/c"}});
        CLibOpList ops;
        auto moveRow = [&](int row, bool up) {
            // The operation is recorded before the row moves, because its indexes describe the
            // list as it stands when that operation's turn comes. With /p at 0, moving row 0 down
            // records a move from 1 to 2.
            ops.Append(std::make_unique<CLibMove>(f.list.DocumentIndex(row), f.list.DocumentIndex(up ? row - 1 : row + 1)));
            f.list.MoveRow(row, up ? CLibList::Direction::Up : CLibList::Direction::Down);
        };
        moveRow(0, false);                                     // b a c
        moveRow(2, true);                                      // b c a
        ops.Append(std::make_unique<CLibDelete>(f.list.DocumentIndex(0)));
        f.list.RemoveRow(0);                                   // c a
        // One index serves both operations. The list stands at p, c, a here, so row 1 is entry 2;
        // the delete removes it and the add puts /a2 into the same place.
        const int changed = f.list.DocumentIndex(1);
        ops.Append(std::make_unique<CLibDelete>(changed));
        ops.Append(std::make_unique<CLibAdd>("/a2", "x", LibMegafile, changed));
        f.list.ChangeRow(1, LibMegafile, "/a2", "x");                    // c a2
        ops.Append(std::make_unique<CLibAdd>("/d", "", LibReadonly, -1));
        f.list.AddRow(LibReadonly, "/d", "");                            // c a2 d
        moveRow(0, false);                                     // a2 c d

        // The operations reach the document only now, in the order they were recorded. The result
        // p, a2, c, d matches the rows once the Primary entry is left out.
        QCOMPARE(ops.Run(f.doc), LibOpsEnd::Done);
        QCOMPARE(f.Texts(), Strings({"[rm] /a2 (x)", "[w] /c", "[r] /d"}));
        QCOMPARE(f.DocumentRows(), f.Texts());
        QCOMPARE(f.doc.GetLibraryPath(0), std::string("/p"));
        QCOMPARE(f.doc.GetLibraryType(0), int(LibPrimary));
        QCOMPARE(f.prompt.Failures(), Strings());
    }
};

QTEST_MAIN(TestCLibList)
#include "test_cliblist.moc"
