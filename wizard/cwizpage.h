#pragma once
// A page of the project wizard. Pages are known by their template id; every page follows
// the same navigation rules:
// - entered fresh (first time, or after it was left with Back) it loads its values from
//   the wizard and remembers the page it was entered from, the page Back returns to;
// - left with Next it saves its values into the wizard and keeps its controls, so that
//   coming back to it with Back shows them as they were;
// - left with Back it drops what was not saved: the next visit loads afresh.
// A page moves its values between its members and its controls itself (ToControls,
// FromControls), as dialog data exchange does.

#include <string>

#include <QWidget>

#include "wizard/iwizardsheet.h"

class CWizPage : public QWidget {
    Q_OBJECT

public:
    // The wizard's buttons, for SetButtons.
    enum Button { Back = 1, Next = 2, Finish = 4 };
    // m_nState
    enum State { Fresh = 0, Shown = 1, LeftWithNext = 2, Finished = 3 };

    CWizPage(IWizardSheet &wizard, int templateId, const char *title);

    IWizardSheet &GetWizard() const { return m_wizard; }
    const QString &Title() const { return m_title; }
    // The part of the program's help about this page, which F1 opens.
    virtual const char *HelpTopic() const { return "wizard"; }

    // The page is being entered: loads afresh when it is fresh, then shows. Pages that
    // override it call this first and then set their buttons.
    virtual void OnSetActive();
    // Back: the page becomes fresh; answers the page to go to (-1 stays).
    virtual int OnWizardBack();
    // Next: saves; answers the page to go to (-1 stays, 0 the next page in order).
    virtual int OnWizardNext();
    // Finish: saves, then CanFinish; true when the wizard may close as finished.
    virtual bool OnWizardFinish();

    // Stores the page's values in the wizard.
    virtual void SaveData() {}
    // The last word before the wizard closes with Finish: by default the wizard's DoFinish.
    virtual bool CanFinish();
    // Loads the page's values from the wizard.
    virtual void LoadData() {}

    // Shows exactly these buttons (Back, Next, Finish); Back is dropped when the page has
    // no page to return to. Finish stands in place of Next.
    void SetButtons(int flags);

    int m_nPageId;
    int m_nPrevPageId = -1;
    int m_nState = Fresh;

protected:
    // Members to controls and back.
    virtual void ToControls() {}
    virtual void FromControls() {}
    // A Browse button: the Select Directory chooser, started nowhere in particular; the
    // chosen directory goes into target and is shown (nothing changes after Cancel).
    void BrowseDirectory(std::string &target);

private:
    IWizardSheet &m_wizard;
    QString m_title;
};
