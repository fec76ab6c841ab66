// Undo and redo in the program's window: each kind of change made there (the Library
// Search Order dialog's OK, the Delete key in the project view, a new primary directory, an
// import) is one step, taken back and forth by the Edit menu's commands and their keys, with
// the document and the modified mark checked against a model of the expected history after
// every step; a save makes its step the one without the mark; a change from a bus client,
// an open, New, the wizard's Finish and a migration leave nothing to undo. The stand-in
// editor follows undo and redo, and its refusal leaves the step where it was.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include <kvlib/kvtdir.h>

#include "app/cfilecommands.h"
#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "app/oldprojectrunners.h"
#include "app/searchorderrunner.h"
#include "automation/cdocumentautomation.h"
#include "framework/core/commandids.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/clibrarysteps.h"
#include "libedit/csearchorderdlg.h"
#include "project/cquondeldoc.h"
#include "tests/app/appbus.h"
#include "tests/app/apptesthome.h"
#include "tests/app/ctestdialogs.h"
#include "tests/support/buschild.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/cquiethelp.h"
#include "view/cprimarydirbar.h"
#include "view/cquondelview.h"

namespace {

// What the window should show after a step: the libraries in order (path, alias and type)
// and the primary directory.
struct ProjectShown {
    // One string for each library, in search order, as Shown builds it. Order counts, so a moved
    // library makes a different state.
    std::vector<std::string> paths;
    std::string primary;
};

// Takes a copy as plain strings, so a state kept from an earlier step does not move with the
// document. A library /lib/own with no alias and type 1 becomes "/lib/own()1".
ProjectShown Shown(const CQuondelDoc &doc)
{
    ProjectShown shown{{}, doc.GetPrimaryDirectory()};
    for (int i = 0; i < doc.GetNumLibraries(); ++i)
        shown.paths.push_back(doc.GetLibraryPath(i) + "(" + doc.GetLibraryAlias(i) + ")" +
                              std::to_string(doc.GetLibraryType(i)));
    return shown;
}

// One line for a state, used both to compare two states and to print them when they differ. A
// primary directory /p with the library above gives "/p: /lib/own()1".
std::string Describe(const ProjectShown &shown)
{
    std::string text = shown.primary + ":";
    for (const std::string &path : shown.paths)
        text += " " + path;
    return text;
}

// Searches the application's top-level windows, since the dialog is made inside the command and no
// test holds a pointer to it. Hidden dialogs are passed over; null means that none is showing.
CSearchOrderDlg *OpenDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<CSearchOrderDlg *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Adds one library as the user would, through the widgets. They are found by object name, so these
// names have to match the ones the dialog gives them. Path and type are filled in before the
// click, which takes what the fields hold at that moment.
void AddInDialog(CSearchOrderDlg &dialog, const QString &path)
{
    dialog.findChild<QLineEdit *>("pathEdit")->setText(path);
    dialog.findChild<QComboBox *>("typeList")->setCurrentIndex(1);
    dialog.findChild<QPushButton *>("addButton")->click();
}

// The stand-in editor with its debug interface: its search list and its switches.
class CStandInEditor {
public:
    bool Start(const QStringList &switches)
    {
        m_child = std::make_unique<BusChild>(QStringLiteral(PLOTVANE_SIM_PATH), QStringList{"--quiet"} + switches);
        return m_child->Start(QStringLiteral("Plotvane.Application"));
    }
    // Its libraries' paths, in search order (its primary directory is not among them).
    QStringList Paths()
    {
        // Reads the list from the other process, so it shows what really arrived there and not
        // what this program believes it sent.
        QDBusInterface debug(QStringLiteral("Plotvane.Application"), QStringLiteral("/Plotvane/Debug"),
                             QStringLiteral("Plotvane.Debug"));
        const QDBusReply<QString> reply = debug.call(QStringLiteral("Dump"));
        QStringList paths;
        // Each line of the dump is a record with tabs between its fields. Records that begin with
        // "library" count, and field 2, counted from 0, is the path. A failed call has an empty
        // value and so gives an empty list.
        for (const QString &line : reply.value().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QStringLiteral("library\t")))
                paths << line.section(QLatin1Char('\t'), 2, 2);
        return paths;
    }
    // The switch stays as set until the next call, so a test turns it on before the undo that is
    // to be refused and off before trying again.
    void RefuseRemovals(bool refuse)
    {
        QDBusInterface debug(QStringLiteral("Plotvane.Application"), QStringLiteral("/Plotvane/Debug"),
                             QStringLiteral("Plotvane.Debug"));
        debug.call(QStringLiteral("SetRefuseRemove"), refuse);
    }

private:
    std::unique_ptr<BusChild> m_child;
};

} // namespace

