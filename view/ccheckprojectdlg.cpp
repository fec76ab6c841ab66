/*
 * Shows the findings of a project check and, once SetRelocation has supplied the services, lets
 * the user search for a missing library and take one of the places found. A row number in the
 * finding list is also the index into m_findings and m_found, so the rows must keep their order.
 * Selecting a finding empties the proposed places, OnFind fills them, and OnUse passes the chosen
 * one to the use callback and marks the finding as found. CurrentMissing decides which finding can
 * be acted on, and UpdateButtons derives the buttons from it after each of these steps.
 */
#include "view/ccheckprojectdlg.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/core/idirectorychooser.h"
#include "framework/widgets/cdialoghelp.h"
#include "framework/widgets/dialogbuttons.h"
#include "framework/widgets/rememberedsize.h"
#include "framework/widgets/waitcursor.h"

namespace {

// A person reads the entries counted from 1, as the findings' sentences count them.
QString WhereText(const ProjectFinding &finding, const std::vector<KpjEntry> &entries)
{
    // A negative entry stands for the primary directory, which is not in the entry list.
    if (finding.entry < 0)
        return CCheckProjectDlg::tr("Primary directory");
    const auto index = static_cast<size_t>(finding.entry);
    // An index beyond the list still gets its number, without a path, instead of reading outside
    // the vector.
    if (index >= entries.size())
        return CCheckProjectDlg::tr("Entry %1").arg(finding.entry + 1);
    const KpjEntry &entry = entries[index];
    // Both texts go in with a single arg call, so a path that itself contains "%2" is not taken
    // for a place marker.
    const QString label = entry.alias.empty()
                              ? QString::fromUtf8(entry.path)
                              : QStringLiteral("%1 (%2)").arg(QString::fromUtf8(entry.path), QString::fromUtf8(entry.alias));
    // Index 2 with path "lib/a" and alias "A" reads "Entry 3, lib/a (A)".
    return CCheckProjectDlg::tr("Entry %1, %2").arg(finding.entry + 1).arg(label);
}

// The kinds of finding that a search for the library can settle; Find and Use are offered for
// these alone.
bool IsMissingLibrary(const ProjectFinding &finding)
{
    return finding.kind == ProjectFinding::MissingLibrary || finding.kind == ProjectFinding::MegafileWithoutLibs;
}

QPushButton *Button(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // The accessible name drops the dots, so "Find..." is announced as "Find".
    button->setAccessibleName(QString(text).remove(QLatin1String("...")));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then start
    // a search or a relocation.
    button->setAutoDefault(false);
    return button;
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
        // The heading names the place whose copies win, and the children name the places whose
        // copies are hidden by it.
        auto *group = new QTreeWidgetItem(tree, {CCheckProjectDlg::tr("%1: %2 hidden")
                                                     .arg(WhereText(finding, entries))
                                                     .arg(finding.hidden.size())});
        group->setFirstColumnSpanned(true);
        for (const ProjectFinding::HiddenName &hidden : finding.hidden) {
            // WhereText takes a finding, so one is made up to carry the hidden copy's entry; its
            // other fields do not affect the text.
            ProjectFinding where{ProjectFinding::ShadowedNames, hidden.entry, -1, kShadowedNamesFormat};
            new QTreeWidgetItem(group, {QString::fromUtf8(hidden.name),
                                        hidden.kind == "sch" ? CCheckProjectDlg::tr("Schematic")
                                                             : CCheckProjectDlg::tr("Symbol"),
                                        WhereText(where, entries)});
        }
    }
    tree->expandAll();
    // Starts hidden but already expanded, so the Details button reveals all names at once.
    tree->setVisible(false);
    return tree;
}

} // namespace

