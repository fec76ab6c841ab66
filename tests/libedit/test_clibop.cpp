// Recorded library operations run against the project document: what each does, the
// stop at the first failure with its one warning box and how the run ended, the failure
// texts with and without a linked editor, nested lists, and the deep copies.

#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "libedit/clibop.h"
#include "project/cquondeldoc.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"

namespace {

// A linked editor that agrees to everything but the removal of a library.
class CEditorKeepingLibraries : public CFakeEditor {
public:
    // Notes the call before refusing it, so a test can see that the removal was asked for even
    // though nothing was removed. The answer is a plain false, not an empty optional.
    std::optional<bool> RemoveLibrary(int position) override
    {
        m_calls.push_back("remove " + std::to_string(position));
        return false;
    }
};

// A document with the libraries L0..L(count-1) (read-only, no alias).
struct DocFixture {
    // Fills the document in index order and links the editor before the first addition. With count
    // 3 the list holds /lib/L0, /lib/L1 and /lib/L2.
    explicit DocFixture(int count, IEditorLink *editor = nullptr)
    {
        host.m_pEditor = editor;
        // Position -1 appends, which is what makes each library's name match its index.
        for (int i = 0; i < count; ++i)
            doc.AddLib(("/lib/L" + std::to_string(i)).c_str(), "", LibReadonly, -1);
        // Cleared after the set-up additions, so that a later IsModified answers only for the
        // operations under test.
        doc.SetModifiedFlag(false);
    }
    // Drops the five characters of "/lib/", so "/lib/L0" reads "L0". A path shorter than five
    // characters would make substr throw, so tests that call this must keep to the /lib/ prefix.
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            paths.push_back(doc.GetLibraryPath(i).substr(5));
        return paths;
    }
    // The declaration order matters: doc is initialised from prompt and host, so both must be
    // built before it and destroyed after it.
    CQtScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
};

// Gives QCOMPARE an operand of the same type as Paths(). The braces sit inside a function call
// because the macro would otherwise split its arguments at their commas.
std::vector<std::string> Names(std::initializer_list<const char *> names)
{
    return {names.begin(), names.end()};
}

} // namespace

// Qt Test needs the type known to the meta-object system before a data column can hold it. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<std::string>)

class TestCLibOp : public QObject {
    Q_OBJECT

private slots:
    // An empty run ends as Done, not as NothingApplied: that second value is kept for a run whose
    // first operation failed.
    void EmptyListAppliesNothingAndShowsNothing()
    {
        DocFixture f(2);
        CLibOpList list;
        QCOMPARE(list.Run(f.doc), LibOpsEnd::Done);
        QVERIFY(list.Execute(f.doc));
        QVERIFY(f.prompt.Log().empty());
        QVERIFY(!f.doc.IsModified());
    }

    // Position 5 lies beyond the end of a list of three, so the first addition is refused. The
    // second one would have succeeded, and its absence from the paths shows that the run stopped.
    void FirstFailureShowsOneBoxAndRunsNothingAfter()
    {
        DocFixture f(3);
        CLibOpList list;
        list.Append(std::make_unique<CLibAdd>("/lib/new", "", LibReadonly, 5));
        list.Append(std::make_unique<CLibAdd>("/lib/after", "", LibReadonly, -1));
        f.prompt.ExpectMessage("Failed adding a library", PromptIcon::Exclamation);
        QCOMPARE(list.Run(f.doc), LibOpsEnd::NothingApplied);
        QCOMPARE(f.Paths(), Names({"L0", "L1", "L2"}));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
        QVERIFY(!f.doc.IsModified());
    }

