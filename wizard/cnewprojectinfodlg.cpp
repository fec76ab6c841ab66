/*
 * Shows the values of a project about to be made in a read-only list, with Help and the dialog
 * buttons below. The constructor builds an empty list; the first show event turns m_lines into
 * items through AddLine. Lines put into m_lines after that first show are not picked up, but
 * AddLine can still be called directly.
 */
#include "wizard/cnewprojectinfodlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "framework/widgets/cdialoghelp.h"
#include "framework/widgets/dialogbuttons.h"
#include "wizard/wizardcontrols.h"

CNewProjectInfoDlg::CNewProjectInfoDlg(IHelpService *helpService, QWidget *parent) : QDialog(parent)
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

    const DialogButtons buttons = MakeDialogButtons(*this, kHelpTopic);
    buttons.help->SetService(helpService);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons.box);
}

void CNewProjectInfoDlg::showEvent(QShowEvent *event)
{
    // A dialog hidden and shown again gets another show event; without the flag its lines would be
    // listed twice.
    if (!m_bFilled) {
        m_bFilled = true;
        for (const UserMessage &line : m_lines)
            AddLine(line);
    }
    QDialog::showEvent(event);
}

void CNewProjectInfoDlg::AddLine(const UserMessage &message)
{
    const QString line = message.Translated();
    const int width = m_pList->fontMetrics().horizontalAdvance(line);
    // With a visible width of 300, lines of 250, 400 and 350 take the extent from 0 to 0, 400 and
    // 400.
    if (width > m_nHorizontalExtent && width > m_pList->viewport()->width())
        m_nHorizontalExtent = width;
    auto *item = new QListWidgetItem(line, m_pList);
    // Enabled alone: the item is drawn normally but can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
}
