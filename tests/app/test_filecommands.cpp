// The file commands over a document alone (no application, no window): each command asks
// the gate's save question before it replaces the document, says through DocumentChanged
// that the window is to show the document anew, and a recent file that has gone leaves the
// list.

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "app/cfilecommands.h"
#include "app/documentgate.h"
#include "framework/core/crecentfilelist.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "tests/app/apptesthome.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"

class TestFileCommands : public QObject {
    Q_OBJECT

private:
    // A document with one unsaved edit behind its gate and its file commands.
    struct Fixture {
        CQtScriptedPrompt prompt;
        CTestHost host;
        CRecentFileList recent{4};
        CQuondelDoc document{prompt, host, &recent};
        CDocumentGate gate{document, prompt, [] { return true; }};
        CFileCommands commands{document, gate, prompt, recent};
        QSignalSpy changed{&commands, &CFileCommands::DocumentChanged};

        int newProjectLibraries = 0;

        Fixture()
        {
            document.OnNewDocument();
            newProjectLibraries = document.GetNumLibraries();
            document.AddLib("/lib/edited", "", LibReadonly, -1);
        }
        void ExpectSaveQuestion(PromptAnswer answer)
        {
            prompt.ExpectMessage("Save changes to " + document.GetTitle() + "?", PromptIcon::Exclamation,
                                 PromptButtons::YesNoCancel, answer);
        }
    };

private slots:
    void newAsksTheSaveQuestionAndCancelKeepsTheEdit()
    {
        const CScratchHome home;
        struct Case {
            PromptAnswer answer;
            bool replaced;
        };
        for (const Case c : {Case{PromptAnswer::Cancel, false}, Case{PromptAnswer::No, true}}) {
            Fixture f;
            f.ExpectSaveQuestion(c.answer);
            if (c.replaced)
                f.prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo,
                                       PromptAnswer::Yes);
            QCOMPARE(f.commands.New(), c.replaced);
            QCOMPARE(f.document.GetNumLibraries(), f.newProjectLibraries + (c.replaced ? 0 : 1));
            if (!c.replaced)
                QVERIFY(f.document.IsModified()); // the edit and its mark
            QCOMPARE(f.changed.count(), c.replaced ? 1 : 0);
            QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
        }
    }

    // Open tells its caller whether it opened a project: not after a cancelled chooser, nor
    // after a file it could not open (its failure shown), but after one it opened.
    void openAnswersWhetherAProjectWasOpened()
    {
        const CScratchHome home;
        Fixture f;
        f.document.SetModifiedFlag(false);
        f.prompt.ExpectOpenFile(std::nullopt);
        QVERIFY(!f.commands.Open());
        const std::string folder = home.filePath("folder.kpj").toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
        f.prompt.ExpectOpenFile(folder);
        f.prompt.ExpectMessage("Unable to open the project file " + folder + ": not a regular file.",
                               PromptIcon::Error);
        QVERIFY(!f.commands.Open());
        const std::string project = home.filePath("p.kpj").toStdString();
        KpjProject record;
        record.primaryDirectory = home.path().toStdString();
        QFile file(QString::fromStdString(project));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string bytes = KpjWrite(record);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        f.prompt.ExpectOpenFile(project);
        QVERIFY(f.commands.Open());
        QCOMPARE(f.document.GetPathName(), project);
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }

    void aRecentFileThatHasGoneLeavesTheList()
    {
        const CScratchHome home;
        Fixture f;
        f.document.SetModifiedFlag(false);
        const std::string gone = home.filePath("gone.kpj").toStdString();
        f.recent.Add(gone);
        QVERIFY(!f.commands.OpenRecentFile(1)); // no such entry: nothing done, nothing told
        QCOMPARE(f.changed.count(), 0);
        f.prompt.ExpectMessage("The project file " + gone + " does not exist", PromptIcon::Error, PromptButtons::Ok,
                               PromptAnswer::Ok);
        QVERIFY(!f.commands.OpenRecentFile(0));
        QVERIFY(f.commands.RecentFiles().Files().empty());
        QVERIFY(f.changed.count() >= 1);
        QVERIFY2(f.prompt.Failures().empty(), Joined(f.prompt.Failures()).c_str());
    }
};

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