// Qt Test runs each private slot as a test of its own. A test builds its scratch home, prompt and
// help first and the application in an inner block, so that the application is gone before the
// prompt is asked what went wrong and before the home is removed. The bus and the dialog hooks are
// shared by all tests.
class TestAppUndo : public QObject {
    Q_OBJECT

private:
    // The hooks capture one test's application by reference, so a test has to set every hook it
    // triggers anew before it runs a command.
    CTestDialogs m_dialogs; // outlives each test's application
    AppTestBus m_bus;

    // The suite's plotvane.ini template, so that a saved project can become the active one.
    static void MakeSuite(const QString &home)
    {
        // Opening a file for writing does not create its directory, so the directory comes first.
        QDir().mkpath(home + "/suite");
        QFile ini(home + "/suite/plotvane.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Plotvane]\n");
        ini.close();
        // The environment belongs to the whole process, so each test that needs the suite points
        // TDIR at its own home.
        qputenv("TDIR", QFile::encodeName(home + "/suite"));
        kvTdirReset();
    }

    // Runs the Libraries command with edit doing the user's part in the dialog, then OK.
    static void EditInDialog(CQuondelApp &app, const std::function<void(CSearchOrderDlg &)> &edit)
    {
        // Queued before the command is triggered, because trigger comes back only when the dialog
        // has closed. The call then runs in the dialog's own event loop. If no dialog is showing
        // at that moment nothing is edited, and the caller's checks on the document tell.
        QTimer::singleShot(0, [edit] {
            if (CSearchOrderDlg *dialog = OpenDialog()) {
                edit(*dialog);
                // One OK ends the edit, however many changes were made before it; that is what
                // makes them a single step.
                dialog->findChild<QPushButton *>("okButton")->click();
            }
        });
        app.MainFrame()->Action(kCmdLibraries)->trigger();
    }

    // Selects a library by its place, counted from 0 among the children of the tree's root, which
    // is item 0. With /lib/a, /opt/lib/std and /lib/b in the project, index 2 is /lib/b.
    static void SelectInTree(CQuondelApp &app, int index)
    {
        CTreeComponent *tree = app.View()->Tree().Component();
        const NodeItem root = tree->GetItemAt(0);
        tree->setCurrentIndex(tree->IndexOf(tree->GetChildAt(root, index)));
        tree->setFocus();
    }

    // Calls the program's bus interface as another program would. The service lives in this very
    // thread, so a blocking call would stop the event loop that has to answer it; the call is sent
    // asynchronously and the loop kept running until the reply is in. After 20 seconds an empty
    // message comes back, whose type is not ReplyMessage.
    static QDBusMessage Call(const QString &member, const QVariantList &arguments)
    {
        // A named connection of its own, apart from the application's, so the request travels over
        // the bus as a foreign client's does.
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(CDocumentAutomation::kService), QLatin1String(CDocumentAutomation::kObjectPath),
            QLatin1String(CDocumentAutomation::kInterface), member);
        // The C++ type inside each variant decides the type sent on the bus, so a 16-bit parameter
        // needs a qint16 and not a plain int.
        call.setArguments(arguments);
        QDBusPendingCallWatcher watcher(client.asyncCall(call, 20000));
        if (!QTest::qWaitFor([&watcher] { return watcher.isFinished(); }, 20000))
            return {};
        return watcher.reply();
    }

