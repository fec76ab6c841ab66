#pragma once
// The summary the wizard shows before it makes the new project: one line per value and
// per library. The list's horizontal extent follows its widest line, so that the scroll
// bar reaches the end of a long path.

#include <string>
#include <vector>

#include <QDialog>

#include "framework/core/usermessage.h"

class IHelpService;
class QListWidget;

class CNewProjectInfoDlg : public QDialog {
    Q_OBJECT

public:
    // help: the service the Help button and F1 open the wizard's help with (none: Help is
    // disabled).
    explicit CNewProjectInfoDlg(IHelpService *help, QWidget *parent = nullptr);
    static constexpr const char *kHelpTopic = "wizard";

    // The lines of the summary (their argument: the value).
    static constexpr MessageId kNameLine{"Wizard", QT_TRANSLATE_NOOP("Wizard", "Project Name: %s")};
    static constexpr MessageId kLocationLine{"Wizard", QT_TRANSLATE_NOOP("Wizard", "Project File Location: %s")};
    static constexpr MessageId kPrimaryLine{"Wizard", QT_TRANSLATE_NOOP("Wizard", "Primary Directory: %s")};
    static constexpr MessageId kLibrariesLine{"Wizard", QT_TRANSLATE_NOOP("Wizard", "Libraries:")};
    // One library under kLibrariesLine (its label, indented).
    static constexpr MessageId kLibraryLine{"Wizard", QT_TRANSLATE_NOOP("Wizard", "    %s")};

    // The lines to show, in order; the caller fills them before the dialog opens.
    std::vector<UserMessage> m_lines;

    // Appends a line in the program's language, widening the horizontal extent when the
    // line is wider than both the extent and the list's visible area.
    void AddLine(const UserMessage &line);
    int HorizontalExtent() const { return m_nHorizontalExtent; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *m_pList = nullptr;
    int m_nHorizontalExtent = 0;
    bool m_bFilled = false;
};
