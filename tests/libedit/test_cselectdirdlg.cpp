// The Select Directory dialog on a temporary directory tree: what the Found line shows,
// walking the subdirectory list by double-click and Enter, the roots, the working
// directory put back (or kept), and OK handing back the Directory field unchanged.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include "libedit/cselectdirdlg.h"

namespace {

// Paths go to and come from the dialog as byte strings in the file system's encoding, so expected
// QString values pass through here before they are compared with members such as m_strDirectory.
std::string Str(const QString &s) { return QFile::encodeName(s).toStdString(); }

// The default argument gives an empty file, which is enough where only the name matters. WriteOnly
// also truncates, so running init() again over the same tree leaves the same contents.
void MakeFile(const QString &path, const QByteArray &bytes = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns the row texts in display order, brackets included, so a test can compare both the
// contents and the sorting in one step.
QStringList Rows(const CSelectDirDlg &dialog)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("directoryList"));
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// The text has to match the whole row, brackets included: "[lib]" finds the row, "lib" does not.
// The result is null when there is no such row.
QListWidgetItem *Row(const CSelectDirDlg &dialog, const QString &text)
{
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("directoryList"));
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void DoubleClick(CSelectDirDlg &dialog, const QString &text)
{
    // Item rectangles and mouse events need a laid-out, exposed window, so the dialog is shown on
    // first use. Later calls on the same dialog skip this.
    if (!dialog.isVisible()) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("directoryList"));
    // The row is looked up again on each call, because walking into a directory changes what the
    // list shows and an item kept from before may be gone.
    QListWidgetItem *item = Row(dialog, text);
    QVERIFY2(item, qPrintable(QStringLiteral("no row ") + text + QStringLiteral(" in ") + Rows(dialog).join(u' ')));
    list->setCurrentItem(item);
    // visualItemRect() answers in viewport coordinates, which is why the events go to
    // list->viewport() and not to the list itself.
    const QRect rect = list->visualItemRect(item);
    // A double-click is a press, a release and the double-click press, as a mouse sends it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

QString Field(const CSelectDirDlg &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("directoryEdit"))->text();
}

bool FoundShown(const CSelectDirDlg &dialog)
{
    // isHidden() and not !isVisible(): a child of a dialog that has not been shown is never
    // visible, while isHidden() tells whether the label itself was hidden. Several tests call this
    // before show().
    return !dialog.findChild<QLabel *>(QStringLiteral("foundLabel"))->isHidden();
}

QString FoundText(const CSelectDirDlg &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("foundText"))->text();
}

} // namespace

