// The program's messages in German: with the German resource installed, a message box shows
// the model's English text translated (formats keep the paths they were filled with), the
// German resource covers every message, question and status text, and the tree's root row
// is translated too.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTemporaryDir>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QAccessible>
#include <QTranslator>

#include "app/appmessages.h"
#include "app/caboutdlg.h"
#include "app/ceditorsession.h"
#include "tools/archive/archivemessages.h"
#include "tools/archive/archiveproject.h"
#include "tools/archive/archivewriter.h"
#include "app/cquondelapp.h"
#include "framework/core/cunattendedprompt.h"
#include "framework/core/atomicfile.h"
#include "framework/core/documentfile.h"
#include "framework/core/inifile.h"
#include "framework/core/wholefile.h"
#include "framework/core/programstart.h"
#include "framework/widgets/cqtuserprompt.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/caddlibdlg.h"
#include "libedit/cfpgadlg.h"
#include "libedit/fpgatokenreader.h"
#include "libedit/clibop.h"
#include "libedit/csearchorderdlg.h"
#include "libedit/cselectdirdlg.h"
#include "libedit/libraryfields.h"
#include "app/cfilecommands.h"
#include "app/cmainframe.h"
#include "app/oldprojectrunners.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "project/libraryrules.h"
#include "project/projectmessages.h"
#include "project/projectcheck.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "tutorial/ctutorial.h"
#include "wizard/cnewprojectinfodlg.h"
#include "wizard/cwizard.h"
#include "view/ccheckprojectdlg.h"
#include "view/cprojectcheckrun.h"
#include "view/cquondelview.h"
#include "wizard/cwiztutcopy.h"

#ifndef QUONDEL_GERMAN_RESOURCE
#define QUONDEL_GERMAN_RESOURCE "" // not built (no lrelease)
#endif

class TestGermanMessages : public QObject {
    Q_OBJECT

private:
    // Qt keeps a pointer to an installed translator and no copy, so it has to live as long as it
    // is installed. A member spans the whole run.
    QTranslator m_german;

    // The text and title of the box the prompt shows, read while it is open and then closed.
    static std::pair<QString, QString> Shown(const UserMessage &message, PromptButtons buttons)
    {
        // The icon plays no part in the text or title being read, so one is fixed for all callers.
        return ShownBy([&](CQtUserPrompt &prompt) { prompt.Show(message, PromptIcon::Error, buttons); });
    }
    template <typename Raise>
    static std::pair<QString, QString> ShownBy(const Raise &raise)
    {
        std::pair<QString, QString> seen;
        // Queued before the box exists. Show blocks in the box's own event loop, and it is that
        // loop which fires the timer, so the lambda finds the box open. Started after raise, the
        // timer would come too late.
        QTimer::singleShot(0, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // If the active modal window is not a message box, the pair stays empty and the
            // caller's comparison fails.
            if (box == nullptr)
                return;
            seen = {box->text(), box->windowTitle()};
            // Ends the box's event loop, so that Show returns and raise with it. The text has to
            // be read before this.
            box->reject();
        });
        CQtUserPrompt prompt;
        raise(prompt);
        return seen;
    }

    // The title, and the texts and accessible names of the buttons, labels, groups and
    // drop-down items of a dialog, in the order of its children.
    static QStringList ShownTexts(const QDialog &dialog)
    {
        QStringList texts{dialog.windowTitle()};
        // findChildren goes down through all levels in a fixed order, so two dialogs built by the
        // same code give their texts at the same positions. The comparisons of German with English
        // by index depend on that.
        for (const QWidget *widget : dialog.findChildren<QWidget *>()) {
            // A widget gives the text of the first kind it matches. Labels that show a picture are
            // passed over, and of the drop-down boxes the one named typeList gives its items.
            if (auto *button = qobject_cast<const QAbstractButton *>(widget))
                texts << button->text();
            else if (auto *label = qobject_cast<const QLabel *>(widget); label && label->pixmap().isNull())
                texts << label->text();
            else if (auto *group = qobject_cast<const QGroupBox *>(widget))
                texts << group->title();
            else if (auto *list = qobject_cast<const QComboBox *>(widget); list && list->objectName() == "typeList")
                for (int i = 0; i < list->count(); ++i)
                    texts << list->itemText(i);
            // Added to the visible text and not in place of it, so a button with both gives two
            // entries.
            if (!widget->accessibleName().isEmpty())
                texts << widget->accessibleName();
        }
        // Empty texts would be equal in both languages and be taken for untranslated ones. If a
        // text is empty in one language alone, the lists differ in length, which the callers check
        // first.
        texts.removeAll(QString());
        return texts;
    }

