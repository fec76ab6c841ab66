// The Check Project dialog: one row a finding with the entry it concerns, a sound project
// said to be sound, accessible names on every control, Help at its topic.

#include <QLabel>
#include <QListWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "framework/core/idirectorychooser.h"

#include "tests/support/cquiethelp.h"
#include "project/libraryrules.h"
#include "project/projectcheck.h"
#include "view/ccheckprojectdlg.h"

namespace {

// Answers each question for a directory with the one it was given, and counts them.
class CFixedChooser : public IDirectoryChooser {
public:
    explicit CFixedChooser(std::optional<std::string> answer) : m_answer(std::move(answer)) {}
    // The proposed start directory is ignored. The titles are kept so that a test can see both how
    // often the user was asked and with which question.
    std::optional<std::string> ChooseDirectory(const MessageId &title, const std::string &) override
    {
        titles.push_back(title.text);
        return m_answer;
    }
    std::vector<std::string> titles;

private:
    std::optional<std::string> m_answer;
};

// Keeps the order of the rows, so comparing the result also checks how the places are ranked.
QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and each builds its dialog from hand-made
// findings and entries, with no project behind them. A finding counts entries from 0 and uses -1
// for the primary directory, while the texts shown count from 1. The search for a lost library
// goes through LibraryRelocationServices, whose callbacks here are lambdas over local variables,
// so a test can change the roots or the answer between two clicks.
class TestCheckProjectDlg : public QObject {
    Q_OBJECT

private slots:
    void listsEachFindingWithItsEntry()
    {
        const std::vector<KpjEntry> entries = {{"/lib/std", "std", LibReadonly}, {"/lib/std", "std", LibWriteable},
                                               {"/gone", "", LibWriteable}};
        // The first finding says that entry index 1 duplicates index 0, which the row shows as
        // "Entry 2" and "entry 1". An entry without an alias, such as /gone, is shown without
        // parentheses.
        const std::vector<ProjectFinding> findings = {
            {ProjectFinding::DuplicateOtherType, 1, 0, UserMessage(kDuplicateOtherTypeFormat, {"1"})},
            {ProjectFinding::MissingLibrary, 2, -1, UserMessage(kNoDirectoryFormat, {"/gone"})},
            {ProjectFinding::PrimaryMissing, -1, -1, UserMessage(kPrimaryMissingFormat, {"/p"})},
        };
        CCheckProjectDlg dialog(findings, entries);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Check Project"));
        QCOMPARE(dialog.Summary()->text(), QStringLiteral("The check found 3 problems:"));
        QListWidget *list = dialog.FindingList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(),
                 QStringLiteral("Entry 2, /lib/std (std): Duplicates entry 1 with another access type."));
        QCOMPARE(list->item(1)->text(), QStringLiteral("Entry 3, /gone: The directory /gone does not exist."));
        QCOMPARE(list->item(2)->text(), QStringLiteral("Primary directory: The primary directory /p does not exist."));
        QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 1); // the index, from 0
        // The -1 travels unchanged as the row's data, so a row about the primary directory can be
        // told from one about an entry.
        QCOMPARE(list->item(2)->data(Qt::UserRole).toInt(), -1);
    }

    // A missing library's row: Find... proposes the places under the roots, best first, and
    // Use this hands the chosen one on as the entry's new path.
    void aMissingLibraryIsFoundAgainAndAPlaceTaken()
    {
        QTemporaryDir scratch;
        // Resolves links in the temporary path, so that the expected texts are built on the real
        // directory.
        const QString root = QDir(scratch.path()).canonicalPath();
        for (const char *dir : {"a/lib/std/sym", "b/std/sym", "c/mega"})
            QVERIFY(QDir(root).mkpath(QLatin1String(dir)));
        // The library for the megafile entry: a directory with an empty sym.lib is enough for the
        // search to offer it.
        QFile mega(root + QStringLiteral("/c/mega/sym.lib"));
        QVERIFY(mega.open(QIODevice::WriteOnly));
        mega.close();
        const std::string base = root.toStdString();

        const std::vector<KpjEntry> entries = {{"/old/lib/std", "std", LibReadonly}, {"/lib/ok", "", LibWriteable},
                                               {"/old/mega", "", LibMegafile}};
        // Rows 0 and 2 are about libraries that are gone, one a directory and one a megafile, and
        // both can be searched for. Row 1 lies between them as the kind that cannot.
        const std::vector<ProjectFinding> findings = {
            {ProjectFinding::MissingLibrary, 0, -1, UserMessage(kNoDirectoryFormat, {"/old/lib/std"})},
            {ProjectFinding::Duplicate, 1, 0, UserMessage(kDuplicateFormat, {"1"})},
            {ProjectFinding::MegafileWithoutLibs, 2, -1, UserMessage(kNoMegafilesFormat, {"/old/mega"})},
        };
        CCheckProjectDlg dialog(findings, entries);
        QVERIFY(dialog.FindButton()->isHidden()); // nothing to find with until services are given
        std::vector<std::string> roots = {base};
        std::vector<std::pair<int, std::string>> used;
        bool refuse = true;
        LibraryRelocationServices services;
        // The roots are captured by reference and asked for at each search, so clearing the vector
        // further down takes effect without calling SetRelocation again.
        services.roots = [&roots] { return roots; };
        // Records the call before answering, so a refused attempt is counted in used as well.
        services.use = [&](int index, const std::string &path) {
            used.emplace_back(index, path);
            return !refuse;
        };
        CFixedChooser chooser(base);
        services.chooser = &chooser;
        dialog.SetRelocation(services);
        // isHidden tells the button's own state and works although the dialog is never shown. The
        // button is there now, but stays disabled until a row with a missing library is current.
        QVERIFY(!dialog.FindButton()->isHidden());
        QVERIFY(!dialog.FindButton()->isEnabled());

        QListWidget *list = dialog.FindingList();
        list->setCurrentRow(1); // a duplicate is not missing
        QVERIFY(!dialog.FindButton()->isEnabled());
        list->setCurrentRow(0);
        QVERIFY(dialog.FindButton()->isEnabled());
        QVERIFY(!dialog.UseButton()->isEnabled());
        QVERIFY(dialog.PlaceList()->isHidden()); // no room for places before a search
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        QVERIFY(!dialog.PlaceList()->isHidden());
        // The lost path is /old/lib/std. The place a/lib/std shares its last two names and b/std
        // only the last one, so the longer match comes first.
        QCOMPARE(Texts(dialog.PlaceList()), QStringList({root + "/a/lib/std", root + "/b/std"}));
        QCOMPARE(dialog.FindStatus()->text(), QStringLiteral("Places found: 2."));
        // The button is ready straight after the search, without the test having picked a place.
        QVERIFY(dialog.UseButton()->isEnabled());

        // Refused (the failure is the caller's to show): the finding stays as it was.
        dialog.PlaceList()->setCurrentRow(1);
        QTest::mouseClick(dialog.UseButton(), Qt::LeftButton);
        // The callback was asked once and answered false, so the dialog reports no change and the
        // search can be repeated.
        QCOMPARE(used.size(), size_t(1));
        QVERIFY(!dialog.ChangedLibraries());
        QVERIFY(dialog.FindButton()->isEnabled());

        refuse = false;
        // The second place is still selected after the refusal, so the same click now hands on
        // b/std.
        QTest::mouseClick(dialog.UseButton(), Qt::LeftButton);
        QCOMPARE(used.size(), size_t(2));
        QCOMPARE(used.back(), std::make_pair(0, base + "/b/std"));
        QVERIFY(dialog.ChangedLibraries());
        // The row is rewritten with the new path and keeps its alias. Both %1 are filled by the
        // single arg call.
        QCOMPARE(list->item(0)->text(), QStringLiteral("Entry 1, %1/b/std (std): Found again: the library is now at "
                                                       "%1/b/std.").arg(root));
        // A settled finding cannot be searched again, and its places are cleared so that none can
        // be taken twice.
        QVERIFY(!dialog.FindButton()->isEnabled());
        QCOMPARE(dialog.PlaceList()->count(), 0);

        // Without roots the user is asked where to search.
        roots.clear();
        list->setCurrentRow(2);
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        // One title in all: the earlier search had roots and did not ask. The directory the
        // chooser answers serves as the root for this search.
        QCOMPARE(chooser.titles, std::vector<std::string>{"Search for the library under"});
        QCOMPARE(Texts(dialog.PlaceList()), QStringList({root + "/c/mega"}));
        QTest::keyClick(dialog.PlaceList(), Qt::Key_Return); // Return on a place takes it too
        QCOMPARE(used.back(), std::make_pair(2, base + "/c/mega"));
    }

    // No chooser is set here, so with an empty list of roots there is nobody to ask and the status
    // line has to explain why nothing was searched.
    void withoutRootsOrAPlaceTheStatusSaysSo()
    {
        const std::vector<ProjectFinding> findings = {
            {ProjectFinding::MissingLibrary, 0, -1, UserMessage(kNoDirectoryFormat, {"/old/nowhere"})}};
        CCheckProjectDlg dialog(findings, {{"/old/nowhere", "", LibReadonly}});
        QTemporaryDir scratch;
        std::vector<std::string> roots;
        LibraryRelocationServices services;
        services.roots = [&roots] { return roots; };
        dialog.SetRelocation(services);
        dialog.FindingList()->setCurrentRow(0);
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        QCOMPARE(dialog.FindStatus()->text(), QStringLiteral("No search roots are set."));
        // The first root is an empty directory that can be read and the second does not exist. One
        // directory is therefore counted as unreadable, and the tool tip names it.
        roots = {scratch.path().toStdString(), scratch.path().toStdString() + "/gone"};
        QTest::mouseClick(dialog.FindButton(), Qt::LeftButton);
        QCOMPARE(dialog.FindStatus()->text(), QStringLiteral("No place was found under the search roots. Directories "
                                                             "that could not be read: 1."));
        QVERIFY(dialog.FindStatus()->toolTip().contains(QStringLiteral("/gone could not be read")));
        QVERIFY(!dialog.UseButton()->isEnabled());
    }

    void detailsShowTheHiddenNamesGroupedByTheWinner()
    {
        const std::vector<KpjEntry> entries = {{"/lib/std", "std", LibReadonly}, {"/lib/own", "", LibWriteable}};
        ProjectFinding byStd{ProjectFinding::ShadowedNames, 0, -1, UserMessage(kShadowedNamesFormat, {"2"})};
        // The number in a hidden name is the index of the entry whose symbol or schematic is
        // covered, not of the one that wins: 1 is shown as "Entry 2, /lib/own" in the third
        // column.
        byStd.hidden = {{"sym", "res.sym", 1}, {"sch", "top", 1}};
        ProjectFinding byPrimary{ProjectFinding::ShadowedNames, -1, -1, UserMessage(kShadowedNamesFormat, {"1"})};
        byPrimary.hidden = {{"sym", "cap.sym", 0}};
        CCheckProjectDlg dialog({byStd, byPrimary}, entries);
        QCOMPARE(dialog.FindingList()->item(0)->text(),
                 QStringLiteral("Entry 1, /lib/std (std): Hides 2 same-named symbols or schematics of later libraries."));
        QPushButton *details = dialog.DetailsButton();
        QTreeWidget *hidden = dialog.HiddenNames();
        QVERIFY(details && hidden);
        QCOMPARE(details->accessibleName(), QStringLiteral("Details"));
        // The dialog must be shown first, since isVisible is true for a child only when its
        // parents are visible too.
        dialog.show();
        QVERIFY(hidden->isHidden());
        details->click();
        QVERIFY(hidden->isVisible());
        // There is one top row for each finding, and the names it hides are its children.
        QCOMPARE(hidden->topLevelItemCount(), 2);
        QTreeWidgetItem *std = hidden->topLevelItem(0);
        QCOMPARE(std->text(0), QStringLiteral("Entry 1, /lib/std (std): 2 hidden"));
        QCOMPARE(std->childCount(), 2);
        QCOMPARE(std->child(0)->text(0), QStringLiteral("res.sym"));
        QCOMPARE(std->child(0)->text(1), QStringLiteral("Symbol"));
        QCOMPARE(std->child(0)->text(2), QStringLiteral("Entry 2, /lib/own"));
        QCOMPARE(std->child(1)->text(1), QStringLiteral("Schematic"));
        QCOMPARE(hidden->topLevelItem(1)->text(0), QStringLiteral("Primary directory: 1 hidden"));
        // Here the loser is entry 0: the primary directory covers cap.sym of the first library,
        // which itself wins over the second one in the row above.
        QCOMPARE(hidden->topLevelItem(1)->child(0)->text(2), QStringLiteral("Entry 1, /lib/std (std)"));
        details->click();
        QVERIFY(hidden->isHidden());
    }

    void withoutHiddenNamesThereAreNoDetails()
    {
        CCheckProjectDlg dialog({{ProjectFinding::PrimaryMissing, -1, -1, UserMessage(kPrimaryMissingFormat, {"/p"})}},
                                {});
        // Both are absent, not merely hidden: the accessor answers null and no tree exists among
        // the dialog's children. Code that uses the accessor has to check for that.
        QVERIFY(!dialog.DetailsButton());
        QVERIFY(!dialog.findChild<QTreeWidget *>());
    }

    void aSoundProjectIsSaidToBeSound()
    {
        // With no findings the summary carries the whole message, and the empty list is hidden.
        CCheckProjectDlg dialog({}, {});
        QCOMPARE(dialog.Summary()->text(), QStringLiteral("The project is sound: nothing was found."));
        QVERIFY(dialog.FindingList()->isHidden());
    }

    void okClosesAndHelpOpensTheTopic()
    {
        CCheckProjectDlg dialog({}, {});
        // The buttons are looked up by object name, so renaming them in the dialog makes this test
        // fail at the check below.
        auto *help = dialog.findChild<QPushButton *>(QStringLiteral("helpButton"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
        QVERIFY(help && ok);
        QVERIFY(!help->isEnabled()); // no help service: nothing to open
        CQuietHelp service;
        dialog.SetHelpService(&service);
        QVERIFY(help->isEnabled());
        help->click();
        QCOMPARE(service.topics.size(), size_t(1));
        // Help was clicked once and must ask for the dialog's own topic.
        QCOMPARE(service.topics[0].second, std::string("check-project"));
        dialog.show();
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Widgets without an object name are passed over, so a new control is checked only once it
        // has one. Children of a list widget are left out because Qt itself names parts such as
        // the viewport.
        for (QWidget *widget : dialog.findChildren<QWidget *>()) {
            // Every control; the button row is only their container.
            if (!widget->objectName().isEmpty() && !qobject_cast<QListWidget *>(widget->parentWidget()) &&
                !qobject_cast<QDialogButtonBox *>(widget))
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
    }
};

// Supplies main with an application object and runs the slots. The generated moc file has to be
// included after the class because the class is declared in this source file and not in a header.
QTEST_MAIN(TestCheckProjectDlg)
#include "test_ccheckprojectdlg.moc"
