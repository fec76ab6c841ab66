// The Check Project dialog's Use this in the program: the library's path changed through
// the document's library operations, as the Library Search Order dialog's Change makes it,
// and a change refused halfway taken back, so that no library is lost.

#include <QTest>

#include "app/checkrelocation.h"
#include "framework/core/idirectorychooser.h"
#include "libedit/clibrarysteps.h"
#include "project/cquondeldoc.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"

namespace {

// A linked editor that refuses to take one path.
class CEditorRefusingPath : public CFakeEditor {
public:
    explicit CEditorRefusingPath(std::string refused) : m_refused(std::move(refused)) {}
    std::optional<bool> AddLibrary(const std::string &path, const std::string &alias, int type, int position) override
    {
        CFakeEditor::AddLibrary(path, alias, type, position);
        return path != m_refused;
    }

private:
    std::string m_refused;
};

class CNoChooser : public IDirectoryChooser {
public:
    std::optional<std::string> ChooseDirectory(const MessageId &, const std::string &) override { return {}; }
};

struct Fixture {
    explicit Fixture(IEditorLink *editor = nullptr)
    {
        doc.AddLib("/old/std", "std", LibReadonly, -1);
        doc.AddLib("/lib/own", "", LibWriteable, -1);
        doc.SetModifiedFlag(false);
        host.m_pEditor = editor;
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            labels.push_back(doc.GetLibraries().GetAt(i)->GetLabel() + " " + std::to_string(doc.GetLibraryType(i)));
        return labels;
    }
    CQtScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
    CNoChooser chooser;
};

} // namespace

class TestCheckRelocation : public QObject {
    Q_OBJECT

private slots:
    void useThisChangesThePathInPlaceAndMarksTheProject()
    {
        CFakeEditor editor;
        Fixture f(&editor);
        const LibraryRelocationServices services = CheckRelocationServices(f.doc, f.prompt, f.chooser);
        QVERIFY(services.use(0, "/new/std"));
        QCOMPARE(f.Labels(), (std::vector<std::string>{"/new/std (std) 0", "/lib/own 1"}));
        QVERIFY(f.doc.IsModified());
        // The editor followed: the old entry removed, the new one added at its place.
        // (The editor counts positions from 1 and has codes of its own for the types.)
        const std::vector<std::string> last(editor.m_calls.end() - 2, editor.m_calls.end());
        QCOMPARE(last, (std::vector<std::string>{"remove 1", "add /new/std std 2 1"}));
        QVERIFY(!services.use(5, "/new/x")); // no such entry
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    void useThisThroughTheUndoHistoryIsOneStepThatUndoTakesBack()
    {
        CFakeEditor editor;
        Fixture f(&editor);
        CLibrarySteps steps(f.doc);
        const LibraryRelocationServices services = CheckRelocationServices(
            f.doc, f.prompt, f.chooser, [&steps](CLibOpList &operations) { return steps.ApplyOperations(operations); });
        QVERIFY(services.use(0, "/new/std"));
        QCOMPARE(steps.Count(), 1);
        QVERIFY(steps.Undo());
        QCOMPARE(f.Labels(), (std::vector<std::string>{"/old/std (std) 0", "/lib/own 1"}));
        QVERIFY(!f.doc.IsModified());
        QVERIFY(steps.Redo());
        QCOMPARE(f.Labels(), (std::vector<std::string>{"/new/std (std) 0", "/lib/own 1"}));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }

    void aChangeRefusedHalfwayLeavesTheLibraryWhereItWas()
    {
        CEditorRefusingPath editor("/new/std");
        Fixture f(&editor);
        const LibraryRelocationServices services = CheckRelocationServices(f.doc, f.prompt, f.chooser);
        f.prompt.ExpectMessage("Failed adding a library", PromptIcon::Exclamation);
        QVERIFY(!services.use(0, "/new/std"));
        QCOMPARE(f.Labels(), (std::vector<std::string>{"/old/std (std) 0", "/lib/own 1"}));
        QCOMPARE(f.prompt.Failures(), std::vector<std::string>());
    }
};

QTEST_MAIN(TestCheckRelocation)
#include "test_checkrelocation.moc"