private slots:
    void initTestCase()
    {
        // Without the resource every comparison with German would fail for a reason that says
        // nothing about the program. A skip in initTestCase skips all the test functions.
        if (QStringLiteral(QUONDEL_GERMAN_RESOURCE).isEmpty())
            QSKIP("the German resource is not built");
        QVERIFY(m_german.load(QStringLiteral(QUONDEL_GERMAN_RESOURCE)));
        // Texts looked up from here on come out in German. The tests that need English as well
        // take the translator out for a moment and put it back themselves.
        QCoreApplication::installTranslator(&m_german);
    }
    // After a skip the translator was not installed; removing it then does nothing but return
    // false.
    void cleanupTestCase() { QCoreApplication::removeTranslator(&m_german); }

    // A message raised by identity is translated and then filled in; the box is titled in
    // German too.
    void aMessageRaisedByIdentityIsShownInGerman()
    {
        std::pair<QString, QString> seen;
        QTimer::singleShot(0, [&seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            seen = {box->text(), box->windowTitle()};
            box->reject();
        });
        CQtUserPrompt prompt;
        // The path holds a %s on purpose. The translated text is filled in once and the values are
        // not read as a format again, so the %s has to come out unchanged between the quotes.
        prompt.Show(UserMessage(kCreatePrimaryQuestion, {"/home/ann/%s alu"}), PromptIcon::Question,
                    PromptButtons::YesNoCancel);
        QCOMPARE(seen, std::make_pair(QStringLiteral("Das Primärverzeichnis '/home/ann/%s alu' existiert nicht. Soll es "
                                                     "angelegt werden?"),
                                      QStringLiteral("Korvalent Projektmanager")));
        // The program's own words around a reason it passes on are German as well.
        QCOMPARE(CQtUserPrompt::Translated(UserMessage(kSearchOrderNotReplaceableMessage, {"/p/plotvane.ini", "Permission denied"})),
                 QStringLiteral("plotvane.ini kann nicht geschrieben werden: /p/plotvane.ini kann nicht ersetzt werden: "
                                "Permission denied"));
    }

    // The atomic writer's words around the system's reason are German too: a save into a
    // directory that is not there.
    void aSaveFailuresReasonIsInGerman()
    {
        // Records what the user would read; answers as the scripted prompt does.
        struct CTranslatingPrompt : CQtScriptedPrompt {
            // Keeps the last message shown. It is compared apart from the script, since the script
            // checks which message was raised and this checks how it reads in German.
            QString shown;
            PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons) override
            {
                // Translated before the base class takes over, so the text is recorded whether or
                // not the message matches the script.
                shown = CQtUserPrompt::Translated(message);
                return CQtScriptedPrompt::Show(message, icon, buttons);
            }
        };
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // This directory is not created. The writer puts its temporary file beside the target, so
        // the save fails there with ENOENT before the project's own name is touched.
        const std::string missing = dir.filePath("missing").toStdString();
        const std::string path = missing + "/p.kpj";
        CTranslatingPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        // The reason is a message of its own inside the outer one, with its own values. That is
        // what lets both parts be translated; a reason passed as finished text would stay English.
        prompt.ExpectMessage(UserMessage(kDocumentSaveFailure, {path},
                                         UserMessage(kWriteNoTemporary, {missing, std::strerror(ENOENT)})),
                             PromptIcon::Error);
        QVERIFY(!document.OnSaveDocument(path.c_str()));
        QCOMPARE(prompt.Failures(), std::vector<std::string>());
        // The system's words come from strerror and are passed through as they are. The closing
        // full stop belongs to the outer sentence, so the reason inside has none.
        QCOMPARE(prompt.shown, QString::fromStdString("Die Projektdatei " + path + " kann nicht gespeichert werden: in "
                                                      + missing + " kann keine temporäre Datei angelegt werden: "
                                                      + std::strerror(ENOENT) + "."));
    }

    // A save refused because the project's name is another user's link in a shared
    // directory: the reason is German too.
    void aSaveRefusedAtAnotherUsersLinkIsInGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string shared = dir.path().toStdString();
        // 01777 is the sticky bit plus write permission for everybody, the two properties that the
        // refusal names. The call is made directly because the mode has to be exact whatever the
        // umask.
        QCOMPARE(::chmod(shared.c_str(), 01777), 0);
        const std::string path = shared + "/p.kpj";
        // The target does not exist and need not: the refusal depends on who owns the link and
        // where it lies.
        QCOMPARE(::symlink("elsewhere.kpj", path.c_str()), 0);
        // Any number other than the running user's will do; it need not belong to an account.
        const uid_t other = geteuid() + 4711;
        // lchown changes the link itself where chown would follow it, and a group of -1 leaves the
        // group alone. Giving a file away takes privileges an ordinary user lacks, so there the
        // test is skipped and not failed.
        if (::lchown(path.c_str(), other, static_cast<gid_t>(-1)) != 0)
            QSKIP("a link of another user cannot be made here");
        struct CTranslatingPrompt : CQtScriptedPrompt {
            QString shown;
            PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons) override
            {
                shown = CQtUserPrompt::Translated(message);
                return CQtScriptedPrompt::Show(message, icon, buttons);
            }
        };
        CTranslatingPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        // The reason takes two values, the link and the directory it was found in. The path thus
        // appears twice in the full sentence, once from the outer message and once from the
        // reason.
        prompt.ExpectMessage(UserMessage(kDocumentSaveFailure, {path}, UserMessage(kLinkOfAnotherUser, {path, shared})),
                             PromptIcon::Error);
        QVERIFY(!document.OnSaveDocument(path.c_str()));
        QCOMPARE(prompt.Failures(), std::vector<std::string>());
        QCOMPARE(prompt.shown, QString::fromStdString("Die Projektdatei " + path + " kann nicht gespeichert werden: " + path
                                                      + " ist eine symbolische Verknüpfung eines anderen Benutzers im "
                                                        "gemeinsamen Verzeichnis " + shared
                                                      + " (mit Sticky-Bit und für alle beschreibbar), der nicht gefolgt "
                                                        "wird."));
    }

    // A project that is a directory: the reader's reason is German too.
    void anOpenFailuresReasonIsInGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("p.kpj").toStdString();
        // mkpath makes p.kpj itself a directory, so the name exists but cannot be read as a
        // project.
        QVERIFY(QDir().mkpath(QString::fromStdString(path)));
        struct CTranslatingPrompt : CQtScriptedPrompt {
            QString shown;
            PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons) override
            {
                shown = CQtUserPrompt::Translated(message);
                return CQtScriptedPrompt::Show(message, icon, buttons);
            }
        };
        CTranslatingPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        // This reason has no values to fill in, so its identity is enough.
        prompt.ExpectMessage(UserMessage(kDocumentOpenFailure, {path}, UserMessage(kReadNotRegular)), PromptIcon::Error);
        QVERIFY(!document.OnOpenDocument(path.c_str()));
        QCOMPARE(prompt.Failures(), std::vector<std::string>());
        QCOMPARE(prompt.shown, QString::fromStdString("Die Projektdatei " + path
                                                      + " kann nicht geöffnet werden: keine reguläre Datei."));
    }

    // A project file the reader refuses: the reader's reason is German too, filled with its
    // numbers.
    void aRefusedProjectFilesReasonIsInGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath("p.kpj").toStdString();
        // One byte is too short for a project, and the reader reports the place where the data ran
        // out, byte 1. The stream is a temporary, so the file is written and closed by the end of
        // this statement.
        std::ofstream(path, std::ios::binary) << "x";
        struct CTranslatingPrompt : CQtScriptedPrompt {
            QString shown;
            PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons) override
            {
                shown = CQtUserPrompt::Translated(message);
                return CQtScriptedPrompt::Show(message, icon, buttons);
            }
        };
        CTranslatingPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        // The number is handed over as the text "1", already formatted, so the translation merely
        // has to place it.
        prompt.ExpectMessage(UserMessage(kDocumentOpenFailure, {path}, UserMessage(kKpjTruncated, {"1"})),
                             PromptIcon::Error);
        QVERIFY(!document.OnOpenDocument(path.c_str()));
        QCOMPARE(prompt.Failures(), std::vector<std::string>());
        // The order of words differs in German: the number stands in the middle of the reason,
        // ahead of the last word. A translation glued on behind the English pieces could not give
        // this.
        QCOMPARE(prompt.shown, QString::fromStdString("Die Projektdatei " + path
                                                      + " kann nicht geöffnet werden: die Datei ist bei Byte 1 "
                                                        "abgeschnitten."));
    }

    // A working copy that cannot be recorded: the catalogue writer's words are German too.
    void aCataloguesWriteFailureIsInGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string missing = dir.filePath("missing").toStdString();
        const std::string catalogue = missing + "/tutors.ini";
        std::optional<FileWriteReason> failure;
        // An empty catalogue is enough, as the directory it would go to is not there. The failure
        // comes back as a value through the second argument and not as a message box.
        QVERIFY(!CIniFile().Save(catalogue, failure));
        QVERIFY(failure.has_value());
        // ReasonMessage turns the writer's failure into a message that can stand inside another.
        // No prompt is needed; Translated gives the text a box would show.
        QCOMPARE(CQtUserPrompt::Translated(
                     UserMessage(CInstalledTutorial::kNotRecorded, {catalogue}, ReasonMessage(*failure))),
                 QString::fromStdString("Die Arbeitskopie wurde angelegt, konnte aber nicht in " + catalogue
                                        + " eingetragen werden: in " + missing
                                        + " kann keine temporäre Datei angelegt werden: " + std::strerror(ENOENT)
                                        + "."));
    }

    // An archive whose file cannot be written: the atomic writer's words in the window's
    // message are German (here the archive's directory is a regular file).
    void anArchiveWriteFailureIsInGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string primary = dir.filePath("alu").toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(primary)));
        const std::string projectFile = primary + "/alu.kpj";
        std::ofstream(projectFile, std::ios::binary) << "kpj";
        // A regular file stands where the archive's directory should be. The system then answers
        // ENOTDIR, where a directory that does not exist gives ENOENT.
        const std::string blocker = dir.filePath("blocker").toStdString();
        std::ofstream(blocker, std::ios::binary) << "x";
        std::string error;
        ArchiveReport report;
        // The failure is reported twice: error receives finished English text, and report.failure
        // the identity and values from which the German is made. Both are checked below.
        QCOMPARE(WriteProjectArchive(ArchiveProject{projectFile, primary, {}},
                                     ArchiveOptions{blocker + "/alu.zip", false}, nullptr, nullptr, nullptr, error,
                                     &report),
                 ArchiveResult::Failed);
        QVERIFY(report.failure.has_value());
        // Tested before the texts are compared, so that a run which failed for another reason
        // shows its own words.
        QVERIFY2(report.failure->id == kWriteNoTemporary, error.c_str());
        // The command line's English is what it was.
        QCOMPARE(error, "cannot create a temporary file in " + blocker + ": " + std::strerror(ENOTDIR));
        QCOMPARE(CQtUserPrompt::Translated(UserMessage(kArchiveFailedMessage, {}, ReasonMessage(*report.failure))),
                 QString::fromStdString("Das Projekt kann nicht archiviert werden: in " + blocker
                                        + " kann keine temporäre Datei angelegt werden: " + std::strerror(ENOTDIR)));
    }

    // A run that stops at a file it cannot store (a directory has taken the place of a file
    // planned): the archiver's words are German.
    void anArchiveRunsReasonIsInGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string primary = dir.filePath("alu").toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(primary)));
        const std::string projectFile = primary + "/alu.kpj";
        std::ofstream(projectFile, std::ios::binary) << "kpj";
        const std::string data = primary + "/data.txt";
        std::ofstream(data, std::ios::binary) << "data";
        // Called by the archiver as it goes along, so the swap happens after data.txt was planned
        // as a file. After the swap the name is no longer a regular file, so the condition fails
        // if the same entry is reported again and the swap is not repeated.
        const ArchiveProgressFn swap = [&data](const ArchiveProgress &progress) {
            if (progress.name == "project/data.txt" && std::filesystem::is_regular_file(data)) {
                std::filesystem::remove(data);
                std::filesystem::create_directory(data);
            }
        };
        std::string error;
        ArchiveReport report;
        // The same kind of call as in the test before, but with a progress function in the first
        // place after the options.
        QCOMPARE(WriteProjectArchive(ArchiveProject{projectFile, primary, {}},
                                     ArchiveOptions{dir.filePath("alu.zip").toStdString(), false}, swap, nullptr,
                                     nullptr, error, &report),
                 ArchiveResult::Failed);
        QVERIFY(report.failure.has_value());
        // The identity is asked for first; the English and the German text are then two renderings
        // of this one reason.
        QVERIFY2(report.failure->Is(kArchiveReadNotRegular), error.c_str());
        QCOMPARE(error, "cannot read " + data + ": not a regular file");
        QCOMPARE(CQtUserPrompt::Translated(UserMessage(kArchiveFailedMessage, {}, ReasonMessage(*report.failure))),
                 QString::fromStdString("Das Projekt kann nicht archiviert werden: " + data
                                        + " kann nicht gelesen werden: keine reguläre Datei"));
    }

    // The archiver's own checks and a project it cannot read: their reasons are German in
    // the window's messages, the reader's reason inside the archiver's; the command line's
    // English stays what it was.
    void theArchiversChecksAreInGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string primary = dir.filePath("alu").toStdString();
        QVERIFY(QDir().mkpath(QString::fromStdString(primary)));
        const std::string projectFile = primary + "/alu.kpj";
        // A single byte, which LoadArchiveProject refuses at the end of this test. The cases in
        // the table are given their project ready-made and fail on other grounds.
        std::ofstream(projectFile, std::ios::binary) << "x";
        // The two texts are what the same failure reads like on the command line and inside the
        // window's message; the German here is the reason alone, without the words around it.
        struct Case {
            ArchiveProject project;
            std::string output;
            std::string english;
            std::string german;
        };
        const std::string inside = primary + "/alu.zip";
        // Each case breaks one rule and keeps the others. The .rar lies beside the primary
        // directory and not in it, the second archive has a good name and place but a directory
        // that does not exist, and the third has a good ending but lies in the directory to be
        // stored.
        const Case cases[] = {
            {ArchiveProject{projectFile, primary, {}}, primary + ".rar",
             "the archive's name must end in .tar.gz, .tgz or .zip: " + primary + ".rar",
             "der Name des Archivs muss auf .tar.gz, .tgz oder .zip enden: " + primary + ".rar"},
            {ArchiveProject{projectFile, primary + "/gone", {}}, dir.filePath("a.zip").toStdString(),
             "the primary directory " + primary + "/gone is not a directory",
             "das Primärverzeichnis " + primary + "/gone ist kein Verzeichnis"},
            {ArchiveProject{projectFile, primary, {}}, inside,
             "the archive " + inside + " would be inside " + primary + ", which it stores; choose a place outside it",
             "das Archiv " + inside + " läge in " + primary + ", das es speichert; wählen Sie einen Ort außerhalb"},
        };
        for (const Case &c : cases) {
            // Made anew for each case, so that a reason left from the case before cannot pass for
            // this one's.
            std::string error;
            ArchiveReport report;
            QCOMPARE(WriteProjectArchive(c.project, ArchiveOptions{c.output, false}, nullptr, nullptr, nullptr, error,
                                         &report),
                     ArchiveResult::Failed);
            QCOMPARE(error, c.english);
            QVERIFY2(report.failure.has_value(), c.output.c_str());
            QCOMPARE(CQtUserPrompt::Translated(UserMessage(kArchiveFailedMessage, {}, ReasonMessage(*report.failure))),
                     QString::fromStdString("Das Projekt kann nicht archiviert werden: " + c.german));
        }

        ArchiveProject project;
        std::optional<Reason> unreadable;
        // The reason has two levels: the archiver's sentence about the project file, and inside it
        // the reader's about the truncation. Both the English and the German below have to show
        // the two.
        QVERIFY(!LoadArchiveProject(projectFile, project, unreadable));
        QVERIFY(unreadable.has_value());
        QCOMPARE(unreadable->English(),
                 "the project file " + projectFile + " is not valid: the file is truncated at byte 1");
        QCOMPARE(CQtUserPrompt::Translated(UserMessage(kArchiveProjectUnreadableMessage, {}, ReasonMessage(*unreadable))),
                 QString::fromStdString("Archivieren nicht möglich: die Projektdatei " + projectFile
                                        + " ist ungültig: die Datei ist bei Byte 1 abgeschnitten"));
    }

    void aMessageBoxShowsTheTextInGerman()
    {
        // The value has a %s in it and must come through as it is, here in a message whose value
        // stands on a line of its own.
        QCOMPARE(Shown(UserMessage(kCommandStartFailedMessage, {"/home/ann/My %s tool: No such file or directory"}),
                       PromptButtons::Ok),
                 std::make_pair(QStringLiteral("Fehler beim Ausführen des Programms\n/home/ann/My %s tool: No such file or "
                                               "directory"),
                                QStringLiteral("Korvalent Projektmanager")));
        QCOMPARE(Shown(UserMessage(kCloseSchematicsForTutorialMessage), PromptButtons::YesNo).first,
                 QStringLiteral("Bitte schließen Sie alle Schaltpläne in Plotvane und starten Sie dann das Lernprogramm."));
        // Two parts: the path and the system's reason come back as they were.
        QCOMPARE(UserMessage(kShadowedFormat, {"2", "std"}).Translated(),
                 QStringLiteral("Verdeckt von Eintrag 2, der denselben Alias std hat."));
        // A text the program does not know stays as it is.
        QCOMPARE(Shown(MessageId{"Tests", "Something else entirely"}, PromptButtons::Ok).first, QStringLiteral("Something else entirely"));
    }

    // A lookup that finds no entry gives back the English source, so a translation equal to its
    // English is taken as not there. A text that reads the same in both languages could therefore
    // not stand in these lists.
    void everyMessageHasAGermanText()
    {
        {
            CQtScriptedPrompt prompt;
            CTestHost host;
            CQuondelDoc document(prompt, host);
            // The operations are not carried out. They exist to be asked for the message each
            // would show if it failed, and the document is there because GetFailureMessage takes
            // one.
            CLibAdd add("/l", "", LibReadonly, -1);
            CLibDelete remove(0);
            CLibMove move(0, 1);
            CLibOpList list;
            for (const CLibOp *op : std::initializer_list<const CLibOp *>{&add, &remove, &move, &list})
                QVERIFY2(op->GetFailureMessage(document).Translated() != QString::fromStdString(op->GetFailureMessage(document).English()),
                         op->GetFailureMessage(document).English().c_str());
        }
        // The messages raised by identity are translated in their own context.
        for (const MessageId &id :
             {CInstalledTutorial::kInsideSource, CInstalledTutorial::kOutsideTutor, CInstalledTutorial::kTooLong,
              CInstalledTutorial::kCancelled, CInstalledTutorial::kCancelledLeft, CInstalledTutorial::kNotRecorded,
              CTutorial::kCannotEnter, kDocumentOpenFailure, kDocumentSaveFailure, kDocumentChangedQuestion,
              kDocumentLockedFailure, kCreatePrimaryQuestion, kMigrationQuestion, CWizTutCopy::kNoDestination,
              CQuondelView::kMigrateQuestion, kEmptyPathOrTypeMessage, kEmptyPathMessage, kNoTypeMessage,
              kEmptyPathAndNoTypeMessage, kFpgaReplaceQuestion, kLibsLstNotFoundMessage, kFpgaUnreadableMessage,
              kFpgaExpectingNameMessage, kControlCharacterMessage, kDuplicateEntryMessage, kDuplicateOtherTypeQuestion,
              kLeadingDigitMessage, kSetActiveProjectFailedMessage, kSearchOrderUnreadableMessage,
              kSearchOrderNoTemporaryMessage, kSearchOrderWriteFailedMessage, kClearAllLibrariesQuestion,
              kEditorWindowsOpenMessage, kEditorRefusedMessage, kBlankPrimaryMessage, kControlCharacterPrimaryMessage,
              kAliasControlCharacterText, kPrimaryBlankText, kAutomationFailedMessage, kNoSessionBusMessage,
              kCloseSchematicsForWizardMessage, kCloseSchematicsForTutorialMessage, kUnmatchedQuoteMessage,
              kCommandStartFailedMessage, kArchiveStartFailedMessage, kProgramStartCodeMessage,
              CInstalledTutorial::kErrorTitle, kArchiveSkippedMessage, kProgramTitle, CUnattendedPrompt::kNoFileChooser,
              kChooseDirectoryTitle, CQuondelDoc::kFileFilter, CFileCommands::kOpenFilter})
            QVERIFY2(CQtUserPrompt::Translated(UserMessage(id)) != QString::fromUtf8(id.text), id.text);
        // These texts are plain strings without a context of their own, so the context is written
        // out here. It has to be the one they are filed under in the resource, or the lookup falls
        // back to English.
        QVERIFY(QCoreApplication::translate("Project", kDuplicateOtherTypeNote) != QLatin1String(kDuplicateOtherTypeNote));
        for (const char *status : {CEditorSession::kWaitingForEditor, CEditorSession::kEditorDropped})
            QVERIFY2(QCoreApplication::translate("CEditorSession", status) != QLatin1String(status), status);
    }

    // Every text of the library dialogs that a user reads or a screen reader speaks is in
    // German; the few that are the same in both languages are named here.
    void theLibraryDialogsAreInGerman()
    {
        // Compared as whole strings, mnemonic included, which is why Details is listed with and
        // without its ampersand.
        const QSet<QString> same = {"OK", "Alias", "&Alias:", "Status", "&Details", "Details"};
        // A dialog takes its texts while it is being built, so the same code run with and without
        // the translator gives a German and an English set. The scripted prompt serves as the
        // directory chooser too.
        const auto makeDialogs = [](CQuondelDoc &document, IUserPrompt &prompt, IDirectoryChooser &chooser) {
            std::vector<std::unique_ptr<QDialog>> dialogs;
            dialogs.push_back(std::make_unique<CSearchOrderDlg>(document, chooser));
            dialogs.push_back(std::make_unique<CAddLibDlg>(prompt, chooser));
            dialogs.push_back(std::make_unique<CSelectDirDlg>(WorkingDirectory::Restore, std::string("/nonexistent/start")));
            return dialogs;
        };
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        const auto german = makeDialogs(document, prompt, prompt);
        QCoreApplication::removeTranslator(&m_german);
        const auto english = makeDialogs(document, prompt, prompt);
        // Put back before the first check. A failing check returns from the test, and the tests
        // after it would then run without German.
        QCoreApplication::installTranslator(&m_german);
        for (size_t i = 0; i < german.size(); ++i) {
            const QStringList de = ShownTexts(*german[i]), en = ShownTexts(*english[i]);
            // Equal lengths are needed before the loop, which uses one index for both lists. A
            // difference means that a text is empty in one language.
            QCOMPARE(de.size(), en.size());
            // On a failure the English text is printed, which is the one to look up in the
            // translation.
            for (qsizetype t = 0; t < de.size(); ++t)
                QVERIFY2(de[t] != en[t] || same.contains(en[t]), qPrintable(en[t]));
        }
    }

    // The same for the FPGA Libraries dialog, every page of the wizard (each page's title
    // is the sheet's while it is shown) and the new project's summary, whose lines keep
    // the values they were filled with.
    void theFpgaDialogTheWizardAndTheSummaryAreInGerman()
    {
        const QSet<QString> same = {"OK"};
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        const auto makeDialogs = [&document, &prompt] {
            std::vector<std::unique_ptr<QDialog>> dialogs;
            dialogs.push_back(std::make_unique<CFPGADlg>(prompt, std::string("/nonexistent/libs.lst")));
            auto wizard = std::make_unique<CWizard>("", nullptr, 0, CWizard::Services{document, prompt});
            // The title is set when the page is shown, so the wizard has to be shown while the
            // wanted translator state is in force. This is why it happens inside makeDialogs and
            // not after.
            wizard->show(); // the setup page's title becomes the sheet's
            dialogs.push_back(std::move(wizard));
            auto summary = std::make_unique<CNewProjectInfoDlg>(nullptr);
            // Filled in before show, which puts the lines in the dialog's list. They are messages
            // with values, so each is translated first and then given its name or path.
            summary->m_lines = {UserMessage(CNewProjectInfoDlg::kNameLine, {"alu"}),
                                UserMessage(CNewProjectInfoDlg::kLocationLine, {"/d"}),
                                UserMessage(CNewProjectInfoDlg::kPrimaryLine, {"/d/p"}), CNewProjectInfoDlg::kLibrariesLine};
            summary->show();
            dialogs.push_back(std::move(summary));
            return dialogs;
        };
        const auto german = makeDialogs();
        QCoreApplication::removeTranslator(&m_german);
        const auto english = makeDialogs();
        QCoreApplication::installTranslator(&m_german);
        for (size_t i = 0; i < german.size(); ++i) {
            QStringList de = ShownTexts(*german[i]), en = ShownTexts(*english[i]);
            // ShownTexts does not look into lists, so their rows are added here. The English list
            // gets its rows the same way, which keeps the positions in step.
            for (const QListWidget *list : german[i]->findChildren<QListWidget *>())
                for (int row = 0; row < list->count(); ++row)
                    de << list->item(row)->text();
            for (const QListWidget *list : english[i]->findChildren<QListWidget *>())
                for (int row = 0; row < list->count(); ++row)
                    en << list->item(row)->text();
            QCOMPARE(de.size(), en.size());
            for (qsizetype t = 0; t < de.size(); ++t)
                QVERIFY2(de[t] != en[t] || same.contains(en[t]), qPrintable(en[t]));
        }
        // The summary was put in last, so it is the back of the vector. Rows 0 and 2 are the name
        // and the primary directory, in the order of m_lines.
        const auto *summary = german.back()->findChild<QListWidget *>();
        QCOMPARE(summary->item(0)->text(), QStringLiteral("Projektname: alu"));
        QCOMPARE(summary->item(2)->text(), QStringLiteral("Primärverzeichnis: /d/p"));
    }

    // The captions the program starts the wizard with stand in the title bar in German.
    void theWizardsCaptionsAreInGerman()
    {
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        // Left is the caption as it is handed to the wizard, in English; right is what the title
        // bar has to read. The wizard does the lookup itself.
        const std::pair<const char *, const char *> captions[] = {
            {"Project Manager Wizard", "Projektmanager-Assistent"},
            {"Tarnwick Office Tutorial Wizard", "Tarnwick-Office-Lernprogramm-Assistent"}};
        for (const auto &[english, german] : captions) {
            CWizard wizard(english, nullptr, 0, CWizard::Services{document, prompt});
            // The title is compared after the wizard has been shown, as the page on view has a say
            // in it.
            wizard.show();
            QCOMPARE(wizard.windowTitle(), QString::fromUtf8(german));
        }
    }

    void theCheckProjectDialogIsInGerman()
    {
        // The number after the kind is the library's index, counted from 0 and shown from 1: index
        // 0 reads "Eintrag 1". The finding with -1 belongs to no library and is introduced as
        // "Primärverzeichnis".
        const std::vector<ProjectFinding> findings = {
            {ProjectFinding::MissingLibrary, 0, -1, UserMessage(kNoDirectoryFormat, {"/gone"})},
            {ProjectFinding::PrimaryNotWritable, -1, -1, UserMessage(kPrimaryNotWritableFormat, {"/p"})}};
        // The libraries are handed over beside the findings, since a finding holds an index and
        // the row also shows the library's path.
        CCheckProjectDlg dialog(findings, {{"/gone", "", LibWriteable}});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Projekt prüfen"));
        // The count in the sentence is that of the findings, two here, so the plural form is the
        // one tested.
        QCOMPARE(dialog.Summary()->text(), QStringLiteral("Die Prüfung hat 2 Probleme gefunden:"));
        QCOMPARE(dialog.FindingList()->item(0)->text(),
                 QStringLiteral("Eintrag 1, /gone: Das Verzeichnis /gone existiert nicht."));
        QCOMPARE(dialog.FindingList()->item(1)->text(),
                 QStringLiteral("Primärverzeichnis: In das Primärverzeichnis /p kann nicht geschrieben werden."));
    }

    void theChecksProgressDialogIsInGerman()
    {
        CProjectCheckRun run(KpjProject{{{"/gone", "", LibWriteable}}, "/p"}, {}, nullptr);
        // The progress dialog is there as soon as the run is constructed, so its texts can be read
        // without waiting for the check to do anything.
        QProgressDialog *progress = run.ProgressDialog();
        QVERIFY(progress != nullptr);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Projekt prüfen"));
        QCOMPARE(progress->labelText(), QStringLiteral("Die Bibliotheken des Projekts werden geprüft..."));
        // Looked for by its type: the dialog's push button is its cancel button.
        const auto *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("Abbrechen"));
    }

    void theAboutBoxsVersionIsInGerman()
    {
        CAboutDlg box({});
        const auto *version = box.findChild<QLabel *>(QStringLiteral("aboutVersion"));
        QVERIFY(version != nullptr);
        // The number and the commit change from build to build, so the fixed words around them are
        // checked and the rest is left open.
        QVERIFY2(version->text().startsWith(QStringLiteral("Version ")) && version->text().contains(QStringLiteral(" (Commit ")),
                 qPrintable(version->text()));
    }

    void theTreesRootRowIsInGerman()
    {
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        // Declared after the document, so it is destroyed first and takes the view with it. The
        // view holds the document's address and must not outlive it.
        QMainWindow frame;
        auto *view = new CQuondelView(&document, prompt, prompt, {}, &frame);
        frame.setCentralWidget(view);
        CTreeComponent &tree = *view->Tree().Component();
        // Position 0 is the tree's first row, the root, which is there even though no project has
        // been opened.
        QCOMPARE(QString::fromStdString(tree.GetItemText(tree.GetItemAt(0))), QStringLiteral("Plotvane-Bibliotheken"));
    }

    // A screen reader names a tree row's expand and collapse actions in German.
    void aTreeRowsActionsAreNamedInGerman()
    {
        CTreeComponent tree;
        NodeItemList *list = tree.CreateItemList(1);
        tree.SetListItemText(list, 0, "root");
        tree.InsertTopItems(1, list);
        // The list is what hands out the node after the insertion, so the node has to be fetched
        // before the list is freed. It is needed as the parent of the child below.
        const NodeItem root = tree.GetListItem(list, 0);
        tree.FreeItemList(list);
        // The root needs a row under it, or there would be nothing to expand or collapse.
        list = tree.CreateItemList(1);
        tree.SetListItemText(list, 0, "child");
        tree.InsertItems(root, 1, list);
        tree.FreeItemList(list);
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&tree);
        // Two rows give three accessible children, and the root row is the one at index 1. That
        // the child is counted shows that the root starts out expanded.
        QVERIFY(view != nullptr && view->childCount() == 3);
        QAccessibleActionInterface *actions = view->child(1)->actionInterface();
        QVERIFY(actions != nullptr);
        // The test relies on the expand or collapse action being the last in the list. As the row
        // is open, that is collapse at first.
        const QString collapse = actions->actionNames().last();
        QCOMPARE(actions->localizedActionName(collapse), QStringLiteral("Zuklappen"));
        QCOMPARE(actions->localizedActionDescription(collapse), QStringLiteral("Blendet die Zeilen unter dieser Zeile aus"));
        // Changes the row's state and with it the action on offer, so the names have to be fetched
        // again afterwards; the name kept in collapse no longer stands for the last entry.
        actions->doAction(collapse);
        const QString expand = actions->actionNames().last();
        QCOMPARE(actions->localizedActionName(expand), QStringLiteral("Aufklappen"));
        QCOMPARE(actions->localizedActionDescription(expand), QStringLiteral("Zeigt die Zeilen unter dieser Zeile"));
    }

    // The program's name in the main window and the about box is the one its boxes show.
    void theProgramsTitleIsGermanEverywhere()
    {
        CMainFrame frame;
        QCOMPARE(frame.windowTitle(), QStringLiteral("Korvalent Projektmanager"));
        // With a document's name the title has two parts, and the program's own part has to be the
        // same German name as in the bare title above.
        frame.UpdateFrameTitle(QStringLiteral("alu.kpj"));
        QCOMPARE(frame.ShownTitle(), QStringLiteral("alu.kpj - Korvalent Projektmanager"));
        CAboutDlg box({});
        bool named = false;
        // The label is found by its text, so the check does not depend on where the about box
        // places it.
        for (const QLabel *label : box.findChildren<QLabel *>())
            named = named || label->text() == QStringLiteral("Korvalent Projektmanager");
        QVERIFY(named);
    }

    // A file chooser's title and filter are raised by identity and shown in German.
    void aFileChoosersTitleAndFilterAreInGerman()
    {
        QString title;
        QStringList filters;
        // The chooser blocks in its own event loop just as a message box does, so its texts are
        // read by a timer queued beforehand. All is captured by reference, which holds because the
        // locals outlive the call to ChooseOpenFile.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            dialog->reject();
        });
        CQtUserPrompt prompt;
        // The timer rejects the chooser, and a chooser that was left without a file gives nullopt.
        QCOMPARE(prompt.ChooseOpenFile(MigrateFileRequest()), std::nullopt);
        QCOMPARE(title, QStringLiteral("Projekte aus der Zeit vor Tarnwick Office übernehmen"));
        // The words of each filter are translated while the patterns in brackets stay, since the
        // chooser uses those to pick the files it lists.
        QCOMPARE(filters, QStringList({QStringLiteral("Projektliste (*.lst)"), QStringLiteral("Alle Dateien (*)")}));
    }
};

// Creates the QApplication that the dialogs need and then runs the private slots in the order they
// are declared.
QTEST_MAIN(TestGermanMessages)
#include "test_germanmessages.moc"
