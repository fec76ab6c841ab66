// The Check Project dialog: one row a finding with the entry it concerns, a sound project
// said to be sound, accessible names on every control, Help at its topic.

#include <QLabel>
#include <QListWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "tests/support/cquiethelp.h"
#include "project/libraryrules.h"
#include "project/projectcheck.h"
#include "view/ccheckprojectdlg.h"

class TestCheckProjectDlg : public QObject {
    Q_OBJECT

private slots:
    void listsEachFindingWithItsEntry()
    {
        const std::vector<KpjEntry> entries = {{"/lib/std", "std", LibReadonly}, {"/lib/std", "std", LibWriteable},
                                               {"/gone", "", LibWriteable}};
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
        QCOMPARE(list->item(2)->data(Qt::UserRole).toInt(), -1);
    }

    void detailsShowTheHiddenNamesGroupedByTheWinner()
    {
        const std::vector<KpjEntry> entries = {{"/lib/std", "std", LibReadonly}, {"/lib/own", "", LibWriteable}};
        ProjectFinding byStd{ProjectFinding::ShadowedNames, 0, -1, UserMessage(kShadowedNamesFormat, {"2"})};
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
        dialog.show();
        QVERIFY(hidden->isHidden());
        details->click();
        QVERIFY(hidden->isVisible());
        QCOMPARE(hidden->topLevelItemCount(), 2);
        QTreeWidgetItem *std = hidden->topLevelItem(0);
        QCOMPARE(std->text(0), QStringLiteral("Entry 1, /lib/std (std): 2 hidden"));
        QCOMPARE(std->childCount(), 2);
        QCOMPARE(std->child(0)->text(0), QStringLiteral("res.sym"));
        QCOMPARE(std->child(0)->text(1), QStringLiteral("Symbol"));
        QCOMPARE(std->child(0)->text(2), QStringLiteral("Entry 2, /lib/own"));
        QCOMPARE(std->child(1)->text(1), QStringLiteral("Schematic"));
        QCOMPARE(hidden->topLevelItem(1)->text(0), QStringLiteral("Primary directory: 1 hidden"));
        QCOMPARE(hidden->topLevelItem(1)->child(0)->text(2), QStringLiteral("Entry 1, /lib/std (std)"));
        details->click();
        QVERIFY(hidden->isHidden());
    }

    void withoutHiddenNamesThereAreNoDetails()
    {
        CCheckProjectDlg dialog({{ProjectFinding::PrimaryMissing, -1, -1, UserMessage(kPrimaryMissingFormat, {"/p"})}},
                                {});
        QVERIFY(!dialog.DetailsButton());
        QVERIFY(!dialog.findChild<QTreeWidget *>());
    }

    void aSoundProjectIsSaidToBeSound()
    {
        CCheckProjectDlg dialog({}, {});
        QCOMPARE(dialog.Summary()->text(), QStringLiteral("The project is sound: nothing was found."));
        QVERIFY(dialog.FindingList()->isHidden());
    }

    void okClosesAndHelpOpensTheTopic()
    {
        CCheckProjectDlg dialog({}, {});
        auto *help = dialog.findChild<QPushButton *>(QStringLiteral("helpButton"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
        QVERIFY(help && ok);
        QVERIFY(!help->isEnabled()); // no help service: nothing to open
        CQuietHelp service;
        dialog.SetHelpService(&service);
        QVERIFY(help->isEnabled());
        help->click();
        QCOMPARE(service.topics.size(), size_t(1));
        QCOMPARE(service.topics[0].second, std::string("check-project"));
        dialog.show();
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        for (QWidget *widget : dialog.findChildren<QWidget *>()) {
            // Every control; the button row is only their container.
            if (!widget->objectName().isEmpty() && !qobject_cast<QListWidget *>(widget->parentWidget()) &&
                !qobject_cast<QDialogButtonBox *>(widget))
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
    }
};

QTEST_MAIN(TestCheckProjectDlg)
#include "test_ccheckprojectdlg.moc"
