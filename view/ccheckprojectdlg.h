#pragma once
// The Check Project dialog: what the project check found, one row a finding, in the user's
// language. It only shows; OK closes it. When names are shadowed, a Details button shows
// the hidden copies grouped by the place that wins.

#include <QDialog>

#include <vector>

#include "project/projectcheck.h"

class CDialogHelp;
class IHelpService;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

class CCheckProjectDlg : public QDialog {
    Q_OBJECT

public:
    // entries: the project's libraries, for the rows' labels (a finding's entry index
    // outside them is shown by number alone).
    CCheckProjectDlg(const std::vector<ProjectFinding> &findings, const std::vector<KpjEntry> &entries,
                     QWidget *parent = nullptr);
    void SetHelpService(IHelpService *help);

    QListWidget *FindingList() const { return m_pList; }
    QLabel *Summary() const { return m_pSummary; }
    // None when no finding hides names.
    QPushButton *DetailsButton() const { return m_pDetails; }
    QTreeWidget *HiddenNames() const { return m_pHidden; }

    static constexpr const char *kHelpTopic = "check-project";

private:
    QLabel *m_pSummary;
    QListWidget *m_pList;
    QPushButton *m_pDetails = nullptr;
    QTreeWidget *m_pHidden = nullptr;
    CDialogHelp *m_pHelp;
};
