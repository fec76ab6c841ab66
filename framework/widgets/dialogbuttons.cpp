#include "framework/widgets/dialogbuttons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("DialogButtons", text);
}

void SetUp(QDialogButtonBox &box, QDialogButtonBox::StandardButton which, const char *text, const char *accessible,
           const char *objectName)
{
    QPushButton *button = box.button(which);
    button->setText(Tr(text));
    button->setAccessibleName(Tr(accessible));
    button->setObjectName(QLatin1String(objectName));
}

} // namespace

QDialogButtonBox *MakeDialogButtons(QDialog &dialog, DialogHelpButton help)
{
    QDialogButtonBox::StandardButtons which = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (help == DialogHelpButton::With)
        which |= QDialogButtonBox::Help;
    auto *buttons = new QDialogButtonBox(which, &dialog);
    buttons->setObjectName(QStringLiteral("buttons"));
    SetUp(*buttons, QDialogButtonBox::Ok, QT_TRANSLATE_NOOP("DialogButtons", "OK"),
          QT_TRANSLATE_NOOP("DialogButtons", "OK"), "okButton");
    SetUp(*buttons, QDialogButtonBox::Cancel, QT_TRANSLATE_NOOP("DialogButtons", "Cancel"),
          QT_TRANSLATE_NOOP("DialogButtons", "Cancel"), "cancelButton");
    if (help == DialogHelpButton::With)
        SetUp(*buttons, QDialogButtonBox::Help, QT_TRANSLATE_NOOP("DialogButtons", "&Help"),
              QT_TRANSLATE_NOOP("DialogButtons", "Help"), "helpButton");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
