/*
 * Builds the controls and layouts shared by wizard pages and converts text between the model's
 * UTF-8 and Qt's strings. A page first makes its controls, with itself as the parent that owns
 * them, then calls one LayOut function, which installs the page's layout. Such a call is made once
 * per page, since a widget takes only one layout.
 */
#include "wizard/wizardcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *MakeWizardButton(QWidget *parent, const QString &text, const char *name, const QString &accessible)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(accessible);
    // Inside a dialog a push button is auto-default unless told otherwise, and would take Enter
    // when focused.
    button->setAutoDefault(false);
    return button;
}

QLabel *MakeWizardText(QWidget *parent, const QString &text, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

void LayOutListPage(QWidget *page, QLabel *intro, QLabel *label, QWidget *list, QVBoxLayout *buttons, QLabel *about)
{
    label->setBuddy(list);
    list->setMinimumWidth(page->fontMetrics().averageCharWidth() * 44);
    // Goes below the buttons already in the layout and holds them at the top, so the caller adds
    // them all beforehand.
    buttons->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(list, 1, 0);
    grid->addLayout(buttons, 1, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(intro);
    // The grid alone has a stretch, so extra height goes to the list rather than the texts.
    layout->addLayout(grid, 1);
    layout->addWidget(about);
    page->setFocusProxy(list);
}

void LayOutFieldsPage(QWidget *page, QLabel *intro, QLayout *fields, QLabel *about)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(intro);
    layout->addSpacing(6);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(about);
    // Takes the spare height, keeping the fields together at the top.
    layout->addStretch(1);
}

void LayOutTextBeside(QWidget *page, QLabel *intro, QLabel *hint, QLayout *choices, int stretch)
{
    auto *text = new QVBoxLayout;
    text->addWidget(intro);
    text->addWidget(hint);
    text->addStretch(1);
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(text, 1);
    layout->addSpacing(12);
    // With a stretch of 2 against the texts' 1, the choices get about two thirds of the width, as
    // far as minimum sizes allow.
    layout->addLayout(choices, stretch);
}

QLineEdit *MakeWizardEdit(QWidget *parent, const char *name, const QString &accessible)
{
    // A line edit scrolls horizontally by itself.
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessible);
    edit->setMinimumWidth(parent->fontMetrics().averageCharWidth() * 40);
    return edit;
}

QString ControlText(const std::string &value)
{
    // The length is passed along, so a zero byte inside the value does not end the text.
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

std::string EditValue(const QLineEdit *edit)
{
    return edit->text().toUtf8().toStdString();
}
