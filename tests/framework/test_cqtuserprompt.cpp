/*
 * Drives the Qt prompt's real dialogs with nobody at the screen. Each dialog test first calls
 * App(), which gives the process its private home and then creates the application, and next arms
 * a timer through WhenModalShown. Only then does it make the blocking prompt call, whose event
 * loop lets the timer find the open dialog, read it and close it. What the action saw comes back
 * in captured locals and is checked after the call returns. The filter conversion is plain string
 * work and needs no application.
 */
#include "framework/widgets/cqtuserprompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/framework/scratch.h"

namespace {

// The file dialog keeps its history in the user's settings: the whole process gets a
// home and XDG directories of its own before Qt starts.
QApplication &App()
{
    // Function statics are built in this order on the first call and destroyed in reverse, so the
    // directory outlives the application that writes into it.
    static ScratchDir home;
    static const bool environment = [] {
        std::filesystem::create_directory(home / "runtime");
        // The XDG rules want the runtime directory open to its owner alone, and owner_all sets
        // exactly that mode.
        std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
        setenv("HOME", home.Path().c_str(), 1);
        // Each name serves as variable and as directory name, so XDG_CACHE_HOME points to a
        // directory called XDG_CACHE_HOME inside the private home.
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            setenv(name, (home / name).c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        // A platform chosen by whoever starts the test is kept; otherwise the offscreen one lets
        // the dialogs run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }();
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so these
    // must not be ordinary locals.
    static int argc = 1;
    static char name[] = "test_cqtuserprompt";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    (void)environment;
    return app;
}

// Runs action on the modal dialog as soon as it is shown.
template <typename Action> void WhenModalShown(Action action)
{
    auto *timer = new QTimer(&App());
    // The timer repeats, so a tick that comes before the dialog is up does nothing and the next
    // one looks again.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs, so that the action is run once only. The deletion is
            // deferred because this code is called from the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start(10);
}

} // namespace

TEST(QtUserPrompt, TraditionalFilterBecomesQtFilter)
{
    struct Case {
        std::string filter;
        QString expected;
    };
    // Descriptions and patterns alternate between bars. Qt reads the patterns from the
    // parentheses, so those of the description are replaced: "Search Order (*.ini;*.bak)" with
    // "*.ini;*.bak" becomes "Search Order (*.ini *.bak)". The pattern "*.*" becomes "*", which
    // also matches names without a dot, and so does a missing pattern.
    const Case cases[] = {
        {"Project File (*.kpj)|*.kpj|All Files (*.*)|*.*||", "Project File (*.kpj);;All Files (*)"},
        {"Search Order (*.ini;*.bak)|*.ini;*.bak||", "Search Order (*.ini *.bak)"},
        {"Plain|*.txt", "Plain (*.txt)"},
        {"No patterns||", "No patterns (*)"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CQtUserPrompt::ConvertFilter(c.filter), c.expected) << c.filter;
}

TEST(QtUserPrompt, MessageBoxShowsTextIconTitleAndReturnsTheButtonPressed)
{
    App();
    CQtUserPrompt prompt;
    struct Case {
        PromptIcon icon;
        QMessageBox::Icon qtIcon;
        PromptButtons buttons;
        QMessageBox::StandardButton press;
        PromptAnswer expected;
    };
    // The rows expect four different answers, so a prompt that always gave the same one would
    // fail.
    const Case cases[] = {
        {PromptIcon::Error, QMessageBox::Critical, PromptButtons::Ok, QMessageBox::Ok, PromptAnswer::Ok},
        {PromptIcon::Question, QMessageBox::Question, PromptButtons::YesNoCancel, QMessageBox::No,
         PromptAnswer::No},
        {PromptIcon::Exclamation, QMessageBox::Warning, PromptButtons::OkCancel, QMessageBox::Cancel,
         PromptAnswer::Cancel},
        {PromptIcon::Information, QMessageBox::Information, PromptButtons::YesNo, QMessageBox::Yes,
         PromptAnswer::Yes},
    };
    for (const Case &c : cases) {
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        bool hadButton = false;
        WhenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            if (QAbstractButton *button = box->button(c.press)) {
                hadButton = true;
                button->click();
            } else {
                // Without the wanted button the box is still closed, so that Show returns and the
                // test fails on hadButton instead of hanging.
                box->reject();
            }
        });
        EXPECT_EQ(prompt.Show(MessageId{"Tests", "Primary directory 'ä' does not exist, create it?"}, c.icon, c.buttons),
                  c.expected);
        EXPECT_TRUE(hadButton);
        // The "ä" shows that the message is taken as UTF-8 on its way into the box.
        EXPECT_EQ(seenText, QString::fromUtf8("Primary directory 'ä' does not exist, create it?"));
        EXPECT_EQ(seenTitle, QStringLiteral("Korvalent Project Manager"));
        EXPECT_EQ(seenIcon, c.qtIcon);
    }
}

TEST(QtUserPrompt, SaveChooserAddsTheDefaultSuffixAndAsksNoOverwriteQuestion)
{
    App();
    ScratchDir dir;
    // The file exists already, so accepting its name is the case in which a file dialog would
    // normally ask about overwriting.
    WriteFileBytes(dir / "existing.kpj", "old");
    CQtUserPrompt prompt;
    FileChooserRequest request;
    request.directory = dir.Path();
    request.defaultSuffix = "kpj";
    // Given without its ending: the ".kpj" of the chosen path has to come from the default suffix.
    request.initialName = "existing";
    request.filter = MessageId{"Tests", "Project File (*.kpj)|*.kpj|All Files (*.*)|*.*||"};
    bool dontConfirm = false;
    QStringList filters;
    WhenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dontConfirm = dialog->testOption(QFileDialog::DontConfirmOverwrite);
        filters = dialog->nameFilters();
        // QFileDialog declares accept() protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = prompt.ChooseSaveFile(request);
    EXPECT_EQ(chosen, std::optional<std::string>(dir / "existing.kpj"));
    EXPECT_TRUE(dontConfirm);
    EXPECT_EQ(filters, (QStringList{"Project File (*.kpj)", "All Files (*)"}));
}

TEST(QtUserPrompt, CancelledChooserAnswersNothing)
{
    App();
    CQtUserPrompt prompt;
    // QDialog declares reject() public, so the general type is enough here. An empty optional, not
    // an empty path, reports the cancel.
    WhenModalShown([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    EXPECT_EQ(prompt.ChooseOpenFile({}), std::nullopt);
}
