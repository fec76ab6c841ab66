// The project view: the primary-directory bar (commit on leaving the field, Browse), the
// tree redrawn on every update (row by row after library operations), the first update
// (widening, the migration question) and the commands that depend on whether the
// schematic editor has windows open.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <kvlib/kvtdir.h>

#include "framework/widgets/ctreecomponent.h"
#include "libedit/clibop.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "framework/core/commandids.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/ctesthost.h"
#include "view/ccommandtable.h"
#include "view/cprimarydirbar.h"
#include "view/cquondelview.h"

namespace {

// Ends each line with a newline, so an empty list gives an empty string. The result is returned by
// value: cleanup() may take its c_str() because the temporary lives until the end of the QVERIFY2
// statement.
std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    return all;
}

} // namespace

// Checks the view against a real document, with a scripted prompt and a test host standing in for
// the user and the program. init() gives each test a new prompt, host and document, but m_dir
// lasts for the whole run, so a directory made by one test is still there in the next. A test that
// relies on a missing directory therefore needs a name that no other test creates, such as "gone"
// here or a subtree of its own like "open/" and "edit/".
class TestQuondelView : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    CQtScriptedPrompt m_prompt;
    CTestHost m_host;
    // Declared after the prompt and the host it is built with, so that it is destroyed before
    // them.
    std::unique_ptr<CQuondelDoc> m_document;
    // Answers an absolute path below the temporary directory without creating anything on disk. It
    // returns a new string, so a c_str() taken from it is valid only within the same statement.
    std::string Path(const char *name) const { return (m_dir.path() + "/" + name).toStdString(); }

    // Types a directory and leaves the field as a user would. Focus can only move inside a window
    // that is shown and active, so callers put the view in a frame and wait for its activation
    // first.
    void Leave(CQuondelView &view, const QString &typed)
    {
        QLineEdit *field = view.Bar()->Field();
        field->setFocus();
        // The field must really hold the focus before the tree takes it; otherwise nothing would
        // be lost below and no commit would be set off.
        QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }));
        field->setText(typed);
        view.Tree().Component()->setFocus(); // the field loses the focus
        QVERIFY(QTest::qWaitFor([field] { return !field->hasFocus(); }));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        // The prompt and the host are replaced before the document is built on them, so expected
        // questions, failures and host flags from the previous test do not carry over.
        m_prompt = CQtScriptedPrompt();
        m_host = CTestHost();
        m_document = std::make_unique<CQuondelDoc>(m_prompt, m_host);
        m_document->SetPrimaryDirectory(Path("primary").c_str());
        // Storing a new directory marks the document as modified, so the flag is cleared here. A
        // test that later finds it set knows that its own steps did it.
        m_document->SetModifiedFlag(false);
    }

    // Runs after each test and turns what the prompt recorded into a failure. A question that the
    // script did not expect thus fails the test even if nothing in its body looks for one.
    void cleanup()
    {
        QVERIFY2(m_prompt.Failures().empty(), Joined(m_prompt.Failures()).c_str());
    }

    // The single root item holds the libraries as its children. A row shows the path followed by
    // the description in parentheses, "w (mine)", or the path alone when the description is empty,
    // as for "r". The first library is put into the group before the view exists, so its row comes
    // from the view's first drawing and not from a change notice.
    void showsThePrimaryDirectoryAndTheLibraries()
    {
        m_document->GetLibraries().Add(LibWriteable, Path("w").c_str(), "mine");
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        QCOMPARE(view.Bar()->Field()->text().toStdString(), Path("primary"));
        CTreeComponent &tree = *view.Tree().Component();
        QCOMPARE(tree.GetItemTextAt(0), std::string("Plotvane Libraries"));
        QCOMPARE(tree.GetItemText(tree.GetFirstChild(tree.GetItemAt(0))), Path("w") + " (mine)");
        QCOMPARE(tree.objectName(), QStringLiteral("libraryTree"));
        QCOMPARE(view.Bar()->Field()->accessibleName(), QStringLiteral("Primary Directory"));
        QCOMPARE(view.Bar()->BrowseButton()->text(), QStringLiteral("&Browse..."));

        // Every change of the document redraws the tree and the bar.
        m_document->AddLib(Path("r").c_str(), "", LibReadonly, -1);
        const NodeItem second = tree.GetNextSibling(tree.GetFirstChild(tree.GetItemAt(0)));
        QCOMPARE(tree.GetItemText(second), Path("r"));
        m_document->SetPrimaryDirectory(Path("other").c_str());
        QCOMPARE(view.Bar()->Field()->text().toStdString(), Path("other"));
    }

    // One table serves both to fill the group and to check the rows, so the order of the cases is
    // also the order of the rows. An empty tip means that no explanation is expected: for
    // "present", which has its sym subdirectory, and for the primary type, which stays without one
    // even though its directory is missing.
    void aMissingLibrarysTooltipSaysWhy()
    {
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("present/sym"))));
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("nosym"))));
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("nomega"))));
        struct Case {
            LibraryType type;
            std::string path;
            std::string tip;
        };
        const Case cases[] = {
            {LibReadonly, Path("present"), ""},
            {LibReadonly, Path("gone"), "The directory " + Path("gone") + " does not exist."},
            {LibReadonly, Path("nosym"), "The directory " + Path("nosym") + " has no sym subdirectory."},
            {LibWriteable, Path("gone"), "The directory " + Path("gone") + " does not exist."},
            {LibMegafile, Path("nomega"), "sym.lib and sch.lib are missing in " + Path("nomega") + "."},
            {LibPrimary, Path("gone"), ""},
        };
        CLibraryGroup &group = m_document->GetLibraries();
        for (const Case &c : cases)
            group.Add(c.type, c.path.c_str(), "");
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        CTreeComponent &tree = *view.Tree().Component();
        NodeItem row = tree.GetFirstChild(tree.GetItemAt(0));
        // Steps through table and tree together; a row left out or put elsewhere would pair the
        // following cases with the wrong tooltips.
        for (const Case &c : cases) {
            QCOMPARE(tree.GetItemToolTip(row), c.tip);
            row = tree.GetNextSibling(row);
        }
        // A library added later is tested and explained as it comes.
        m_document->AddLib(Path("later").c_str(), "", LibWriteable, 0);
        QCOMPARE(tree.GetItemToolTip(tree.GetFirstChild(tree.GetItemAt(0))),
                 "The directory " + Path("later") + " does not exist.");
    }

    // DiskTests() counts how often the group looked at the disk, so the test can tell a picture
    // that was kept from one that was worked out again with the same result.
    void anOpenTestsEachLibraryOnceAndEditsTestOnlyTheRowsTheyAdd()
    {
        // As the program's window does: the tree alone tests the libraries it shows.
        m_document->SetTestLibrariesWhenRead(false);
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("open/present/sym"))));
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("open/prim"))));
        KpjProject project;
        project.primaryDirectory = Path("open/prim");
        const int count = 40;
        // Even entries exist and odd ones do not, 20 of each. There are only two different paths
        // among the 40 entries, so the expected count of 40 also shows that tests are counted by
        // library and not by path.
        for (int i = 0; i < count; ++i)
            project.entries.push_back(
                {Path(i % 2 == 0 ? "open/present" : "open/gone"), "a" + std::to_string(i), LibReadonly});
        const std::string file = Path("open/p.kpj");
        {
            QFile out(QString::fromStdString(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
            const std::string bytes = KpjWrite(project);
            QCOMPARE(out.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
        }
        // Kept so that a working directory changed while the project is opened can be put back for
        // the rest of the run.
        const QString before = QDir::currentPath();
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        // The view is set up while the list is still empty, so the tests counted below come from
        // the redraw that the opening causes.
        view.OnInitialUpdate();
        const CLibraryGroup &group = m_document->GetLibraries();
        QVERIFY(m_document->OpenDocumentFile(file.c_str()));
        QDir::setCurrent(before);
        CTreeComponent &tree = *view.Tree().Component();
        const NodeItem root = tree.GetItemAt(0);
        QCOMPARE(tree.GetChildCount(root), count);
        QCOMPARE(group.DiskTests(), long(count)); // one test per library shown
        // Reads a row's picture back as a number: the library type alone when the directory was
        // found, or the type plus kMissingImageOffset when it was not.
        const auto picture = [&](int row) { return tree.PictureTag(tree.GetItemPicture(tree.GetChildAt(root, row))); };
        QCOMPARE(picture(0), int(LibReadonly));
        QCOMPARE(picture(1), LibReadonly + kMissingImageOffset);

        // A new primary directory redraws the tree with the pictures it has; a move keeps
        // the moved row's picture; a new library alone is tested.
        m_document->SetPrimaryDirectory(Path("elsewhere").c_str());
        // Entry a0, which exists, goes from row 0 to row 39, and a1, which is missing, moves up to
        // row 0. The two picture checks would fail if pictures stayed with the row numbers instead
        // of the libraries.
        QVERIFY(m_document->MoveLib(0, count - 1));
        QCOMPARE(picture(count - 1), int(LibReadonly));
        QCOMPARE(picture(0), LibReadonly + kMissingImageOffset);
        QVERIFY(m_document->DeleteLib(0));
        QCOMPARE(group.DiskTests(), long(count));
        // The path is one the group has tested before, yet the added library counts as new, so the
        // total goes from 40 to 41.
        QVERIFY(m_document->AddLib(Path("open/present").c_str(), "new", LibReadonly, 0));
        QCOMPARE(picture(0), int(LibReadonly));
        QCOMPARE(group.DiskTests(), long(count + 1));
    }

    void anEditedListTestsOnlyTheLibrariesWhosePathIsNewWhenTheTreeIsRedrawn()
    {
        // What the search-order dialog's OK does: its recorded operations one by one, then
        // every view drawn again. Only the added library is tested on disk; the moved one
        // and those left alone keep their pictures.
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("edit/here/sym"))));
        CLibraryGroup &group = m_document->GetLibraries();
        // The path "edit/here" occurs twice and each occurrence is tested, which makes four tests
        // for three paths.
        for (const char *name : {"edit/here", "edit/gone1", "edit/gone2", "edit/here"})
            group.Add(LibReadonly, Path(name).c_str(), "");
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        view.OnInitialUpdate();
        QCOMPARE(group.DiskTests(), 4L);

        // After this, a fresh look at edit/gone1 would find it, while the picture already drawn
        // says it is missing. The two rows with that path can therefore show which of them was
        // tested again.
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("edit/gone1/sym")))); // the disk changes unseen
        CLibOpList operations;
        // From here, gone1, gone2, here the move gives gone1, gone2, here, here; the delete at 1
        // takes out gone2; the add at 0 puts the second gone1 on top. Each position refers to the
        // list as the operations before it have left it, so their order matters.
        operations.Append(std::make_unique<CLibMove>(0, 3));
        operations.Append(std::make_unique<CLibDelete>(1));
        operations.Append(std::make_unique<CLibAdd>(Path("edit/gone1"), "again", LibReadonly, 0));
        QVERIFY(operations.Execute(*m_document));
        m_document->UpdateAllViews();
        // Counted after the full redraw, so the one extra test covers both the operations and the
        // redraw.
        QCOMPARE(group.DiskTests(), 5L);

        CTreeComponent &tree = *view.Tree().Component();
        const NodeItem root = tree.GetItemAt(0);
        const std::vector<std::pair<std::string, int>> expected{
            {Path("edit/gone1") + " (again)", int(LibReadonly)},          // new: tested now
            {Path("edit/gone1"), LibReadonly + kMissingImageOffset},       // as tested before
            {Path("edit/here"), int(LibReadonly)},
            {Path("edit/here"), int(LibReadonly)},                         // moved
        };
        QCOMPARE(tree.GetChildCount(root), int(expected.size()));
        for (int i = 0; i < int(expected.size()); ++i) {
            const NodeItem row = tree.GetChildAt(root, i);
            QCOMPARE(tree.GetItemText(row), expected[i].first);
            QCOMPARE(tree.PictureTag(tree.GetItemPicture(row)), expected[i].second);
        }
    }

    // Compares item handles as well as labels: a tree rebuilt from scratch could show the right
    // texts, but the untouched rows would not be the same items.
    void libraryOperationsRedrawOnlyTheirRowAndLeaveTheBarAlone()
    {
        CLibraryGroup &group = m_document->GetLibraries();
        for (const char *name : {"a", "b", "c"})
            group.Add(LibWriteable, Path(name).c_str(), "");
        int updates = 0;
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        connect(&view, &CQuondelView::Updated, this, [&updates] { ++updates; });
        view.OnInitialUpdate();
        CTreeComponent &tree = *view.Tree().Component();
        const NodeItem root = tree.GetItemAt(0);
        const auto rows = [&] {
            std::vector<NodeItem> items;
            for (int i = 0; i < tree.GetChildCount(root); ++i)
                items.push_back(tree.GetChildAt(root, i));
            return items;
        };
        const auto texts = [&] {
            std::vector<std::string> labels;
            for (const NodeItem row : rows())
                labels.push_back(tree.GetItemText(row));
            return labels;
        };
        // The handles of a, b and c before any change; the later checks look for them at their new
        // positions.
        const std::vector<NodeItem> first = rows();
        // A directory typed but not yet committed stays as it is.
        view.Bar()->Field()->setText(QStringLiteral("typing"));
        tree.setCurrentIndex(tree.IndexOf(first[1]));
        // Drops what the set-up reported, so that only the library operations are counted.
        updates = 0;

        QVERIFY(m_document->AddLib(Path("new").c_str(), "n", LibReadonly, 1));
        QCOMPARE(texts(), (std::vector<std::string>{Path("a"), Path("new") + " (n)", Path("b"), Path("c")}));
        QCOMPARE(rows()[0], first[0]);
        QCOMPARE(rows()[2], first[1]);
        QCOMPARE(rows()[3], first[2]);
        QCOMPARE(tree.GetCurrentItem(), first[1]); // the current row stays current
        // The list a, new, b, c becomes new, b, c, a. Only b's handle is compared, since the moved
        // row itself is taken out and put in again.
        QVERIFY(m_document->MoveLib(0, 3));
        QCOMPARE(texts(), (std::vector<std::string>{Path("new") + " (n)", Path("b"), Path("c"), Path("a")}));
        QCOMPARE(rows()[1], first[1]);
        QVERIFY(m_document->DeleteLib(1));
        QCOMPARE(texts(), (std::vector<std::string>{Path("new") + " (n)", Path("c"), Path("a")}));
        QCOMPARE(rows()[1], first[2]);
        QCOMPARE(view.Bar()->Field()->text(), QStringLiteral("typing"));
        // One for the add, two for the move and one for the delete.
        QCOMPARE(updates, 4); // the frame hears of every change (a move is a delete and an add)

        // Clearing the list redraws the whole view, the bar too.
        m_document->RemoveAllLibraries();
        QCOMPARE(tree.GetChildCount(root), 0);
        QCOMPARE(view.Bar()->Field()->text().toStdString(), Path("primary"));
        QCOMPARE(updates, 5);
    }

    void everyControlHasAnObjectNameAnAccessibleNameAndAKey()
    {
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        // The bar is listed by hand because it is of none of the classes the search below picks
        // out. With it the total is 1 + 3 + 1 + 3 = 8, so a control added to the view must be
        // counted here too.
        QList<QWidget *> controls{view.Bar()};
        for (QWidget *w : view.findChildren<QWidget *>()) {
            if (qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w)
                || qobject_cast<CTreeComponent *>(w))
                controls.append(w);
        }
        QCOMPARE(controls.size(), 8); // the bar's three, the tree, Find name's label, field and answer
        for (QWidget *control : controls) {
            const char *kind = control->metaObject()->className();
            QVERIFY2(!control->objectName().isEmpty(), kind);
            QVERIFY2(!control->accessibleName().isEmpty(), kind);
            // In a label or button text the ampersand marks the shortcut letter, as in
            // "&Browse..."; in an accessible name it would be an ordinary character to be read
            // out.
            QVERIFY2(!control->accessibleName().contains(QLatin1Char('&')), kind);
        }
        QVERIFY(!view.Bar()->Field()->toolTip().isEmpty());
        QVERIFY(!view.Bar()->BrowseButton()->toolTip().isEmpty());

        // Alt+D, the label's key, reaches the field.
        QMainWindow frame;
        // Shortcuts need a window on the screen, so a second view is shown in a frame. The frame
        // is its parent and deletes it.
        auto *shown = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, &frame);
        frame.setCentralWidget(shown);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The focus starts on the tree, so finding it in the field afterwards shows that the key
        // moved it.
        shown->Tree().Component()->setFocus();
        QTest::keyClick(&frame, Qt::Key_D, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([shown] { return shown->Bar()->Field()->hasFocus(); }));
    }

    // Goes through three commits on one view: the same text, a text differing only in letter case,
    // and a text with blanks around it. The first must leave the document unmodified; the other
    // two must store the directory and set the flag.
    void leavingTheFieldCommitsTheTrimmedDirectory()
    {
        QMainWindow frame;
        auto *view = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, &frame);
        frame.setCentralWidget(view);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));

        // The same directory again changes nothing.
        Leave(*view, QString::fromStdString(Path("primary")));
        QCOMPARE(m_document->GetPrimaryDirectory(), Path("primary"));
        QVERIFY(!m_document->IsModified());

        // Other letter case names another directory on this system.
        const QString other = QString::fromStdString(Path("PRIMARY"));
        Leave(*view, other);
        QCOMPARE(m_document->GetPrimaryDirectory(), Path("PRIMARY"));
        QVERIFY(m_document->IsModified());
        QCOMPARE(view->Bar()->Field()->text(), other);
        // Cleared again so that the next check of the flag speaks for the third commit and not the
        // second.
        m_document->SetModifiedFlag(false);

        // Blanks around a new directory are dropped before it is stored and shown.
        Leave(*view, "  " + QString::fromStdString(Path("new")) + "\t ");
        QCOMPARE(m_document->GetPrimaryDirectory(), Path("new"));
        QVERIFY(m_document->IsModified());
        QCOMPARE(view->Bar()->Field()->text().toStdString(), Path("new"));
    }

    // The view is never shown and the field never has the focus, so no loss of focus can commit
    // the text. The document's own check has to fetch it from the view before it looks at the
    // directory.
    void checkingThePrimaryDirectoryCommitsTheFieldFirst()
    {
        QVERIFY(QDir().mkpath(QString::fromStdString(Path("typed"))));
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        view.Bar()->Field()->setText(QString::fromStdString(Path("typed")));
        QVERIFY(m_document->CheckPrimaryDirectory());
        QCOMPARE(m_document->GetPrimaryDirectory(), Path("typed"));
    }

    void browseStoresTheChosenDirectory()
    {
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        // An empty optional plays a cancelled dialog. The prompt also records where the dialog was
        // to start, which must be the current primary directory.
        m_prompt.ExpectDirectory(std::nullopt); // cancelled: nothing changes
        view.Bar()->BrowseButton()->click();
        QCOMPARE(m_document->GetPrimaryDirectory(), Path("primary"));
        QCOMPARE(m_prompt.lastStart, Path("primary"));

        m_prompt.ExpectDirectory(Path("chosen"));
        view.Bar()->BrowseButton()->click();
        QCOMPARE(m_document->GetPrimaryDirectory(), Path("chosen"));
        QCOMPARE(view.Bar()->Field()->text().toStdString(), Path("chosen"));
        QVERIFY(m_document->IsModified());
    }

    // The view asks for the editor's state when it is activated, so each change of the fake editor
    // is followed by OnActivateView() before the results are read.
    void openEditorWindowsDisableTheCommandsThatChangeTheProject()
    {
        CFakeEditor editor;
        editor.m_bWindows = true;
        // The host outlives this local editor, so the pointer is taken back at the end of the
        // test.
        m_host.m_pEditor = &editor;
        int connects = 0;
        CQuondelView view(m_document.get(), m_prompt, m_prompt);
        QObject::connect(&view, &CQuondelView::Activated, [&connects] { ++connects; });
        view.OnActivateView();
        QCOMPARE(connects, 1);
        QVERIFY(!view.IsEditable());
        QVERIFY(!view.Bar()->Field()->isEnabled());
        QVERIFY(!view.Bar()->BrowseButton()->isEnabled());

        struct Case {
            int id;
            // False means the view disables the command; an empty value means it has no say and
            // leaves the decision to others.
            std::optional<bool> enabled;
        };
        const Case cases[] = {
            {kCmdWizard, false},   {kCmdFileNew, false},      {kCmdFileOpen, false},  {kCmdImport, false},
            {kCmdMigrate, false},  {kCmdFileMru1, false},     {kCmdFileMru1 + 1, false}, {kCmdFileMruLast, false},
            {kCmdFileSave, std::nullopt}, {kCmdFileSaveAs, std::nullopt}, {kCmdLibraries, std::nullopt},
            {kCmdArchive, std::nullopt},
        };
        for (const Case &c : cases)
            QCOMPARE(view.CommandEnabled(c.id), c.enabled);

        // Once the windows are closed, the next activation makes everything available.
        editor.m_bWindows = false;
        view.OnActivateView();
        QVERIFY(view.IsEditable());
        QVERIFY(view.Bar()->Field()->isEnabled());
        QCOMPARE(view.CommandEnabled(kCmdFileNew), std::optional<bool>(true));
        // A recent-file entry does not go from false to true like File New: the view only lifts
        // its ban and gives no answer of its own.
        QCOMPARE(view.CommandEnabled(kCmdFileMru1), std::optional<bool>()); // the list decides
        m_host.m_pEditor = nullptr;
    }

    void firstUpdateWidensANarrowMainWindowToTheBrowseButton()
    {
        QMainWindow frame;
        auto *view = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, &frame);
        frame.setCentralWidget(view);
        frame.resize(120, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QPushButton *browse = view->Bar()->BrowseButton();
        // Read after the window is shown, because the 120 asked for may have been raised to the
        // layout's minimum.
        const int before = frame.width(); // no narrower than the window's own minimum
        view->OnInitialUpdate();
        QCoreApplication::processEvents(); // the bar's layout follows the new width
        // Wider by the button's eighth beyond the smallest bar: the whole button shows, with room.
        QVERIFY(frame.width() > before);
        // The growth has an upper limit as well: for a button with a preferred width of 80, the
        // window may gain at most 10 pixels.
        QVERIFY(frame.width() - before <= browse->sizeHint().width() / 8);
        QCOMPARE(browse->width(), browse->sizeHint().width());
        // Converts the button's right edge to frame coordinates, which shows that it lies inside
        // the window and not merely that the button has its full width.
        QVERIFY(browse->mapTo(&frame, QPoint(browse->width(), 0)).x() < frame.width());
        QCOMPARE(frame.height(), 300);
        // Once wide enough, it stays so.
        const int widened = frame.width();
        view->OnInitialUpdate();
        QCOMPARE(frame.width(), widened);
    }

    // The width at the end of one round is the starting width of the next, so a small gain at each
    // start would add up. Comparing with 640 in every round catches the first such gain.
    void aWindowWideEnoughForTheButtonKeepsItsWidthAtEveryStart()
    {
        // Each start builds the window anew at the width the last one had.
        int width = 640;
        for (int start = 0; start < 3; ++start) {
            QMainWindow frame;
            auto *view = new CQuondelView(m_document.get(), m_prompt, m_prompt, {}, &frame);
            frame.setCentralWidget(view);
            frame.resize(width, 300);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            view->OnInitialUpdate();
            QCOMPARE(frame.width(), 640);
            width = frame.width();
        }
    }

    // An old project list and no active project; answers the list found.
    std::string StartWithoutAnActiveProject()
    {
        // QVERIFY leaves its function with a plain return, which does not compile in one that
        // returns a string; the void lambda makes it usable here.
        [this] {
            QVERIFY(QDir().mkpath(m_dir.filePath("suite/vf")));
            QFile list(m_dir.filePath("suite/vf/project.lst"));
            QVERIFY(list.open(QIODevice::WriteOnly));
        }();
        qputenv("TDIR", m_dir.filePath("suite").toUtf8());
        // Follows each change of TDIR, here and at the end of the callers, so that the library
        // takes up the new value.
        kvTdirReset();
        // Set before the new document is started, so that the start already sees a host without an
        // active project.
        m_host.m_bNoActiveProject = true;
        if (!m_document->OnNewDocument())
            return {};
        return m_document->GetProjectList();
    }

    void firstUpdateWithoutAnActiveProjectOffersToMigrateTheOldProjectList()
    {
        const std::string found = StartWithoutAnActiveProject();
        QVERIFY(!found.empty());

        CCommandTable commands;
        // The question depends on this entry; the next test leaves it out and expects silence.
        commands.SetAvailable(kCmdMigrate, true);
        std::vector<std::string> migrated;
        int settled = 0;
        CQuondelView view(m_document.get(), m_prompt, m_prompt, &commands);
        QObject::connect(&view, &CQuondelView::MigrateRequested,
                         [&migrated](const std::string &path) { migrated.push_back(path); });
        // Acts as the program would and clears the host's flag, which is what keeps the second
        // OnInitialUpdate() quiet. Only one message is scripted, so a repeated question would be
        // recorded as a failure.
        QObject::connect(&view, &CQuondelView::NoActiveProjectHandled, [this, &settled] {
            ++settled;
            m_host.m_bNoActiveProject = false;
        });
        m_prompt.ExpectMessage("No Active Project found, Do you want to convert Pre-Tarnwick Office projects\n"
                               "into new project files from " + found + "?",
                               PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes);
        view.OnInitialUpdate();
        QCOMPARE(migrated, std::vector<std::string>{found});
        QCOMPARE(settled, 1);

        // The question does not come again (File New later finds the flag cleared).
        view.OnInitialUpdate();
        QCOMPARE(migrated.size(), size_t(1));
        // The environment belongs to the whole process, so the variable is removed again for the
        // tests that follow.
        qunsetenv("TDIR");
        kvTdirReset();
    }

    void withoutTheMigrationInThisBuildTheQuestionIsNotAsked()
    {
        // A Yes could not be acted on: nothing is asked (the scripted prompt fails on any
        // question), and the start-up's flag is settled all the same.
        QVERIFY(!StartWithoutAnActiveProject().empty());
        CCommandTable commands; // the migration is not available
        int settled = 0;
        int migrations = 0;
        CQuondelView view(m_document.get(), m_prompt, m_prompt, &commands);
        QObject::connect(&view, &CQuondelView::NoActiveProjectHandled, [&settled] { ++settled; });
        QObject::connect(&view, &CQuondelView::MigrateRequested, [&migrations](const std::string &) { ++migrations; });
        view.OnInitialUpdate();
        QCOMPARE(settled, 1);
        QCOMPARE(migrations, 0);
        qunsetenv("TDIR");
        kvTdirReset();
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the test slots. The moc
// file is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestQuondelView)
#include "test_cquondelview.moc"
