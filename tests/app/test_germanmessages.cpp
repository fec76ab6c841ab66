// The program's messages in German: with the German resource installed, a message box shows
// the model's English text translated (formats keep the paths they were filled with), the
// German resource covers every message, question and status text, and the tree's root row
// is translated too.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include "app/ceditorsession.h"
#include "app/cquondelapp.h"
#include "framework/core/cunattendedprompt.h"
#include "framework/widgets/cqtuserprompt.h"
#include "framework/widgets/ctreecomponent.h"
#include "framework/widgets/translatedmessage.h"
#include "project/cquondeldoc.h"
#include "project/projectcheck.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "view/ccheckprojectdlg.h"
#include "view/cquondelview.h"

#ifndef QUONDEL_GERMAN_RESOURCE
#define QUONDEL_GERMAN_RESOURCE "" // not built (no lrelease)
#endif

class TestGermanMessages : public QObject {
    Q_OBJECT

private:
    QTranslator m_german;

    // The text and title of the box the prompt shows, read while it is open and then closed.
    static std::pair<QString, QString> Shown(const std::string &text, PromptButtons buttons)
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
        prompt.Message(text, PromptIcon::Error, buttons);
        return seen;
    }

private slots:
    void initTestCase()
    {
        if (QStringLiteral(QUONDEL_GERMAN_RESOURCE).isEmpty())
            QSKIP("the German resource is not built");
        QVERIFY(m_german.load(QStringLiteral(QUONDEL_GERMAN_RESOURCE)));
        QCoreApplication::installTranslator(&m_german);
    }
    void cleanupTestCase() { QCoreApplication::removeTranslator(&m_german); }

    void aMessageBoxShowsTheTextInGerman()
    {
        QCOMPARE(Shown("The project file /home/ann/My alu.kpj does not exist", PromptButtons::Ok),
                 std::make_pair(QStringLiteral("Die Projektdatei /home/ann/My alu.kpj existiert nicht"),
                                QStringLiteral("Korvalent Projektmanager")));
        QCOMPARE(Shown("Clear all libraries?", PromptButtons::YesNo).first, QStringLiteral("Alle Bibliotheken entfernen?"));
        // Two parts: the path and the system's reason come back as they were.
        QCOMPARE(Shown("Unable to save the project file /d/a.kpj: No space left on device.", PromptButtons::Ok).first,
                 QStringLiteral("Die Projektdatei /d/a.kpj kann nicht gespeichert werden: No space left on device."));
        // A text the program does not know stays as it is.
        QCOMPARE(Shown("Something else entirely", PromptButtons::Ok).first, QStringLiteral("Something else entirely"));
    }

    void everyMessageHasAGermanText()
    {
        std::vector<std::string> texts = {
            "Unable to set active project",
            "Unable to read plotvane.ini",
            "Unable to create temporary plotvane.ini file",
            "Unable to write plotvane.ini",
            "Clear all libraries?",
            "Unable to open a new project because Plotvane windows are open",
            "Unable to change the project in Plotvane.",
            "A blank Primary Directory string is not allowed",
            "A Primary Directory with a line break or another control character is not allowed",
            "Please close all schematics in Plotvane before running the Wizard.",
            "Please close all schematics in Plotvane and then run the tutorial.",
            CQuondelApp::kAutomationFailed,
            kAliasControlCharacterText,
            kPrimaryBlankText,
            CUnattendedPrompt::kNoFileChooser,
        };
        for (const char *format : MessageFormats())
            texts.emplace_back(format);
        for (const std::string &text : texts)
            QVERIFY2(TranslatedMessage(text) != QString::fromStdString(text), text.c_str());
        for (const char *status : {CEditorSession::kWaitingForEditor, CEditorSession::kEditorDropped})
            QVERIFY2(QCoreApplication::translate("CEditorSession", status) != QLatin1String(status), status);
    }

    void theCheckProjectDialogIsInGerman()
    {
        const std::vector<ProjectFinding> findings = {
            {ProjectFinding::MissingLibrary, 0, -1, "The directory /gone does not exist."},
            {ProjectFinding::PrimaryNotWritable, -1, -1, "The primary directory /p is not writable."}};
        CCheckProjectDlg dialog(findings, {{"/gone", "", LibWriteable}});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Projekt prüfen"));
        QCOMPARE(dialog.Summary()->text(), QStringLiteral("Die Prüfung hat 2 Probleme gefunden:"));
        QCOMPARE(dialog.FindingList()->item(0)->text(),
                 QStringLiteral("Eintrag 0, /gone: Das Verzeichnis /gone existiert nicht."));
        QCOMPARE(dialog.FindingList()->item(1)->text(),
                 QStringLiteral("Primärverzeichnis: In das Primärverzeichnis /p kann nicht geschrieben werden."));
    }

    void theTreesRootRowIsInGerman()
    {
        CQtScriptedPrompt prompt;
        CTestHost host;
        CQuondelDoc document(prompt, host);
        QMainWindow frame;
        auto *view = new CQuondelView(&document, prompt, prompt, {}, &frame);
        frame.setCentralWidget(view);
        CTreeComponent &tree = *view->Tree().Component();
        QCOMPARE(QString::fromStdString(tree.GetItemText(tree.GetItemAt(0))), QStringLiteral("Plotvane-Bibliotheken"));
    }
};

QTEST_MAIN(TestGermanMessages)
#include "test_germanmessages.moc"
