// The FPGA Libraries dialog and the search-order dialog's FPGA Lib... button: libs.lst read
// line by line with its rules (free text, a missing "name", parentheses kept, directories
// under two roots), unavailable libraries that cannot be chosen, the replacement question
// on OK and on a double-click, and the project's libraries replaced by the choice.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kvlib/kvtdir.h>

#include "framework/widgets/ctreecomponent.h"
#include "libedit/cfpgadlg.h"
#include "libedit/clibrarysteps.h"
#include "libedit/csearchorderdlg.h"
#include "project/cquondeldoc.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"

namespace {

using Strings = std::vector<std::string>;

constexpr const char *kQuestion = "Warning: All current libraries will be replaced by your selection";

// A suite directory on TDIR with a libs.lst, and two vendor roots: /lib/liba under both,
// /lib/second under the second only, /lib/mega (a megafile library) under the first.
struct Suite {
    // Sets up directories and environment before a dialog is made, so a test declares its Suite
    // first. The member dir already exists when this body runs, since members are constructed
    // before the constructor's body. No libs.lst is written here; a test that wants one calls
    // Write.
    Suite()
    {
        QDir base(dir.path());
        for (const char *sub : {"one/lib/liba", "one/lib/mega", "two/lib/liba", "two/lib/second"})
            base.mkpath(QLatin1String(sub));
        // Opening for writing is enough to create an empty sym.lib. It is the one thing that sets
        // this directory apart from the others, and the search-order test later expects [rm] for
        // it where /lib/second gets [r].
        QFile mega(dir.path() + QStringLiteral("/one/lib/mega/sym.lib"));
        QVERIFY(mega.open(QIODevice::WriteOnly));
        qputenv("TDIR", dir.path().toLocal8Bit());
        // The order of the roots matters: /lib/liba exists under both and the tests expect the one
        // under the first root, while a directory found nowhere is expected under the last.
        qputenv("QUONDEL_TEST_XILINX", (Root("one") + ";" + Root("two")).toLocal8Bit());
        qunsetenv("QUONDEL_TEST_ALTERA");
        // The reset follows the change of TDIR, here and in the destructor, so that a value looked
        // up for an earlier suite is not carried into this one.
        kvTdirReset();
    }
    ~Suite()
    {
        // Runs before dir is destroyed and its directory deleted, so TDIR stops naming the suite
        // while the directory still exists. The first vendor's variable stays set; the next Suite
        // writes its own roots over it.
        qputenv("TDIR", "");
        kvTdirReset();
    }
    QString Root(const char *name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    std::string Path() const { return (dir.path() + QStringLiteral("/libs.lst")).toStdString(); }
    // Replaces the whole file: Truncate drops earlier text, and the local QFile closes when the
    // method returns, so a dialog created afterwards reads the complete new content.
    void Write(const QByteArray &text) const
    {
        QFile file(QString::fromStdString(Path()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QTemporaryDir dir;
};

// The free text ahead of the first #define is passed over silently, while the third line, inside a
// vendor and lacking the word name, is reported and skipped. LIBA then gets three directories: one
// under both roots, one under the second only with a parenthesised alias, and one megafile
// library. LIBB points at a directory that exists nowhere, and MAXLIB belongs to a vendor whose
// variable is unset. Tests address the rows by position: LIBA is (0, 0), LIBB (0, 1) and MAXLIB
// (1, 0).
constexpr const char *kLibsLst = "FPGA libraries of the suite, free text before the first vendor\n"
                                 "#define Xilinx QUONDEL_TEST_XILINX\n"
                                 "LIBA is not a name statement\n"
                                 "name LIBA\n"
                                 "/lib/liba liba\n"
                                 "/lib/second (second)\n"
                                 "/lib/mega mega\n"
                                 "name LIBB\n"
                                 "/lib/none\n"
                                 "#define Altera QUONDEL_TEST_ALTERA\n"
                                 "name MAXLIB\n"
                                 "/lib/max max\n";

Strings RowTexts(const CTreeComponent &tree)
{
    Strings texts;
    for (NodeItem vendor = tree.GetFirstItem(); vendor; vendor = tree.GetNextSibling(vendor)) {
        texts.push_back(tree.GetItemText(vendor));
        for (NodeItem row = tree.GetFirstChild(vendor); row; row = tree.GetNextSibling(row))
            texts.push_back("  " + tree.GetItemText(row));
    }
    return texts;
}

// Writes a record as type number, path and alias separated by single spaces. An empty alias
// therefore leaves a trailing space, which the expected strings have to carry.
Strings Records(const CLibInfoList &records)
{
    Strings texts;
    for (const CLibInfo &record : records)
        texts.push_back(std::to_string(record.m_nType) + " " + record.m_strPath + " " + record.m_strAlias);
    return texts;
}

// Looks the tree up by its object name among the dialog's descendants and yields null if there is
// none. The dialog keeps ownership, so the pointer is good only as long as the dialog lives.
CTreeComponent *TreeOf(QWidget *dialog)
{
    return dialog->findChild<CTreeComponent *>(QStringLiteral("nodeTree142"));
}

// The row of a vendor (by position) or of one of its libraries.
NodeItem Row(const CTreeComponent &tree, int vendor, int library = -1)
{
    // A negative library means the vendor row itself: with kLibsLst, Row(tree, 1) is Altera and
    // Row(tree, 1, 0) is MAXLIB.
    NodeItem row = tree.GetItemAt(vendor);
    return library < 0 ? row : tree.GetChildAt(row, library);
}

void MakeCurrent(CTreeComponent &tree, NodeItem item)
{
    tree.setCurrentIndex(tree.IndexOf(item));
}

void DoubleClick(CTreeComponent &tree, NodeItem item)
{
    MakeCurrent(tree, item);
    // The window has to be exposed before the row's rectangle is read, as mouse positions depend
    // on a laid-out view. A failed check returns from this helper only, so the calling test runs
    // on, already marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(tree.window()));
    // On the row's text (the row may be wider than the view).
    const QRect place = tree.visualRect(tree.IndexOf(item));
    const QPoint at(place.left() + 8, place.center().y());
    // A double-click is a press, a release and the double-click press, as a mouse sends it.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
}

// Runs what the modal dialog should do once it is up.
void WhenModal(std::function<void(QWidget *)> step)
{
    // The zero timer is queued now and fires in the event loop the modal dialog starts, while the
    // click that opened it has not yet returned. WhenModal must therefore be called before that
    // click, and its step has to close the dialog, or the click stays blocked.
    QTimer::singleShot(0, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        step(modal);
    });
}

// The dialog shown on a libs.lst of one installed vendor with one library.
struct OneLibraryDialog {
    OneLibraryDialog()
    {
        suite.Write("#define Xilinx QUONDEL_TEST_XILINX\nname LIBA\n/lib/liba liba\n");
        dialog = std::make_unique<CFPGADlg>(prompt, suite.Path());
        dialog->show();
        tree = TreeOf(dialog.get());
    }
    // Declaration order counts: the dialog is built from the prompt and the suite's path, and
    // destruction runs in reverse, so the dialog goes first and the temporary directory last.
    Suite suite;
    CQtScriptedPrompt prompt;
    std::unique_ptr<CFPGADlg> dialog;
    CTreeComponent *tree = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Strings)

class TestFpgaDlg : public QObject {
    Q_OBJECT

private slots:
    void ReadsTheFileLineByLineWithItsRules()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        // Registered before the dialog is constructed, since the file is read and its errors are
        // reported by the time the dialog is shown. The word quoted as received is the first one
        // on the offending line.
        prompt.ExpectMessage("Error while parsing FPGA vendor file: " + suite.Path() +
                                 "\nExpecting token 'name', received: LIBA",
                             PromptIcon::Error);
        CFPGADlg dialog(prompt, suite.Path());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("FPGA Libraries"));
        CTreeComponent *tree = TreeOf(&dialog);
        QVERIFY(tree != nullptr);
        QCOMPARE(tree->accessibleName(), QString("FPGA Libraries"));
        const std::string one = suite.Root("one").toStdString(), two = suite.Root("two").toStdString();
        // A vendor row shows its name, its variable and the variable's whole value with both
        // roots, or UNDEFINED when it is unset. LIBA appears although the line before it was
        // rejected, so reading goes on after this error.
        QCOMPARE(RowTexts(*tree), (Strings{"Xilinx [QUONDEL_TEST_XILINX=" + one + ";" + two + "]", "  LIBA",
                                           "  LIBB", "Altera [QUONDEL_TEST_ALTERA=UNDEFINED]", "  MAXLIB"}));
        // Row (1, 0) is MAXLIB, whose vendor variable is unset. A missing directory alone does not
        // make a library unavailable: LIBB's /lib/none exists under neither root, and
        // DirectoryFoundNowhereIsKeptWithoutAlias still chooses it.
        QVERIFY(!tree->IsItemUnavailable(Row(*tree, 0, 0)));
        QVERIFY(tree->IsItemUnavailable(Row(*tree, 1, 0)));
        QVERIFY(tree->GetItemPicture(Row(*tree, 0)) != tree->GetItemPicture(Row(*tree, 1)));
        QCOMPARE(tree->GetItemPicture(Row(*tree, 0, 0)), tree->GetItemPicture(Row(*tree, 1, 0)));
        QVERIFY(prompt.Failures().empty());

        MakeCurrent(*tree, Row(*tree, 0, 0));
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Ok);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // All three records carry type 2 at this stage; the split into Readonly and Megafile shows
        // up only once the search-order dialog has taken them over.
        const std::unique_ptr<CLibInfoList> chosen = dialog.TakeResult();
        QVERIFY(chosen != nullptr);
        // Parentheses are kept here; the directory is found under the root that holds it.
        QCOMPARE(Records(*chosen), (Strings{"2 " + one + "/lib/liba liba", "2 " + two + "/lib/second (second)",
                                            "2 " + one + "/lib/mega mega"}));
        QVERIFY(prompt.Failures().empty());
    }

