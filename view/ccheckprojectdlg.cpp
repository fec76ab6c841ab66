#include "view/ccheckprojectdlg.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/widgets/cdialoghelp.h"
#include "framework/widgets/dialogbuttons.h"
#include "framework/widgets/translatedmessage.h"

namespace {

// A person reads the entries counted from 1, as the findings' sentences count them.
QString WhereText(const ProjectFinding &finding, const std::vector<KpjEntry> &entries)
{
    if (finding.entry < 0)
        return CCheckProjectDlg::tr("Primary directory");
    const auto index = static_cast<size_t>(finding.entry);
    if (index >= entries.size())
        return CCheckProjectDlg::tr("Entry %1").arg(finding.entry + 1);
    const KpjEntry &entry = entries[index];
    const QString label = entry.alias.empty()
                              ? QString::fromUtf8(entry.path)
                              : QStringLiteral("%1 (%2)").arg(QString::fromUtf8(entry.path), QString::fromUtf8(entry.alias));
    return CCheckProjectDlg::tr("Entry %1, %2").arg(finding.entry + 1).arg(label);
}

// The hidden copies, one group a winning place.
QTreeWidget *MakeHiddenNames(const std::vector<ProjectFinding> &findings, const std::vector<KpjEntry> &entries,
                             QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(QStringLiteral("hiddenNames"));
    tree->setAccessibleName(CCheckProjectDlg::tr("Hidden names"));
    tree->setHeaderLabels({CCheckProjectDlg::tr("Name"), CCheckProjectDlg::tr("Kind"), CCheckProjectDlg::tr("Hidden in")});
    for (const ProjectFinding &finding : findings) {
        if (finding.kind != ProjectFinding::ShadowedNames)
            continue;
        auto *group = new QTreeWidgetItem(tree, {CCheckProjectDlg::tr("%1: %2 hidden")
                                                     .arg(WhereText(finding, entries))
                                                     .arg(finding.hidden.size())});
        group->setFirstColumnSpanned(true);
        for (const ProjectFinding::HiddenName &hidden : finding.hidden) {
            ProjectFinding where{ProjectFinding::ShadowedNames, hidden.entry, -1, kShadowedNamesFormat};
            new QTreeWidgetItem(group, {QString::fromUtf8(hidden.name),
                                        hidden.kind == "sch" ? CCheckProjectDlg::tr("Schematic")
                                                             : CCheckProjectDlg::tr("Symbol"),
                                        WhereText(where, entries)});
        }
    }
    tree->expandAll();
    tree->setVisible(false);
    return tree;
}

} // namespace

CCheckProjectDlg::CCheckProjectDlg(const std::vector<ProjectFinding> &findings, const std::vector<KpjEntry> &entries,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("checkProjectDialog"));
    setWindowTitle(tr("Check Project"));

    const QString summary = findings.empty()        ? tr("The project is sound: nothing was found.")
                            : findings.size() == 1 ? tr("The check found one problem:")
                                                   : tr("The check found %1 problems:").arg(findings.size());
    m_pSummary = new QLabel(summary, this);
    m_pSummary->setObjectName(QStringLiteral("summary"));
    // A screen reader reads the summary itself.
    m_pSummary->setAccessibleName(m_pSummary->text());

    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("findingList"));
    m_pList->setAccessibleName(tr("Findings"));
    m_pList->setMinimumWidth(fontMetrics().averageCharWidth() * 90);
    m_pList->setWordWrap(true);
    for (const ProjectFinding &finding : findings) {
        auto *row = new QListWidgetItem(
            QStringLiteral("%1: %2").arg(WhereText(finding, entries), finding.message.Translated()), m_pList);
        row->setData(Qt::UserRole, finding.entry);
    }
    m_pList->setVisible(!findings.empty());

    const DialogButtons buttons = MakeDialogButtons(*this, kHelpTopic, DialogCancelButton::Without);
    m_pHelp = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pSummary);
    layout->addWidget(m_pList, 1);
    const bool hidesNames = std::any_of(findings.begin(), findings.end(), [](const ProjectFinding &f) {
        return f.kind == ProjectFinding::ShadowedNames;
    });
    if (hidesNames) {
        m_pHidden = MakeHiddenNames(findings, entries, this);
        m_pDetails = buttons.box->addButton(tr("&Details"), QDialogButtonBox::ActionRole);
        m_pDetails->setObjectName(QStringLiteral("detailsButton"));
        m_pDetails->setAccessibleName(tr("Details"));
        connect(m_pDetails, &QPushButton::clicked, m_pHidden, [this] { m_pHidden->setVisible(m_pHidden->isHidden()); });
        layout->addWidget(m_pHidden, 1);
    }
    layout->addWidget(buttons.box);
}

void CCheckProjectDlg::SetHelpService(IHelpService *help)
{
    m_pHelp->SetService(help);
}
