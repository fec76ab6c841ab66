#pragma once
// The Add Library dialog: one library's path, alias and type. After OK the caller reads
// m_strPath, m_strAlias and m_nType and records the addition itself.

#include <string>

#include <QDialog>

#include "libedit/chosenlibrarytype.h"
#include "libedit/libraryfields.h"

class CDialogHelp;
class IDirectoryChooser;
class IHelpService;
class IUserPrompt;

class CAddLibDlg : public QDialog {
    Q_OBJECT

public:
    CAddLibDlg(IUserPrompt &prompt, IDirectoryChooser &chooser, QWidget *parent = nullptr);

    // The help that the Help button and F1 open; none: Help is disabled.
    void SetHelpService(IHelpService *help);
    static constexpr const char *kHelpTopic = "add-library";

    std::string m_strPath;
    std::string m_strAlias;
    ChosenLibraryType m_nType;

    void accept() override;

private:
    void OnBrowse();
    void FromControls();
    void ToControls();
    void showEvent(QShowEvent *event) override;

    IUserPrompt &m_prompt;
    IDirectoryChooser &m_chooser;
    LibraryFields m_fields;
    CDialogHelp *m_pHelp = nullptr; // child of the dialog
};
