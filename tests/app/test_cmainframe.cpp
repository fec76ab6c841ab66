// The main frame: menu 128, accelerators 128 and the toolbar by command id, the status
// bar and its prompts, the title, the help commands, the saved placement and the choice
// of the per-language resource file.

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QSettings>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

#include <kvlib/kvtdir.h>

#include "app/cmainframe.h"
#include "framework/core/settingsstore.h"
#include "framework/widgets/rememberedsize.h"
#include "tests/support/simulateddrop.h"
#include "framework/core/commandids.h"
#include "framework/core/icommandstates.h"
#include "tests/support/cquiethelp.h"
#include "view/ccommandtable.h"

namespace {

// The ids of a menu's items in order, 0 for a separator; the recent-file placeholder is
// the item with the id 57616.
std::vector<int> MenuIds(CMainFrame &frame, QMenu *menu)
{
    // An item's number is read back from its object name: "command57600" loses its seven letters
    // and gives 57600. An item with any other name gives -1, so it shows up as a mismatch in the
    // comparison instead of being passed over.
    std::vector<int> ids;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            ids.push_back(0);
            continue;
        }
        const QString name = action->objectName();
        ids.push_back(name.startsWith(QLatin1String("command")) ? name.mid(7).toInt() : -1);
    }
    return ids;
}

QMenu *TopMenu(CMainFrame &frame, int index)
{
    // The index must be below the number of top-level menus, since at() checks its range by
    // assertion. The result is null for an entry of the menu bar that opens no menu.
    return frame.menuBar()->actions().at(index)->menu();
}

} // namespace

// Qt Test runs the private slots in the order of declaration. Each test builds its own frames, so
// what they share is process-wide: the settings file, the default locale, the icon theme and the
// environment. A test that changes the locale, the theme or TDIR sets it back at its end for the
// tests after it.
class TestMainFrame : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so the configuration directory set in initTestCase exists
    // throughout the run and is deleted with the object.
    QTemporaryDir m_config;

#ifdef QUONDEL_GERMAN_RESOURCE
    // Creates the frame in German, with the German resource file copied into dir.
    static bool CreateInGerman(CMainFrame &frame, const QTemporaryDir &dir)
    {
        // QFile::copy does not overwrite, so dir must not hold a quondel.DEU yet. A failed copy
        // gives false here, and the caller's QVERIFY then stops the test before a frame without
        // German texts is examined.
        if (!QFile::copy(QStringLiteral(QUONDEL_GERMAN_RESOURCE), dir.filePath("quondel.DEU")))
            return false;
        // Locale and directory are both set before Create, because the menus and texts it builds
        // depend on them. The default locale stays German afterwards; the calling tests put
        // English back.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        frame.SetResourceLocation(dir.path(), QStringLiteral("quondel"));
        return frame.Create();
    }
