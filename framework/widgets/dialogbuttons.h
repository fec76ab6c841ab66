#pragma once
// A standard button of a dialog's button box with the program's own text (translated with
// the dialog's texts, so that the whole dialog is in one language), an object name for
// tests and an accessible name for screen readers and the end-to-end tests.

#include <QDialogButtonBox>
#include <QPushButton>

inline QPushButton *SetUpStandardButton(QDialogButtonBox &box, QDialogButtonBox::StandardButton which,
                                        const QString &text, const char *objectName, const QString &accessibleName)
{
    QPushButton *button = box.button(which);
    button->setText(text);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(accessibleName);
    return button;
}
