#pragma once
// The suite's About box: the program's title and version, the texts it is given (any of
// them may be absent), the suite's picture and an OK button. Shown modally; closed before the call returns.

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    using Texts = std::array<std::optional<std::string>, 6>;

    explicit CAboutDlg(const Texts &texts, QWidget *parent = nullptr);

    // Shows the box and returns when it is closed.
    static void DoHelpAbout(const Texts &texts, QWidget *parent);
};
