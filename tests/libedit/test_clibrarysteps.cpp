// The undo history over the project document: the operations between two states of the
// list, steps taken back and forth through the document's library operations (a linked
// editor follows them, and its refusal is reported and leaves the step where it was), the
// modified mark after a save, and the history cleared by a change made outside it.

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "libedit/clibop.h"
#include "libedit/clibrarysteps.h"
#include "libedit/libraryrows.h"
#include "project/cquondeldoc.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"

namespace {

using Paths = std::vector<std::string>;

Paths PathsOf(const CQuondelDoc &doc)
{
    Paths paths;
    for (int i = 0; i < doc.GetNumLibraries(); ++i)
        paths.push_back(doc.GetLibraryPath(i));
    return paths;
}

std::string Joined(const Paths &paths)
{
    std::string text;
    for (const std::string &path : paths)
        text += path + " ";
    return text;
}

std::vector<LibraryRow> Rows(const Paths &paths)
{
    std::vector<LibraryRow> rows;
    for (const std::string &path : paths)
        rows.push_back(LibraryRow{path, "", LibReadonly});
    return rows;
}

// Agrees to everything but the removal of the library at one editor position.
class CEditorKeepingOne : public CFakeEditor {
public:
    explicit CEditorKeepingOne(int position) : m_nKept(position) {}
    std::optional<bool> RemoveLibrary(int position) override
    {
        m_calls.push_back("remove " + std::to_string(position));
        return position != m_nKept;
    }
    int m_nKept;
};

struct StepsFixture {
    explicit StepsFixture(const Paths &paths = {}, IEditorLink *editor = nullptr)
    {
        for (const std::string &path : paths)
            doc.AddLib(path.c_str(), "", LibReadonly, -1);
        doc.SetModifiedFlag(false);
        host.m_pEditor = editor;
        steps = std::make_unique<CLibrarySteps>(doc);
    }
    LibOpsEnd Run(std::initializer_list<CLibOp *> operations)
    {
        CLibOpList list;
        for (CLibOp *operation : operations)
            list.Append(std::unique_ptr<CLibOp>(operation));
        return steps->ApplyOperations(list);
    }
    bool Apply(std::initializer_list<CLibOp *> operations) { return Run(operations) == LibOpsEnd::Done; }

    CTestHost host;
    CQtScriptedPrompt prompt;
    CQuondelDoc doc{prompt, host};
    std::unique_ptr<CLibrarySteps> steps;
};

} // namespace

class TestLibrarySteps : public QObject {
    Q_OBJECT

private slots:
    void theOperationsBetweenTwoListsTurnOneIntoTheOther()
    {
        struct Case {
            Paths from;
            Paths to;
            int operations; // how many the way takes
        };
        const Case cases[] = {
            {{}, {}, 0},
            {{}, {"a", "b"}, 2},
            {{"a", "b"}, {}, 2},
            {{"a", "b", "c"}, {"a", "b", "c"}, 0},
            {{"a", "b", "c"}, {"a", "x", "b", "c"}, 1},
            {{"a", "b", "c"}, {"a", "c"}, 1},
            {{"a", "b", "c"}, {"b", "c", "a"}, 2},
            {{"a", "b", "c", "d"}, {"a", "c", "b", "d"}, 2},
            {{"a", "a", "b"}, {"b", "a", "a"}, 2},
            {{"a", "b"}, {"c", "d", "e"}, 5},
            {{"x", "a", "x"}, {"a", "x", "a"}, 2},
        };
        for (const Case &c : cases) {
            StepsFixture f(c.from);
            const std::unique_ptr<CLibOpList> way = OperationsBetween(Rows(c.from), Rows(c.to));
            QCOMPARE(way->GetCount(), c.operations);
            if (!way->IsEmpty())
                QVERIFY(way->Execute(f.doc));
            QVERIFY2(PathsOf(f.doc) == c.to, (Joined(c.from) + "-> " + Joined(PathsOf(f.doc))).c_str());
        }
        // Alias and type count: a row that differs only there is another row.
        const std::vector<LibraryRow> from{{"a", "", LibReadonly}, {"b", "", LibReadonly}};
        const std::vector<LibraryRow> to{{"a", "alias", LibReadonly}, {"b", "", LibWriteable}};
        QCOMPARE(OperationsBetween(from, to)->GetCount(), 4);
    }

