#pragma once
// The summary the wizard shows before it makes the new project: one line per value and
// per library. The list's horizontal extent follows its widest line, so that the scroll
// bar reaches the end of a long path.

#include <string>
#include <vector>

#include <QDialog>

class IHelpService;
class QListWidget;

class CNewProjectInfoDlg : public QDialog {
    Q_OBJECT

public:
    // help: the Help button's service (none: no Help button).
    CNewProjectInfoDlg(IHelpService *help, std::string helpFile, QWidget *parent = nullptr);

    // The lines to show, in order; the caller fills them before the dialog opens.
    std::vector<std::string> m_lines;

    // Appends a line, widening the horizontal extent when the line is wider than both the
    // extent and the list's visible area.
    void AddLine(const std::string &text);
    int HorizontalExtent() const { return m_nHorizontalExtent; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    IHelpService *m_pHelp;
    std::string m_strHelpFile;
    QListWidget *m_pList = nullptr;
    int m_nHorizontalExtent = 0;
    bool m_bFilled = false;
};
