/*
 * Builds, fills and reads the widgets for a library's path, alias and type. Build must run first,
 * as the other methods use its pointers without a test. The widgets belong to the group and the
 * group to parent, so Qt deletes them and the pointers must not be used after that.
 */
#include "libedit/libraryfields.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Tr(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

QLabel *Label(const char *context, const char *text, QWidget *buddy, const char *name, QWidget *parent)
{
    auto *label = new QLabel(Tr(context, text), parent);
    // Pressing the label's mnemonic key moves the focus to the buddy.
    label->setBuddy(buddy);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

void LibraryFields::Build(QWidget *parent, const char *context)
{
    group = new QGroupBox(Tr(context, "Library Information"), parent);
    group->setObjectName(QStringLiteral("libraryInformation"));

    path = new QLineEdit(group);
    path->setObjectName(QStringLiteral("pathEdit"));
    path->setAccessibleName(Tr(context, "Path"));
    browse = new QPushButton(Tr(context, "&Browse..."), group);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setAccessibleName(Tr(context, "Browse"));
    // A push button in a dialog is auto-default at first; without this, Enter in a field could
    // press Browse.
    browse->setAutoDefault(false);
    alias = new QLineEdit(group);
    alias->setObjectName(QStringLiteral("aliasEdit"));
    alias->setAccessibleName(Tr(context, "Alias"));
    type = new QComboBox(group);
    type->setObjectName(QStringLiteral("typeList"));
    type->setAccessibleName(Tr(context, "Type"));
    // The order fixes the type codes: 0 Readonly, 1 Writeable, 2 Megafile.
    type->addItems({Tr(context, "Readonly"), Tr(context, "Writeable"), Tr(context, "Megafile")});
    type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Adding items to an empty combo box selects the first one, so the choice is cleared only
    // after addItems.
    type->setCurrentIndex(-1);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(path, 1);
    pathRow->addWidget(browse);
    auto *form = new QFormLayout(group);
    // The form takes over pathRow, which was made without a parent.
    form->addRow(Label(context, "&Path:", path, "pathLabel", group), pathRow);
    form->addRow(Label(context, "&Alias:", alias, "aliasLabel", group), alias);
    form->addRow(Label(context, "&Type:", type, "typeLabel", group), type);
}

void LibraryFields::Show(const std::string &pathText, const std::string &aliasText, int typeCode) const
{
    path->setText(QString::fromStdString(pathText));
    alias->setText(QString::fromStdString(aliasText));
    // A code outside 0..2 shows no choice, and Type() then gives -1.
    type->setCurrentIndex(typeCode >= 0 && typeCode < type->count() ? typeCode : -1);
}

std::string LibraryFields::Path() const
{
    return path->text().toStdString();
}

std::string LibraryFields::Alias() const
{
    return alias->text().toStdString();
}

int LibraryFields::Type() const
{
    return type->currentIndex();
}