    void eachStepGoesBackAndForthWithTheMarkOfTheSavedStep()
    {
        StepsFixture f({"/lib/base"});
        const std::string primary = f.doc.GetPrimaryDirectory();
        QVERIFY(f.Apply({new CLibAdd("/opt/lib/std", "", LibReadonly, -1)}));
        QVERIFY(f.Apply({new CLibAdd("/lib/a", "", LibReadonly, 0), new CLibMove(2, 0), new CLibDelete(1)}));
        QVERIFY(f.steps->DeleteLib(0));
        f.steps->SetPrimaryDirectory("/elsewhere");
        // What each step left, and its name.
        const std::vector<Paths> model = {
            {"/lib/base"}, {"/lib/base", "/opt/lib/std"}, {"/opt/lib/std", "/lib/base"}, {"/lib/base"}, {"/lib/base"}};
        const QString names[] = {"", "Add /opt/lib/std", "3 library changes", "Remove /opt/lib/std",
                                 "Primary directory /elsewhere"};
        QCOMPARE(f.steps->Count(), 4);
        QVERIFY(!f.steps->IsAtSavedStep());
        while (f.steps->Undo()) {
        }
        QCOMPARE(f.steps->Index(), 0);
        QVERIFY(f.steps->Redo());
        QVERIFY(f.steps->Redo());
        // Saved at the second step (as a save leaves the document).
        f.doc.SetModifiedFlag(false);
        f.steps->Synchronize();
        QVERIFY(f.steps->IsAtSavedStep());
        for (int round = 0; round < 2; ++round) {
            while (f.steps->Undo()) {
            }
            for (int at = 0;; ++at) {
                QCOMPARE(f.steps->Index(), at);
                QVERIFY2(PathsOf(f.doc) == model[at], Joined(PathsOf(f.doc)).c_str());
                QCOMPARE(f.doc.GetPrimaryDirectory(), at == 4 ? std::string("/elsewhere") : primary);
                QCOMPARE(f.doc.IsModified(), at != 2);
                QCOMPARE(f.steps->UndoName(), names[at]);
                if (!f.steps->Redo())
                    break;
            }
            QCOMPARE(f.steps->Index(), 4);
        }
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void theLinkedEditorFollowsAndItsRefusalLeavesTheStep()
    {
        CEditorKeepingOne editor(1);
        StepsFixture f({}, &editor);
        QVERIFY(f.Apply({new CLibAdd("/opt/lib/std", "", LibReadonly, -1)}));
        QCOMPARE(editor.m_calls, std::vector<std::string>{"add /opt/lib/std  2 1"});
        editor.m_calls.clear();

        // The editor keeps the library: the undo is reported as any refused deletion, and
        // the step is still there to undo.
        f.prompt.ExpectMessage("Failed deleting /opt/lib/std\nLibrary is in use.", PromptIcon::Exclamation);
        QVERIFY(!f.steps->Undo());
        QCOMPARE(editor.m_calls, std::vector<std::string>{"remove 1"});
        QCOMPARE(PathsOf(f.doc), Paths{"/opt/lib/std"});
        QCOMPARE(f.steps->Index(), 1);
        QVERIFY(f.steps->CanUndo());
        QVERIFY(!f.steps->CanRedo());
        QVERIFY(f.doc.IsModified());

        // Once the editor lets go, the same undo goes through it.
        editor.m_nKept = -1;
        editor.m_calls.clear();
        QVERIFY(f.steps->Undo());
        QCOMPARE(editor.m_calls, std::vector<std::string>{"remove 1"});
        QCOMPARE(PathsOf(f.doc), Paths{});
        QVERIFY(!f.doc.IsModified());
        QVERIFY(f.steps->Redo());
        QCOMPARE(editor.m_calls.back(), std::string("add /opt/lib/std  2 1"));
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    // A list the editor stopped halfway is named after what it did change.
    void aRunStoppedByARefusalIsNamedAfterWhatItDid()
    {
        CEditorKeepingOne editor(1);
        StepsFixture f({"/lib/a", "/lib/b", "/lib/c"}, &editor);
        f.prompt.ExpectMessage("Failed deleting /lib/a\nLibrary is in use.", PromptIcon::Exclamation);
        QCOMPARE(f.Run({new CLibDelete(2), new CLibDelete(0), new CLibDelete(0)}), LibOpsEnd::StoppedPartway);
        QCOMPARE(PathsOf(f.doc), (Paths{"/lib/a", "/lib/b"}));
        QCOMPARE(f.steps->UndoName(), QStringLiteral("Remove /lib/c"));

        editor.m_nKept = 1;
        f.prompt.ExpectMessage("Failed deleting /lib/d\nLibrary is in use.", PromptIcon::Exclamation);
        QCOMPARE(f.Run({new CLibAdd("/lib/d", "", LibReadonly, -1), new CLibAdd("/lib/e", "", LibReadonly, 0),
                        new CLibMove(3, 0), new CLibDelete(0)}),
                 LibOpsEnd::StoppedPartway);
        QCOMPARE(PathsOf(f.doc), (Paths{"/lib/d", "/lib/e", "/lib/a", "/lib/b"}));
        QCOMPARE(f.steps->UndoName(), QStringLiteral("3 library changes"));
        editor.m_nKept = -1;
        QVERIFY(f.steps->Undo());
        QCOMPARE(PathsOf(f.doc), (Paths{"/lib/a", "/lib/b"}));
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void anUndoRefusedHalfwayIsTakenBackWhole()
    {
        CEditorKeepingOne editor(-1);
        StepsFixture f({"/lib/base"}, &editor);
        QVERIFY(f.Apply({new CLibAdd("/lib/end", "", LibReadonly, -1), new CLibAdd("/lib/head", "", LibReadonly, 0)}));
        const Paths after{"/lib/head", "/lib/base", "/lib/end"};
        QCOMPARE(PathsOf(f.doc), after);
        // The undo removes /lib/end first, then /lib/head, which the editor keeps: /lib/end
        // comes back, and the editor with it.
        editor.m_nKept = 1;
        editor.m_calls.clear();
        f.prompt.ExpectMessage("Failed deleting /lib/head\nLibrary is in use.", PromptIcon::Exclamation);
        QVERIFY(!f.steps->Undo());
        QCOMPARE(PathsOf(f.doc), after);
        QCOMPARE(editor.m_calls, (std::vector<std::string>{"remove 3", "remove 1", "add /lib/end  2 3"}));
        QCOMPARE(f.steps->Index(), 1);
        QVERIFY(f.steps->CanUndo());
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void anUndoWhoseTakingBackIsRefusedTooClearsTheHistory()
    {
        CEditorKeepingOne editor(-1);
        StepsFixture f({"/lib/base"}, &editor);
        QVERIFY(f.Apply({new CLibAdd("/lib/end", "", LibReadonly, -1), new CLibAdd("/lib/head", "", LibReadonly, 0)}));
        // /lib/head is kept, and /lib/end, removed first, cannot come back.
        editor.m_nKept = 1;
        editor.m_answer = false;
        f.prompt.ExpectMessage("Failed deleting /lib/head\nLibrary is in use.", PromptIcon::Exclamation);
        f.prompt.ExpectMessage("Failed adding a library", PromptIcon::Exclamation);
        QVERIFY(!f.steps->Undo());
        // The document is neither step's state: no step is left to take it anywhere.
        QCOMPARE(PathsOf(f.doc), (Paths{"/lib/head", "/lib/base"}));
        QCOMPARE(f.steps->Count(), 0);
        QVERIFY(!f.steps->CanUndo());
        QVERIFY(!f.steps->CanRedo());
        QVERIFY(f.doc.IsModified());
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void aChangeMadeOutsideTheStepsClearsThem()
    {
        StepsFixture f({"/lib/base"});
        QVERIFY(f.Apply({new CLibAdd("/opt/lib/std", "", LibReadonly, -1)}));
        QVERIFY(f.steps->Undo());
        QVERIFY(f.steps->CanRedo());
        // An automation client inserts at the head: the steps' places are stale.
        QVERIFY(f.doc.AddLib("/bus/lib", "", LibReadonly, 0));
        QVERIFY(!f.steps->CanRedo());
        QVERIFY(!f.steps->CanUndo());
        QVERIFY(!f.steps->Redo());
        QCOMPARE(PathsOf(f.doc), (Paths{"/bus/lib", "/lib/base"}));
        QCOMPARE(f.steps->Count(), 0);
        // The document is not saved as it is: the history has no saved step.
        QVERIFY(f.doc.IsModified());
        QVERIFY(!f.steps->IsAtSavedStep());
        // A new step from there goes back to there, with the mark still on.
        f.steps->SetPrimaryDirectory("/elsewhere");
        QVERIFY(f.steps->Undo());
        QVERIFY(f.doc.IsModified());
        QCOMPARE(PathsOf(f.doc), (Paths{"/bus/lib", "/lib/base"}));
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void aPrimaryDirectoryTheSaveMadeAbsoluteIsTheOneRedone()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("designs"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        {
            StepsFixture f;
            f.steps->SetPrimaryDirectory("designs");
            // What a save does before it writes: the directory checked, made absolute.
            QVERIFY(f.doc.CheckPrimaryDirectory());
            f.doc.SetModifiedFlag(false);
            const std::string absolute = f.doc.GetPrimaryDirectory();
            QCOMPARE(absolute.front(), '/');
            f.steps->Synchronize();
            QVERIFY(f.steps->IsAtSavedStep());
            QVERIFY(f.steps->Undo());
            QVERIFY(f.steps->Redo());
            QCOMPARE(f.doc.GetPrimaryDirectory(), absolute);
            QVERIFY(!f.doc.IsModified());
            QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
        }
        QVERIFY(QDir::setCurrent(before));
    }

    void theDeleteKeysLibraryGoesThroughTheSteps()
    {
        StepsFixture f({"/lib/a", "/lib/b"});
        // The list asks its owner, as the project view's Delete key makes it do.
        CLibraryGroup &list = f.doc.GetLibraries();
        QVERIFY(list.DeleteThroughDocument(list.GetAt(1)));
        QCOMPARE(f.steps->UndoName(), QStringLiteral("Remove /lib/b"));
        QVERIFY(f.steps->Undo());
        QCOMPARE(PathsOf(f.doc), (Paths{"/lib/a", "/lib/b"}));
        QVERIFY(!f.doc.IsModified());
        // Gone, the history hands the list back to the document.
        f.steps.reset();
        QVERIFY(list.DeleteThroughDocument(list.GetAt(0)));
        QCOMPARE(PathsOf(f.doc), Paths{"/lib/b"});
    }
};

QTEST_MAIN(TestLibrarySteps)
#include "test_clibrarysteps.moc"
