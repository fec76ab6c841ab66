/*
 * Builds a dialog's button box from the standard buttons asked for, then gives each one its text
 * and names and connects the box to the dialog. The box and the help object are made with the
 * dialog as their parent or owner, and the returned struct only points to them; the caller still
 * has to place the box in a layout.
 */
#include "framework/widgets/dialogbuttons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

#include "framework/widgets/cdialoghelp.h"

namespace {

// The context must be the one in the QT_TRANSLATE_NOOP marks below, or the translation is not
// found.
QString Tr(const char *text)
{
    return QCoreApplication::translate("DialogButtons", text);
}

QPushButton *SetUp(QDialogButtonBox &box, QDialogButtonBox::StandardButton which, const char *text,
                   const char *accessible, const char *objectName)
{
    // Null for a button the box was not made with, so call this only for buttons in the set.
    QPushButton *button = box.button(which);
    button->setText(Tr(text));
    button->setAccessibleName(Tr(accessible));
    button->setObjectName(QLatin1String(objectName));
    return button;
}

} // namespace

DialogButtons MakeDialogButtons(QDialog &dialog, const char *helpTopic, DialogCancelButton cancel)
{
    QDialogButtonBox::StandardButtons which = QDialogButtonBox::Ok;
    if (cancel == DialogCancelButton::With)
        which |= QDialogButtonBox::Cancel;
    // Only a null topic leaves Help out; an empty string still counts as one.
    if (helpTopic != nullptr)
        which |= QDialogButtonBox::Help;
    DialogButtons buttons;
    buttons.box = new QDialogButtonBox(which, &dialog);
    buttons.box->setObjectName(QStringLiteral("buttons"));
    SetUp(*buttons.box, QDialogButtonBox::Ok, QT_TRANSLATE_NOOP("DialogButtons", "OK"),
          QT_TRANSLATE_NOOP("DialogButtons", "OK"), "okButton")
        ->setDefault(true);
    if (cancel == DialogCancelButton::With)
        SetUp(*buttons.box, QDialogButtonBox::Cancel, QT_TRANSLATE_NOOP("DialogButtons", "Cancel"),
              QT_TRANSLATE_NOOP("DialogButtons", "Cancel"), "cancelButton");
    if (helpTopic != nullptr) {
        QPushButton *help = SetUp(*buttons.box, QDialogButtonBox::Help, QT_TRANSLATE_NOOP("DialogButtons", "&Help"),
                                  QT_TRANSLATE_NOOP("DialogButtons", "Help"), "helpButton");
        buttons.help = new CDialogHelp(dialog, *help, helpTopic);
    }
    QObject::connect(buttons.box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons.box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
