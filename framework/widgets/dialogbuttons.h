#pragma once
// The button row of the program's dialogs: OK, Cancel unless left out, and Help when the
// dialog has a help topic, with the program's own texts (translated with the program's
// texts, so that a dialog is in one language), object names for tests and accessible
// names for screen readers. OK and Cancel are connected to the dialog's accept() and
// reject(); Help and F1 open the dialog's topic through its CDialogHelp.

#include <QDialogButtonBox>

class CDialogHelp;
class QDialog;

enum class DialogCancelButton { With, Without };

struct DialogButtons {
    QDialogButtonBox *box = nullptr;
    CDialogHelp *help = nullptr; // none without a help topic; a child of the dialog
};

DialogButtons MakeDialogButtons(QDialog &dialog, const char *helpTopic = nullptr,
                                DialogCancelButton cancel = DialogCancelButton::With);