    // The sample suite's libs.lst as tools/run.sh sets it up: both vendors installed, each
    // with its two libraries, all of them available, nothing reported.
    void TheSampleSuitesVendorsAreShown()
    {
        const QString suite = QStringLiteral(QUONDEL_SOURCE_DIR "/data/suite");
        qputenv("TDIR", suite.toLocal8Bit());
        qputenv("VELLANOR", (suite + "/vendors/vellanor").toLocal8Bit());
        qputenv("QUASTREL", (suite + "/vendors/quastrel").toLocal8Bit());
        // No Suite object is used here, so the environment is set and cleared by hand, with a
        // reset after each change of TDIR.
        kvTdirReset();
        CQtScriptedPrompt prompt;
        CFPGADlg dialog(prompt, (suite + "/libs.lst").toStdString());
        dialog.show();
        CTreeComponent *tree = TreeOf(&dialog);
        QVERIFY(tree != nullptr);
        const std::string root = suite.toStdString() + "/vendors/";
        QCOMPARE(RowTexts(*tree), (Strings{"Vellanor [VELLANOR=" + root + "vellanor]", "  VX100", "  VX200",
                                           "Quastrel [QUASTREL=" + root + "quastrel]", "  QM40", "  QM80"}));
        for (int vendor = 0; vendor < 2; ++vendor)
            for (int library = 0; library < 2; ++library)
                QVERIFY(!tree->IsItemUnavailable(Row(*tree, vendor, library)));
        QCOMPARE(prompt.Failures(), Strings{});
        qunsetenv("VELLANOR");
        qunsetenv("QUASTREL");
        qputenv("TDIR", "");
        kvTdirReset();
    }

