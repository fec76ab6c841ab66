#pragma once
// The copy page: where the working copy of the installed tutorial chosen on the tutorial
// page is to be made. Finish copies the tutorial's tree there (with its progress), records
// the copy in the catalogue, and only then lets the wizard start it.

#include <string>

#include "framework/core/usermessage.h"
#include "wizard/cwizpage.h"

class CInstalledTutorial;
class QLineEdit;

class CWizTutCopy : public CWizPage {
    Q_OBJECT

public:
    explicit CWizTutCopy(IWizardSheet &wizard);

    const char *HelpTopic() const override { return "tutorials"; }

    void OnSetActive() override;
    // The chosen tutorial, and its destination proposed in the user's home directory.
    void LoadData() override;
    // The working copy, then the wizard's Finish; false (the page stays) when the copy was
    // not made.
    bool CanFinish() override;

    std::string m_strDestination;
    CInstalledTutorial *m_pTutorial = nullptr;

    static constexpr MessageId kNoDestination{
        "Wizard", QT_TRANSLATE_NOOP("Wizard", "You must supply a directory for the working copy.")};

protected:
    void ToControls() override;
    void FromControls() override;

private:
    QLineEdit *m_pDestination = nullptr;
};