private slots:
    // When this fails Qt Test runs none of the tests, since they all need the bus.
    void initTestCase() { QVERIFY2(m_bus.Start(), m_bus.Error().c_str()); }
    void cleanupTestCase() { m_bus.Stop(); }

    void everyKindOfChangeIsAStepThatUndoAndRedoTakeBackAndForth()
    {
        const CScratchHome home;
        MakeSuite(home.path());
        QVERIFY(QDir().mkpath(home.filePath("elsewhere")));
        const std::string elsewhere = QFile::encodeName(home.filePath("elsewhere")).toStdString();
        const std::string ini = QFile::encodeName(home.filePath("old.ini")).toStdString();
        {
            // The block closes the file, so its one library line is on disk before the import
            // reads it.
            QFile file(QFile::decodeName(ini.c_str()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("dir [r] /lib/imported\n");
        }
        const std::string saved = QFile::encodeName(home.filePath("undo.kpj")).toStdString();
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        {
            CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
            QVERIFY(app.InitInstance(CCommandLine()));
            m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(app, open); };
            m_dialogs.import = [&app] { return RunSearchOrderImport(app); };
            app.SetDialogRunners(&m_dialogs);
            CMainFrame &frame = *app.MainFrame();
            CQuondelDoc &doc = *app.Document();
            // The actions are fetched once; the checks below read their text and state afresh each
            // time.
            QAction *undo = frame.Action(kCmdEditUndo);
            QAction *redo = frame.Action(kCmdEditRedo);

            // The model: the project after each step, the step's name, and the step that
            // was saved.
            std::vector<ProjectShown> states{Shown(doc)};
            // names[i] is the step that leads from states[i - 1] to states[i], so the start has an
            // empty name. At step 2 Undo therefore shows names[2] and Redo shows names[3].
            std::vector<QString> names{QString()};
            // The untouched new document counts as saved, so the start is the first step without
            // the mark.
            int savedStep = 0;
            size_t at = 0;
            // Compares the whole window with the model at the current step. QVERIFY2 returns from
            // this lambda alone, not from the test, so a caller that must stop at a failure asks
            // currentTestFailed afterwards.
            auto check = [&](const char *when) {
                const std::string context = std::string(when) + " at step " + std::to_string(at);
                QVERIFY2(Describe(Shown(doc)) == Describe(states[at]),
                         (context + ": " + Describe(Shown(doc)) + " / " + Describe(states[at])).c_str());
                // The mark depends on the distance from the saved step in either direction: after
                // a save at step 2, steps 1 and 3 are both modified, and coming back to 2 clears
                // it.
                const bool modified = static_cast<int>(at) != savedStep;
                QVERIFY2(doc.IsModified() == modified, context.c_str());
                QVERIFY2(frame.isWindowModified() == modified, context.c_str());
                QVERIFY2(undo->isEnabled() == (at > 0), context.c_str());
                QVERIFY2(redo->isEnabled() == (at + 1 < states.size()), context.c_str());
                // The tab parts the command's name from its key in the menu text. Matching up to
                // the tab makes sure that the step's name ends there.
                if (at > 0)
                    QVERIFY2(undo->text().startsWith("&Undo " + names[at] + "\t"), qPrintable(undo->text()));
                if (at + 1 < states.size())
                    QVERIFY2(redo->text().startsWith("&Redo " + names[at + 1] + "\t"), qPrintable(redo->text()));
            };
            // Records what the document shows now as the expected state. The model thus learns
            // from the document, so each change is checked by its own comparisons before this is
            // called. It only appends: after going back, the caller has to cut off the later steps
            // first.
            auto stepped = [&](const QString &name) {
                states.push_back(Shown(doc));
                names.push_back(name);
                at = states.size() - 1;
            };
            check("at the start");
            QVERIFY(!QTest::currentTestFailed());

            // A single change gives the step the name of its library.
            EditInDialog(app, [](CSearchOrderDlg &dialog) { AddInDialog(dialog, "/opt/lib/std"); });
            QCOMPARE(doc.GetNumLibraries(), 1);
            stepped("Add /opt/lib/std");
            check("after one addition");

            // Two additions and a move under one OK. The list goes from std, a, b to a, std, b,
            // and the step is named by the number of changes, three.
            EditInDialog(app, [](CSearchOrderDlg &dialog) {
                AddInDialog(dialog, "/lib/a");
                AddInDialog(dialog, "/lib/b");
                dialog.findChild<CTreeComponent *>("searchOrderList")->SelectItemAt(0);
                dialog.findChild<QPushButton *>("moveDownButton")->click();
            });
            QCOMPARE(doc.GetNumLibraries(), 3);
            // The move took effect: /opt/lib/std went from place 0 to place 1.
            QCOMPARE(doc.GetLibraryPath(1), std::string("/opt/lib/std"));
            stepped("3 library changes");
            check("after three changes");

            // The answer is scripted before the command, since the prompt is asked while Save
            // runs.
            prompt.ExpectSaveFile(saved);
            QVERIFY(app.FileCommands()->Save());
            // The save is no step of its own; it moves the unmodified point to step 2. From here
            // the start of the history counts as modified too.
            savedStep = static_cast<int>(at);
            check("after the save");

            // Place 2 is /lib/b after the move above.
            SelectInTree(app, 2);
            QTest::keyClick(app.View()->Tree().Component(), Qt::Key_Delete);
            QCOMPARE(doc.GetNumLibraries(), 2);
            stepped("Remove /lib/b");
            check("after the Delete key");

            QLineEdit *field = app.View()->Bar()->findChild<QLineEdit *>("primaryDirectoryField");
            field->setFocus();
            // Setting the text alone is not yet a change of the project; the Return key enters it.
            field->setText(QFile::decodeName(elsewhere.c_str()));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(doc.GetPrimaryDirectory(), elsewhere);
            stepped("Primary directory " + QFile::decodeName(elsewhere.c_str()));
            check("after a new primary directory");

            prompt.ExpectOpenFile(ini);
            frame.Action(kCmdImport)->trigger();
            // Two libraries were left after the Delete key, and the import brought one.
            QCOMPARE(doc.GetNumLibraries(), 3);
            stepped("Import " + QFile::decodeName(ini.c_str()));
            check("after the import");

            // All the way back, by the menu's command and by both keys of Undo; then all
            // the way forward again by the three ways of Redo.
            frame.activateWindow();
            // Key sequences reach a window's shortcuts only while that window is active, so the
            // test waits for it.
            QVERIFY(QTest::qWaitForWindowActive(&frame));
            // Written out as keys and not as Qt's standard ones, so the same keys are tested on
            // every platform.
            const QKeySequence undoKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)};
            const QKeySequence redoKeys[] = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
            // Turns 0, 3 and so on use the menu; the others take key 0 or 1 by turn % 3 - 1. The
            // five steps go back by menu, Ctrl+Z, Alt+Backspace, menu and Ctrl+Z.
            for (int turn = 0; at > 0; ++turn) {
                // The primary directory field had the focus last, and a focused line edit takes
                // the undo keys for its own text.
                app.View()->Tree().Component()->setFocus();
                if (turn % 3 == 0)
                    undo->trigger();
                else
                    QTest::keySequence(&frame, undoKeys[turn % 3 - 1]);
                --at;
                check("after an undo");
                // Stops at the first difference; each later turn builds on this one and would only
                // repeat the failure.
                QVERIFY(!QTest::currentTestFailed());
            }
            // The same pattern forward, from step 0 to step 5, which is the import.
            for (int turn = 0; at + 1 < states.size(); ++turn) {
                app.View()->Tree().Component()->setFocus();
                if (turn % 3 == 0)
                    redo->trigger();
                else
                    QTest::keySequence(&frame, redoKeys[turn % 3 - 1]);
                ++at;
                check("after a redo");
                QVERIFY(!QTest::currentTestFailed());
            }

            // Back to the saved step, and a new step from there drops the steps after it.
            for (int i = 0; i < 3; ++i)
                undo->trigger();
            // Three undos from step 5 lead to step 2, where the file was saved, so the mark has to
            // be off again.
            at -= 3;
            check("back at the saved step");
            // At the saved step the order is a, std, b, so place 0 is /lib/a.
            SelectInTree(app, 0);
            QTest::keyClick(app.View()->Tree().Component(), Qt::Key_Delete);
            // The model drops steps 3 to 5 before the new step is appended as step 3. With four
            // states left, check then expects Redo to be disabled.
            states.resize(at + 1);
            names.resize(at + 1);
            stepped("Remove /lib/a");
            check("after a new step from the saved one");
            doc.SetModifiedFlag(false); // no save question at the end
        }
        // Asked after the application has gone, so questions during its shutdown count too.
        // Failures are those of the script, and a pending entry is a question that was expected
        // but never came.
        QVERIFY2(prompt.Failures().empty(), Joined(prompt.Failures()).c_str());
        QVERIFY2(prompt.Pending() == 0, Joined(prompt.PendingDescriptions()).c_str());
    }

    void theStandInEditorFollowsAndItsRefusalLeavesTheStep()
    {
        const CScratchHome home;
        MakeSuite(home.path());
        const QString primary = home.filePath("designs");
        QVERIFY(QDir().mkpath(primary));
        const std::string saved = QFile::encodeName(home.filePath("linked.kpj")).toStdString();
        CStandInEditor editor;
        // The editor has to be running before InitInstance, which is where the application links
        // to it; IsEditorAlive confirms the link.
        QVERIFY(editor.Start({"--primary", primary}));
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        {
            CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
            QVERIFY(app.InitInstance(CCommandLine()));
            QVERIFY(app.IsEditorAlive());
            m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(app, open); };
            app.SetDialogRunners(&m_dialogs);
            CQuondelDoc &doc = *app.Document();
            QAction *undo = app.MainFrame()->Action(kCmdEditUndo);
            QAction *redo = app.MainFrame()->Action(kCmdEditRedo);
            // With an editor linked, the Libraries command saves what its OK did.
            prompt.ExpectSaveFile(saved);
            EditInDialog(app, [](CSearchOrderDlg &dialog) { AddInDialog(dialog, "/opt/lib/std"); });
            // The dialog's OK has to reach the editor as well as the document, so both are
            // compared from here on.
            QCOMPARE(editor.Paths(), QStringList{"/opt/lib/std"});
            QVERIFY(!doc.IsModified());

            // The editor keeps the library: the undo says so, as a refused removal does,
            // and leaves the step to be tried again.
            editor.RefuseRemovals(true);
            // The refusal is expected as a message and not as a silent failure. The prompt would
            // report any other text or a missing message.
            prompt.ExpectMessage("Failed deleting /opt/lib/std\nLibrary is in use.", PromptIcon::Exclamation);
            undo->trigger();
            QCOMPARE(doc.GetNumLibraries(), 1);
            QCOMPARE(editor.Paths(), QStringList{"/opt/lib/std"});
            QVERIFY(undo->isEnabled());
            // Nothing was taken back, so there is nothing to redo, and the document still stands
            // at its saved step without the mark.
            QVERIFY(!redo->isEnabled());
            QVERIFY(!doc.IsModified());
            QVERIFY(!app.MainFrame()->isWindowModified());

            editor.RefuseRemovals(false);
            // The same step is tried again and now goes through, in the document and in the
            // editor.
            undo->trigger();
            QCOMPARE(doc.GetNumLibraries(), 0);
            QCOMPARE(editor.Paths(), QStringList());
            // One step before the saved one, so the project counts as modified although it is as
            // empty as at the start.
            QVERIFY(doc.IsModified());
            redo->trigger();
            QCOMPARE(doc.GetLibraryPath(0), std::string("/opt/lib/std"));
            QCOMPARE(editor.Paths(), QStringList{"/opt/lib/std"});
            // Back at the step that was saved.
            QVERIFY(!doc.IsModified());
            QVERIFY(!app.MainFrame()->isWindowModified());
        }
        QVERIFY2(prompt.Failures().empty(), Joined(prompt.Failures()).c_str());
        QVERIFY2(prompt.Pending() == 0, Joined(prompt.PendingDescriptions()).c_str());
    }

    void aChangeFromABusClientLeavesNothingToUndo()
    {
        const CScratchHome home;
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        {
            CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
            QVERIFY(app.InitInstance(CCommandLine()));
            m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(app, open); };
            app.SetDialogRunners(&m_dialogs);
            EditInDialog(app, [](CSearchOrderDlg &dialog) { AddInDialog(dialog, "/opt/lib/std"); });
            QAction *undo = app.MainFrame()->Action(kCmdEditUndo);
            QVERIFY(undo->isEnabled());

            // A client inserts before the step's library: the step's places are stale.
            const QDBusMessage reply =
                Call("AddLib", {QStringLiteral("/bus/lib"), QString(), QVariant::fromValue<qint16>(0), 0});
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
            QCOMPARE(app.Document()->GetNumLibraries(), 2);
            QVERIFY(!undo->isEnabled());
            // The step had put its library at place 0, where the client's library now stands.
            // Undoing by place would hit the wrong library, so the whole history is dropped.
            QCOMPARE(app.Steps()->Count(), 0);
            // Triggered although it is disabled: both libraries have to be there afterwards, in
            // the client's order.
            undo->trigger();
            QCOMPARE(app.Document()->GetLibraryPath(0), std::string("/bus/lib"));
            QCOMPARE(app.Document()->GetLibraryPath(1), std::string("/opt/lib/std"));
            // The changes are not saved: the mark stays.
            QVERIFY(app.Document()->IsModified());
            QVERIFY(app.MainFrame()->isWindowModified());
            app.Document()->SetModifiedFlag(false);
        }
        QVERIFY2(prompt.Failures().empty(), Joined(prompt.Failures()).c_str());
    }

    void openNewTheWizardsFinishAndAMigrationStartAFreshHistory()
    {
        const CScratchHome home;
        MakeSuite(home.path());
        const std::string saved = QFile::encodeName(home.filePath("fresh.kpj")).toStdString();
        CQtScriptedPrompt prompt;
        CQuietHelp help;
        {
            CQuondelApp app(CQuondelApp::Services{&prompt, &prompt, &help});
            QVERIFY(app.InitInstance(CCommandLine()));
            m_dialogs.libraries = [&app](QPointer<QDialog> &open) { return RunSearchOrderDialog(app, open); };
            // The wizard does nothing here but report that it finished, so an emptied history
            // comes from how the program treats that result.
            m_dialogs.wizard = [](const std::string &, IDialogRunners::WizardStart, const std::string &) {
                return IDialogRunners::WizardEnd::Finished;
            };
            // The migration's own work is not what this is about: it only has to have run.
            bool migrated = false;
            m_dialogs.migrate = [&migrated](const std::string &) {
                migrated = true;
                return true;
            };
            app.SetDialogRunners(&m_dialogs);
            CMainFrame &frame = *app.MainFrame();
            QAction *undo = frame.Action(kCmdEditUndo);
            // Each way to start afresh, by name. The name also goes into the library paths and the
            // failure messages of its round.
            const struct {
                const char *name;
                std::function<void()> run;
            } starts[] = {
                {"open", [&] { QVERIFY(app.FileCommands()->OpenProject(saved)); }},
                {"new",
                 [&] {
                     // The project is saved, so New asks only whether to keep the libraries.
                     prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo,
                                          PromptAnswer::No);
                     frame.Action(kCmdFileNew)->trigger();
                     // An empty path shows that New really replaced the saved document and was not
                     // called off.
                     QCOMPARE(app.Document()->GetPathName(), std::string());
                 }},
                {"wizard", [&] { frame.Action(kCmdWizard)->trigger(); }},
                {"migration",
                 [&] {
                     // Cleared just before the command, so that a true flag can only come from
                     // this run.
                     migrated = false;
                     frame.Action(kCmdMigrate)->trigger();
                     QVERIFY(migrated);
                 }},
            };
            for (const auto &start : starts) {
                const QString name = QString::fromLatin1(start.name);
                // The round's name keeps the paths apart, since libraries can stay in the project
                // from one round to the next, as when New is answered with No.
                EditInDialog(app, [&name](CSearchOrderDlg &dialog) { AddInDialog(dialog, "/opt/lib/" + name); });
                prompt.ExpectSaveFile(saved);
                QVERIFY(app.Document()->OnFileSaveAs());
                // A second change after the first save, so the history holds more than the step
                // that was saved there.
                EditInDialog(app, [&name](CSearchOrderDlg &dialog) { AddInDialog(dialog, "/opt/more/" + name); });
                // Saved, so that nothing asks before the document is replaced.
                prompt.ExpectSaveFile(saved);
                QVERIFY(app.Document()->OnFileSaveAs());
                app.Steps()->Synchronize();
                // Makes sure there is a step to lose. On a history already empty, the checks after
                // the start would pass without showing anything.
                QVERIFY2(app.Steps()->CanUndo(), start.name);
                start.run();
                // The menu's actions and the history itself are asked separately, since an action
                // could lag behind the history.
                QVERIFY2(!undo->isEnabled(), start.name);
                QVERIFY2(!app.Steps()->CanUndo(), start.name);
                QVERIFY2(!frame.Action(kCmdEditRedo)->isEnabled(), start.name);
                QCOMPARE(app.Steps()->Count(), 0);
                QVERIFY2(!app.Document()->IsModified(), start.name);
            }
        }
        QVERIFY2(prompt.Failures().empty(), Joined(prompt.Failures()).c_str());
        QVERIFY2(prompt.Pending() == 0, Joined(prompt.PendingDescriptions()).c_str());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAppUndo)
#include "test_appundo.moc"
