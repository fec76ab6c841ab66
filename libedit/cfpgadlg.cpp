#include "libedit/cfpgadlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "framework/core/iuserprompt.h"
#include "framework/widgets/cdialoghelp.h"
#include "framework/widgets/ctreecomponent.h"
#include "framework/widgets/dialogbuttons.h"
#include "framework/widgets/rememberedsize.h"

namespace {

constexpr int kTreeControlId = 142;

} // namespace

CFPGADlg::CFPGADlg(IUserPrompt &prompt, std::string path, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_strPath(std::move(path)), m_list(prompt)
{
    setObjectName(QStringLiteral("fpgaDialog"));
    setWindowTitle(tr("FPGA Libraries"));

    auto *vendors = new QGroupBox(tr("Vendors"), this);
    vendors->setObjectName(QStringLiteral("vendorsGroup"));
    vendors->setAccessibleName(tr("Vendors"));
    m_list.Create(vendors, kTreeControlId);
    CTreeComponent *tree = m_list.Component();
    tree->setAccessibleName(tr("FPGA Libraries"));
    // Wide enough for a vendor row with its variable and a root or two.
    tree->setMinimumSize(fontMetrics().averageCharWidth() * 64, fontMetrics().height() * 16);
    auto *inner = new QVBoxLayout(vendors);
    inner->addWidget(tree);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vendors, 1);
    const DialogButtons buttons = MakeDialogButtons(*this, kHelpTopic);
    m_pHelp = buttons.help;
    layout->addWidget(buttons.box);
    new CRememberedSize(*this, "fpgaLibraries", {tree});
}

void CFPGADlg::SetHelpService(IHelpService *help)
{
    m_pHelp->SetService(help);
}

CFPGADlg::~CFPGADlg()
{
    m_list.FreeCollections();
}

void CFPGADlg::showEvent(QShowEvent *event)
{
    // The file is read when the dialog opens, with the vendors' variables as they are then.
    if (!m_bLoaded) {
        m_bLoaded = true;
        m_list.Load(this, m_strPath);
    }
    QDialog::showEvent(event);
}

void CFPGADlg::keyPressEvent(QKeyEvent *event)
{
    // Enter on a row is the tree's double-click, which has asked already; it must not
    // press OK a second time.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == m_list.Component()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CFPGADlg::accept()
{
    if (m_prompt.Show(kFpgaReplaceQuestion, PromptIcon::None, PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    m_pResult = m_list.TakeChosen();
    QDialog::accept();
}
