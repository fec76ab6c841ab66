#pragma once
// The wizard's first page: create a new project, open a project file, or set up a
// tutorial project. Open finishes the wizard from this page.

#include "wizard/cwizpage.h"

class QRadioButton;

class CWizSetup : public CWizPage {
    Q_OBJECT

public:
    enum Choice { NewProject = 0, OpenProject = 1, Tutorial = 2 };

    explicit CWizSetup(IWizardSheet &wizard);

    void OnSetActive() override;
    int OnWizardNext() override;
    // A new project starts with empty names and the removal of every current library.
    void SaveData() override;
    // Open: the file chooser, then the document opens the file; true after OK whatever the
    // open did, false after Cancel.
    bool CanFinish() override;

    int m_nChoice = NewProject;

private:
    QRadioButton *m_pNew = nullptr;
    QRadioButton *m_pOpen = nullptr;
    QRadioButton *m_pTutorial = nullptr;
};
