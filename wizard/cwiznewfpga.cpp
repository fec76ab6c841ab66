/*
 * Lets the user pick configured FPGA libraries for a new project and turns the choice into library
 * operations. LoadData prepares the operations that empty the document's list, and SaveData adds
 * one operation per chosen library and gives both the list and the operations to the wizard.
 * LoadData therefore has to run before SaveData. The document itself is only read here, and each
 * visit starts with nothing chosen.
 */
#include "wizard/cwiznewfpga.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "libedit/clibentrylist.h"
#include "libedit/cwizfpgatree.h"
#include "project/cquondeldoc.h"
#include "wizard/wizardcontrols.h"
#include "wizard/wizardlibraries.h"
#include "framework/widgets/waitcursor.h"

CWizNewFpga::CWizNewFpga(IWizardSheet &wizard) : CWizPage(wizard, IWizardSheet::kFpgaPage, QT_TRANSLATE_NOOP("CWizPage", "Creating a new project"))
{
    setObjectName(QStringLiteral("fpgaPage"));
    m_fpgaTree = new CWizFpgaTree(wizard.Document().UserPrompt(), this);
    m_fpgaTree->setObjectName(QStringLiteral("fpgaTree"));
    m_fpgaTree->setAccessibleName(tr("Configured FPGA Libraries"));
    m_fpgaTree->SetupImages();
    QPushButton *clear = MakeWizardButton(this, tr("&Clear"), "clearButton", tr("Clear"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(clear);
    LayOutListPage(this, MakeWizardText(this, tr("If you want, pick an FPGA component library from the right."), "fpgaIntro"),
                   new QLabel(tr("Configured FPGA Libraries:"), this), m_fpgaTree, buttons,
                   MakeWizardText(this,
                                  tr("FPGA libraries are supplied through Korvalent's partners.  You can set your "
                                     "project to include any FPGA component libraries that have already been "
                                     "configured."),
                                  "fpgaAbout"));

    connect(clear, &QPushButton::clicked, this, &CWizNewFpga::OnClear);
}

void CWizNewFpga::LoadData()
{
    m_baseOps = RemovalOfAllLibraries(GetWizard().Document());
}

void CWizNewFpga::OnSetActive()
{
    CWizPage::OnSetActive();
    {
        // The inner block ends the wait cursor as soon as the tree is loaded.
        const CWaitCursor wait;
        m_fpgaTree->Load(CWizFpgaTree::Vendors::All);
    }
    // A choice made on an earlier visit is not kept.
    m_fpgaTree->setCurrentItem(nullptr);
    // Qt keeps the current item and the selection separately, so both are reset.
    m_fpgaTree->clearSelection();
    SetButtons(Back | Next);
}

void CWizNewFpga::SaveData()
{
    CLibEntryList chosen;
    m_fpgaTree->GetChosen(chosen);
    // Works on a copy, so saving again after going back starts from the same removals and does not
    // pile up earlier additions. One chosen library gives the base operations plus one CLibAdd.
    CLibOpList operations(m_baseOps);
    for (const auto &entry : chosen.Entries())
        operations.Append(std::make_unique<CLibAdd>(entry->GetPath(), entry->GetAlias(), entry->GetType(), -1));
    // Both arguments are locals that end with this method, so the wizard must take over their
    // contents during the call.
    GetWizard().SetLibraries(&chosen, &operations);
}

int CWizNewFpga::OnWizardNext()
{
    // The base class's answer is dropped: Next leads to the libraries page by its id, not to the
    // neighbouring slot.
    CWizPage::OnWizardNext();
    return IWizardSheet::kLibsPage;
}

void CWizNewFpga::OnClear()
{
    // Only the tree changes here; the wizard's lists follow when SaveData next reads the choice.
    if (m_fpgaTree->currentItem() != nullptr) {
        m_fpgaTree->setCurrentItem(nullptr);
        m_fpgaTree->clearSelection();
    }
}
