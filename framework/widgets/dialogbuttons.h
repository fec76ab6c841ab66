#pragma once
// The button row of the program's dialogs: OK, Cancel and, when asked for, Help, with the
// program's own texts (translated with the program's texts, so that a dialog is in one
// language), object names for tests and accessible names for screen readers. OK and
// Cancel are connected to the dialog's accept() and reject(); Help is left to the dialog.

#include <QDialogButtonBox>

class QDialog;

enum class DialogHelpButton { Without, With };

QDialogButtonBox *MakeDialogButtons(QDialog &dialog, DialogHelpButton help = DialogHelpButton::Without);