class TestCSelectDirDlg : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The tree is shared by all of them, so
    // everything here can be repeated: mkpath() succeeds on a directory that already exists, and
    // the files are simply rewritten.
    void init()
    {
        // Taken before a dialog can change the process-wide working directory, for cleanup() to
        // return to.
        m_before = QDir::currentPath();
        QVERIFY(m_tree.isValid());
        const QDir root(m_tree.path());
        // The directories are created out of alphabetical order so that the listing test sees
        // sorting and not creation order. The plain directory holds sch and sym as subdirectories,
        // while lib gets sym.lib and sch.lib as files, which gives the two forms of the Found
        // line.
        for (const char *dir : {"work/lib", "work/plain/sch", "work/plain/sym", "work/b", "work/A", "work/c"})
            QVERIFY(root.mkpath(QString::fromLatin1(dir)));
        MakeFile(m_tree.filePath(QStringLiteral("work/lib/sym.lib")));
        MakeFile(m_tree.filePath(QStringLiteral("work/lib/sch.lib")));
        // The alias is expected to come from the first line alone: "alias mylib" gives "mylib",
        // and the second line must not show up in it.
        MakeFile(m_tree.filePath(QStringLiteral("work/lib/lib.cfg")), "alias mylib\nsecond line\n");
        // An ordinary file beside the subdirectories, which the list must leave out.
        MakeFile(m_tree.filePath(QStringLiteral("work/afile")));
    }
    // Runs even when a test has failed halfway, so the next one does not start from a directory
    // some dialog walked to.
    void cleanup() { QDir::setCurrent(m_before); }

    void megafileLibraryShowsItsFilesAndAlias()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work/lib"))));
        QVERIFY(FoundShown(dialog));
        QCOMPARE(FoundText(dialog), QStringLiteral("Symbols[M],Schematics[M],(mylib)[Alias]"));
        QCOMPARE(dialog.m_strAlias, std::string("mylib"));
        QCOMPARE(Field(dialog), m_tree.filePath(QStringLiteral("work/lib")));
    }

    void libraryDirectoryShowsItsSubdirectories()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work"))));
        QVERIFY(!FoundShown(dialog));
        QCOMPARE(FoundText(dialog), QString());
        DoubleClick(dialog, QStringLiteral("[plain]"));
        QCOMPARE(Field(dialog), m_tree.filePath(QStringLiteral("work/plain")));
        QVERIFY(FoundShown(dialog));
        QCOMPARE(FoundText(dialog), QStringLiteral("Schematics,Symbols"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("foundText"))->accessibleDescription(),
                 QStringLiteral("Schematics,Symbols"));
        // Walking on to a directory that holds nothing clears the line and hides the label.
        DoubleClick(dialog, QStringLiteral("[sch]"));
        QVERIFY(!FoundShown(dialog));
        QCOMPARE(FoundText(dialog), QString());
    }

    void listIsSortedSubdirectoriesWithParentFirst()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work"))));
        QCOMPARE(Rows(dialog), (QStringList{QStringLiteral("[..]"), QStringLiteral("[A]"), QStringLiteral("[b]"),
                                            QStringLiteral("[c]"), QStringLiteral("[lib]"), QStringLiteral("[plain]")}));
    }

    void parentEntryWalksUpAndIsMissingAtRoot()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work/lib"))));
        DoubleClick(dialog, QStringLiteral("[..]"));
        QCOMPARE(Field(dialog), m_tree.filePath(QStringLiteral("work")));
        QCOMPARE(QDir::currentPath(), m_tree.filePath(QStringLiteral("work")));

        // From the top directory of the temporary path up to "/", and down again without
        // a doubled '/'.
        const QString top = m_tree.path().section(u'/', 1, 1);
        CSelectDirDlg atTop(WorkingDirectory::Restore, Str(QLatin1Char('/') + top));
        DoubleClick(atTop, QStringLiteral("[..]"));
        QCOMPARE(Field(atTop), QStringLiteral("/"));
        QVERIFY(!Rows(atTop).contains(QStringLiteral("[..]")));
        DoubleClick(atTop, QLatin1Char('[') + top + QLatin1Char(']'));
        QCOMPARE(Field(atTop), QLatin1Char('/') + top);

        CSelectDirDlg atRoot(WorkingDirectory::Restore, std::string("/"));
        QCOMPARE(Field(atRoot), QStringLiteral("/"));
        QVERIFY(!Rows(atRoot).contains(QStringLiteral("[..]")));
    }

    void enterOnARowWalksIntoItAndLeavesTheDialogOpen()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work"))));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("directoryList"));
        list->setFocus();
        list->setCurrentItem(Row(dialog, QStringLiteral("[lib]")));
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(Field(dialog), m_tree.filePath(QStringLiteral("work/lib")));
        QCOMPARE(FoundText(dialog), QStringLiteral("Symbols[M],Schematics[M],(mylib)[Alias]"));
        dialog.reject();
    }

    void okReturnsTypedTextUnchanged()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work"))));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("directoryEdit"));
        edit->setFocus();
        edit->selectAll();
        const QString typed = QStringLiteral(" no/such dir/ ");
        QTest::keyClicks(edit, typed);
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::keyClick(edit, Qt::Key_Return); // Enter in the field is OK
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_strDirectory, Str(typed));
    }

    void escapeCancelsAndAltKeysReachTheControls()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work"))));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const struct {
            Qt::Key key;
            const char *control;
        } shortcuts[] = {{Qt::Key_S, "directoryList"}, {Qt::Key_V, "rootList"}, {Qt::Key_D, "directoryEdit"}};
        for (const auto &shortcut : shortcuts) {
            QTest::keyClick(&dialog, shortcut.key, Qt::AltModifier);
            QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String(shortcut.control),
                     shortcut.control);
        }
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void workingDirectoryIsPutBackOrKept_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false << false;
        QTest::newRow("ok") << false << true;
        QTest::newRow("ok, kept") << true << true;
    }
    void workingDirectoryIsPutBackOrKept()
    {
        QFETCH(bool, keep);
        QFETCH(bool, ok);
        const QString before = QDir::currentPath();
        CSelectDirDlg dialog(keep ? WorkingDirectory::KeepChosen : WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work"))));
        DoubleClick(dialog, QStringLiteral("[lib]"));
        QCOMPARE(QDir::currentPath(), m_tree.filePath(QStringLiteral("work/lib")));
        dialog.findChild<QPushButton *>(ok ? QStringLiteral("okButton") : QStringLiteral("cancelButton"))->click();
        QCOMPARE(dialog.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(QDir::currentPath(), keep ? m_tree.filePath(QStringLiteral("work/lib")) : before);
        if (ok)
            QCOMPARE(dialog.m_strDirectory, Str(m_tree.filePath(QStringLiteral("work/lib"))));
    }

    void missingStartDirectoryStartsInTheWorkingDirectory()
    {
        QVERIFY(QDir::setCurrent(m_tree.filePath(QStringLiteral("work/plain"))));
        CSelectDirDlg dialog(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("gone"))));
        QCOMPARE(Field(dialog), m_tree.filePath(QStringLiteral("work/plain")));
        QCOMPARE(FoundText(dialog), QStringLiteral("Schematics,Symbols"));
    }

    void rootsOfferHomeFirstThenTheFileSystemRoot()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, std::string("/"));
        auto *roots = dialog.findChild<QComboBox *>(QStringLiteral("rootList"));
        QVERIFY(roots->count() >= 2);
        QCOMPARE(roots->itemText(0), QDir::homePath());
        QCOMPARE(roots->itemText(1), QStringLiteral("/"));
        QCOMPARE(roots->currentIndex(), 1); // "/" holds the working directory "/"

        // Choosing a root lists it and clears the Found line.
        CSelectDirDlg inLib(WorkingDirectory::Restore, Str(m_tree.filePath(QStringLiteral("work/lib"))));
        auto *libRoots = inLib.findChild<QComboBox *>(QStringLiteral("rootList"));
        QVERIFY(FoundShown(inLib));
        libRoots->setCurrentIndex(1);
        emit libRoots->activated(1);
        QCOMPARE(Field(inLib), QStringLiteral("/"));
        QVERIFY(!FoundShown(inLib));
        QCOMPARE(FoundText(inLib), QString());
        QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
    }

    void everyControlHasNamesAndLabelsHaveBuddies()
    {
        CSelectDirDlg dialog(WorkingDirectory::Restore, std::nullopt);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Directory"));
        for (const char *name : {"directoryEdit", "directoryList", "rootList", "okButton", "cancelButton", "foundText"}) {
            auto *widget = dialog.findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(widget, name);
            QVERIFY2(!widget->accessibleName().isEmpty(), name);
        }
        for (const char *name : {"directoryLabel", "subdirectoriesLabel", "volumesLabel"}) {
            auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY2(label && label->buddy(), name);
            QVERIFY2(label->text().contains(u'&'), name);
        }
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->isDefault());
    }

private:
    // Created once with the test object and removed with it, so the tests share one tree.
    QTemporaryDir m_tree;
    QString m_before;
};

QTEST_MAIN(TestCSelectDirDlg)
#include "test_cselectdirdlg.moc"
