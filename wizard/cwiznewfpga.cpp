#include "wizard/cwiznewfpga.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "libedit/clibentrylist.h"
#include "libedit/cwizfpgatree.h"
#include "project/cquondeldoc.h"
#include "wizard/cwizard.h"
#include "wizard/wizardlibraries.h"

CWizNewFpga::CWizNewFpga(CWizard &wizard) : CWizPage(wizard, CWizard::kFpgaPage, "Creating a new project")
{
    setObjectName(QStringLiteral("fpgaPage"));
    auto *intro = new QLabel(tr("If you want, pick an FPGA component library from the right."), this);
    intro->setObjectName(QStringLiteral("fpgaIntro"));
    intro->setWordWrap(true);
    auto *about = new QLabel(tr("FPGA libraries are supplied through Korvalent's partners.  You can set your project "
                                "to include any FPGA component libraries that have already been configured."),
                             this);
    about->setObjectName(QStringLiteral("fpgaAbout"));
    about->setWordWrap(true);

    auto *label = new QLabel(tr("Configured FPGA Libraries:"), this);
    label->setObjectName(QStringLiteral("fpgaLabel"));
    m_fpgaTree = new CWizFpgaTree(wizard.Document().UserPrompt(), this);
    m_fpgaTree->setObjectName(QStringLiteral("fpgaTree"));
    m_fpgaTree->setAccessibleName(tr("Configured FPGA Libraries"));
    m_fpgaTree->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    label->setBuddy(m_fpgaTree);
    m_fpgaTree->SetupImages();
    auto *clear = new QPushButton(tr("&Clear"), this);
    clear->setObjectName(QStringLiteral("clearButton"));
    clear->setAccessibleName(tr("Clear"));
    clear->setAutoDefault(false);

    auto *list = new QGridLayout;
    list->addWidget(label, 0, 0);
    list->addWidget(m_fpgaTree, 1, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(clear);
    buttons->addStretch(1);
    list->addLayout(buttons, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(intro);
    layout->addLayout(list, 1);
    layout->addWidget(about);
    setFocusProxy(m_fpgaTree);

    connect(clear, &QPushButton::clicked, this, &CWizNewFpga::OnClear);
}

void CWizNewFpga::LoadData()
{
    m_baseOps = RemovalOfAllLibraries(GetWizard().Document());
}

void CWizNewFpga::OnSetActive()
{
    CWizPage::OnSetActive();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_fpgaTree->Load(true);
    QApplication::restoreOverrideCursor();
    // A choice made on an earlier visit is not kept.
    m_fpgaTree->setCurrentItem(nullptr);
    m_fpgaTree->clearSelection();
    SetButtons(Back | Next);
}

void CWizNewFpga::SaveData()
{
    CLibEntryList chosen;
    m_fpgaTree->GetChosen(chosen);
    CLibOpList operations(m_baseOps);
    for (const auto &entry : chosen.Entries())
        operations.Append(std::make_unique<CLibAdd>(entry->GetPath(), entry->GetAlias(), entry->GetType(), -1));
    GetWizard().SetLibraries(&chosen, &operations);
}

int CWizNewFpga::OnWizardNext()
{
    CWizPage::OnWizardNext();
    return CWizard::kLibsPage;
}

void CWizNewFpga::OnClear()
{
    if (m_fpgaTree->currentItem() != nullptr) {
        m_fpgaTree->setCurrentItem(nullptr);
        m_fpgaTree->clearSelection();
    }
}