// Builds every widget up front. m_found starts with one false per finding, and m_entries is the
// dialog's own copy, which OnUse changes when a library gets a new path.
CCheckProjectDlg::CCheckProjectDlg(const std::vector<ProjectFinding> &findings, const std::vector<KpjEntry> &entries,
                                   QWidget *parent)
    : QDialog(parent), m_findings(findings), m_entries(entries), m_found(findings.size(), false)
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
    // One row per finding, in the order of the vector, as CurrentMissing relies on it.
    for (const ProjectFinding &finding : findings) {
        auto *row = new QListWidgetItem(
            QStringLiteral("%1: %2").arg(WhereText(finding, entries), finding.message.Translated()), m_pList);
        row->setData(Qt::UserRole, finding.entry);
    }
    // With no findings the summary stands alone, without an empty box below it.
    m_pList->setVisible(!findings.empty());

    m_pFind = Button(tr("Find..."), "findButton", this);
    m_pUse = Button(tr("Use this"), "useButton", this);
    m_pPlacesLabel = new QLabel(tr("Proposed places:"), this);
    m_pPlacesLabel->setObjectName(QStringLiteral("placesLabel"));
    m_pPlacesLabel->setAccessibleName(m_pPlacesLabel->text());
    m_pPlaces = new QListWidget(this);
    m_pPlaces->setObjectName(QStringLiteral("placeList"));
    m_pPlaces->setAccessibleName(tr("Proposed places"));
    m_pPlacesLabel->setBuddy(m_pPlaces);
    m_pFindStatus = new QLabel(this);
    m_pFindStatus->setObjectName(QStringLiteral("findStatus"));
    m_pFindStatus->setAccessibleName(tr("Search result"));
    m_pFindStatus->setWordWrap(true);
    // The relocation widgets stay hidden until SetRelocation is called, so a dialog without these
    // services only lists the findings.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_pFind, m_pUse, m_pPlacesLabel, m_pPlaces, m_pFindStatus})
        widget->hide();
    // Proposed places belong to the finding they were searched for; leaving them would let Use
    // give one library's place to another.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] {
        m_pPlaces->clear();
        m_pFindStatus->clear();
        UpdateButtons();
    });
    connect(m_pPlaces, &QListWidget::currentRowChanged, this, &CCheckProjectDlg::UpdateButtons);
    // Activating a place, by double click or Enter for instance, does the same as selecting it and
    // pressing Use.
    connect(m_pPlaces, &QListWidget::itemActivated, this, &CCheckProjectDlg::OnUse);
    connect(m_pFind, &QPushButton::clicked, this, &CCheckProjectDlg::OnFind);
    connect(m_pUse, &QPushButton::clicked, this, &CCheckProjectDlg::OnUse);

    const DialogButtons buttons = MakeDialogButtons(*this, kHelpTopic, DialogCancelButton::Without);
    m_pHelp = buttons.help;
    auto *relocation = new QHBoxLayout;
    relocation->addWidget(m_pFind);
    relocation->addWidget(m_pUse);
    relocation->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pSummary);
    layout->addWidget(m_pList, 1);
    layout->addLayout(relocation);
    layout->addWidget(m_pPlacesLabel);
    layout->addWidget(m_pPlaces);
    layout->addWidget(m_pFindStatus);
    const bool hidesNames = std::any_of(findings.begin(), findings.end(), [](const ProjectFinding &f) {
        return f.kind == ProjectFinding::ShadowedNames;
    });
    // The tree and its Details button exist only when some finding has hidden names.
    if (hidesNames) {
        m_pHidden = MakeHiddenNames(findings, entries, this);
        m_pDetails = buttons.box->addButton(tr("&Details"), QDialogButtonBox::ActionRole);
        m_pDetails->setObjectName(QStringLiteral("detailsButton"));
        m_pDetails->setAccessibleName(tr("Details"));
        // isHidden reports the tree's own flag, so passing it to setVisible flips the state at
        // each click. The tree is the connection's context, so the connection ends with it.
        connect(m_pDetails, &QPushButton::clicked, m_pHidden, [this] { m_pHidden->setVisible(m_pHidden->isHidden()); });
        layout->addWidget(m_pHidden, 1);
    }
    layout->addWidget(buttons.box);
    new CRememberedSize(*this, "checkProject", {m_pList});
}

void CCheckProjectDlg::SetHelpService(IHelpService *help)
{
    m_pHelp->SetService(help);
}

// Turns relocation on. Find and Use appear only if some finding is a missing library; whether they
// are enabled depends on the selected row.
void CCheckProjectDlg::SetRelocation(LibraryRelocationServices services)
{
    m_relocation = std::move(services);
    m_bRelocation = true;
    bool anyMissing = false;
    for (const ProjectFinding &finding : m_findings)
        anyMissing = anyMissing || IsMissingLibrary(finding);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_pFind, m_pUse})
        widget->setVisible(anyMissing);
    // The proposed places take room only once a search has run.
    ShowPlaces(false);
    UpdateButtons();
}

void CCheckProjectDlg::ShowPlaces(bool show)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{m_pPlacesLabel, m_pPlaces, m_pFindStatus})
        widget->setVisible(show);
}

// Gives the selected finding if it is a missing library not yet found again, otherwise null. A
// non-null result has an entry inside m_entries, so OnFind and OnUse index with it unchecked.
const ProjectFinding *CCheckProjectDlg::CurrentMissing() const
{
    const int row = m_pList->currentRow();
    // The current row is -1 when nothing is selected, so it is tested before the conversion to an
    // unsigned index.
    if (row < 0 || static_cast<size_t>(row) >= m_findings.size() || m_found[static_cast<size_t>(row)])
        return nullptr;
    const ProjectFinding &finding = m_findings[static_cast<size_t>(row)];
    if (!IsMissingLibrary(finding) || finding.entry < 0 || static_cast<size_t>(finding.entry) >= m_entries.size())
        return nullptr;
    return &finding;
}

