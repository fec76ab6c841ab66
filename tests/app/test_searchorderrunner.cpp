// The library dialog's entry points with the program's own dialog: the Libraries command
// (enabled once the runner is set, one dialog at a time, an edit reaching the document on
// OK), a library row of the project view, and the EditLibraries automation member.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "app/searchorderrunner.h"
#include "tests/app/ctestdialogs.h"
#include "automation/cdocumentautomation.h"
#include "framework/core/commandids.h"
#include "framework/widgets/ctreecomponent.h"
#include "view/cquondelview.h"
#include "libedit/csearchorderdlg.h"
#include "project/cquondeldoc.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/support/cqtscriptedprompt.h"

// Opens the library dialog in three ways, by menu command, by a key on a tree row and by a D-Bus
// call, and operates its real widgets. The dialog is modal, so the code that starts it does not go
// on until it closes. Each test therefore arranges a timer first, and the timer's function fills
// in and closes the dialog from within the dialog's own event loop. Results are carried out in
// local variables and checked afterwards. The application lives in an inner block, so that prompts
// raised while it ends are still counted when the script's failures are checked.
class TestSearchOrderRunner : public QObject {
    Q_OBJECT

private:
    // Each test assigns the libraries runner anew before it hands m_dialogs to its application,
    // since the previous runner refers to an application that is gone.
    CTestDialogs m_dialogs; // outlives each test's application
    AppTestBus m_bus;

    // Counts visible dialogs only, so one that has closed but is not yet destroyed is left out.
    static QList<CSearchOrderDlg *> OpenDialogs()
    {
        QList<CSearchOrderDlg *> open;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<CSearchOrderDlg *>(widget); dialog && dialog->isVisible())
                open.push_back(dialog);
        return open;
    }

