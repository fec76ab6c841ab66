#pragma once
// The OK and Cancel buttons of the library dialogs, named for tests and assistive tools,
// connected to the dialog's accept() and reject().

class QDialog;
class QDialogButtonBox;

QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog);
