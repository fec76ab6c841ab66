// The wizard's FPGA tree: vendors with their libraries from libs.lst along TDIR, the
// installed ones expanded with their entries, the others marked not available; the chosen
// library handed out as copies; a missing libs.lst reported; every reading a fresh one.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include <kvlib/kvtdir.h>

#include "libedit/clibentrylist.h"
#include "libedit/cwizfpgatree.h"
#include "tests/support/cqtscriptedprompt.h"

namespace {

using Strings = std::vector<std::string>;

// A suite directory on TDIR with a libs.lst, and a vendor root with library directories.
struct Suite {
    // Only liba and prims exist on disk; libb and max appear in the list file without a directory.
    // No libs.lst is written here, so each test supplies its own text through Write().
    Suite()
    {
        QDir(dir.path()).mkpath(QStringLiteral("root/lib/liba"));
        QDir(dir.path()).mkpath(QStringLiteral("root/lib/prims"));
        qputenv("TDIR", dir.path().toLocal8Bit());
        // Two roots separated by ';', the second of which does not exist, so the tests can see
        // which root a library is taken from.
        qputenv("QUONDEL_TEST_XILINX", (Root() + ";/nowhere").toLocal8Bit());
        // Removed explicitly, so that a value inherited from the environment cannot make Altera
        // look installed.
        qunsetenv("QUONDEL_TEST_ALTERA");
        // Follows the change of TDIR, here and in the destructor, so that the search path is taken
        // from the new value.
        kvTdirReset();
    }
    // The body runs before the member dir is destroyed, so TDIR stops naming the directory before
    // it is deleted.
    ~Suite()
    {
        qputenv("TDIR", "");
        kvTdirReset();
    }
    QString Root() const { return dir.path() + QStringLiteral("/root"); }
    void Write(const QByteArray &text) const
    {
        // Truncate lets a test write a second, shorter text without leaving the tail of the first.
        QFile file(dir.path() + QStringLiteral("/libs.lst"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QTemporaryDir dir;
};

// The opening line is free text ahead of the first #define and must be passed over. Each #define
// starts a vendor and names its variable, each name starts a library, and the lines below it pair
// a path with an alias. Parentheses round an alias make no difference to the label: "(prims)" is
// shown as "(prims)" and "liba" as "(liba)".
constexpr const char *kLibsLst = "Vendor libraries of the suite\n"
                                 "#define Xilinx QUONDEL_TEST_XILINX\n"
                                 "name LIBA\n"
                                 "/lib/liba liba\n"
                                 "/lib/prims (prims)\n"
                                 "name LIBB\n"
                                 "/lib/libb libb\n"
                                 "#define Altera QUONDEL_TEST_ALTERA\n"
                                 "name MAXLIB\n"
                                 "/lib/max max\n";

// Flattens the two levels into one list in display order, with libraries indented by two blanks,
// so a single comparison checks texts, order and nesting.
Strings RowTexts(const QTreeWidget &tree)
{
    Strings texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *vendor = tree.topLevelItem(i);
        texts.push_back(vendor->text(0).toStdString());
        for (int j = 0; j < vendor->childCount(); ++j)
            texts.push_back("  " + vendor->child(j)->text(0).toStdString());
    }
    return texts;
}

Strings Labels(const CLibEntryList &list)
{
    Strings labels;
    for (const auto &entry : list.Entries())
        labels.push_back(std::string(entry->GetTypeLetter()) + " " + entry->GetLabel());
    return labels;
}

} // namespace

// Has to stand outside the unnamed namespace, because the macro specializes a template of Qt's.
Q_DECLARE_METATYPE(Strings)

class TestWizFpgaTree : public QObject {
    Q_OBJECT

private slots:
    void ShowsEveryVendorWithTheInstalledOnesExpanded()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        CWizFpgaTree tree(prompt);
        tree.Load(CWizFpgaTree::Vendors::All);
        const std::string root = suite.Root().toStdString();
        QCOMPARE(RowTexts(tree), (Strings{"Xilinx [QUONDEL_TEST_XILINX=" + root + ";/nowhere]", "  LIBA", "  LIBB",
                                          "Altera [QUONDEL_TEST_ALTERA=UNDEFINED]", "  MAXLIB (not available)"}));
        QVERIFY(tree.topLevelItem(0)->isExpanded());
        QVERIFY(!tree.topLevelItem(1)->isExpanded());
        QCOMPARE(tree.iconSize(), QSize(19, 19));
        QVERIFY(!tree.topLevelItem(0)->icon(0).isNull());
        QVERIFY(!tree.topLevelItem(0)->child(0)->icon(0).isNull());
        QVERIFY(CWizFpgaTree::RowLibraries(tree.topLevelItem(0)) == nullptr);
        const CLibEntryList *unavailable = CWizFpgaTree::RowLibraries(tree.topLevelItem(1)->child(0));
        QVERIFY(unavailable != nullptr);
        QVERIFY(unavailable->IsEmpty());
        QCOMPARE(Labels(*CWizFpgaTree::RowLibraries(tree.topLevelItem(0)->child(0))),
                 (Strings{"r " + root + "/lib/liba (liba)", "r " + root + "/lib/prims (prims)"}));
        QVERIFY(prompt.Failures().empty());
    }

