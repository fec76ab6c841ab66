// The Library Search Order and Add Library dialogs, driven through their own controls with
// the scripted ask-the-user service: validation messages and the question, the recorded
// edits and what OK does with them, the row buttons' enabling, Browse in both dialogs,
// the keyboard, and rows mapped to the document around a Primary entry.

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"
#include "libedit/caddlibdlg.h"
#include "libedit/chosenlibrarytype.h"
#include "libedit/csearchorderdlg.h"
#include "libedit/librarydirectory.h"
#include "project/cquondeldoc.h"
#include "tests/support/cfakeeditor.h"
#include "tests/support/cqtscriptedprompt.h"
#include "tests/support/cquiethelp.h"
#include "tests/support/ctesthost.h"

namespace {

using Strings = std::vector<std::string>;

// The search order dialog shows this text alone, whichever of the two fields is missing, while the
// Add Library dialog appends a second line that names the gap. Tests that extend it wrap it in
// QString or std::string first, because two char pointers cannot be joined with +.
constexpr const char *kEmptyMessage =
    "You cannot add/change a library with an empty path, or an undefined library type";
// Expected when path, alias and type all match an existing entry. The user gets no choice here, so
// nothing is recorded.
constexpr const char *kDuplicate = "Duplicate library entry, ignored.";
// Expected when path and alias match but the type differs. This one can be answered, and OK lets
// both entries stand. The tests compare it with a QString column, which compares the text and not
// the pointer.
constexpr const char *kQuestion = "Library entry is duplicated with different access types\nProceed anyway?";

// Agrees to everything but removals: the library is in use there at OK, though the
// in-use question answered that it could go.
class CEditorRefusingRemoval : public CFakeEditor {
public:
    // Returns an optional that holds false, a definite refusal, which differs from an empty
    // optional. The call is still logged in the form "remove 2", as the other tests expect from
    // the plain fake editor.
    std::optional<bool> RemoveLibrary(int position) override
    {
        m_calls.push_back("remove " + std::to_string(position));
        return false;
    }
};

// Joins a scripted prompt, a host, a document and the dialog under test. The constructor builds
// the dialog but does not show it, so a test can still alter the document, the host or the
// dialog's preset members before Show(). An editor passed in is held as a plain pointer, so tests
// declare it ahead of the fixture and it outlives the dialog.
struct DialogFixture {
    // Entries are read-only libraries without alias unless the type says otherwise.
    explicit DialogFixture(std::initializer_list<std::pair<LibraryType, const char *>> entries, IEditorLink *editor = nullptr)
    {
        // Set before the first entry is added and before the dialog exists, so the editor link is
        // in place from the start. The test for an editor found at opening uses m_pRunningEditor
        // instead, and sets it after construction.
        host.m_pEditor = editor;
        for (const auto &[type, path] : entries)
            doc.AddLib(path, "", type, -1);
        // The entries just added are the starting state. Clearing the flag makes a later
        // IsModified() tell what OK did and not what this setup did.
        doc.SetModifiedFlag(false);
        dialog = std::make_unique<CSearchOrderDlg>(doc, prompt);
    }
    void Show() { dialog->show(); }
    // Finds controls by object name, so those names are part of what the tests fix. findChild
    // returns null if the name or the type T does not match, and the helpers here use the result
    // unchecked: a renamed control ends in a crash, not in a failed comparison.
    template <typename T> T *Child(const char *name) { return dialog->findChild<T *>(QLatin1String(name)); }
    QPushButton *Button(const char *name) { return Child<QPushButton>(name); }
    CTreeComponent *Rows() { return Child<CTreeComponent>("searchOrderList"); }
    // Selects through the tree's own call, with no mouse event and no need for an active window.
    // Tests about focus or real clicks use Click() after ShowActive() instead.
    void Select(int row) { Rows()->SelectItemAt(row); }
    // A real mouse click on the row's text.
    void Click(int row)
    {
        // visualRect answers in viewport coordinates, so the click below has to go to viewport()
        // and not to the tree itself. The point lies 8 pixels in from the row's left edge, at half
        // its height.
        const QRect place = Rows()->visualRect(Rows()->IndexOf(Rows()->GetItemAt(row)));
        QTest::mouseClick(Rows()->viewport(), Qt::LeftButton, {}, QPoint(place.left() + 8, place.center().y()));
    }
    // Shown as a user gets it: active, with the focus where the dialog puts it.
    bool ShowActive()
    {
        dialog->show();
        dialog->activateWindow();
        // False after a timeout, which callers turn into a test failure with QVERIFY. Focus goes
        // to a widget only in an active window, so the focus tests cannot start from plain Show().
        return QTest::qWaitForWindowActive(dialog.get());
    }
    QString PathText() { return Child<QLineEdit>("pathEdit")->text(); }
    // Overwrites the three fields and leaves the selected row alone. The type is the list index,
    // which equals the library type's code: 0 gives an "[r]" row, 1 "[w]" and 2 "[rm]", while -1
    // leaves no type chosen.
    void Fill(const QString &path, const QString &alias, int type)
    {
        Child<QLineEdit>("pathEdit")->setText(path);
        Child<QLineEdit>("aliasEdit")->setText(alias);
        Child<QComboBox>("typeList")->setCurrentIndex(type);
    }
    // The rows as the dialog shows them, with edits that are not yet in the document. A row reads
    // "[r] /x (std)": type mark, path, and the alias in parentheses if there is one.
    Strings RowTexts()
    {
        Strings texts;
        for (int i = 0; i < Rows()->GetItemCount(); ++i)
            texts.push_back(Rows()->GetItemTextAt(i));
        return texts;
    }
    // The document's own list, which the recorded edits reach at OK. It also holds Primary
    // entries, which get no row, so its indexes can differ from those of RowTexts().
    Strings DocPaths() const
    {
        Strings paths;
        for (int i = 0; i < doc.GetNumLibraries(); ++i)
            paths.push_back(doc.GetLibraryPath(i));
        return paths;
    }
    // The order of these members matters. The document is built with references to the prompt and
    // the host, and the dialog with references to the document and the prompt. Members are
    // destroyed in reverse, so the dialog goes first and the things it refers to last.
    CQtScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc{prompt, host};
    std::unique_ptr<CSearchOrderDlg> dialog;
};

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY in a helper marks the test as failed but returns from this function alone, so the
    // calling test runs on without the file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes are flushed and the file closed when the QFile goes out of scope, so a caller can
    // read it back straight away.
    file.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(Strings)

class TestSearchOrderDlg : public QObject {
    Q_OBJECT

private slots:
    void ControlsCarryTheirTextsNamesAndBuddies()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        QCOMPARE(f.dialog->windowTitle(), QString("Library Search Order"));
        QCOMPARE(f.Child<QLabel>("pathLabel")->text(), QString("&Path:"));
        QCOMPARE(f.Child<QLabel>("pathLabel")->buddy(), f.Child<QLineEdit>("pathEdit"));
        QCOMPARE(f.Child<QLabel>("aliasLabel")->buddy(), f.Child<QLineEdit>("aliasEdit"));
        QCOMPARE(f.Child<QLabel>("typeLabel")->buddy(), f.Child<QComboBox>("typeList"));
        QComboBox *type = f.Child<QComboBox>("typeList");
        QCOMPARE(type->count(), 3);
        QCOMPARE(type->itemText(1), QString("Writeable"));
        // No type is preselected: a user who fills in the path and forgets the type gets the
        // validation message, not a silent read-only entry.
        QCOMPARE(type->currentIndex(), -1);
        QCOMPARE(f.Child<QLabel>("statusLine")->text(), QString("Ready"));
        QVERIFY(f.Button("fpgaButton")->isEnabled());
        QVERIFY(f.Button("addButton")->isEnabled());
        // These four act on a selected row, and none is selected yet. Add and the fpga button do
        // not depend on a row.
        for (const char *name : {"changeButton", "removeButton", "moveUpButton", "moveDownButton"})
            QVERIFY2(!f.Button(name)->isEnabled(), name);
        QVERIFY(f.Button("okButton")->isDefault());
        // Walks nested children too, so a new button, edit field or combo box without an object
        // name or an accessible name fails here. The class name in the message helps to find it.
        for (QWidget *child : f.dialog->findChildren<QWidget *>())
            if (qobject_cast<QPushButton *>(child) || qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child))
                QVERIFY2(!child->objectName().isEmpty() && !child->accessibleName().isEmpty(),
                         qPrintable(child->metaObject()->className()));
        // This needs the Show() above: children of a hidden dialog report isVisible() as false
        // whatever their own state, and the check would prove nothing.
        QVERIFY(!f.Child<QLabel>("editorIndicator")->isVisible());
    }

    void EditorIndicatorShowsWhileTheEditorIsLinked()
    {
        CFakeEditor editor;
        DialogFixture f({{LibReadonly, "/a"}}, &editor);
        f.Show();
        QVERIFY(f.Child<QLabel>("editorIndicator")->isVisible());
    }

    // The list takes the focus when the dialog opens; that makes no row current, so a new
    // library typed into the fields cannot overwrite the first one with Change.
    void OpensWithNoCurrentRowWhenTheListTakesTheFocus()
    {
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        QVERIFY(f.ShowActive());
        // Focus arrives through the event loop, so the check is retried for a while and not made
        // just once.
        QTRY_VERIFY(f.Rows()->hasFocus());
        // NodeItem(0) is the null handle, here meaning that the tree has no current item. The
        // dialog's own m_nSelection marks the same state with -1.
        QCOMPARE(f.Rows()->GetCurrentItem(), NodeItem(0));
        QCOMPARE(f.dialog->m_nSelection, -1);
        QVERIFY(f.PathText().isEmpty());
        QCOMPARE(f.Child<QComboBox>("typeList")->currentIndex(), -1);
        for (const char *name : {"changeButton", "removeButton", "moveUpButton", "moveDownButton"})
            QVERIFY2(!f.Button(name)->isEnabled(), name);
        QVERIFY(f.Button("addButton")->isEnabled());
    }

    // After Add, Change and Remove no row stays current: a click on any row, also the one
    // that was current and the last one after the next-to-last went, shows it in the fields.
    void AClickAfterAnEditShowsTheRow_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        // After the add, row 1 is still /b with type 0. The change keeps /b on row 1 but gives it
        // type 2. In the remove case /b itself goes, so /c moves from row 2 to row 1.
        QTest::newRow("add") << "add" << 1 << "/b" << 0;
        QTest::newRow("change") << "change" << 1 << "/b" << 2;
        QTest::newRow("remove the next-to-last") << "remove" << 1 << "/c" << 0;
    }
    void AClickAfterAnEditShowsTheRow()
    {
        QFETCH(QString, edit);
        QFETCH(int, clicked);
        QFETCH(QString, path);
        QFETCH(int, type);
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}, {LibReadonly, "/c"}});
        QVERIFY(f.ShowActive());
        // Makes row 1 current first. A later click on that same row would change nothing if the
        // edit had left it current, and the fields would stay empty.
        f.Click(1);
        QCOMPARE(f.PathText(), QString("/b"));
        if (edit == "add") {
            f.Fill("/d", "", 0);
            f.Button("addButton")->click();
        } else if (edit == "change") {
            f.Child<QComboBox>("typeList")->setCurrentIndex(2);
            f.Button("changeButton")->click();
        } else {
            f.Button("removeButton")->click();
        }
        QVERIFY(f.PathText().isEmpty());
        QCOMPARE(f.Rows()->GetCurrentItem(), NodeItem(0));
        QVERIFY(f.Rows()->selectionModel()->selectedIndexes().isEmpty());

        f.Click(clicked);
        QCOMPARE(f.dialog->m_nSelection, clicked);
        QCOMPARE(f.PathText(), path);
        QCOMPARE(f.Child<QComboBox>("typeList")->currentIndex(), type);
        QVERIFY(f.Button("removeButton")->isEnabled());
        // Worked for the rows: after add there are 4 rows and 1 + 1 < 4, so Down is on; after
        // change 2 < 3, on; after remove 2 rows are left and 2 < 2 fails, so the clicked row is
        // the last and Down is off.
        QCOMPARE(f.Button("moveDownButton")->isEnabled(), clicked + 1 < f.Rows()->GetItemCount());
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    // An editor started after the program is linked when the dialog opens: a library it
    // keeps cannot be removed, and a removal at OK reaches it.
    void EditorRunningWhenTheDialogOpensIsLinked()
    {
        CFakeEditor editor;
        {
            DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
            // Set after the dialog was constructed and before it is shown, so the single connect
            // counted below comes from opening the dialog.
            f.host.m_pRunningEditor = &editor;
            editor.m_answer = false;
            f.Show();
            QCOMPARE(f.host.m_nConnects, 1);
            QVERIFY(f.Child<QLabel>("editorIndicator")->isVisible());
            f.Select(0);
            QVERIFY(!f.Button("removeButton")->isEnabled());
            QCOMPARE(f.Child<QLabel>("statusLine")->text(), QString("Library is in use"));
        }
        editor.m_answer = true;
        // Drops the calls logged by the first dialog, so the exact list compared at the end
        // belongs to the second one.
        editor.m_calls.clear();
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        f.host.m_pRunningEditor = &editor;
        f.Show();
        f.Select(1);
        f.Button("removeButton")->click();
        f.Button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.DocPaths(), Strings({"/a"}));
        // The editor counts positions from 1, so row 1 is position 2. The question is asked once,
        // on selection, and the removal itself is sent at OK; the Remove button merely records it.
        QCOMPARE(editor.m_calls, Strings({"can-remove 2", "remove 2"}));
    }

    // The alias is compared with the document's as it will be stored: trimmed, without
    // parentheses, letter case ignored.
    void DuplicateCheckComparesTheTrimmedAlias_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        // These rows all reduce to the stored alias. For " (STD) ", trimming gives "(STD)",
        // dropping the parentheses gives "STD", and without regard to case that is "std". With
        // type 0 the entry is a plain duplicate, with type 1 it becomes the question.
        QTest::newRow("in parentheses") << "(std)" << 0 << kDuplicate;
        QTest::newRow("trailing blank") << "std " << 0 << kDuplicate;
        QTest::newRow("blanks, parentheses, capitals") << " (STD) " << 0 << kDuplicate;
        QTest::newRow("other type") << "(std)" << 1 << kQuestion;
    }
    void DuplicateCheckComparesTheTrimmedAlias()
    {
        QFETCH(QString, alias);
        QFETCH(int, type);
        QFETCH(QString, message);
        DialogFixture f({});
        // Added directly because the fixture gives its entries no alias. The dialog already exists
        // at this point, yet the row is expected below, so the list has to be filled from the
        // document no earlier than at opening.
        f.doc.AddLib("/lib/std", "std", LibReadonly, -1);
        f.Show();
        f.Fill("/lib/std", alias, type);
        // The question has to be scripted with its buttons and an answer. Cancel makes both
        // outcomes end alike, with nothing recorded and one row.
        if (message == kQuestion)
            f.prompt.ExpectMessage(kQuestion, PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Cancel);
        else
            f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("addButton")->click();
        QVERIFY(f.dialog->m_operations.IsEmpty());
        QCOMPARE(f.RowTexts(), Strings({"[r] /lib/std (std)"}));
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    // Escape and Enter reach the dialog from the list, where the focus starts.
    void EscapeAndEnterInTheListCloseTheDialog()
    {
        {
            DialogFixture f({{LibReadonly, "/a"}});
            QVERIFY(f.ShowActive());
            QTRY_VERIFY(f.Rows()->hasFocus());
            QTest::keyClick(f.Rows(), Qt::Key_Escape);
            QVERIFY(!f.dialog->isVisible());
            QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        }
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        QVERIFY(f.ShowActive());
        f.Click(0);
        // An edit is needed before Enter: OK without edits ends as Rejected and could not be told
        // from Escape.
        f.Button("removeButton")->click();
        f.Rows()->setFocus();
        QTRY_VERIFY(f.Rows()->hasFocus());
        QTest::keyClick(f.Rows(), Qt::Key_Return); // the default button, OK
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.DocPaths(), Strings({"/b"}));
    }

    // What a screen reader reads: the status line's text, and a name for the Type list with
    // its label.
    void StatusLineAndTypeListAreReadable()
    {
        CFakeEditor editor;
        DialogFixture f({{LibReadonly, "/a"}}, &editor);
        editor.m_answer = false; // the editor keeps it from now on
        f.Show();
        QAccessibleInterface *status = QAccessible::queryAccessibleInterface(f.Child<QLabel>("statusLine"));
        QVERIFY(status != nullptr);
        // The accessible name follows the label's text, so the same interface pointer reads
        // "Ready" now and the in-use message after the selection below.
        QCOMPARE(status->text(QAccessible::Name), QString("Ready"));
        f.Select(0);
        QCOMPARE(status->text(QAccessible::Name), QString("Library is in use"));

        QAccessibleInterface *type = QAccessible::queryAccessibleInterface(f.Child<QComboBox>("typeList"));
        QVERIFY(type != nullptr);
        // With no current entry the list has no text of its own to offer, so the name checked next
        // must come from elsewhere, such as its label.
        f.Child<QComboBox>("typeList")->setCurrentIndex(-1);
        QVERIFY(type->text(QAccessible::Name).contains("Type"));
        bool labelled = false;
        // A widget may have several relations, so the loop looks for one that leads to the Type
        // label and ignores the rest.
        for (const auto &[other, relation] : type->relations(QAccessible::Label))
            labelled = labelled || other->object() == f.Child<QLabel>("typeLabel");
        QVERIFY(labelled);
    }

    // With no recorded operation there is nothing to apply, so OK gives Rejected and leaves the
    // modified flag clear. Callers can therefore take Accepted as a sign that the document was
    // edited.
    void OkWithoutEditsClosesAsCancel()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        f.Button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!f.doc.IsModified());
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    void AddRefusesAnEmptyPathOrNoType_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::newRow("empty path") << "" << 0;
        QTest::newRow("no type") << "/new" << -1;
    }
    // Either missing field alone is enough for the refusal. Nothing is recorded and the list keeps
    // its one row.
    void AddRefusesAnEmptyPathOrNoType()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        f.Fill(path, "", type);
        f.prompt.ExpectMessage(kEmptyMessage, PromptIcon::Error);
        f.Button("addButton")->click();
        QVERIFY(f.dialog->m_operations.IsEmpty());
        QCOMPARE(f.RowTexts(), Strings({"[r] /a"}));
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    void AddRefusesControlCharacters()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        // The tab stands between two letters, so trimming the alias cannot take it away and the
        // check has to find it.
        f.Fill("/new", "a\tb", 0);
        f.prompt.ExpectMessage("A library path or alias may not hold a line break or another control character.",
                               PromptIcon::Error);
        f.Button("addButton")->click();
        QVERIFY(f.dialog->m_operations.IsEmpty());
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    // Three attempts on one document: the same type is refused, another type is questioned and
    // cancelled, then questioned and accepted. Only the last one records an operation.
    void DuplicatesAreRefusedOrQuestioned()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        // "/A" counts as the document's "/a": paths are compared without regard to letter case.
        f.Fill("/A", "", 0);
        f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("addButton")->click();
        QVERIFY(f.dialog->m_operations.IsEmpty());

        f.Fill("/a", "", 1);
        f.prompt.ExpectMessage(kQuestion, PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Cancel);
        f.Button("addButton")->click();
        QVERIFY(f.dialog->m_operations.IsEmpty());

        f.Fill("/a", "", 1);
        f.prompt.ExpectMessage(kQuestion, PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Ok);
        f.Button("addButton")->click();
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);
        QCOMPARE(f.RowTexts(), Strings({"[r] /a", "[w] /a"}));
        // The row buttons are off again and the fields empty.
        QVERIFY(f.Child<QLineEdit>("pathEdit")->text().isEmpty());
        QVERIFY(!f.Button("removeButton")->isEnabled());
        QCOMPARE(f.prompt.Failures(), Strings());

        f.Button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        // The accepted question leaves two entries with the same path, told apart by their type. A
        // path alone therefore does not identify an entry.
        QCOMPARE(f.DocPaths(), Strings({"/a", "/a"}));
        QCOMPARE(f.doc.GetLibraryType(1), 1);
        QVERIFY(f.doc.IsModified());
    }

    void ChangeOfTheSelectedEntry()
    {
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        f.Show();
        f.Select(1);
        QCOMPARE(f.Child<QLineEdit>("pathEdit")->text(), QString("/b"));
        // Change makes no exception for an entry left as it was: path, alias and type all match,
        // so the duplicate message comes and no operation is recorded.
        f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("changeButton")->click(); // unaltered: the entry matches itself
        QVERIFY(f.dialog->m_operations.IsEmpty());

        f.Child<QComboBox>("typeList")->setCurrentIndex(2); // no question for its own entry
        f.Button("changeButton")->click();
        // One Change is recorded as two operations, where one Add counts as one. Tests that count
        // operations have to allow for this.
        QCOMPARE(f.dialog->m_operations.GetCount(), 2);
        QCOMPARE(f.RowTexts(), Strings({"[r] /a", "[rm] /b"}));
        f.Button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.DocPaths(), Strings({"/a", "/b"}));
        QCOMPARE(f.doc.GetLibraryType(1), 2);
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    // A row moved first is still its own entry: no question when only its type changes.
    void ChangeOfAMovedEntry()
    {
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        f.Show();
        f.Select(1);
        f.Button("moveUpButton")->click();
        QCOMPARE(f.Child<QLineEdit>("pathEdit")->text(), QString("/b"));
        // The row for /b is now row 0 while the document still has it at index 1. Matching by row
        // number would take /b for a stranger and ask the question, so the row must remember which
        // document entry it came from.
        f.Child<QComboBox>("typeList")->setCurrentIndex(1);
        f.Button("changeButton")->click();
        QCOMPARE(f.RowTexts(), Strings({"[w] /b", "[r] /a"}));
        QCOMPARE(f.prompt.Failures(), Strings());
        f.Button("okButton")->click();
        QCOMPARE(f.DocPaths(), Strings({"/b", "/a"}));
        QCOMPARE(f.doc.GetLibraryType(0), int(LibWriteable));
    }

    void AliasIsTrimmedAndMayNotStartWithADigit()
    {
        DialogFixture f({});
        f.Show();
        // Stored as "std": the outer blanks and the parentheses go. The parentheses in the row
        // text below are added again for display.
        f.Fill("/x", "  (std) ", 0);
        f.Button("addButton")->click();
        QCOMPARE(f.RowTexts(), Strings({"[r] /x (std)"}));
        f.Fill("/y", "9lib", 0);
        f.prompt.ExpectMessage("Alias strings may not start with the digits 0-9.", PromptIcon::Error);
        f.Button("addButton")->click();
        // Still the one operation of the first Add; the refused alias "9lib" recorded nothing.
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);
        f.Button("okButton")->click();
        QCOMPARE(f.doc.GetLibraryAlias(0), std::string("std"));
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    void MoveButtonsFollowTheEnds()
    {
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}, {LibReadonly, "/c"}});
        f.Show();
        f.Select(0);
        QVERIFY(!f.Button("moveUpButton")->isEnabled());
        QVERIFY(f.Button("moveDownButton")->isEnabled());
        f.Select(2);
        QVERIFY(f.Button("moveUpButton")->isEnabled());
        QVERIFY(!f.Button("moveDownButton")->isEnabled());
        f.Button("moveUpButton")->click();
        // The selection follows the moved row from 2 to 1. It now stands between two others, so
        // Down comes on again.
        QCOMPARE(f.dialog->m_nSelection, 1);
        QVERIFY(f.Button("moveDownButton")->isEnabled());
        f.Button("okButton")->click();
        QCOMPARE(f.DocPaths(), Strings({"/a", "/c", "/b"}));
    }

    // The duplicate check looks at the document as it stands, and the removal reaches that only at
    // OK. So /a still counts as present although its row is gone, and the one operation left is
    // the removal.
    void RemoveThenAddIsADuplicateOfTheDocument()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        f.Select(0);
        f.Button("removeButton")->click();
        QCOMPARE(f.RowTexts(), Strings());
        f.Fill("/a", "", 0);
        f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("addButton")->click();
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    // A row that Add or Change made earlier in the same dialog is held to the same rules
    // as the document's entries: OK would otherwise write it twice.
    void RowsAddedInTheDialogCountAsEntries_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("same entry") << "std" << 0 << kDuplicate;
        QTest::newRow("capitals and parentheses") << " (STD)" << 0 << kDuplicate;
        QTest::newRow("other type") << "std" << 2 << kQuestion;
    }
    void RowsAddedInTheDialogCountAsEntries()
    {
        QFETCH(QString, alias);
        QFETCH(int, type);
        QFETCH(QString, message);
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}});
        f.Show();
        f.Fill("/lib/std", "std", 0);
        f.Button("addButton")->click();
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);

        // Add again.
        f.Fill("/LIB/std", alias, type);
        // The path differs from the added row in capitals only, so it matches, and the type
        // decides between refusal and question as it does for a document entry.
        if (message == kQuestion)
            f.prompt.ExpectMessage(kQuestion, PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Cancel);
        else
            f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("addButton")->click();
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);

        // Another row changed into the added one.
        f.Select(1);
        f.Fill("/LIB/std", alias, type);
        if (message == kQuestion)
            f.prompt.ExpectMessage(kQuestion, PromptIcon::Question, PromptButtons::OkCancel, PromptAnswer::Cancel);
        else
            f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("changeButton")->click();
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);
        QCOMPARE(f.prompt.Failures(), Strings());

        f.Button("okButton")->click();
        // Neither the second Add nor the Change got through, so /lib/std is written once and /b
        // keeps its place.
        QCOMPARE(f.DocPaths(), Strings({"/a", "/b", "/lib/std"}));
    }

    // The added row itself may be changed, as the document's rows may.
    void ARowAddedInTheDialogMayBeChanged()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        f.Fill("/lib/std", "std", 0);
        f.Button("addButton")->click();
        // The document has one entry, at row 0, so row 1 is the one added a moment ago and has no
        // counterpart in the document yet.
        f.Select(1);
        // Unaltered, or added again while selected: a duplicate, as a document's entry is.
        f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("changeButton")->click();
        f.Select(1);
        f.prompt.ExpectMessage(kDuplicate, PromptIcon::Exclamation);
        f.Button("addButton")->click();
        QCOMPARE(f.dialog->m_operations.GetCount(), 1);
        f.Select(1);
        f.Fill("/lib/std", "std", 2); // no question for its own entry
        f.Button("changeButton")->click();
        QCOMPARE(f.RowTexts(), Strings({"[r] /a", "[rm] /lib/std (std)"}));
        QCOMPARE(f.prompt.Failures(), Strings());
        f.Button("okButton")->click();
        // One entry, not two: the changed row replaces the pending addition, and the document
        // receives it with the new type.
        QCOMPARE(f.DocPaths(), Strings({"/a", "/lib/std"}));
        QCOMPARE(f.doc.GetLibraryType(1), int(LibMegafile));
    }

    void LibraryInUseCannotBeRemovedOrChanged()
    {
        CFakeEditor editor;
        DialogFixture f({{LibReadonly, "/a"}}, &editor);
        editor.m_answer = false; // the editor keeps it from now on
        f.Show();
        f.Select(0);
        QVERIFY(!f.Button("removeButton")->isEnabled());
        QVERIFY(!f.Button("changeButton")->isEnabled());
        QCOMPARE(f.Child<QLabel>("statusLine")->text(), QString("Library is in use"));
        // Selecting the row asks the editor, and its refusal blocks Change as well as Remove. Row
        // 0 is position 1 to the editor.
        QCOMPARE(editor.m_calls.back(), std::string("can-remove 1"));
    }

    void PartlyFailedOkShowsTheDocumentAndStaysOpen()
    {
        CEditorRefusingRemoval editor;
        DialogFixture f({{LibReadonly, "/a"}, {LibReadonly, "/b"}}, &editor);
        f.Show();
        // An addition that succeeds is paired with a removal that fails, so the OK below is
        // carried out in part.
        f.Fill("/c", "", 0);
        f.Button("addButton")->click();
        f.Select(0);
        f.Button("removeButton")->click();
        f.prompt.ExpectMessage("Failed deleting /a\nLibrary is in use.", PromptIcon::Exclamation);
        f.Button("okButton")->click();
        QVERIFY(f.dialog->isVisible());
        // The rows are read anew from the document: /a is back because its removal failed, and /c
        // is there because it was really added.
        QCOMPARE(f.RowTexts(), Strings({"[r] /a", "[r] /b", "[r] /c"}));
        // The recorded operations are dropped even though one failed; a second OK would otherwise
        // add /c again.
        QVERIFY(f.dialog->m_operations.IsEmpty());
        QVERIFY(f.doc.IsModified());
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    void PresetSelectionNamesTheDocumentsEntryAfterAPrimaryEntry()
    {
        DialogFixture f({{LibPrimary, "/p"}, {LibReadonly, "/a"}, {LibWriteable, "/b"}});
        // A document index, not a row. The Primary entry /p at index 0 has no row, so index 2
        // becomes row 1, as checked below.
        f.dialog->m_nInitialSelection = 2;
        f.dialog->m_strPath = "/b";
        f.dialog->m_nType = LibWriteable;
        f.Show();
        QCOMPARE(f.dialog->m_nSelection, 1);
        QCOMPARE(f.Rows()->GetItemIndex(f.Rows()->GetCurrentItem()), 1);
        QCOMPARE(f.Child<QLineEdit>("pathEdit")->text(), QString("/b"));
        f.Button("removeButton")->click();
        f.Button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        // The mapping has to work backwards too: removing row 1 must take out document entry 2.
        // Using the row number directly would have removed /a.
        QCOMPARE(f.DocPaths(), Strings({"/p", "/a"}));
    }

    void DocumentLibraryTypeIsNoneOnlyWhereTheDocumentHasNoEntry()
    {
        // A file may hold the code -1, which the document also answers for no entry.
        const auto stored = static_cast<LibraryType>(-1);
        DialogFixture f({{LibWriteable, "/a"}, {stored, "/b"}});
        QCOMPARE(f.doc.GetNumLibraries(), 2);
        // A stored code of -1 still counts as a chosen type and differs from the empty
        // ChosenLibraryType(). Only indexes outside the document's range, here -1 and 2, give the
        // empty one, so callers must not test for the code -1 to detect a missing entry.
        QCOMPARE(DocumentLibraryType(f.doc, 0), ChosenLibraryType(LibWriteable));
        QCOMPARE(DocumentLibraryType(f.doc, 1), ChosenLibraryType(stored));
        QCOMPARE(DocumentLibraryType(f.doc, -1), ChosenLibraryType());
        QCOMPARE(DocumentLibraryType(f.doc, 2), ChosenLibraryType());
    }

    void BrowseFillsAliasAndTypeInBothDialogs()
    {
        // Deletes the directory tree when it goes out of scope, so the three test libraries leave
        // nothing behind.
        QTemporaryDir root;
        const QString named = root.filePath("named"), mega = root.filePath("mega"), plain = root.filePath("plain");
        for (const QString &dir : {named, mega, plain})
            QVERIFY(QDir().mkpath(dir));
        WriteFile(named + "/lib.cfg", "ALIAS mylib\n");
        // An empty file is enough: the .lib name makes the directory a megafile library, not its
        // content.
        WriteFile(mega + "/sch.lib", "");

        DialogFixture f({});
        f.Show();
        // Starts with type 1, so that the clearing to -1 after the first Browse can be seen.
        f.Fill("", "", 1);
        f.prompt.ExpectDirectory(named.toStdString());
        f.Button("browseButton")->click();
        QCOMPARE(f.Child<QLineEdit>("pathEdit")->text(), named);
        QCOMPARE(f.Child<QLineEdit>("aliasEdit")->text(), QString("mylib"));
        QCOMPARE(f.Child<QComboBox>("typeList")->currentIndex(), -1); // cleared here
        f.prompt.ExpectDirectory(mega.toStdString());
        f.Button("browseButton")->click();
        QCOMPARE(f.prompt.lastStart, named.toStdString()); // starts where the last one ended
        QCOMPARE(f.Child<QComboBox>("typeList")->currentIndex(), 2);

        // One scripted prompt serves as both constructor arguments, so the directory answers
        // queued on it reach this dialog as well.
        CAddLibDlg add(f.prompt, f.prompt);
        add.show();
        add.findChild<QComboBox *>("typeList")->setCurrentIndex(1);
        f.prompt.ExpectDirectory(plain.toStdString());
        add.findChild<QPushButton *>("browseButton")->click();
        // The two dialogs differ here for a directory that is no megafile library: this one leaves
        // the user's type in place, while the search order dialog clears it. For a megafile
        // directory both set type 2.
        QCOMPARE(add.findChild<QComboBox *>("typeList")->currentIndex(), 1); // kept here
        f.prompt.ExpectDirectory(mega.toStdString());
        add.findChild<QPushButton *>("browseButton")->click();
        QCOMPARE(add.findChild<QComboBox *>("typeList")->currentIndex(), 2);
        QCOMPARE(f.prompt.Failures(), Strings());
    }

    void DefaultAliasComesFromTheFirstLineOfLibCfg_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("alias");
        // The keyword is matched in any letter case and the last word of the line is the alias, so
        // "Alias std parts" gives "parts". Blanks and tabs both separate words. A keyword with no
        // word after it, another keyword or an empty file gives an empty alias.
        QTest::newRow("alias") << QByteArray("alias lib1\n") << "lib1";
        QTest::newRow("last word") << QByteArray("Alias std parts\n") << "parts";
        QTest::newRow("tab") << QByteArray("  ALIAS\tmylib  \n") << "mylib";
        QTest::newRow("single word") << QByteArray("alias\n") << "";
        QTest::newRow("other keyword") << QByteArray("name x\n") << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void DefaultAliasComesFromTheFirstLineOfLibCfg()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, alias);
        QTemporaryDir dir;
        WriteFile(dir.filePath("lib.cfg"), line);
        QCOMPARE(QString::fromStdString(GetDefaultAlias(dir.path().toStdString())), alias);
        // lib.cfg alone does not make a megafile library; the same directory becomes one once a
        // .lib file is added.
        QVERIFY(!IsMegafileDir(dir.path().toStdString()));
        WriteFile(dir.filePath("sym.lib"), "");
        QVERIFY(IsMegafileDir(dir.path().toStdString()));
    }

    void EnterIsOkAndEscapeIsCancel()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        f.Select(0);
        // Gives OK something to apply; without an edit it would end as Rejected, the same result
        // as Escape.
        f.Button("removeButton")->click();
        QTest::keyClick(f.Child<QLineEdit>("aliasEdit"), Qt::Key_Return);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.DocPaths(), Strings());

        DialogFixture g({{LibReadonly, "/a"}});
        g.Show();
        g.Select(0);
        g.Button("removeButton")->click();
        QTest::keyClick(g.dialog.get(), Qt::Key_Escape);
        QVERIFY(!g.dialog->isVisible());
        QCOMPARE(g.dialog->result(), int(QDialog::Rejected));
        // Escape drops the recorded removal, so the document still has /a.
        QCOMPARE(g.DocPaths(), Strings({"/a"}));
    }

    void TabOrderFollowsTheLayout()
    {
        DialogFixture f({{LibReadonly, "/a"}});
        f.Show();
        // The effect line's Details and its table of names (hidden until Details) follow the list.
        QWidget *expected[] = {f.Rows(), f.Button("nameChangeDetailsButton"), f.Child<QWidget>("nameChangeTable"),
                               f.Child<QLineEdit>("pathEdit"), f.Button("browseButton"),
                               f.Child<QLineEdit>("aliasEdit"), f.Child<QComboBox>("typeList"), f.Button("okButton"),
                               f.Button("cancelButton"), f.Button("moveUpButton")};
        QWidget *widget = expected[0];
        for (size_t i = 1; i < std::size(expected); ++i) {
            // The focus chain also holds widgets that take no focus, such as labels, and the
            // dialog itself; both are skipped. Hidden and disabled widgets are not, which is why
            // the hidden table and the disabled Up button can be expected here.
            do
                widget = widget->nextInFocusChain();
            while (widget->focusPolicy() == Qt::NoFocus || widget == f.dialog.get());
            QCOMPARE(widget, expected[i]);
        }
    }

    // The message keeps its first line and names in a second one what is missing.
    void AddLibraryNamesTheMissingField_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("path") << "" << 1 << QString(kEmptyMessage) + "\nThe Path field is empty.";
        QTest::newRow("type") << "/lib/x" << -1
                              << QString(kEmptyMessage) + "\nNo library type is chosen in the Type field.";
        QTest::newRow("both") << "" << -1
                              << QString(kEmptyMessage) +
                                     "\nThe Path field is empty, and no library type is chosen in the Type field.";
    }
    void AddLibraryNamesTheMissingField()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        QFETCH(QString, message);
        CQtScriptedPrompt prompt;
        CAddLibDlg add(prompt, prompt);
        add.show();
        add.findChild<QLineEdit *>("pathEdit")->setText(path);
        add.findChild<QComboBox *>("typeList")->setCurrentIndex(type);
        prompt.ExpectMessage(message.toStdString(), PromptIcon::Error);
        add.findChild<QPushButton *>("okButton")->click();
        // The dialog stays open after the message, so the user can complete the entry without
        // typing it again.
        QVERIFY(add.isVisible());
        QCOMPARE(prompt.Failures(), Strings());
    }

    void AddLibraryOkNeedsPathAndType()
    {
        CQtScriptedPrompt prompt;
        CAddLibDlg add(prompt, prompt);
        add.show();
        QCOMPARE(add.windowTitle(), QString("Add Library"));
        prompt.ExpectMessage(std::string(kEmptyMessage) +
                                 "\nThe Path field is empty, and no library type is chosen in the Type field.",
                             PromptIcon::Error);
        // The refused OK leaves the dialog in use, and the same object is then filled in and
        // accepted.
        add.findChild<QPushButton *>("okButton")->click();
        QVERIFY(add.isVisible());
        add.findChild<QLineEdit *>("pathEdit")->setText("/lib/x");
        add.findChild<QLineEdit *>("aliasEdit")->setText(" 9x ");
        add.findChild<QComboBox *>("typeList")->setCurrentIndex(0);
        add.findChild<QPushButton *>("okButton")->click();
        QCOMPARE(add.result(), int(QDialog::Accepted));
        QCOMPARE(add.m_strPath, std::string("/lib/x"));
        // The alias comes back with its blanks and its leading digit. The trimming and the digit
        // rule belong to the search order dialog, so a caller that takes the alias from here has
        // to apply them itself.
        QCOMPARE(add.m_strAlias, std::string(" 9x ")); // not examined here
        QCOMPARE(add.m_nType, 0);
        QCOMPARE(prompt.Failures(), Strings());
    }

    // Help and F1 open the program's help at each dialog's own topic; without a help
    // service Help is disabled and F1 shows nothing.
    void HelpOpensTheDialogsTopic()
    {
        DialogFixture f({});
        CQtScriptedPrompt prompt;
        CAddLibDlg add(prompt, prompt);
        const std::vector<std::pair<QDialog *, const char *>> dialogs = {{f.dialog.get(), "search-order"},
                                                                          {&add, "add-library"}};
        for (const auto &[dialog, topic] : dialogs) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            auto *help = dialog->findChild<QPushButton *>("helpButton");
            QVERIFY(help != nullptr);
            QVERIFY(!help->isEnabled());
            // Pressed with no help service set, so F1 must cope with its absence.
            QTest::keyClick(dialog, Qt::Key_F1);

            CQuietHelp shown;
            // SetHelpService belongs to the two dialog classes and not to QDialog, so the common
            // pointer has to be traced back to the concrete object.
            if (dialog == &add)
                add.SetHelpService(&shown);
            else
                f.dialog->SetHelpService(&shown);
            QVERIFY(help->isEnabled());
            help->click();
            QTest::keyClick(dialog, Qt::Key_F1);
            const std::pair<std::string, std::string> expected{"quondel.html", topic};
            // Two equal records, one from the button and one from F1, show that both ways lead to
            // the same topic.
            QCOMPARE(shown.topics, (std::vector{expected, expected}));
            QVERIFY(dialog->isVisible());
            dialog->hide();
        }
    }
};

// Runs the private slots as tests, where a slot ending in _data supplies the rows for the test of
// the same name. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestSearchOrderDlg)
#include "test_csearchorderdlg.moc"