#endif

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Runs once before all tests and before any frame exists. With the configuration directory
        // moved to a temporary one, the tests neither read nor change the settings of the user who
        // runs them.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The expected texts are English, so the locale of the machine must not decide which
        // resource file is looked for.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Runs before every test, so that a placement written by one test does not shape the window of
    // the next. The result of remove is ignored: when there is no file, the wanted state is
    // already there.
    void init() { QFile::remove(SettingsStorePath()); }

    void menuHasItsItemsInOrderWithTheirTexts()
    {
        CMainFrame frame;
        QVERIFY(frame.Create());
        struct Menu {
            const char *title;
            std::vector<int> ids;
        };
        // The ids stand in menu order with 0 where MenuIds reports a separator, so a moved item or
        // a lost separator fails as well as a missing item. No recent files are set here, so File
        // shows just the placeholder 57616.
        const Menu menus[] = {
            {"&File", {57600, 57601, 57603, 57604, 0, 32777, 0, 57616, 0, 57665}},
            {"&Edit", {57643, 57644}},
            {"&Project", {32775, 32771, 32773, 32774, 0, 32778}},
            {"&View", {59392, 59393}},
            {"&Help", {57666, 32776, 57668, 57664}},
        };
        // The count is compared first: an additional menu would go unseen by the loop, and a
        // missing one would make TopMenu ask for an index that is out of range.
        QCOMPARE(frame.menuBar()->actions().size(), int(std::size(menus)));
        for (int i = 0; i < int(std::size(menus)); ++i) {
            QMenu *menu = TopMenu(frame, i);
            QCOMPARE(menu->title(), QString::fromLatin1(menus[i].title));
            QCOMPARE(MenuIds(frame, menu), menus[i].ids);
        }
        struct Item {
            int id;
            const char *text;
        };
        // A menu shows the part after the tab as the key. It is only text here; whether the key
        // really triggers the command is checked on the action's shortcuts in the next test.
        const Item items[] = {
            {57600, "&New\tCtrl+N"},
            {57601, "&Open...\tCtrl+O"},
            {57603, "&Save\tCtrl+S"},
            {57604, "Save &As..."},
            {32777, "&Wizard..."},
            {57616, "Recent File"},
            {57665, "E&xit\tCtrl+Q"},
            {57643, "&Undo\tCtrl+Z"},
            {57644, "&Redo\tCtrl+Shift+Z"},
            {32775, "&Archive..."},
            {32771, "Li&braries...\tIns"},
            {32773, "&Import Existing Searchorder\tCtrl+I"},
            {32774, "&Migrate Existing Projects"},
            {32778, "&Check Project..."},
            {59392, "&Toolbar"},
            {59393, "&Status Bar"},
            {57666, "Project Manager Help &Topics"},
            {32776, "&TWK Getting Started"},
            {57668, "&Using Help"},
            {57664, "&About Project Manager..."},
        };
        for (const Item &item : items) {
            // Stops with the id as message when the command has no action, before the next line
            // would use a null pointer.
            QVERIFY2(frame.Action(item.id), std::to_string(item.id).c_str());
            QCOMPARE(frame.Action(item.id)->text(), QString::fromLatin1(item.text));
        }
    }

    void acceleratorsReachTheirCommands()
    {
        CMainFrame frame;
        QVERIFY(frame.Create());
        struct Accelerator {
            QKeySequence keys;
            int id;
        };
        // Some commands have two keys, such as Ctrl+Z and Alt+Backspace for 57643, which is why
        // the loop asks whether the shortcuts contain a key and not whether they equal it. Some of
        // the ids, such as 57634 and 57680, are in no menu and not on the toolbar, yet they still
        // need an action to carry their key.
        const Accelerator accelerators[] = {
            {QKeySequence(Qt::CTRL | Qt::Key_N), 57600},     {QKeySequence(Qt::CTRL | Qt::Key_O), 57601},
            {QKeySequence(Qt::CTRL | Qt::Key_S), 57603},     {QKeySequence(Qt::CTRL | Qt::Key_P), 57607},
            {QKeySequence(Qt::Key_Insert), 32771},           {QKeySequence(Qt::CTRL | Qt::Key_I), 32773},
            {QKeySequence(Qt::Key_F1), 57670},               {QKeySequence(Qt::SHIFT | Qt::Key_F1), 57669},
            {QKeySequence(Qt::Key_F6), 57680},               {QKeySequence(Qt::SHIFT | Qt::Key_F6), 57681},
            {QKeySequence(Qt::CTRL | Qt::Key_C), 57634},     {QKeySequence(Qt::CTRL | Qt::Key_Insert), 57634},
            {QKeySequence(Qt::CTRL | Qt::Key_X), 57635},     {QKeySequence(Qt::SHIFT | Qt::Key_Delete), 57635},
            {QKeySequence(Qt::CTRL | Qt::Key_V), 57637},     {QKeySequence(Qt::SHIFT | Qt::Key_Insert), 57637},
            {QKeySequence(Qt::CTRL | Qt::Key_Z), 57643},     {QKeySequence(Qt::ALT | Qt::Key_Backspace), 57643},
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), 57644}, {QKeySequence(Qt::CTRL | Qt::Key_Y), 57644},
            {QKeySequence(Qt::CTRL | Qt::Key_Q), 57665},
        };
        for (const Accelerator &accelerator : accelerators) {
            QAction *action = frame.Action(accelerator.id);
            QVERIFY2(action, std::to_string(accelerator.id).c_str());
            QVERIFY2(action->shortcuts().contains(accelerator.keys), qPrintable(accelerator.keys.toString()));
            // With this context a key works wherever the focus is inside the active window, not
            // just while one certain widget has it.
            QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        }

        // A key press reaches the command's handler.
        int libraries = 0;
        CCommandTable commands;
        // A command without a handler is disabled, and Qt does not fire the shortcut of a disabled
        // action. So the command is made available before the key is pressed.
        commands.SetAvailable(kCmdLibraries, true);
        frame.SetCommandTable(&commands);
        // Counts this one command only. A key that reached another command would leave the count
        // at 0 and fail the comparison below.
        QObject::connect(&frame, &CMainFrame::CommandRequested, [&libraries](int id) { libraries += id == kCmdLibraries; });
        frame.show();
        // Qt matches shortcuts against the active window, so the key press has to wait until the
        // window system has activated this one; being visible is not enough.
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTest::keyClick(&frame, Qt::Key_Insert);
        QCOMPARE(libraries, 1);
    }

    void commandsWithoutAHandlerStayDisabled()
    {
        CMainFrame frame;
        QVERIFY(frame.Create());
        // No command table is set yet, so these commands have nobody to carry them out. The list
        // includes ones the menus show, such as New and Archive, and ones that have only a key.
        for (int id : {57634, 57635, 57637, 57643, 57644, 57680, 57681, 57607, 57600, 32775, 57616})
            QVERIFY2(!frame.Action(id)->isEnabled(), std::to_string(id).c_str());
        // These are enabled with no command table at all, so the frame must not make them depend
        // on one.
        for (int id : {57665, 59392, 59393, 57666, 32776, 57669})
            QVERIFY2(frame.Action(id)->isEnabled(), std::to_string(id).c_str());

        CCommandTable commands;
        // The table is filled before it is handed over, and the action must be enabled right after
        // SetCommandTable, without an event loop running in between.
        commands.SetAvailable(kCmdFileNew, true);
        frame.SetCommandTable(&commands);
        QVERIFY(frame.Action(kCmdFileNew)->isEnabled());
        // The answer has three values: true, false, or nullopt for "no opinion". Here only New is
        // refused, and for every other id the decision stays where it was.
        struct NoNew : ICommandStates {
            std::optional<bool> CommandEnabled(int id) const override
            {
                return id == kCmdFileNew ? std::optional<bool>(false) : std::nullopt;
            }
        } states;
        frame.SetCommandStates(&states);
        // New still has its handler in the table, so this shows that a false from the states
        // outweighs an available handler.
        QVERIFY(!frame.Action(kCmdFileNew)->isEnabled());
        // A disabled command does not run, even when triggered from elsewhere.
        int requested = 0;
        QObject::connect(&frame, &CMainFrame::CommandRequested, [&requested](int) { ++requested; });
        frame.Action(kCmdFileNew)->trigger();
        QCOMPARE(requested, 0);
        // Null takes the source of states away again. The frame must accept that and go on
        // deciding by itself, as Exit shows.
        frame.SetCommandStates(nullptr);
        QVERIFY(frame.Action(kCmdAppExit)->isEnabled());
    }

    void toolbarHasItsButtonsInOrderWithPromptsAndPictures()
    {
        CMainFrame frame;
        QVERIFY(frame.Create());
        const std::vector<int> expected = {57600, 57601, 57603, 0, 57643, 57644, 0, 32771, 32777, 0, 57666, 57669};
        QCOMPARE(frame.ToolBarIds(), expected);
        const QList<QAction *> buttons = frame.ToolBar()->actions();
        // The loop below runs over the expected ids and indexes the buttons with the same number,
        // so the sizes must agree before it starts.
        QCOMPARE(buttons.size(), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            if (expected[i] == 0) {
                QVERIFY(buttons[i]->isSeparator());
                continue;
            }
            // Compares pointers: the toolbar holds the very action that Action returns, so
            // enabling, text and picture have one source and cannot drift apart between menu and
            // toolbar.
            QCOMPARE(buttons[i], frame.Action(expected[i]));
            QVERIFY2(!buttons[i]->icon().isNull(), std::to_string(expected[i]).c_str());
            // An icon made from a file name is not null even when the file cannot be drawn. Asking
            // for a pixmap makes the picture be rendered, which shows that it really exists.
            QVERIFY(!buttons[i]->icon().pixmap(QSize(48, 48)).isNull());
            // The button is made by the toolbar, not by the action, so it has to be looked up. Its
            // name carries the id, as in "toolButton57600", which lets a button be found by its
            // command.
            QWidget *button = frame.ToolBar()->widgetForAction(buttons[i]);
            QCOMPARE(button->objectName(), QStringLiteral("toolButton%1").arg(expected[i]));
            QVERIFY(!button->accessibleName().isEmpty());
        }
        QCOMPARE(frame.ToolBar()->objectName(), QStringLiteral("toolBar"));
        QCOMPARE(frame.ToolBar()->accessibleName(), QStringLiteral("Toolbar"));

        // The status bar's panes and its size grip too.
        for (QWidget *pane : frame.statusBar()->findChildren<QWidget *>()) {
            const char *kind = pane->metaObject()->className();
            QVERIFY2(!pane->objectName().isEmpty(), kind);
            QVERIFY2(!pane->accessibleName().isEmpty(), kind);
        }
    }

    void theProgramsOwnButtonsShowItsPicturesWhateverTheIconThemeHolds()
    {
        // As installed: the theme holds the program's icon "quondel", which a theme lookup
        // of "quondel-libraries" or "quondel-wizard" would fall back to.
        QTemporaryDir icons;
        QVERIFY(icons.isValid());
        QVERIFY(QDir().mkpath(icons.filePath("hicolor/scalable/apps")));
        QFile index(icons.filePath("hicolor/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // The directory is declared scalable from 8 to 512, so the size of 32 asked for below lies
        // within it and the lookup can find the picture placed there.
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                    "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        index.close();
        QVERIFY(QFile::copy(QStringLiteral(QUONDEL_SOURCE_DIR "/data/icons/quondel.svg"),
                            icons.filePath("hicolor/scalable/apps/quondel.svg")));
        // Search paths and theme name belong to the whole process. They are kept here and put back
        // before the first check on the results, because a failing check leaves the function at
        // once and would otherwise leave the theme in place for the later tests.
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({icons.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        // Two icons cannot be compared by content, so each is drawn at the same size and the
        // images are compared pixel by pixel.
        const auto render = [](const QIcon &icon) { return icon.pixmap(QSize(32, 32)).toImage(); };
        // The theme holds no "quondel-libraries". Qt then cuts the name at the dash and looks for
        // "quondel", so this image should be the program's icon.
        const QImage fallBack = render(QIcon::fromTheme(QStringLiteral("quondel-libraries")));
        CMainFrame frame;
        // Kept in a variable and checked later, since a QVERIFY here could leave before the theme
        // is put back.
        const bool created = frame.Create();
        const QImage libraries = render(frame.Action(kCmdLibraries)->icon());
        const QImage wizard = render(frame.Action(kCmdWizard)->icon());
        const QImage window = render(frame.windowIcon());
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
        QVERIFY(created);
        // Checks the set-up itself. If the theme did not supply its fall-back, the comparisons
        // after it would pass without having tested anything.
        QCOMPARE(fallBack, render(QIcon(QStringLiteral(":/icons/quondel.svg")))); // the fall-back is there
        QCOMPARE(libraries, render(QIcon(QStringLiteral(":/icons/libraries.svg"))));
        QCOMPARE(wizard, render(QIcon(QStringLiteral(":/icons/wizard.svg"))));
        QCOMPARE(window, render(QIcon(QStringLiteral(":/icons/quondel.svg"))));
        // Guards against two resource files with the same picture, with which a wrong icon could
        // not be told from the right one.
        QVERIFY(libraries != window);
    }

    void programPromptsGiveStatusTextAndTooltip()
    {
        CMainFrame frame;
        QVERIFY(frame.Create());
        struct Prompt {
            int id;
            const char *status;
            const char *tip; // "" for none
        };
        const Prompt prompts[] = {
            {32771, "Edit library search order", "Edit search order"},
            {32773, "Import existing libraries from a plotvane.ini file", "Import searchorder"},
            {32774, "Migrate pre-Tarnwick Office projects into a .kpj", "Migrate Projects"},
            {32775, "Archive a projects data", "Archive"},
            {32778, "Look for missing, duplicated and shadowed libraries and an unusable primary directory",
             "Check Project"},
            {32776, "Display Help on Getting Started with Tarnwick Office", ""},
            {32777, "Activate the Project Manager wizard", "Wizard"},
            {57666, "Display the Project Manager Help dialog box", "Help Topics"},
        };
        for (const Prompt &prompt : prompts) {
            QAction *action = frame.Action(prompt.id);
            QCOMPARE(action->statusTip(), QString::fromLatin1(prompt.status));
            // An action with no tooltip of its own answers toolTip() with a form of its text, not
            // with an empty string. So a command without a tip, such as 32776, is left out of this
            // comparison.
            if (*prompt.tip)
                QCOMPARE(action->toolTip(), QString::fromLatin1(prompt.tip));
        }
    }

    void statusBarShowsReadyAndTheThreeIndicators()
    {
        CMainFrame frame;
        QVERIFY(frame.Create());
        QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Ready"));
        QStringList texts;
        for (const char *name : {"indicatorCaps", "indicatorNum", "indicatorScrl"}) {
            auto *pane = frame.statusBar()->findChild<QLabel *>(QLatin1String(name));
            QVERIFY(pane);
            texts << pane->text();
        }
        QCOMPARE(texts, (QStringList{"CAP", "NUM", "SCRL"}));

        // A command's status text shows while it is hovered, then "Ready" again.
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Sends the same status tip event as hovering over the menu item does, so no mouse
        // movement has to be simulated.
        frame.Action(kCmdLibraries)->showStatusText(&frame);
        QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Edit library search order"));
        // A temporary message hides the ordinary panes of a status bar. Clearing it has to bring
        // the message pane back, which is why its visibility is checked and not its text.
        frame.statusBar()->clearMessage();
        QVERIFY(frame.MessagePane()->isVisible());
    }

    void titleIsTheDocumentTitleAndTheProgram()
    {
        CMainFrame frame;
        // Called without Create, so the title must not depend on menus or resources having been
        // loaded.
        frame.UpdateFrameTitle(QStringLiteral("alu.kpj"));
        QCOMPARE(frame.ShownTitle(), QStringLiteral("alu.kpj - Korvalent Project Manager"));
        // Unsaved changes: Qt's mark after the file name, in the title and its accessible name.
        QCOMPARE(frame.windowTitle(), QStringLiteral("alu.kpj[*] - Korvalent Project Manager"));
        frame.setWindowModified(true);
        QCOMPARE(frame.ShownTitle(), QStringLiteral("alu.kpj* - Korvalent Project Manager"));
        QCOMPARE(frame.accessibleName(), QStringLiteral("alu.kpj* - Korvalent Project Manager"));
        // The window is still marked as modified here. With no document the title has no
        // placeholder, so no mark appears.
        frame.UpdateFrameTitle(QString());
        QCOMPARE(frame.ShownTitle(), QStringLiteral("Korvalent Project Manager"));
    }

    void helpCommandsOpenTheProgramsAndTheSuitesHelpFile()
    {
        CMainFrame frame;
        CQuietHelp help;
        // The quiet help notes each request in its list in place of opening a viewer, so the test
        // can compare file names, commands and their order.
        frame.SetHelpService(&help);
        QVERIFY(frame.Create());
        frame.Action(kCmdHelpFinder)->trigger();
        frame.Action(kCmdGettingStarted)->trigger();
        frame.Action(kCmdHelp)->trigger();
        // Three commands, two files: the general help command opens the same file as the help
        // topics, and only Getting Started goes to the suite's file.
        const std::vector<std::pair<std::string, HelpCommand>> expected = {
            {"quondel.html", HelpCommand::Contents},
            {"TWK.HLP", HelpCommand::Contents},
            {"quondel.html", HelpCommand::Contents},
        };
        QCOMPARE(help.shown, expected);
    }

    // The suite's HTML page, as the sample suite ships it, when it has no TWK.HLP; its
    // TWK.HLP first when it has both.
    void gettingStartedOpensTheSuitesHtmlPageWhenItHasNoHlpFile()
    {
        QTemporaryDir suite;
        QVERIFY(suite.isValid());
        qputenv("TDIR", suite.path().toLocal8Bit());
        // Follows each change of TDIR in this test, here and at the end, so that the library takes
        // up the new value.
        kvTdirReset();
        // Builds a new frame for every question, so the file is chosen from what the directory
        // holds at that moment. An empty string means that no help was requested at all, which
        // matches none of the expected names.
        const auto shown = [] {
            CMainFrame frame;
            CQuietHelp help;
            frame.SetHelpService(&help);
            frame.Create();
            frame.Action(kCmdGettingStarted)->trigger();
            return help.shown.empty() ? std::string() : help.shown.front().first;
        };
        const auto touch = [&suite](const char *name) {
            QFile file(suite.path() + QLatin1Char('/') + QLatin1String(name));
            // Opening for writing creates an empty file, which is closed when the object goes out
            // of scope. So the choice is made by the existence of the file, not by its contents.
            return file.open(QIODevice::WriteOnly);
        };
        QCOMPARE(shown(), std::string("TWK.HLP")); // neither: the message names TWK.HLP
        // The files add up: first none, then the page alone, then both. That order is needed,
        // because the last step must show TWK.HLP winning while twk.html is still there.
        QVERIFY(touch("twk.html"));
        QCOMPARE(shown(), std::string("twk.html"));
        QVERIFY(touch("TWK.HLP"));
        QCOMPARE(shown(), std::string("TWK.HLP"));
        // The temporary suite is deleted with this function, so TDIR must not go on naming it in
        // the tests that follow.
        qputenv("TDIR", "");
        kvTdirReset();
    }

    void recentFilesAppearAsNumberedEntriesAndOpenByIndex()
    {
        CMainFrame frame;
        QVERIFY(frame.Create());
        std::vector<int> opened;
        CCommandTable commands;
        // Only the first recent-file command is made available, yet the second entry must be
        // enabled too: one handler serves the whole list.
        commands.SetAvailable(kCmdFileMru1, true);
        frame.SetCommandTable(&commands);
        QObject::connect(&frame, &CMainFrame::RecentFileRequested, [&opened](int index) { opened.push_back(index); });
        // The second path holds an ampersand. In a menu text a single one marks the access key, so
        // it has to be doubled, "R&&D", for the user to see "R&D".
        frame.SetRecentFiles({"/home/me/a.kpj", "/home/me/R&D.kpj"});
        QCOMPARE(frame.Action(57616)->text(), QStringLiteral("&1 /home/me/a.kpj"));
        QCOMPARE(frame.Action(57617)->text(), QStringLiteral("&2 /home/me/R&&D.kpj"));
        QVERIFY(frame.Action(57617)->isEnabled());
        frame.Action(57617)->trigger();
        // The signal carries the position counted from 0, so the entry shown as "&2" with the id
        // 57617 gives 57617 - 57616 = 1.
        QCOMPARE(opened, std::vector<int>{1});

        // An empty list must undo everything: the first action turns back into the disabled
        // placeholder, although its handler is still available, and the action of the second entry
        // is gone, so Action gives null for it.
        frame.SetRecentFiles({});
        QCOMPARE(frame.Action(57616)->text(), QStringLiteral("Recent File"));
        QVERIFY(!frame.Action(57616)->isEnabled());
        QVERIFY(!frame.Action(57617));
    }

    void aDroppedProjectFileIsHandedOnToBeOpened()
    {
        QTemporaryDir dir;
        // Empty files are enough, since the frame only hands the path on and nothing here opens
        // the project.
        for (const char *name : {"alu.kpj", "b.kpj", "notes.txt"})
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
        CMainFrame frame;
        QVERIFY(frame.Create());
        QStringList dropped;
        QObject::connect(&frame, &CMainFrame::FileDropped, [&dropped](const QString &path) { dropped << path; });
        const auto projects = UriListData({dir.filePath("alu.kpj"), dir.filePath("b.kpj")});
        QVERIFY(DropOn(frame, *projects, QPoint(5, 5)));
        // Waits for the signal, because the path may be handed on only after the drop has returned
        // to its sender.
        QTRY_COMPARE(dropped, QStringList{dir.filePath("alu.kpj")}); // one document: the first file

        // Anything else gets the "no" cursor and is not handed on.
        dropped.clear();
        // In order: a file of another kind, a directory, a project together with another file, a
        // project that does not exist, and an address that is no local file. The third case shows
        // that one unfit file refuses the whole drop, even when the first one would do.
        for (const QStringList &urls : {QStringList{dir.filePath("notes.txt")}, QStringList{dir.path()},
                                        QStringList{dir.filePath("alu.kpj"), dir.filePath("notes.txt")},
                                        QStringList{dir.filePath("gone.kpj")}, QStringList{"https://example.com/alu.kpj"}}) {
            const auto data = UriListData(urls);
            // Entering and dropping are checked separately, since a refused drag must not be let
            // through by a drop that arrives all the same.
            QVERIFY2(!DragEnters(frame, *data, QPoint(5, 5)), qPrintable(urls.join(' ')));
            QVERIFY(!DropOn(frame, *data, QPoint(5, 5)));
        }
        // Gives a signal that was put off the chance to arrive. Without this the list could be
        // empty merely because it was looked at too early.
        QCoreApplication::processEvents();
        QCOMPARE(dropped, QStringList());
    }

    void withNothingSavedTheWindowOpensWideEnoughForAPath()
    {
        // A stand-in for the project view: a field that stretches with the window.
        CMainFrame frame;
        QVERIFY(frame.Create());
        // Has no parent at first; setCentralWidget hands it to the frame, which deletes it
        // together with the field, the label and the button in it.
        auto *view = new QWidget;
        auto *field = new QLineEdit(view);
        auto *layout = new QHBoxLayout(view);
        layout->addWidget(new QLabel(QStringLiteral("Primary Directory:"), view));
        // The stretch of 1 gives the field all the width that the label and the button do not
        // need, so a wider window means more room for the path.
        layout->addWidget(field, 1);
        layout->addWidget(new QPushButton(QStringLiteral("Browse..."), view));
        // Set before the frame is shown, since the first size is applied by the time the window is
        // exposed and has to take the field into account.
        frame.setCentralWidget(view);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.PlacementApplied());
        const QSize screen = frame.screen()->availableGeometry().size();
        QVERIFY(frame.width() <= screen.width() && frame.height() <= screen.height());
        // The asked size is where it begins: never smaller.
        QVERIFY(frame.width() >= 300 && frame.height() >= 300);
        // The test screen is wide enough for it (smaller screens: the case table below).
        QVERIFY(frame.WantedFirstSize().width() <= screen.width());
        // The needed width is measured with the field's own font, so the check holds for any font
        // and names no number of pixels.
        QVERIFY(PathRoomOf(*field) >= ShownPathWidth(field->fontMetrics()));
    }

    void theFirstStartSizeIsBoundedByTheScreen()
    {
        struct Case {
            QSize wanted, available, size;
        };
        // Width and height are bounded separately: 900 x 700 on 1024 x 600 keeps its width of 900
        // and is cut to a height of 600. A default QSize is invalid, with -1 on both sides, so
        // taking the smaller value there would give a negative size; the wanted size is kept
        // instead.
        const Case cases[] = {
            {{900, 500}, {1920, 1050}, {900, 500}},
            {{900, 500}, {800, 570}, {800, 500}},  // a small screen: its width
            {{900, 700}, {1024, 600}, {900, 600}}, // its height
            {{900, 700}, {640, 480}, {640, 480}},
            {{900, 700}, {}, {900, 700}},          // no screen known
        };
        for (const Case &c : cases)
            QCOMPARE(CMainFrame::FirstStartSize(c.wanted, c.available), c.size);
    }

    void savedPlacementIsRestoredAndAMaximisedWindowComesBackNormal()
    {
        // The last four values are the left, top, right and bottom edges, with right and bottom
        // just outside the window: 540 - 40 = 500 wide and 450 - 50 = 400 high. It is written
        // before the frame exists, so that the frame finds it when it is first shown.
        CMainFrame::WritePlacement({0, 3, 40, 50, 540, 450});
        CMainFrame frame;
        QVERIFY(frame.Create());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.geometry(), QRect(40, 50, 500, 400));
        QVERIFY(!frame.isMaximized());
    }

    void placementRulesByCase()
    {
        const QSize screen(800, 600);
        struct Case {
            WindowPlacement placement;
            bool usable;
        };
        // The margin is 32 on both axes and the limit itself still counts: 800 - 32 = 768 is
        // usable and 769 is not, and 569 lies below 600 - 32 = 568. A right edge of 900 is beyond
        // the screen and does no harm, because only the left and top edges are held to the limit.
        const Case cases[] = {
            {{-1, 1, 10, 10, 300, 300}, false},   // nothing saved
            {{0, 1, 10, 10, 300, 300}, true},
            {{0, 1, 768, 10, 900, 300}, true},    // left edge at the screen less one icon
            {{0, 1, 769, 10, 900, 300}, false},   // beyond it
            {{0, 1, 10, 569, 300, 700}, false},
            {{0, 1, 10, 10, 10, 300}, false},     // an empty rectangle
        };
        for (const Case &c : cases)
            QCOMPARE(CMainFrame::IsUsablePlacement(c.placement, screen), c.usable);
    }

    void anOffScreenLeftEdgeIsIgnored()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // The left edge lies at the full screen width, beyond the limit of the width less 32. The
        // saved size would be 400 x 400, which the window must not take over either.
        CMainFrame::WritePlacement({0, 1, screen.width(), 20, screen.width() + 400, 420});
        CMainFrame frame;
        QVERIFY(frame.Create());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The first start's size, as a window never shown wants it, not the saved one.
        CMainFrame unshown;
        QVERIFY(unshown.Create());
        QCOMPARE(frame.size(), CMainFrame::FirstStartSize(unshown.WantedFirstSize(), frame.screen()->availableGeometry().size()));
        QVERIFY(frame.x() < screen.width() - 32); // not within an icon's width of the right edge
    }

    void aWindowNeverShownWritesNoPlacement()
    {
        {
            // The inner block destroys the frame before the settings are read, so a placement
            // written while closing or while being destroyed would both be noticed.
            CMainFrame frame;
            QVERIFY(frame.Create());
            frame.close();
        }
        QCOMPARE(CMainFrame::ReadPlacement().flags, -1);
        // Looks into the file as well, since a -1 from ReadPlacement alone would not show whether
        // something had been stored.
        QVERIFY(!QSettings(SettingsStorePath(), QSettings::IniFormat).childGroups().contains("Version 1.0"));
    }

    void aShownWindowSavesItsPlacementWhenClosed()
    {
        {
            CMainFrame frame;
            QVERIFY(frame.Create());
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            // Moved after being shown, so that the values to be saved differ from those the window
            // opened with.
            frame.setGeometry(30, 40, 420, 320);
            frame.close();
        }
        const WindowPlacement saved = CMainFrame::ReadPlacement();
        QCOMPARE(saved.flags, 0);
        QCOMPARE(saved.showCmd, 1);
        // The saved right and bottom edges are exclusive, while this QRect constructor takes the
        // last point inside. With 30 + 420 = 450 saved, the corner is 449, and the width is again
        // 449 - 30 + 1 = 420.
        QCOMPARE(QRect(QPoint(saved.x1, saved.y1), QPoint(saved.x2 - 1, saved.y2 - 1)), QRect(30, 40, 420, 320));
    }

#ifdef QUONDEL_GERMAN_RESOURCE
    void resourceFileIsChosenByLanguageWithFallBackToTheDefaultVariety()
    {
        struct Case {
            QLocale locale;
            QStringList installed; // abbreviations present next to the program
            QString used;          // "" for the program's own texts
            const char *fileMenu;
        };
        // The exact variety comes first, then the default one of the same language. Austria takes
        // DEA over DEU when both are there and DEU when it is alone, but never the Swiss DES.
        // Belgium has no abbreviation of its own and goes straight to DEU. French finds nothing of
        // its language and keeps the program's texts.
        const Case cases[] = {
            {QLocale(QLocale::German, QLocale::Germany), {"DEU"}, "DEU", "&Datei"},
            {QLocale(QLocale::German, QLocale::Austria), {"DEA", "DEU"}, "DEA", "&Datei"},
            {QLocale(QLocale::German, QLocale::Austria), {"DEU"}, "DEU", "&Datei"},
            {QLocale(QLocale::German, QLocale::Belgium), {"DEU"}, "DEU", "&Datei"},
            {QLocale(QLocale::German, QLocale::Austria), {"DES"}, "", "&File"},
            {QLocale(QLocale::French, QLocale::France), {"DEU"}, "", "&File"},
        };
        for (const Case &c : cases) {
            // A new directory for every case, so that a file installed for one case cannot be
            // found by the next.
            QTemporaryDir dir;
            for (const QString &abbreviation : c.installed)
                QVERIFY(QFile::copy(QStringLiteral(QUONDEL_GERMAN_RESOURCE), dir.filePath("quondel." + abbreviation)));
            QLocale::setDefault(c.locale);
            CMainFrame frame;
            frame.SetResourceLocation(dir.path(), QStringLiteral("quondel"));
            QVERIFY(frame.Create());
            const QString expectedPath = c.used.isEmpty() ? QString() : dir.filePath("quondel." + c.used);
            QCOMPARE(frame.ResourceLibraryPath(), expectedPath);
            QCOMPARE(TopMenu(frame, 0)->title(), QString::fromUtf8(c.fileMenu));
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void germanResourceTranslatesTheMenuItemsWithTheirKeys()
    {
        QTemporaryDir dir;
        CMainFrame frame;
        QVERIFY(CreateInGerman(frame, dir));
        // The name of the key after the tab is translated with the label, but it is display text
        // only; the shortcut itself is checked further down.
        QCOMPARE(frame.Action(kCmdFileNew)->text(), QStringLiteral("&Neu\tStrg+N"));
        QCOMPARE(frame.Action(kCmdLibraries)->text(), QStringLiteral("&Bibliotheken...\tEinfg"));
        // The Edit menu's keys are named as the other menus' are, also with a step's name.
        QCOMPARE(frame.Action(kCmdEditUndo)->text(), QStringLiteral("&Rückgängig\tStrg+Z"));
        QCOMPARE(frame.Action(kCmdEditRedo)->text(), QStringLiteral("&Wiederherstellen\tStrg+Umschalt+Z"));
        // The step's name goes between the label and the tab, as in "&Rückgängig" + ": a" + tab +
        // "Strg+Z". Added at the very end it would be shown as part of the key.
        frame.SetStepNames(QStringLiteral("a"), QStringLiteral("b"));
        QCOMPARE(frame.Action(kCmdEditUndo)->text(), QStringLiteral("&Rückgängig: a\tStrg+Z"));
        QCOMPARE(frame.Action(kCmdEditRedo)->text(), QStringLiteral("&Wiederherstellen: b\tStrg+Umschalt+Z"));
        QCOMPARE(frame.Action(kCmdCheckProject)->text(), QStringLiteral("Projekt &prüfen..."));
        QCOMPARE(frame.Action(kCmdCheckProject)->toolTip(), QStringLiteral("Projekt prüfen"));
        QCOMPARE(frame.MessagePane()->text(), QStringLiteral("Bereit"));
        // The prompts too: the status text and the tooltip.
        QCOMPARE(frame.Action(kCmdFileOpen)->statusTip(), QStringLiteral("Ein vorhandenes Projekt öffnen"));
        QCOMPARE(frame.Action(kCmdFileOpen)->toolTip(), QStringLiteral("Öffnen"));
        // The accelerators stay those of the program.
        QVERIFY(frame.Action(kCmdFileNew)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_N)));

        // A changed locale loads its resources again (none for English here).
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QEvent change(QEvent::LocaleChange);
        // sendEvent delivers the event before it returns, so the result can be checked at once.
        // The directory holds only the German file, hence the empty path for English.
        QApplication::sendEvent(&frame, &change);
        QCOMPARE(frame.ResourceLibraryPath(), QString());
    }

    // With the German resource file, Qt's own texts (a box's standard buttons) are German
    // too, and English again with it.
    void qtsOwnTextsFollowTheResourceFilesLanguage()
    {
        const QString qtGerman = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm";
        // The file comes with Qt's translations and not with the program, so its absence says
        // nothing about the frame and the test is skipped, not failed.
        if (!QFile::exists(qtGerman))
            QSKIP("Qt's German texts are not installed (qt6-translations-l10n; tools/setup.sh installs it)");
        QTemporaryDir dir;
        CMainFrame frame;
        QVERIFY(CreateInGerman(frame, dir));
        // Qt looks up the texts of its standard buttons in this context, so no message box has to
        // be opened to see the language.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(&frame, &change);
        // translate gives the source text back when no translator knows it, so "Cancel" shows that
        // the German one has been removed.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void aDamagedResourceFileCountsAsMissing()
    {
        QTemporaryDir dir;
        QFile bad(dir.filePath("quondel.DEU"));
        // The name is the one the German locale looks for, so the file is found and only its
        // contents can rule it out. It is closed before Create so that the bytes are on disk when
        // it is read.
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a translation");
        bad.close();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        CMainFrame frame;
        frame.SetResourceLocation(dir.path(), QStringLiteral("quondel"));
        QVERIFY(frame.Create());
        // The path stays empty for a file that was found but could not be loaded, so it names only
        // a file that is really in use. Create itself must still succeed, with the program's own
        // texts.
        QCOMPARE(frame.ResourceLibraryPath(), QString());
        QCOMPARE(TopMenu(frame, 0)->title(), QStringLiteral("&File"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void theResourceFileIsTakenFromTheFirstDirectoryThatHoldsOne()
    {
        // The program's directory, then the installation's data directory.
        QTemporaryDir beside, installed;
        QVERIFY(QFile::copy(QStringLiteral(QUONDEL_GERMAN_RESOURCE), installed.filePath("quondel.DEU")));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            CMainFrame frame;
            // At this point only the second directory holds the file, so the search must go on
            // past the first one and not give up there.
            frame.SetResourceLocation(QStringList{beside.path(), installed.path()}, QStringLiteral("quondel"));
            QVERIFY(frame.Create());
            QCOMPARE(frame.ResourceLibraryPath(), installed.filePath("quondel.DEU"));
            QCOMPARE(TopMenu(frame, 0)->title(), QStringLiteral("&Datei"));
        }
        // Now both directories hold the file, and the order of the list decides: the one beside
        // the program must win over the installed one.
        QVERIFY(QFile::copy(QStringLiteral(QUONDEL_GERMAN_RESOURCE), beside.filePath("quondel.DEU")));
        CMainFrame frame;
        frame.SetResourceLocation(QStringList{beside.path(), installed.path()}, QStringLiteral("quondel"));
        QVERIFY(frame.Create());
        QCOMPARE(frame.ResourceLibraryPath(), beside.filePath("quondel.DEU"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
#endif

    void abbreviationsOfLanguageVarieties()
    {
        struct Case {
            QLocale locale;
            const char *abbreviation;
            const char *fallBack;
        };
        // The fall-back is the default variety's abbreviation, which need not be that of the
        // language's home country: ENU for British English and PTB for the Portuguese of Portugal.
        // Belgian German has none of its own but still falls back to DEU, and Esperanto gives an
        // empty text both times, so there is no file name to look for.
        const Case cases[] = {
            {QLocale(QLocale::German, QLocale::Germany), "DEU", "DEU"},
            {QLocale(QLocale::German, QLocale::Switzerland), "DES", "DEU"},
            {QLocale(QLocale::English, QLocale::UnitedKingdom), "ENG", "ENU"},
            {QLocale(QLocale::Portuguese, QLocale::Portugal), "PTG", "PTB"},
            {QLocale(QLocale::German, QLocale::Belgium), "", "DEU"},
            {QLocale(QLocale::Esperanto, QLocale::World), "", ""},
        };
        for (const Case &c : cases) {
            QCOMPARE(CIntlFrameWnd::LanguageAbbreviation(c.locale), QString::fromLatin1(c.abbreviation));
            // The fall-back takes two steps: Swiss German first becomes the default variety of
            // German, and that locale then gives DEU. An unknown language has to pass through both
            // and still come out empty.
            QCOMPARE(CIntlFrameWnd::LanguageAbbreviation(CIntlFrameWnd::DefaultSublanguage(c.locale)),
                     QString::fromLatin1(c.fallBack));
        }
    }
};

// Makes the main function with an application object, which has to exist before any widget, and
// runs the slots. The moc output is included after it because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_MAIN(TestMainFrame)
#include "test_cmainframe.moc"