    void LeavesOutVendorsNotInstalledUnlessAllAreAsked()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        CWizFpgaTree tree(prompt);
        tree.Load(CWizFpgaTree::Vendors::InstalledOnly);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 2);
    }

    void GetChosenCopiesTheLibraryUnderTheCaret()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        CLibEntryList chosen;
        {
            CWizFpgaTree tree(prompt);
            tree.Load(CWizFpgaTree::Vendors::All);
            chosen.AddCopy(CPlotvaneLibrary(nullptr, LibReadonly, "/old", ""));
            tree.GetChosen(chosen);
            QVERIFY(chosen.IsEmpty()); // no current row
            tree.setCurrentItem(tree.topLevelItem(0)->child(1));
            tree.GetChosen(chosen);
            // Under neither root: the last root's candidate.
            QCOMPARE(Labels(chosen), (Strings{"r /nowhere/lib/libb (libb)"}));
            QVERIFY(&chosen.At(0) != &CWizFpgaTree::RowLibraries(tree.currentItem())->At(0));
            tree.setCurrentItem(tree.topLevelItem(1));
            CLibEntryList vendor;
            vendor.AddCopy(chosen.At(0));
            tree.GetChosen(vendor);
            QVERIFY(vendor.IsEmpty());
        }
        // The tree and its lists are gone; the copy lives on.
        QCOMPARE(chosen.GetCount(), 1);
        QCOMPARE(chosen.At(0).GetAlias(), std::string("libb"));
    }

    void MissingLibsLstIsReportedAndLeavesTheTreeEmpty()
    {
        Suite suite;
        suite.Write(kLibsLst);
        CQtScriptedPrompt prompt;
        CWizFpgaTree tree(prompt);
        tree.Load(CWizFpgaTree::Vendors::All);
        QVERIFY(tree.topLevelItemCount() > 0);
        QFile::remove(suite.dir.path() + QStringLiteral("/libs.lst"));
        prompt.ExpectMessage("Unable to locate the file libs.lst\nCheck your TDIR environment variable.",
                             PromptIcon::Error);
        tree.Load(CWizFpgaTree::Vendors::All);
        QCOMPARE(tree.topLevelItemCount(), 0);
        QVERIFY(prompt.Failures().empty());
    }

    void EachReadingStartsAfresh()
    {
        // The first reading stops inside a statement; the words it left unread must not
        // reach the next reading of a good file.
        Suite suite;
        CQtScriptedPrompt prompt;
        CWizFpgaTree tree(prompt);
        suite.Write("#define Xilinx QUONDEL_TEST_XILINX LIBA /lib/liba liba");
        prompt.ExpectMessage(
            "Error while parsing FPGA vendor file: " + (suite.dir.path() + "/libs.lst").toStdString() +
                "\nExpecting token 'name', received: LIBA",
            PromptIcon::Error);
        tree.Load(CWizFpgaTree::Vendors::All);
        QCOMPARE(RowTexts(tree).size(), size_t(1));
        suite.Write(kLibsLst);
        tree.Load(CWizFpgaTree::Vendors::All);
        QCOMPARE(RowTexts(tree).size(), size_t(5));
        QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QString("LIBA"));
        QVERIFY(prompt.Failures().empty());
    }

    void BinaryJunkEndsTheReadingWithItsMessage()
    {
        Suite suite;
        CQtScriptedPrompt prompt;
        CWizFpgaTree tree(prompt);
        suite.Write(QByteArray("#define Xilinx QUONDEL_TEST_XILINX name LIBA /lib/liba liba\n\x00\x01\x02garbage", 70));
        prompt.ExpectMessage("Error while parsing FPGA vendor file: " +
                                 (suite.dir.path() + "/libs.lst").toStdString() +
                                 "\nThe file holds bytes that are not text.",
                             PromptIcon::Error);
        tree.Load(CWizFpgaTree::Vendors::All);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(CWizFpgaTree::RowLibraries(tree.topLevelItem(0)->child(0))->GetCount(), 1);
        QVERIFY(prompt.Failures().empty());
    }
};

QTEST_MAIN(TestWizFpgaTree)
#include "test_cwizfpgatree.moc"
