#pragma once
// The controls every wizard page builds the same way.

#include <string>

#include <QString>

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A push button that leaves Enter to the wizard's Next (or Finish).
QPushButton *MakeWizardButton(QWidget *parent, const QString &text, const char *name, const QString &accessible);
// A wrapped static text.
QLabel *MakeWizardText(QWidget *parent, const QString &text, const char *name);
// The layout of a page around a list: the intro, the list's label, the list with its
// buttons beside it, the text about the page at the bottom.
void LayOutListPage(QWidget *page, QLabel *intro, QLabel *label, QWidget *list, QVBoxLayout *buttons, QLabel *about);
// The layout of a page of fields: the intro, the fields, the text about the page.
void LayOutFieldsPage(QWidget *page, QLabel *intro, QLayout *fields, QLabel *about);
// The layout of a page whose texts stand to the left of its choices (stretch: the
// choices' share of the width, the texts having one).
void LayOutTextBeside(QWidget *page, QLabel *intro, QLabel *hint, QLayout *choices, int stretch);
// A line edit for a path or name: wide enough to read one.
QLineEdit *MakeWizardEdit(QWidget *parent, const char *name, const QString &accessible);
// A value of the model (UTF-8) as a control shows it, and a line edit's text as the model's.
QString ControlText(const std::string &value);
std::string EditValue(const QLineEdit *edit);