    // Neither root holds /lib/none, so the record falls back to the last root, two. The line in
    // the file gives no alias and none is made up from the directory name, which leaves the
    // trailing space in the expected text.
    void DirectoryFoundNowhereIsKeptWithoutAlias()
    {
        Suite suite;
        suite.Write("#define Xilinx QUONDEL_TEST_XILINX\nname LIBB\n/lib/none\n");
        CQtScriptedPrompt prompt;
        CFPGADlg dialog(prompt, suite.Path());
        dialog.show();
        MakeCurrent(*TreeOf(&dialog), Row(*TreeOf(&dialog), 0, 0));
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Ok);
        dialog.accept();
        const std::unique_ptr<CLibInfoList> chosen = dialog.TakeResult();
        QVERIFY(chosen != nullptr);
        QCOMPARE(Records(*chosen), (Strings{"2 " + suite.Root("two").toStdString() + "/lib/none "}));
    }

    void UnavailableAndVendorRowsCannotBeChosen()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        prompt.ExpectMessage("Error while parsing FPGA vendor file: " + suite.Path() +
                                 "\nExpecting token 'name', received: LIBA",
                             PromptIcon::Error);
        CFPGADlg dialog(prompt, suite.Path());
        dialog.show();
        CTreeComponent *tree = TreeOf(&dialog);
        // Starting from a valid choice matters: moving on to a row that cannot be chosen has to
        // drop it. Were it kept, TakeResult at the end would hand back LIBA's directories instead
        // of null.
        MakeCurrent(*tree, Row(*tree, 0, 0));
        MakeCurrent(*tree, Row(*tree, 1, 0));
        QVERIFY(!tree->selectionModel()->isSelected(tree->IndexOf(Row(*tree, 1, 0))));
        MakeCurrent(*tree, Row(*tree, 0));
        QVERIFY(!tree->selectionModel()->isSelected(tree->IndexOf(Row(*tree, 0))));
        // OK with nothing chosen still asks, and closes handing back nothing.
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Ok);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.TakeResult() == nullptr);
        QVERIFY(prompt.Failures().empty());
    }

    // A real click: the mouse makes the row current before it selects it, and a greyed
    // library or a vendor row must still end up unselected and unchosen.
    void ClickOnAnUnavailableOrVendorRowSelectsNothing()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        prompt.ExpectMessage("Error while parsing FPGA vendor file: " + suite.Path() +
                                 "\nExpecting token 'name', received: LIBA",
                             PromptIcon::Error);
        CFPGADlg dialog(prompt, suite.Path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CTreeComponent *tree = TreeOf(&dialog);
        const auto click = [tree](NodeItem item) {
            const QRect place = tree->visualRect(tree->IndexOf(item));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(place.left() + 8, place.center().y()));
        };
        click(Row(*tree, 0, 0));
        QVERIFY(tree->selectionModel()->isSelected(tree->IndexOf(Row(*tree, 0, 0))));
        const auto *chosen = static_cast<const CLibInfoList *>(tree->GetItemData(Row(*tree, 0, 0)));
        QVERIFY(chosen != nullptr);

        struct Case {
            const char *what;
            NodeItem row;
        };
        // The first click moves the current row; the repeat hits a row that is already current, so
        // the selection has to be refused without any change of current row. The vendor row then
        // covers the upper level.
        const Case cases[] = {{"unavailable library", Row(*tree, 1, 0)},
                              {"the same one again", Row(*tree, 1, 0)},
                              {"vendor row", Row(*tree, 0)}};
        for (const Case &c : cases) {
            click(c.row);
            // Current and selected are separate: a refused row still becomes current, yet the
            // selection ends up empty, so LIBA's earlier selection is gone too.
            QCOMPARE(tree->GetCurrentItem(), c.row);
            QVERIFY2(tree->selectionModel()->selectedIndexes().isEmpty(), c.what);
        }
        // OK then behaves as with nothing chosen: it asks, and hands back nothing.
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Ok);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.TakeResult() == nullptr);
        QVERIFY(prompt.Failures().empty());
    }

    // The tree has the focus when the dialog opens; Escape there still cancels.
    void EscapeInTheTreeCancels()
    {
        OneLibraryDialog f;
        f.dialog->activateWindow();
        // Keyboard focus needs an active window, so activation is awaited before setFocus, and the
        // focus itself is polled because it may arrive later.
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        f.tree->setFocus();
        QTRY_VERIFY(f.tree->hasFocus());
        QTest::keyClick(f.tree, Qt::Key_Escape);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(f.dialog->TakeResult() == nullptr);
        QVERIFY(f.prompt.Log().empty());
    }

    void DoubleClickOnAVendorRowAsksAndHandsBackNothing()
    {
        OneLibraryDialog f;
        CQtScriptedPrompt &prompt = f.prompt;
        CFPGADlg &dialog = *f.dialog;
        CTreeComponent *tree = f.tree;
        MakeCurrent(*tree, Row(*tree, 0, 0));
        // Cancel keeps the dialog open with its choice.
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Cancel);
        DoubleClick(*tree, Row(*tree, 0, 0));
        QVERIFY(dialog.isVisible());
        QTest::qWait(QApplication::doubleClickInterval() + 50); // two double-clicks, not one triple-click
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Ok);
        // The vendor row replaces the earlier choice of LIBA with nothing, yet the double-click
        // still asks and closes the dialog as accepted, the same outcome as OK with no choice.
        DoubleClick(*tree, Row(*tree, 0));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.TakeResult() == nullptr);
        QVERIFY(prompt.Failures().empty());
    }

    // Return can reach two handlers in a Qt dialog: the tree, which activates the current row, and
    // the dialog's default button. The single log entry proves that one key press raises one
    // question.
    void EnterOnARowAsksOnce()
    {
        OneLibraryDialog f;
        CQtScriptedPrompt &prompt = f.prompt;
        CFPGADlg &dialog = *f.dialog;
        CTreeComponent *tree = f.tree;
        tree->setFocus();
        MakeCurrent(*tree, Row(*tree, 0, 0));
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Cancel);
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompt.Log().size(), size_t(1));
        QVERIFY(prompt.Failures().empty());
    }

    void UnreadableAndUntrustedFilesAreReported()
    {
        Suite suite;
        CQtScriptedPrompt prompt;
        {
            prompt.ExpectMessage("Unable to read file: " + suite.Path(), PromptIcon::Error);
            CFPGADlg dialog(prompt, suite.Path());
            dialog.show();
            QCOMPARE(TreeOf(&dialog)->GetItemCount(), 0);
        }
        // The 5000 characters exceed both limits, 1024 for a word and 4096 for a line. Unlike a
        // missing name, this ends the reading: the two rows counted below are the vendor and LIBA,
        // and the LIBB after the long line never becomes a row.
        suite.Write("#define Xilinx QUONDEL_TEST_XILINX\nname LIBA\n" + QByteArray(5000, 'x') + "\nname LIBB\n");
        prompt.ExpectMessage(
            "Error while parsing FPGA vendor file: " + suite.Path() +
                "\nA word or line is too long (at most 1024 characters a word, 4096 a line).",
            PromptIcon::Error);
        CFPGADlg dialog(prompt, suite.Path());
        dialog.show();
        QCOMPARE(RowTexts(*TreeOf(&dialog)).size(), size_t(2)); // what came before the long line stays
        QVERIFY(prompt.Failures().empty());
    }
};

