// The wizard's library list: one row per entry with its label and picture, the current
// row's entry and position, and selecting by position.

#include <QTest>

#include "libedit/cwizlibtree.h"
#include "framework/widgets/programpictures.h"
#include "project/clibrarygroup.h"

class TestWizLibTree : public QObject {
    Q_OBJECT

private slots:
    void rowsShowTheEntriesAndSelectByPosition()
    {
        CLibraryGroup group;
        group.Add(LibReadonly, "/no/such/lib", "std");
        group.Add(LibWriteable, "/", "");
        CWizLibTree tree;
        tree.SetupImages();
        tree.Fill(group);
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.topLevelItem(0)->text(0), QString("/no/such/lib (std)"));
        QCOMPARE(tree.topLevelItem(1)->text(0), QString("/"));
        QCOMPARE(group.GetAt(0)->GetImage(), LibReadonly + kMissingImageOffset);
        QVERIFY(!tree.topLevelItem(0)->icon(0).isNull());

        QCOMPARE(tree.GetCurrentIndex(), -1);
        QVERIFY(tree.GetCurrentEntry() == nullptr);
        tree.SelectIndex(1);
        QCOMPARE(tree.GetCurrentIndex(), 1);
        QCOMPARE(tree.GetCurrentEntry(), group.GetAt(1));
        tree.SelectIndex(2); // the number of rows: none current
        QCOMPARE(tree.GetCurrentIndex(), -1);
        QVERIFY(tree.GetCurrentEntry() == nullptr);

        // Filled again, the rows follow the list.
        group.Remove(group.GetAt(0));
        tree.Fill(group);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->text(0), QString("/"));
    }

    void everyPictureIndexHasItsPicture()
    {
        for (int image = 0; image < 8; ++image)
            QVERIFY2(!ProgramPicture(LibraryImageBitmap(image)).isNull(), QByteArray::number(image));
        QCOMPARE(LibraryImageBitmap(8), 0);
        QCOMPARE(LibraryImageBitmap(-1), 0);
    }
};

QTEST_MAIN(TestWizLibTree)
#include "test_cwizlibtree.moc"
