#pragma once
// The FPGA page of a new project: the user may take the libraries of one configured FPGA
// library (of libs.lst) as the project's starting list. The tree is read afresh, with
// nothing selected, every time the page is entered.

#include "libedit/clibop.h"
#include "wizard/cwizpage.h"

class CWizFpgaTree;

class CWizNewFpga : public CWizPage {
    Q_OBJECT

public:
    explicit CWizNewFpga(IWizardSheet &wizard);

    void OnSetActive() override;
    int OnWizardNext() override;
    // The removal of every current library.
    void LoadData() override;
    // The chosen library's entries, and the additions that follow the removals.
    void SaveData() override;

    CWizFpgaTree *m_fpgaTree = nullptr;
    CLibOpList m_baseOps;

private:
    void OnClear();
};