void CCheckProjectDlg::UpdateButtons()
{
    const bool missing = m_bRelocation && CurrentMissing() != nullptr;
    m_pFind->setEnabled(missing);
    // Use needs more than Find: a callback to carry out the change and a selected place.
    m_pUse->setEnabled(missing && m_relocation.use && m_pPlaces->currentItem() != nullptr);
}

// Searches for the selected library under the configured roots, or under a directory asked for
// when there are none, and lists the places found with a status line.
void CCheckProjectDlg::OnFind()
{
    const ProjectFinding *finding = CurrentMissing();
    if (finding == nullptr)
        return;
    const KpjEntry &entry = m_entries[static_cast<size_t>(finding->entry)];
    std::vector<std::string> roots = m_relocation.roots ? m_relocation.roots() : std::vector<std::string>();
    if (roots.empty() && m_relocation.chooser != nullptr) {
        const auto chosen = m_relocation.chooser->ChooseDirectory(
            MessageId{"CCheckProjectDlg", QT_TRANSLATE_NOOP("CCheckProjectDlg", "Search for the library under")},
            std::string());
        // A dismissed chooser ends the search before anything is cleared, so the results of an
        // earlier search stay on view.
        if (!chosen)
            return;
        roots.push_back(*chosen);
    }
    m_pPlaces->clear();
    ShowPlaces(true);
    // Reached only when no roots are configured and there is no chooser to ask.
    if (roots.empty()) {
        m_pFindStatus->setText(tr("No search roots are set."));
        UpdateButtons();
        return;
    }
    LibraryFinderResult result;
    {
        // The block limits the wait cursor to the search itself; it is gone before the results are
        // shown.
        const CWaitCursor wait;
        result = FindLibraries({{entry.path, entry.type}}, roots, m_relocation.limits);
    }
    // Only one library was asked for, so its candidates are the front group.
    for (const LibraryCandidate &candidate : result.candidates.front()) {
        auto *row = new QListWidgetItem(QString::fromUtf8(candidate.path), m_pPlaces);
        // The shown text is converted from UTF-8, which can lose bytes of a path in another
        // encoding; the exact bytes are kept here for OnUse.
        row->setData(Qt::UserRole, QByteArray::fromStdString(candidate.path));
    }
    // Selecting the first place lets the user press Use straight away.
    if (m_pPlaces->count() > 0)
        m_pPlaces->setCurrentRow(0);
    QString status = m_pPlaces->count() == 0 ? tr("No place was found under the search roots.")
                                             : tr("Places found: %1.").arg(m_pPlaces->count());
    // Counts the directories listed plus those only counted: 20 listed and 5 more give 25, while
    // the tooltip names just the 20.
    const size_t unreadable = result.unreadable.size() + result.moreUnreadable;
    if (unreadable > 0)
        status += QLatin1Char(' ') + tr("Directories that could not be read: %1.").arg(unreadable);
    if (result.stoppedAtLimit)
        status += QLatin1Char(' ') + tr("The search stopped at its limit; not every directory was read.");
    m_pFindStatus->setText(status);
    QStringList details;
    for (const UnreadableSearchDirectory &directory : result.unreadable)
        details << UnreadableDirectoryMessage(directory).Translated();
    m_pFindStatus->setToolTip(details.join(QLatin1Char('\n')));
    m_pFindStatus->setAccessibleName(status);
    UpdateButtons();
}

void CCheckProjectDlg::OnUse()
{
    const ProjectFinding *finding = CurrentMissing();
    QListWidgetItem *place = m_pPlaces->currentItem();
    // Activating a place gets here without passing through the Use button, so the conditions of
    // UpdateButtons are tested again.
    if (finding == nullptr || place == nullptr || !m_relocation.use)
        return;
    const std::string path = place->data(Qt::UserRole).toByteArray().toStdString();
    // When the callback refuses, nothing in the dialog changes and the user can try another place.
    if (!m_relocation.use(finding->entry, path))
        return;
    m_bChanged = true;
    const auto row = static_cast<size_t>(m_pList->currentRow());
    // From now on CurrentMissing returns null for this row, so the same finding cannot be
    // relocated twice.
    m_found[row] = true;
    // Updated before the row's text is built, because WhereText reads the path from m_entries and
    // would otherwise show the old one.
    m_entries[static_cast<size_t>(finding->entry)].path = path;
    m_pList->item(static_cast<int>(row))
        ->setText(QStringLiteral("%1: %2").arg(WhereText(*finding, m_entries),
                                                tr("Found again: the library is now at %1.").arg(QString::fromUtf8(path))));
    // Clearing deletes the item place points to; path was copied out beforehand.
    m_pPlaces->clear();
    m_pFindStatus->clear();
    UpdateButtons();
}
