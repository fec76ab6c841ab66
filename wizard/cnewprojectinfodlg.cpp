#include "wizard/cnewprojectinfodlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "framework/core/ihelpservice.h"
#include "wizard/wizardcontrols.h"

CNewProjectInfoDlg::CNewProjectInfoDlg(IHelpService *help, std::string helpFile, QWidget *parent)
    : QDialog(parent), m_pHelp(help), m_strHelpFile(std::move(helpFile))
{
    setObjectName(QStringLiteral("newProjectInfoDialog"));
    setWindowTitle(tr("New Project Information"));
    QLabel *intro = MakeWizardText(this, tr("Project Manager will set the following project as current."), "summaryIntro");
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("summaryList"));
    m_pList->setAccessibleName(tr("New Project Information"));
    m_pList->setSelectionMode(QAbstractItemView::NoSelection);
    m_pList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // About the dialog's 234 x 170 units.
    m_pList->setMinimumSize(fontMetrics().averageCharWidth() * 52, fontMetrics().height() * 10);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setAccessibleName(tr("OK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAccessibleName(tr("Cancel"));
    if (m_pHelp != nullptr) {
        QPushButton *helpButton = buttons->addButton(QDialogButtonBox::Help);
        helpButton->setObjectName(QStringLiteral("helpButton"));
        helpButton->setAccessibleName(tr("Help"));
        connect(buttons, &QDialogButtonBox::helpRequested, this,
                [this] { m_pHelp->ShowHelp(m_strHelpFile, HelpCommand::Contents); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
}

void CNewProjectInfoDlg::showEvent(QShowEvent *event)
{
    if (!m_bFilled) {
        m_bFilled = true;
        for (const std::string &line : m_lines)
            AddLine(line);
    }
    QDialog::showEvent(event);
}

void CNewProjectInfoDlg::AddLine(const std::string &text)
{
    const QString line = QString::fromStdString(text);
    const int width = m_pList->fontMetrics().horizontalAdvance(line);
    if (width > m_nHorizontalExtent && width > m_pList->viewport()->width())
        m_nHorizontalExtent = width;
    auto *item = new QListWidgetItem(line, m_pList);
    item->setFlags(Qt::ItemIsEnabled);
}
