// The runtime library's messages reach the user of the running program as message boxes.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <kvlib/kverr.h>

#include "app/librarymessages.h"

// Installs the message boxes for the library's texts and checks that a printed message, with its
// argument filled in, appears in a modal error box.
class TestLibraryMessages : public QObject {
    Q_OBJECT

private slots:
    void libraryTextsAreShownInAnErrorBox()
    {
        QVERIFY(kvHasConsole());
        InstallLibraryMessageBoxes();
        QVERIFY(!kvHasConsole());

        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Queued before the message is printed, because the box holds kvPrintMessage in its own
        // event loop. The timer fires inside that loop and accepts the box, which lets the call
        // return.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = box->text();
            icon = box->icon();
            box->accept();
        });
        kvPrintMessage("Unable to open the error log %s", "/x/unknown.err");
        QCOMPARE(shown, QString("Unable to open the error log /x/unknown.err"));
        QCOMPARE(icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(TestLibraryMessages)
#include "test_librarymessages.moc"
