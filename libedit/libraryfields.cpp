/*
 * Builds the shared group of library fields and moves values between its widgets and plain strings
 * with an optional type. Build has to run before the other methods, as the widget pointers are
 * null until then. The widgets belong to the Qt parent and the struct merely points at them, so it
 * must not be used after the parent is destroyed. The combo box index serves as the type code in
 * both directions, which ties the order of its items to LibraryType.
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

// Callers mark text with QT_TRANSLATE_NOOP, because the translation tools cannot collect a string
// that reaches translate() through a variable. The buddy is what lets the label's & letter move
// the focus to its field.
QLabel *Label(const char *text, QWidget *buddy, const char *name, QWidget *parent)
{
    auto *label = new QLabel(QCoreApplication::translate("LibraryFields", text), parent);
    label->setBuddy(buddy);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

void LibraryFields::Build(QWidget *parent)
{
    group = new QGroupBox(QCoreApplication::translate("LibraryFields", "Library Information"), parent);
    group->setObjectName(QStringLiteral("libraryInformation"));

    path = new QLineEdit(group);
    path->setObjectName(QStringLiteral("pathEdit"));
    path->setAccessibleName(QCoreApplication::translate("LibraryFields", "Path"));
    browse = new QPushButton(QCoreApplication::translate("LibraryFields", "&Browse..."), group);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setAccessibleName(QCoreApplication::translate("LibraryFields", "Browse"));
    // A push button in a QDialog is auto-default, and Enter could then press Browse.
    browse->setAutoDefault(false);
    alias = new QLineEdit(group);
    alias->setObjectName(QStringLiteral("aliasEdit"));
    alias->setAccessibleName(QCoreApplication::translate("LibraryFields", "Alias"));
    type = new QComboBox(group);
    type->setObjectName(QStringLiteral("typeList"));
    type->setAccessibleName(QCoreApplication::translate("LibraryFields", "Type"));
    // Type() casts the item index, so this order must follow the type codes: the third item,
    // Megafile, is read back as code 2.
    type->addItems({QCoreApplication::translate("LibraryFields", "Readonly"),
                    QCoreApplication::translate("LibraryFields", "Writeable"),
                    QCoreApplication::translate("LibraryFields", "Megafile")});
    type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Adding items to an empty combo box selects the first one; without this, Readonly would count
    // as chosen.
    type->setCurrentIndex(-1);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(path, 1);
    pathRow->addWidget(browse);
    auto *form = new QFormLayout(group);
    form->addRow(Label(QT_TRANSLATE_NOOP("LibraryFields", "&Path:"), path, "pathLabel", group), pathRow);
    form->addRow(Label(QT_TRANSLATE_NOOP("LibraryFields", "&Alias:"), alias, "aliasLabel", group), alias);
    form->addRow(Label(QT_TRANSLATE_NOOP("LibraryFields", "&Type:"), type, "typeLabel", group), type);
}

void LibraryFields::Show(const std::string &pathText, const std::string &aliasText, ChosenLibraryType chosen) const
{
    path->setText(QString::fromStdString(pathText));
    alias->setText(QString::fromStdString(aliasText));
    // A type without an item (Primary, a code beyond the names) shows as none chosen.
    const int code = chosen ? static_cast<int>(*chosen) : -1;
    // Code 1 selects Writeable; code 3 is not below the count of 3 and gives -1, after which
    // Type() answers none.
    type->setCurrentIndex(code >= 0 && code < type->count() ? code : -1);
}

// The text goes out in UTF-8 just as typed, with no blanks trimmed.
std::string LibraryFields::Path() const
{
    return path->text().toStdString();
}

std::string LibraryFields::Alias() const
{
    return alias->text().toStdString();
}

ChosenLibraryType LibraryFields::Type() const
{
    const int index = type->currentIndex();
    if (index < 0)
        return std::nullopt;
    return static_cast<LibraryType>(index);
}
