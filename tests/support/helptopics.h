#pragma once
// Every topic of the program's help that a dialog's Help button or F1 opens, and the
// sections the help's own links and the other dialogs' texts send a reader to: each must be
// an anchor of every help page.

#include "libedit/caddlibdlg.h"
#include "libedit/cfpgadlg.h"
#include "libedit/csearchorderdlg.h"
#include "view/ccheckprojectdlg.h"
#include "wizard/cnewprojectinfodlg.h"

inline constexpr const char *kHelpTopics[] = {
    CSearchOrderDlg::kHelpTopic, CAddLibDlg::kHelpTopic,         CFPGADlg::kHelpTopic,
    CNewProjectInfoDlg::kHelpTopic, CCheckProjectDlg::kHelpTopic, "select-directory",
    "tutorials", // F1 on the tutorial pages of the wizard
};
