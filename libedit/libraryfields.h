#pragma once
// The fields both library dialogs share: Path with its Browse button, Alias and the Type
// drop-down list ("Readonly", "Writeable", "Megafile", item index = type code, no item
// chosen at first), inside the "Library Information" group, labels as buddies.

#include <string>

#include "framework/core/usermessage.h"
#include "libedit/chosenlibrarytype.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

struct LibraryFields {
    QGroupBox *group = nullptr;
    QLineEdit *path = nullptr;
    QPushButton *browse = nullptr;
    QLineEdit *alias = nullptr;
    QComboBox *type = nullptr;

    // Builds them as children of parent; their texts are translated in the context
    // LibraryFields, the same in both dialogs.
    void Build(QWidget *parent);
    void Show(const std::string &pathText, const std::string &aliasText, ChosenLibraryType chosen) const;
    std::string Path() const;
    std::string Alias() const;
    // None while no item is chosen.
    ChosenLibraryType Type() const;
};

// The message both dialogs show for a missing path or type.
inline constexpr MessageId kEmptyPathOrTypeMessage{
    "Libedit",
    QT_TRANSLATE_NOOP("Libedit", "You cannot add/change a library with an empty path, or an undefined library type")};
// The same message in the Add Library dialog, with a second line that names what is
// missing.
inline constexpr MessageId kEmptyPathMessage{
    "Libedit", QT_TRANSLATE_NOOP("Libedit", "You cannot add/change a library with an empty path, or an undefined "
                                            "library type\nThe Path field is empty.")};
inline constexpr MessageId kNoTypeMessage{
    "Libedit", QT_TRANSLATE_NOOP("Libedit", "You cannot add/change a library with an empty path, or an undefined "
                                            "library type\nNo library type is chosen in the Type field.")};
inline constexpr MessageId kEmptyPathAndNoTypeMessage{
    "Libedit", QT_TRANSLATE_NOOP("Libedit", "You cannot add/change a library with an empty path, or an undefined "
                                            "library type\nThe Path field is empty, and no library type is chosen "
                                            "in the Type field.")};
// The title of the directory chooser of both dialogs.
inline constexpr MessageId kChooseDirectoryTitle{"Libedit", QT_TRANSLATE_NOOP("Libedit", "Select Directory")};
