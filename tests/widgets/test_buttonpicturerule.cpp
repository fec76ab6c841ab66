// The rule for pictures on buttons: under a style that puts stock pictures on standard
// buttons (as some desktops' do), message boxes and the program's dialog button rows still
// show their texts only, the Help button without its lifebuoy.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "framework/widgets/buttonpicturerule.h"
#include "framework/widgets/dialogbuttons.h"

namespace {

// A desktop style that wants pictures on dialog buttons.
class CPicturesOnButtonsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The buttons of a message box with every answer, and of a dialog's row with Help.
QList<QAbstractButton *> BoxButtons(QMessageBox &box)
{
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No |
                           QMessageBox::Help);
    return box.buttons();
}

QList<QAbstractButton *> RowButtons(QDialog &dialog)
{
    return MakeDialogButtons(dialog, "search-order").box->buttons();
}

int WithPictures(const QList<QAbstractButton *> &buttons)
{
    int count = 0;
    for (QAbstractButton *button : buttons)
        count += button->icon().isNull() ? 0 : 1;
    return count;
}

} // namespace

class TestButtonPictureRule : public QObject {
    Q_OBJECT

private slots:
    void theDesktopStyleAloneWouldPutPicturesOnTheButtons()
    {
        // The fixture shows the fault the rule is there for.
        QApplication::setStyle(new CPicturesOnButtonsStyle);
        QMessageBox box;
        QDialog dialog;
        QCOMPARE(WithPictures(BoxButtons(box)), 5);
        QCOMPARE(WithPictures(RowButtons(dialog)), 3);
    }

    void underTheRuleNoBoxOrDialogButtonHasAPicture()
    {
        QApplication::setStyle(new CButtonPictureStyle(new CPicturesOnButtonsStyle));
        QMessageBox box;
        QDialog dialog;
        const QList<QAbstractButton *> boxButtons = BoxButtons(box);
        const QList<QAbstractButton *> rowButtons = RowButtons(dialog);
        QCOMPARE(boxButtons.size(), 5);
        QCOMPARE(rowButtons.size(), 3);
        QCOMPARE(WithPictures(boxButtons), 0);
        QCOMPARE(WithPictures(rowButtons), 0);
        QVERIFY(dialog.findChild<QPushButton *>("helpButton")->icon().isNull());
    }

    void applyingTheRuleKeepsTheStyleInUseForEverythingElse()
    {
        QApplication::setStyle(QStringLiteral("Fusion"));
        ApplyButtonPictureRule();
        auto *style = dynamic_cast<CButtonPictureStyle *>(QApplication::style());
        QVERIFY(style != nullptr);
        QCOMPARE(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
        QCOMPARE(style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons), 0);
        QMessageBox box;
        QCOMPARE(WithPictures(BoxButtons(box)), 0);
    }
};

QTEST_MAIN(TestButtonPictureRule)
#include "test_buttonpicturerule.moc"
