#pragma once
// The names of a new project: the project name (the project file's name), the directory
// that receives the project file, and the primary directory. Next checks that each is
// given and that the name can only name a file inside the location.

#include <string>

#include "framework/core/usermessage.h"
#include "wizard/cwizpage.h"

class QLineEdit;
class QPushButton;

class CWizNewNames : public CWizPage {
    Q_OBJECT

public:
    explicit CWizNewNames(IWizardSheet &wizard);

    void OnSetActive() override;
    int OnWizardNext() override;
    void LoadData() override;
    void SaveData() override;

    // The message for a project name that is not a plain file name, or nullptr when it is one.
    static const MessageId *CheckProjectName(const std::string &name);

    std::string m_strPrimaryDir;
    std::string m_strLocation;
    std::string m_strProjectName;

protected:
    void ToControls() override;
    void FromControls() override;

private:
    QLineEdit *AddEdit(const char *name, const char *accessible);

    QLineEdit *m_pName = nullptr;
    QLineEdit *m_pLocation = nullptr;
    QLineEdit *m_pPrimary = nullptr;
};