    // The addition makes four libraries, then the editor refuses the deletion. What was applied
    // stays: L3 is not taken back, which is why the end is StoppedPartway. The move of 0 to 2
    // would have given L1, L2, L0, L3, so the unchanged order shows that it never ran.
    void RefusedDeletionStopsTheRunAfterTheAddition()
    {
        CEditorKeepingLibraries editor;
        DocFixture f(3, &editor);
        CLibOpList list;
        list.Append(std::make_unique<CLibAdd>("/lib/L3", "", LibReadonly, -1));
        list.Append(std::make_unique<CLibDelete>(1));
        list.Append(std::make_unique<CLibMove>(0, 2));
        // With a linked editor that refuses, the text names the library and the reason. Without an
        // editor it names only the kind of operation.
        f.prompt.ExpectMessage("Failed deleting /lib/L1\nLibrary is in use.", PromptIcon::Exclamation);
        QCOMPARE(list.Run(f.doc), LibOpsEnd::StoppedPartway);
        QCOMPARE(f.Paths(), Names({"L0", "L1", "L2", "L3"}));
        // Document index 1 reaches the editor as position 2, since the editor counts from one.
        // Comparing only the last call keeps the test independent of calls made while the list was
        // filled.
        QCOMPARE(editor.m_calls.back(), std::string("remove 2"));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    // Index 7 names no library in a list of two, so there is no path to put in the text.
    void FailedDeletionWithoutEditorNamesTheOperation()
    {
        DocFixture f(2);
        CLibOpList list;
        list.Append(std::make_unique<CLibDelete>(7));
        f.prompt.ExpectMessage("Failed deleting a library from the list", PromptIcon::Exclamation);
        QCOMPARE(list.Run(f.doc), LibOpsEnd::NothingApplied);
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    // Goes through Execute, which folds both kinds of stopped run into false. The source index 4
    // is the one out of range.
    void FailedMoveNamesTheOperation()
    {
        DocFixture f(2);
        CLibOpList list;
        list.Append(std::make_unique<CLibMove>(4, 0));
        f.prompt.ExpectMessage("Failed moving a library in the list", PromptIcon::Exclamation);
        QVERIFY(!list.Execute(f.doc));
        QCOMPARE(f.Paths(), Names({"L0", "L1"}));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    // Qt Test calls this first and then runs the test of the same name once per row. The target is
    // the index the library has after the move: for 1 to 2, taking L1 out leaves L0, L2, L3, and
    // putting it in at 2 gives L0, L2, L1, L3.
    void OperationsChangeTheDocument_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<std::vector<std::string>>("expected");
        QTest::newRow("move 1 to 2") << 1 << 2 << Names({"L0", "L2", "L1", "L3"});
        QTest::newRow("move 1 to 0") << 1 << 0 << Names({"L1", "L0", "L2", "L3"});
        QTest::newRow("move 0 to 3") << 0 << 3 << Names({"L1", "L2", "L3", "L0"});
    }
    // Executes the move on its own, without a list around it. The names given to QFETCH must match
    // the column names exactly.
    void OperationsChangeTheDocument()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(std::vector<std::string>, expected);
        DocFixture f(4);
        CLibMove move(from, to);
        QVERIFY(move.Execute(f.doc));
        QCOMPARE(f.Paths(), expected);
        QVERIFY(f.doc.IsModified());
    }

    // Each index counts in the list as the operation before left it. Adding at 1 gives L0, Lx, L1,
    // L2, so deleting 3 removes L2, although index 3 did not exist when the run began.
    void AddInsertsAtItsPositionAndDeleteRemoves()
    {
        DocFixture f(3);
        CLibOpList list;
        list.Append(std::make_unique<CLibAdd>("/lib/Lx", "xa", LibMegafile, 1));
        list.Append(std::make_unique<CLibDelete>(3));
        QCOMPARE(list.Run(f.doc), LibOpsEnd::Done);
        QCOMPARE(f.Paths(), Names({"L0", "Lx", "L1"}));
        QCOMPARE(f.doc.GetLibraryAlias(1), std::string("xa"));
        QCOMPARE(f.doc.GetLibraryType(1), 2);
        // A list is not emptied by running it: the same edits run again.
        QCOMPARE(list.GetCount(), 2);
        // The second run starts from L0, Lx, L1. Adding at 1 gives L0, Lx, Lx, L1 and deleting 3
        // removes L1, which also shows that a path may occur twice.
        QVERIFY(list.Execute(f.doc));
        QCOMPARE(f.Paths(), Names({"L0", "Lx", "Lx"}));
    }

    // The inner list adds L2, then fails on index 9 and shows the only box. Having applied
    // something, it counts as a success for the outer list, which goes on to add L3. Done on the
    // outer list therefore does not promise that every nested operation was applied.
    void InnerListReportsItsOwnFailureAndTheOuterGoesOnWhenSomethingRan()
    {
        DocFixture f(2);
        auto inner = std::make_unique<CLibOpList>();
        inner->Append(std::make_unique<CLibAdd>("/lib/L2", "", LibReadonly, -1));
        inner->Append(std::make_unique<CLibDelete>(9));
        CLibOpList outer;
        outer.Append(std::move(inner));
        outer.Append(std::make_unique<CLibAdd>("/lib/L3", "", LibReadonly, -1));
        f.prompt.ExpectMessage("Failed deleting a library from the list", PromptIcon::Exclamation);
        QCOMPARE(outer.Run(f.doc), LibOpsEnd::Done);
        QCOMPARE(f.Paths(), Names({"L0", "L1", "L2", "L3"}));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    // Here the inner list fails on its first operation, so the outer one treats it as a failed
    // operation. Two boxes are expected, the inner cause first and then the outer list's own text,
    // and the addition of L1 is never reached.
    void InnerListThatAppliedNothingFailsTheOuterList()
    {
        DocFixture f(1);
        auto inner = std::make_unique<CLibOpList>();
        inner->Append(std::make_unique<CLibDelete>(9));
        CLibOpList outer;
        outer.Append(std::move(inner));
        outer.Append(std::make_unique<CLibAdd>("/lib/L1", "", LibReadonly, -1));
        f.prompt.ExpectMessage("Failed deleting a library from the list", PromptIcon::Exclamation);
        f.prompt.ExpectMessage("Failed executing a list of operations", PromptIcon::Exclamation);
        QCOMPARE(outer.Run(f.doc), LibOpsEnd::NothingApplied);
        QCOMPARE(f.Paths(), Names({"L0"}));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    // Holds one operation of each kind with distinct values, so a member that was not copied, or a
    // clone of the wrong class, shows up in the casts and comparisons.
    void CloneCopiesClassData()
    {
        CLibOpList list;
        list.Append(std::make_unique<CLibAdd>("/p", "a", LibWriteable, 3));
        list.Append(std::make_unique<CLibDelete>(4));
        list.Append(std::make_unique<CLibMove>(2, 0));
        list.Append(std::make_unique<CLibOpList>());

        const std::unique_ptr<CLibOp> clone = list.Clone();
        const auto *copy = dynamic_cast<const CLibOpList *>(clone.get());
        QVERIFY(copy != nullptr);
        QCOMPARE(copy->GetCount(), 4);
        const auto *add = dynamic_cast<const CLibAdd *>(copy->GetAt(0));
        // A different address shows that the clone owns its own operation instead of sharing the
        // source's.
        QVERIFY(add != nullptr && add != list.GetAt(0));
        QCOMPARE(add->m_strPath, std::string("/p"));
        QCOMPARE(add->m_strAlias, std::string("a"));
        QCOMPARE(add->m_nType, 1);
        QCOMPARE(add->m_nPosition, 3);
        const auto *del = dynamic_cast<const CLibDelete *>(copy->GetAt(1));
        QVERIFY(del != nullptr && del->m_nIndex == 4);
        const auto *move = dynamic_cast<const CLibMove *>(copy->GetAt(2));
        QVERIFY(move != nullptr && move->m_nFrom == 2 && move->m_nTo == 0);
        QVERIFY(dynamic_cast<const CLibOpList *>(copy->GetAt(3)) != nullptr);

        // The copy constructor is held to the same count as Clone, the nested empty list included.
        const CLibOpList constructed(list);
        QCOMPARE(constructed.GetCount(), 4);
    }

    // The target starts with two moves and ends with one deletion, so Copy replaces what was there
    // and does not append. It takes its source by reference or by pointer.
    void CopyReplacesTheListAndANullSourceEmptiesIt()
    {
        CLibOpList source;
        source.Append(std::make_unique<CLibDelete>(0));

        CLibOpList target;
        target.Append(std::make_unique<CLibMove>(0, 1));
        target.Append(std::make_unique<CLibMove>(1, 0));
        target.Copy(source);
        QCOMPARE(target.GetCount(), 1);
        QVERIFY(dynamic_cast<const CLibDelete *>(target.GetAt(0)) != nullptr);

        target.Copy(&source);
        QCOMPARE(target.GetCount(), 1);

        // A null source is not ignored: it leaves the target empty. The cast gives the null the
        // type of the pointer form.
        target.Copy(static_cast<const CLibOpList *>(nullptr));
        QVERIFY(target.IsEmpty());

        // Onto itself: nothing is lost.
        source.Copy(source);
        QCOMPARE(source.GetCount(), 1);
    }

    // Each run answers for itself: a list that stopped once runs to the end later.
    void ARunDoesNotRememberTheLastOne()
    {
        // The failed deletion must leave no trace in the list object: after RemoveAll the same
        // list takes a valid deletion and ends as Done.
        DocFixture f(1);
        CLibOpList list;
        list.Append(std::make_unique<CLibDelete>(5));
        f.prompt.ExpectMessage("Failed deleting a library from the list", PromptIcon::Exclamation);
        QVERIFY(!list.Execute(f.doc));
        list.RemoveAll();
        QVERIFY(list.IsEmpty());
        list.Append(std::make_unique<CLibDelete>(0));
        QCOMPARE(list.Run(f.doc), LibOpsEnd::Done);
        QVERIFY(f.doc.GetNumLibraries() == 0);
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    // Execute, the form every operation has, is true only for a run to the end.
    void ExecuteAnswersWhetherEveryOperationApplied()
    {
        // Moving 0 to 0 leaves the order as it is and still counts as applied.
        DocFixture f(1);
        CLibOpList list;
        list.Append(std::make_unique<CLibMove>(0, 0));
        QVERIFY(list.Execute(f.doc));
        list.Append(std::make_unique<CLibMove>(3, 0));
        f.prompt.ExpectMessage("Failed moving a library in the list", PromptIcon::Exclamation);
        QVERIFY(!list.Execute(f.doc)); // the first move applied again, then the run stopped
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    // A held list with nothing in it applies nothing and fails nothing.
    void AnEmptyInnerListIsNoFailure()
    {
        // The inner run ends as Done with nothing applied, unlike a run that failed at once, so
        // the outer list goes on to the addition.
        DocFixture f(1);
        CLibOpList outer;
        outer.Append(std::make_unique<CLibOpList>());
        outer.Append(std::make_unique<CLibAdd>("/lib/L1", "", LibReadonly, -1));
        QCOMPARE(outer.Run(f.doc), LibOpsEnd::Done);
        QCOMPARE(f.Paths(), Names({"L0", "L1"}));
        QVERIFY(f.prompt.Log().empty());
    }

    // The applied count of a held list is the outer's: a failure after it stops partway.
    void AHeldListThatAppliedCountsForTheOuterEnd()
    {
        // Without the inner addition being counted, the failed move would look like the outer
        // list's first operation and the end would be NothingApplied.
        DocFixture f(1);
        auto inner = std::make_unique<CLibOpList>();
        inner->Append(std::make_unique<CLibAdd>("/lib/L1", "", LibReadonly, -1));
        CLibOpList outer;
        outer.Append(std::move(inner));
        outer.Append(std::make_unique<CLibMove>(7, 0));
        f.prompt.ExpectMessage("Failed moving a library in the list", PromptIcon::Exclamation);
        QCOMPARE(outer.Run(f.doc), LibOpsEnd::StoppedPartway);
        QCOMPARE(f.Paths(), Names({"L0", "L1"}));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }
};

// No widgets are used here, so an application object without a GUI is enough. The moc file is
// included because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCLibOp)
#include "test_clibop.moc"
