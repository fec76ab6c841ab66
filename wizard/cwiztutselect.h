#pragma once
// The tutorial page: the tutorials of the catalogue that can be taken now, working copies
// first, each with its title and directory. A working copy is taken up with Finish; an
// installed tutorial leads on to the copy page. The first page of the tutorial wizard.

#include <memory>

#include "framework/core/cunattendedprompt.h"
#include "libedit/fpgalibrarysource.h"
#include "tutorial/tutorialchoice.h"
#include "wizard/cwizpage.h"

class QTreeWidget;

class CWizTutSelect : public CWizPage {
    Q_OBJECT

public:
    explicit CWizTutSelect(IWizardSheet &wizard);

    const char *HelpTopic() const override { return "tutorials"; }

    // Reads the catalogue afresh: the earlier choice is forgotten.
    void OnSetActive() override;
    // The choice is forgotten.
    int OnWizardBack() override;
    // The copy page (only an installed tutorial leads on).
    int OnWizardNext() override;
    void SaveData() override;

    CTutorial *Selected() const { return m_choice.Selected(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // "Installed" or "Working copy": the kind in words, beside the row's picture.
    static QString KindText(bool installed);
    int KindColumnWidth() const;
    void ReloadTutorials();
    // A click on a row (-1 off the rows): the buttons by what it chose.
    void OnClick(int row);
    void OnClear();
    void Offer(const TutorialButtons &buttons);

    QTreeWidget *m_pList = nullptr;
    // The listing asks the FPGA catalogue whether tutorials' libraries are there; a
    // libs.lst that is missing or bad makes those tutorials unavailable without a word.
    CUnattendedPrompt m_quiet;
    CFpgaCatalogueSource m_fpga{m_quiet};
    CTutorialChoice m_choice;
};
