// The Select Directory dialog behind the framework's chooser service: OK hands back the
// Directory field, Cancel nothing, and the keep flag decides where the working directory
// ends up.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "libedit/cselectdirchooser.h"
#include "libedit/cselectdirdlg.h"
#include "libedit/libraryfields.h"

namespace {

// Acts on the modal dialog as soon as it is up: types into the field (when given) and
// presses OK or Cancel.
void WhenUp(const QString &typed, const char *button)
{
    QTimer::singleShot(0, [typed, button] {
        auto *dialog = qobject_cast<CSelectDirDlg *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (!typed.isNull())
            dialog->findChild<QLineEdit *>(QStringLiteral("directoryEdit"))->setText(typed);
        dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    });
}

} // namespace

class TestCSelectDirChooser : public QObject {
    Q_OBJECT

private slots:
    void okGivesTheFieldCancelGivesNothing_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("working directory put back") << false;
        QTest::newRow("working directory kept") << true;
    }
    void okGivesTheFieldCancelGivesNothing()
    {
        QFETCH(bool, keep);
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("start")));
        const QString before = QDir::currentPath();
        const std::string start = QFile::encodeName(tree.filePath(QStringLiteral("start"))).toStdString();
        CSelectDirChooser chooser(keep ? WorkingDirectory::KeepChosen : WorkingDirectory::Restore);

        WhenUp(QString(), "okButton");
        QCOMPARE(chooser.ChooseDirectory(kChooseDirectoryTitle, start), std::optional<std::string>(start));
        QCOMPARE(QDir::currentPath(), keep ? tree.filePath(QStringLiteral("start")) : before);
        QDir::setCurrent(before);

        WhenUp(QStringLiteral("typed/as is "), "okButton");
        QCOMPARE(chooser.ChooseDirectory(kChooseDirectoryTitle, start), std::optional<std::string>("typed/as is "));

        WhenUp(QStringLiteral("/somewhere"), "cancelButton");
        QCOMPARE(chooser.ChooseDirectory(kChooseDirectoryTitle, start), std::nullopt);
        QDir::setCurrent(before);
    }
};

QTEST_MAIN(TestCSelectDirChooser)
#include "test_cselectdirchooser.moc"
