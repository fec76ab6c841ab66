/*
 * Shows, in one line and an optional table, which names would come from another library if pending
 * library operations were applied. ShowEffectOf turns the operations into edits and hands them to
 * the preview, whose Ready signal brings the result back to ShowResult. That writes the summary
 * and marks the table out of date; FillTable builds the rows only once the table is shown, from
 * the preview's latest result.
 */
#include "libedit/cnamechangeline.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "libedit/libopedits.h"

namespace {

// These are only marked for translation here; tr() looks them up when shown, so the context string
// must stay the class name.
constexpr const char *kOneName = QT_TRANSLATE_NOOP("CNameChangeLine", "1 name would come from another library.");
constexpr const char *kNames = QT_TRANSLATE_NOOP("CNameChangeLine", "%1 names would come from another library.");
constexpr const char *kMegafile =
    QT_TRANSLATE_NOOP("CNameChangeLine",
                      "A Megafile library is added, removed or moved: names inside it cannot be listed and may change too.");
constexpr const char *kWorking = QT_TRANSLATE_NOOP("CNameChangeLine", "Working out which names would change…");

QString FileText(const std::string &bytes)
{
    // Names and paths are bytes in the file system's encoding, so they are decoded as file names
    // are.
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString PlaceText(const PreviewPlace *place)
{
    return place ? FileText(place->Label()) : CNameChangeLine::tr("(nowhere)");
}

char Folded(char c)
{
    // Only A to Z are folded, whatever the locale: 'Q' becomes 'q', while a byte of a multibyte
    // character stays as it is.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names in the order a person looks them up: letter case ignored (as the editor compares
// them), then by kind.
bool ShownBefore(const NameChange &a, const NameChange &b)
{
    const auto folded = [](char x, char y) { return Folded(x) < Folded(y); };
    // Both directions are compared so that the order stays strict, as std::sort requires. "AND2"
    // and "and2" precede each other in neither direction, so their kind decides.
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), folded))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), folded))
        return false;
    return a.kind < b.kind;
}

// Whether the list after the edits differs from the list before them (an edit undone by a
// later one leaves it as it was).
bool ListChanged(const PreviewResult &result)
{
    const std::vector<PreviewPlace> &before = *result.before;
    // With both ends given, lists of different length are unequal too. The comparison goes place
    // by place, so a mere change of order counts as a change.
    return !std::equal(before.begin(), before.end(), result.after.begin(), result.after.end(),
                       [](const PreviewPlace &a, const PreviewPlace &b) {
                           return a.path == b.path && a.alias == b.alias && a.type == b.type;
                       });
}

} // namespace

CNameChangeLine::CNameChangeLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nameChangeLine"));
    m_pLine = new QLabel(this);
    m_pLine->setObjectName(QStringLiteral("nameChangeSummary"));
    m_pLine->setWordWrap(true);
    // A screen reader names the line and reads its text as the description.
    m_pLine->setAccessibleName(tr(kAccessibleName));
    m_pDetails = new QPushButton(tr("&Details"), this);
    m_pDetails->setObjectName(QStringLiteral("nameChangeDetailsButton"));
    m_pDetails->setAccessibleName(tr("Details"));
    // Otherwise Return in a dialog could press this button instead of the dialog's default one.
    m_pDetails->setAutoDefault(false);
    m_pDetails->setEnabled(false);
    m_pTable = new QTreeWidget(this);
    m_pTable->setObjectName(QStringLiteral("nameChangeTable"));
    m_pTable->setAccessibleName(tr("Names that would change"));
    m_pTable->setHeaderLabels({tr("Name"), tr("Kind"), tr("From"), tr("To")});
    m_pTable->setRootIsDecorated(false);
    m_pTable->setUniformRowHeights(true);
    // About eight rows, so that the list above keeps most of the dialog; more scroll.
    m_pTable->setMaximumHeight(m_pTable->fontMetrics().height() * 11);
    m_pTable->hide();

    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_pLine, 1);
    line->addWidget(m_pDetails);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(line);
    layout->addWidget(m_pTable, 1);

    connect(m_pDetails, &QPushButton::clicked, this, [this] {
        // isHidden() tells the table's own state even while the window around it is not visible.
        // The fill comes after the switch because FillTable does nothing for a hidden table.
        m_pTable->setVisible(m_pTable->isHidden());
        FillTable();
    });
    connect(&m_preview, &CNameChangePreview::Ready, this, &CNameChangeLine::ShowResult);
    SetLine({});
}

void CNameChangeLine::Start(KpjProject project)
{
    m_preview.Start(std::move(project));
}

void CNameChangeLine::ShowEffectOf(const CLibOpList &operations)
{
    std::vector<LibraryEdit> edits = LibraryEditsOf(operations);
    // Noted before the move below, after which the vector's content can't be relied on.
    const bool any = !edits.empty();
    m_preview.Request(std::move(edits));
    if (!any) {
        // Nothing pending: nothing changes, whatever the worker answers.
        SetLine({});
        m_pDetails->setEnabled(false);
        m_pTable->hide();
    } else if (!m_preview.IsIndexReady()) {
        // Once the index is ready, the line keeps its earlier text until the new result arrives.
        SetLine(tr(kWorking));
    }
}

void CNameChangeLine::SetLine(const QString &text)
{
    m_pLine->setText(text);
    m_pLine->setAccessibleDescription(text);
}

void CNameChangeLine::ShowResult()
{
    // Runs on the preview's Ready signal and relies on a result being there; FillTable, which a
    // click can also reach, checks for one.
    const PreviewResult &result = *m_preview.Result();
    const std::size_t count = result.changes.size();
    QStringList parts;
    if (count == 1)
        parts << tr(kOneName);
    else if (count > 1)
        parts << tr(kNames).arg(count);
    // Stands beside the count or alone: with no listed change but a moved Megafile library, the
    // line holds only this sentence and Details stays disabled.
    if (result.megafileTouched && ListChanged(result))
        parts << tr(kMegafile);
    SetLine(parts.join(QLatin1Char(' ')));
    m_pDetails->setEnabled(count != 0);
    if (count == 0)
        m_pTable->hide();
    // Must be cleared before the call, or FillTable would take the old rows for the new result's
    // and return.
    m_bTableCurrent = false;
    FillTable();
}

void CNameChangeLine::FillTable()
{
    // Filled only while shown: a move of a large library may change many thousands of names.
    if (m_pTable->isHidden() || m_bTableCurrent || !m_preview.Result())
        return;
    const PreviewResult &result = *m_preview.Result();
    // Sorting pointers leaves the shared result untouched and copies no names; they are used only
    // within this call, while the result stands.
    std::vector<const NameChange *> sorted;
    sorted.reserve(result.changes.size());
    for (const NameChange &change : result.changes)
        sorted.push_back(&change);
    std::sort(sorted.begin(), sorted.end(), [](const NameChange *a, const NameChange *b) { return ShownBefore(*a, *b); });
    m_pTable->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(static_cast<qsizetype>(sorted.size()));
    for (const NameChange *change : sorted)
        rows.push_back(new QTreeWidgetItem(
            {FileText(change->name), change->kind == NameKind::Schematic ? tr("Schematic") : tr("Symbol"),
             PlaceText(result.From(*change)), PlaceText(result.To(*change))}));
    // Added in one call, so that the view is told once and not for each row.
    m_pTable->addTopLevelItems(rows);
    m_pTable->header()->resizeSections(QHeaderView::ResizeToContents);
    m_bTableCurrent = true;
}
