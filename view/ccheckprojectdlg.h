#pragma once
// The Check Project dialog: what the project check found, one row a finding, in the user's
// language. OK closes it. When names are shadowed, a Details button shows the hidden
// copies grouped by the place that wins. With relocation services, a missing library's row
// offers Find... (its proposed places under the search roots) and Use this (the library's
// path changed to the chosen place, as one change of the project).

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "project/libraryfinder.h"
#include "project/projectcheck.h"

class CDialogHelp;
class IDirectoryChooser;
class IHelpService;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

// What finding a library again needs of the program around the dialog.
struct LibraryRelocationServices {
    // The search roots as they are now, asked at each Find.
    std::function<std::vector<std::string>()> roots;
    // Asked for a directory to search when there are no roots; none: no question.
    IDirectoryChooser *chooser = nullptr;
    // Gives the entry at index the path, as one change of the project; false when it was
    // refused (the failure has been shown).
    std::function<bool(int index, const std::string &path)> use;
    LibraryFinderLimits limits;
};

class CCheckProjectDlg : public QDialog {
    Q_OBJECT

public:
    // entries: the project's libraries, for the rows' labels (a finding's entry index
    // outside them is shown by number alone).
    CCheckProjectDlg(const std::vector<ProjectFinding> &findings, const std::vector<KpjEntry> &entries,
                     QWidget *parent = nullptr);
    void SetHelpService(IHelpService *help);
    // Shows Find... and Use this; without it they are hidden.
    void SetRelocation(LibraryRelocationServices services);

    QListWidget *FindingList() const { return m_pList; }
    QLabel *Summary() const { return m_pSummary; }
    QListWidget *PlaceList() const { return m_pPlaces; }
    QLabel *FindStatus() const { return m_pFindStatus; }
    QPushButton *FindButton() const { return m_pFind; }
    QPushButton *UseButton() const { return m_pUse; }
    // Whether Use this changed a library (the project then wants saving where an editor
    // follows it).
    bool ChangedLibraries() const { return m_bChanged; }
    // None when no finding hides names.
    QPushButton *DetailsButton() const { return m_pDetails; }
    QTreeWidget *HiddenNames() const { return m_pHidden; }

    static constexpr const char *kHelpTopic = "check-project";

private:
    // The finding of the current row when it is a missing library's not yet found again.
    const ProjectFinding *CurrentMissing() const;
    void UpdateButtons();
    void ShowPlaces(bool show);
    void OnFind();
    void OnUse();

    std::vector<ProjectFinding> m_findings;
    std::vector<KpjEntry> m_entries;
    std::vector<bool> m_found; // per finding: Use this took a place for it
    LibraryRelocationServices m_relocation;
    bool m_bRelocation = false;
    bool m_bChanged = false;
    QLabel *m_pSummary;
    QListWidget *m_pList;
    QPushButton *m_pFind;
    QPushButton *m_pUse;
    QLabel *m_pPlacesLabel;
    QListWidget *m_pPlaces;
    QLabel *m_pFindStatus;
    QPushButton *m_pDetails = nullptr;
    QTreeWidget *m_pHidden = nullptr;
    CDialogHelp *m_pHelp;
};