class TestSearchOrderFpga : public QObject {
    Q_OBJECT

private slots:
    void FpgaChoiceReplacesTheLibrariesReportingADuplicate()
    {
        Suite suite;
        suite.Write(kLibsLst);
        const std::string one = suite.Root("one").toStdString(), two = suite.Root("two").toStdString();
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc doc{prompt, host};
        // The index -1 appends, so the project starts as primary, liba, other. Its liba has the
        // same path as the directory LIBA finds under the first root, which brings about the
        // duplicate message.
        doc.AddLib("/old/primary", "", LibPrimary, -1);
        doc.AddLib((one + "/lib/liba").c_str(), "liba", LibReadonly, -1); // in the project already
        doc.AddLib("/old/other", "other", LibWriteable, -1);
        doc.SetModifiedFlag(false);
        CLibrarySteps steps(doc);
        CSearchOrderDlg dialog(doc, prompt);
        dialog.SetSteps(&steps);
        dialog.show();
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("fpgaButton"))->isEnabled());

        // Three messages in the order they come up: the parse error while the FPGA dialog reads
        // the file, the question on its OK, and the duplicate when the search-order dialog takes
        // the records over.
        prompt.ExpectMessage("Error while parsing FPGA vendor file: " + suite.Path() +
                                 "\nExpecting token 'name', received: LIBA",
                             PromptIcon::Error);
        prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Ok);
        prompt.ExpectMessage("Duplicate library entry, ignored.", PromptIcon::Exclamation);
        WhenModal([](QWidget *modal) {
            CTreeComponent *tree = TreeOf(modal);
            QVERIFY(tree != nullptr);
            MakeCurrent(*tree, Row(*tree, 0, 0));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("fpgaButton")), Qt::LeftButton);
        QVERIFY(prompt.Failures().empty());
        CTreeComponent *rows = dialog.findChild<CTreeComponent *>(QStringLiteral("searchOrderList"));
        Strings texts;
        for (int i = 0; i < rows->GetItemCount(); ++i)
            texts.push_back(rows->GetItemTextAt(i));
        // The parentheses of (second) go as any alias's do; the megafile directory is
        // Megafile, the others Readonly.
        QCOMPARE(texts, (Strings{"[r] " + two + "/lib/second (second)", "[rm] " + one + "/lib/mega (mega)"}));
        QCOMPARE(doc.GetNumLibraries(), 3); // nothing changes before OK

        // Accepting runs the changes on the document. The Primary entry goes too, though it has no
        // row in the list, so just the two added libraries remain.
        dialog.accept();
        Strings entries;
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            entries.push_back(std::to_string(doc.GetLibraryType(i)) + " " + doc.GetLibraryPath(i) + " " +
                              doc.GetLibraryAlias(i));
        // The duplicate went with the deletions.
        QCOMPARE(entries, (Strings{"0 " + two + "/lib/second second", "2 " + one + "/lib/mega mega"}));
        QVERIFY(doc.IsModified());

        // The replacement is one step: undone, the project is as it was, unmodified; redone,
        // the FPGA library's directories are back.
        auto entriesNow = [&doc] {
            Strings now;
            for (int i = 0; i < doc.GetNumLibraries(); ++i)
                now.push_back(std::to_string(doc.GetLibraryType(i)) + " " + doc.GetLibraryPath(i) + " " +
                              doc.GetLibraryAlias(i));
            return now;
        };
        QCOMPARE(steps.Count(), 1);
        // Three deletions (primary, liba, other) and two additions (second, mega) make the five
        // changes; the ignored duplicate adds none.
        QCOMPARE(steps.UndoName(), QStringLiteral("5 library changes"));
        QVERIFY(steps.Undo());
        QCOMPARE(entriesNow(), (Strings{"3 /old/primary ", "0 " + one + "/lib/liba liba", "1 /old/other other"}));
        QVERIFY(!doc.IsModified());
        QVERIFY(steps.Redo());
        QCOMPARE(entriesNow(), entries);
        QVERIFY(doc.IsModified());
        QVERIFY(prompt.Failures().empty());
    }

    void CancelOrNoChoiceChangesNothing()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc doc{prompt, host};
        doc.AddLib("/old/one", "one", LibReadonly, -1);
        CSearchOrderDlg dialog(doc, prompt);
        dialog.show();
        // Both passes use the same search-order dialog, and each press of the button reads
        // libs.lst afresh, hence the parse error expected in both. Only the OK pass expects the
        // question as well.
        for (bool cancel : {true, false}) {
            prompt.ExpectMessage("Error while parsing FPGA vendor file: " + suite.Path() +
                                     "\nExpecting token 'name', received: LIBA",
                                 PromptIcon::Error);
            if (!cancel)
                prompt.ExpectMessage(kQuestion, PromptIcon::None, PromptButtons::OkCancel, PromptAnswer::Ok);
            WhenModal([cancel](QWidget *modal) {
                QTest::mouseClick(modal->findChild<QPushButton *>(cancel ? QStringLiteral("cancelButton")
                                                                         : QStringLiteral("okButton")),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("fpgaButton")), Qt::LeftButton);
            QCOMPARE(dialog.m_list.GetRowCount(), 1);
            QCOMPARE(dialog.m_operations.GetCount(), 0);
        }
        QVERIFY(prompt.Failures().empty());
    }

    void MissingLibsLstShowsTheTdirMessageAndChangesNothing()
    {
        Suite suite; // no libs.lst written
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc doc{prompt, host};
        doc.AddLib("/old/one", "one", LibReadonly, -1);
        CSearchOrderDlg dialog(doc, prompt);
        dialog.show();
        prompt.ExpectMessage("Unable to locate the file libs.lst\nCheck your TDIR environment variable.",
                             PromptIcon::Error);
        // No WhenModal is set up: with the file missing, the click has to return by itself after
        // the message, without an FPGA dialog opening.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("fpgaButton")), Qt::LeftButton);
        QCOMPARE(dialog.m_list.GetRowCount(), 1);
        QCOMPARE(dialog.m_operations.GetCount(), 0);
        QVERIFY(prompt.Failures().empty());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFpgaDlg dialogs;
    TestSearchOrderFpga searchOrder;
    // The bitwise operator evaluates both sides, so the second class runs even when the first has
    // failures; || would skip it. The exit code is zero only if both results are. The order of the
    // two calls is not fixed by the language, so neither class may depend on the other having run.
    return QTest::qExec(&dialogs, argc, argv) | QTest::qExec(&searchOrder, argc, argv);
}

#include "test_cfpgadlg.moc"