private slots:
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void theLibrariesCommandOpensOneDialogAndOkAppliesItsEdits()
    {
        const CScratchHome home;
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        {
            CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
            QVERIFY(app.InitInstance(CCommandLine()));
            QAction *libraries = app.MainFrame()->Action(kCmdLibraries);
            // No runner is set yet. The command must be disabled now and become enabled through
            // SetDialogRunners alone, without a restart.
            QVERIFY(!libraries->isEnabled());
            // The runner receives the caller's QPointer by reference. A QPointer turns null when
            // its dialog is destroyed, so it cannot go on naming a dead one.
            m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(app, open); };
            app.SetDialogRunners(&m_dialogs);
            QVERIFY(libraries->isEnabled());

            // Stays 0 if the timer does not find exactly one dialog, so the comparison below also
            // shows that the dialog was really driven.
            int seen = 0;
            // Queued before the command is triggered, because trigger() returns only after the
            // dialog has closed. The function runs in the dialog's event loop.
            QTimer::singleShot(0, [&] {
                const QList<CSearchOrderDlg *> open = OpenDialogs();
                if (open.size() != 1)
                    return;
                CSearchOrderDlg *dialog = open.front();
                // A second Libraries command brings the open dialog forward.
                libraries->trigger();
                seen = static_cast<int>(OpenDialogs().size());
                dialog->findChild<QLineEdit *>("pathEdit")->setText("/lib/new");
                // The position in the list is also the library type: entry 1 here gives type 1 in
                // the document below.
                dialog->findChild<QComboBox *>("typeList")->setCurrentIndex(1);
                dialog->findChild<QPushButton *>("addButton")->click();
                // Ends the modal loop, so the outer trigger() returns and the checks after it can
                // run.
                dialog->findChild<QPushButton *>("okButton")->click();
            });
            libraries->trigger();
            QCOMPARE(seen, 1);
            QCOMPARE(app.Document()->GetNumLibraries(), 1);
            QCOMPARE(app.Document()->GetLibraryPath(0), std::string("/lib/new"));
            QCOMPARE(app.Document()->GetLibraryType(0), 1);
            QVERIFY(app.Document()->IsModified());
            QVERIFY(OpenDialogs().isEmpty());
            app.Document()->SetModifiedFlag(false); // no save question at the end
        }
        // Outside the block on purpose: the application has been destroyed by now, and whatever it
        // asked on the way out is included.
        QVERIFY2(prompt.Failures().empty(), Joined(prompt.Failures()).c_str());
    }

    void activatingALibraryRowOpensTheDialogWithThatLibrarySelected()
    {
        const CScratchHome home;
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        {
            CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
            QVERIFY(app.InitInstance(CCommandLine()));
            m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(app, open); };
            app.SetDialogRunners(&m_dialogs);
            CQuondelDoc &doc = *app.Document();
            // Gives the rows their numbers: /lib/p is 0, /lib/a is 1 and /lib/b is 2, both in the
            // document and among the children of the root.
            doc.AddLib("/lib/p", "", LibPrimary, -1);
            doc.AddLib("/lib/a", "", LibReadonly, -1);
            doc.AddLib("/lib/b", "bee", LibWriteable, -1);
            CTreeComponent *tree = app.View()->Tree().Component();
            const NodeItem root = tree->GetItemAt(0);
            QCOMPARE(tree->GetChildCount(root), 3);
            tree->setCurrentIndex(tree->IndexOf(tree->GetChildAt(root, 2)));

            // Neither a row number nor the usual -1 for no selection, so a dialog that never
            // opened cannot be mistaken for one with a wrong row.
            int selection = -2;
            QString path, alias;
            QTimer::singleShot(0, [&] {
                const QList<CSearchOrderDlg *> open = OpenDialogs();
                if (open.size() != 1)
                    return;
                selection = open.front()->m_nSelection;
                path = open.front()->findChild<QLineEdit *>("pathEdit")->text();
                alias = open.front()->findChild<QLineEdit *>("aliasEdit")->text();
                // Cancel closes the dialog without applying anything, since this test is about
                // what the dialog shows on opening.
                open.front()->findChild<QPushButton *>("cancelButton")->click();
            });
            // The key event is delivered directly, and the call returns once the timer has
            // cancelled the dialog that it opened.
            QTest::keyClick(tree, Qt::Key_Return);
            // Child 2 of the tree becomes row 1 of the dialog: the dialog lists /lib/a as 0 and
            // /lib/b as 1.
            QCOMPARE(selection, 1); // the second row: the Primary entry has none
            QCOMPARE(path, QString("/lib/b"));
            QCOMPARE(alias, QString("bee"));
            QVERIFY(OpenDialogs().isEmpty());
            // The three AddLib calls left the document modified. Clearing the flag avoids a save
            // question when the application ends.
            doc.SetModifiedFlag(false);
        }
        QVERIFY2(prompt.Failures().empty(), Joined(prompt.Failures()).c_str());
    }

    void editLibrariesByAutomationAnswersWhenTheDialogHasClosed()
    {
        const CScratchHome home;
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        {
            CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
            QVERIFY(app.InitInstance(CCommandLine()));
            m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(app, open); };
            app.SetDialogRunners(&m_dialogs);

            // A connection under its own name is a separate client on the bus, although it lives
            // in the same process as the application it calls.
            QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
            QDBusMessage call = QDBusMessage::createMethodCall(
                QLatin1String(CDocumentAutomation::kService), QLatin1String(CDocumentAutomation::kObjectPath),
                QLatin1String(CDocumentAutomation::kInterface), QStringLiteral("EditLibraries"));
            // The dialog runs inside the call's modal work: it is driven from a timer.
            bool drove = false, answeredWhileOpen = true;
            // Declared ahead of the timer because the timer's function reads it. It is filled
            // before any event loop runs, so the function never meets a null watcher.
            std::unique_ptr<QDBusPendingCallWatcher> watcher;
            QTimer poll;
            // Polls repeatedly, unlike the single shots above, because the call travels over the
            // bus and the moment the dialog opens is not known.
            poll.setInterval(20);
            connect(&poll, &QTimer::timeout, this, [&] {
                const QList<CSearchOrderDlg *> open = OpenDialogs();
                if (open.size() != 1 || drove)
                    return;
                drove = true;
                poll.stop();
                // Noted before the dialog is touched. A finished call at this point would mean
                // that the answer was sent without waiting for the user.
                answeredWhileOpen = watcher->isFinished();
                CSearchOrderDlg *dialog = open.front();
                dialog->findChild<QLineEdit *>("pathEdit")->setText("/lib/auto");
                dialog->findChild<QComboBox *>("typeList")->setCurrentIndex(2);
                dialog->findChild<QPushButton *>("addButton")->click();
                dialog->findChild<QPushButton *>("okButton")->click();
            });
            poll.start();
            // Must be asynchronous: the application answers from this same thread, so a blocking
            // call would keep it from ever handling the request. The call's limit of 20 s exceeds
            // the 10 s wait below, so the wait gives up first.
            watcher = std::make_unique<QDBusPendingCallWatcher>(client.asyncCall(call, 20000));
            // Runs the event loop that delivers the call, shows the dialog and fires the timer.
            QTRY_VERIFY_WITH_TIMEOUT(watcher->isFinished(), 10000);
            QVERIFY(drove);
            QVERIFY(!answeredWhileOpen);
            const QDBusMessage reply = watcher->reply();
            // An error would also finish the watcher, so the kind of reply is checked before its
            // value.
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QCOMPARE(reply.arguments().value(0), QVariant(true));
            QCOMPARE(app.Document()->GetNumLibraries(), 1);
            QCOMPARE(app.Document()->GetLibraryType(0), 2);
            // Qt keeps a named connection until it is closed by that name.
            QDBusConnection::disconnectFromBus(QStringLiteral("client"));
            app.Document()->SetModifiedFlag(false);
        }
        QVERIFY2(prompt.Failures().empty(), Joined(prompt.Failures()).c_str());
    }
};

// Creates the application object that the widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSearchOrderRunner)
#include "test_searchorderrunner.moc"
