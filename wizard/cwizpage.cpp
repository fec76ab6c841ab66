#include "wizard/cwizpage.h"

#include "framework/core/idirectorychooser.h"
#include "libedit/libraryfields.h"

CWizPage::CWizPage(IWizardSheet &wizard, int templateId, const char *title)
    : QWidget(nullptr), m_nPageId(templateId), m_wizard(wizard), m_title(tr(title))
{
}

void CWizPage::OnSetActive()
{
    if (m_nState == Fresh) {
        LoadData();
        ToControls();
        // Entering page 184 from 181 stores 181 here and makes 184 current. On the first page
        // entered it is -1, so SetButtons drops Back.
        m_nPrevPageId = m_wizard.m_nCurrentPage;
        m_wizard.m_nCurrentPage = m_nPageId;
    }
    m_nState = Shown;
}

int CWizPage::OnWizardBack()
{
    m_nState = Fresh;
    m_wizard.m_nCurrentPage = m_nPrevPageId;
    return m_nPrevPageId;
}

int CWizPage::OnWizardNext()
{
    FromControls();
    SaveData();
    m_nState = LeftWithNext;
    return 0;
}

bool CWizPage::OnWizardFinish()
{
    FromControls();
    SaveData();
    if (!CanFinish())
        return false;
    m_nState = Finished;
    return true;
}

bool CWizPage::CanFinish()
{
    return m_wizard.DoFinish();
}

void CWizPage::SetButtons(int flags)
{
    if (m_nPrevPageId == -1)
        flags &= ~Back;
    m_wizard.SetWizardButtons(flags);
}

void CWizPage::BrowseDirectory(std::string &target)
{
    FromControls();
    const std::optional<std::string> chosen =
        m_wizard.DirectoryChooser().ChooseDirectory(kChooseDirectoryTitle, "");
    if (!chosen)
        return;
    target = *chosen;
    ToControls();
}
