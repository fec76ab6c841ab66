#pragma once
// The FPGA Libraries dialog: the vendors of libs.lst with their FPGA libraries, those of
// vendors not installed shown unavailable. OK (or a double-click on a row) asks whether
// the project's libraries may be replaced; after OK the chosen library's records pass to
// the caller, or nothing when no library was chosen.

#include <memory>
#include <string>

#include <QDialog>

#include "framework/core/usermessage.h"
#include "libedit/cfpgalist.h"

class CDialogHelp;
class IHelpService;
class IUserPrompt;
class QKeyEvent;

inline constexpr MessageId kFpgaReplaceQuestion{
    "Libedit", QT_TRANSLATE_NOOP("Libedit", "Warning: All current libraries will be replaced by your selection")};

class CFPGADlg : public QDialog {
    Q_OBJECT

public:
    CFPGADlg(IUserPrompt &prompt, std::string path, QWidget *parent = nullptr);
    ~CFPGADlg() override;

    // The help that the Help button and F1 open; none: Help is disabled.
    void SetHelpService(IHelpService *help);
    static constexpr const char *kHelpTopic = "fpga-libraries";

    // The replacement question; OK closes the dialog with OK and the choice as its result,
    // Cancel leaves it open.
    void accept() override;
    // The chosen library's records after OK, for the caller to keep; none otherwise.
    std::unique_ptr<CLibInfoList> TakeResult() { return std::move(m_pResult); }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    IUserPrompt &m_prompt;
    std::string m_strPath;
    CFPGAList m_list;
    bool m_bLoaded = false;
    std::unique_ptr<CLibInfoList> m_pResult;
    CDialogHelp *m_pHelp = nullptr; // child of the dialog
};
