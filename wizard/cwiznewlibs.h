#pragma once
// The library search list of the new project, arranged with Add, Remove and the moves.
// The page edits a list of its own and records every edit as an operation, after the
// operations it was entered with, so that at Finish the recorded operations turn the
// project's current list into the page's.

#include "libedit/clibop.h"
#include "project/clibrarygroup.h"
#include "wizard/cwizpage.h"

class CWizLibTree;
class QPushButton;

class CWizNewLibs : public CWizPage {
    Q_OBJECT

public:
    explicit CWizNewLibs(IWizardSheet &wizard);

    void OnSetActive() override;
    void LoadData() override;
    void SaveData() override;

    // Shows m_group; with entries, the row buttons are enabled.
    void UpdateLibraryButtons();

    QPushButton *m_btnRemove = nullptr;
    QPushButton *m_btnUp = nullptr;
    QPushButton *m_btnDown = nullptr;
    CWizLibTree *m_libTree = nullptr;
    CLibraryGroup m_group;
    CLibOpList m_pageOps;

private:
    void OnAdd();
    void OnRemove();
    // Moves the current entry one place (step -1 up, +1 down); nothing at the ends.
    void OnMove(int step);
    void OnSelectionChanged();
};
