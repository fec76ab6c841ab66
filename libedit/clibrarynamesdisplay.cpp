/*
 * Adds to library rows drawn by another display what a resolution index knows of them: a picture,
 * a tooltip and, under directory libraries, two groups of names. SetIndex queues the rows a new
 * index may affect, ShowSlice takes them from the queue in short slices, and ShowOn brings one row
 * up to date. Expanding a row leads to Fetch, which inserts the groups and has FillGroups fill
 * them. State is kept by row handle, not entry number, so it holds when entries shift, but Sync
 * must run after the rows are drawn anew.
 */
#include "libedit/clibrarynamesdisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "framework/widgets/ctreecomponent.h"
#include "libedit/clibrarygroupdisplay.h"
#include "libedit/librarynamerows.h"
#include "libedit/cnodectrl.h"
#include "project/clibrarygroup.h"
#include "project/libraryrules.h"

namespace {

std::string Utf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

QString GroupText(int group, int count)
{
    return group == CLibraryNamesDisplay::SymbolsGroup
               ? QCoreApplication::translate("CLibraryNamesDisplay", "Symbols (%1)").arg(count)
               : QCoreApplication::translate("CLibraryNamesDisplay", "Schematics (%1)").arg(count);
}

} // namespace

CLibraryNamesDisplay::CLibraryNamesDisplay(CNodeCtrl &tree, CLibraryGroup *group, const CLibraryGroupDisplay &rows)
    : m_tree(tree), m_pGroup(group), m_rows(rows)
{
    // A zero interval makes the timer fire whenever the event loop has handled its pending events,
    // so input and painting get their turn between slices.
    m_slices.setInterval(0);
    QObject::connect(&m_slices, &QTimer::timeout, [this] { ShowSlice(); });
}

void CLibraryNamesDisplay::Init()
{
    // The function captures this, so the display must exist for as long as the tree may call it.
    if (CTreeComponent *tree = m_tree.Component())
        tree->SetFetcher([this](NodeItem row) { Fetch(row); });
}

NodeItem CLibraryNamesDisplay::RowOfEntry(int entry) const
{
    const CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup || m_rows.GetRootItem() == 0)
        return 0;
    const NodeItem row = tree->GetChildAt(m_rows.GetRootItem(), entry);
    CPlotvaneLibrary *library = m_pGroup->GetAt(entry);
    // Position alone does not prove a match while tree and list are out of step, so the row's data
    // must be this very entry. The cast gives the same pointer type the row was filled with;
    // without it the addresses could differ.
    return row && library && tree->GetItemData(row) == static_cast<CTreeNode *>(library) ? row : 0;
}

int CLibraryNamesDisplay::EntryOfRow(NodeItem row) const
{
    const CTreeComponent *tree = m_tree.Component();
    if (!tree || m_rows.GetRootItem() == 0)
        return -1;
    // By the tree's own rows: where a row is shown (a closed row above may hide it) is no
    // matter here.
    const CNodeTreeModel &model = tree->Model();
    const CNodeTreeModel::Node *node = model.NodeOf(row);
    // Only direct children of the root are libraries. A group row has a library row as its parent
    // and gives -1, as does a handle the model no longer knows.
    if (!node || !node->parent || node->parent->item != m_rows.GetRootItem())
        return -1;
    const int at = model.RowOf(node);
    // The position is confirmed by the way back, so a row whose place in the list is now held by
    // another entry also gives -1.
    return RowOfEntry(at) == row ? at : -1;
}

// The index may have been built from an earlier state of the list. The source found by position
// counts only if path, alias and type all agree; otherwise the entry has no source until a fitting
// index arrives.
int CLibraryNamesDisplay::SourceOfEntry(int entry) const
{
    const CPlotvaneLibrary *library = m_pGroup ? m_pGroup->GetAt(entry) : nullptr;
    if (!m_index || !library)
        return -1;
    const int source = ResolutionIndex::SourceOfEntry(entry);
    if (source >= m_index->SourceCount())
        return -1;
    const ResolutionSource &held = m_index->Source(source);
    return held.path == library->GetPath() && held.alias == library->GetAlias() && held.type == library->GetType()
               ? source
               : -1;
}

void CLibraryNamesDisplay::Sync()
{
    CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup)
        return;
    // Every row was drawn anew: none is left of those waiting or grouped.
    m_queue.clear();
    m_queued.clear();
    m_waiting.clear();
    m_groupRows.clear();
    m_slices.stop();
    // Before the first index there is nothing to show, and that index shows every row.
    if (!m_index)
        return;
    for (int entry = 0; entry < m_pGroup->GetCount(); ++entry) {
        const NodeItem row = RowOfEntry(entry);
        if (!row)
            continue;
        // An entry the index does not hold in its present form waits for the next SetIndex, which
        // queues it again.
        if (SourceOfEntry(entry) < 0)
            m_waiting.insert(row);
        else
            ShowOn(entry, row, false);
    }
}

// Does for one row what Sync does for all; the queue and the other rows' state remain, as their
// handles are still good.
void CLibraryNamesDisplay::SyncEntry(int entry)
{
    if (!m_tree.Component() || !m_pGroup || entry < 0 || entry >= m_pGroup->GetCount())
        return;
    const NodeItem row = RowOfEntry(entry);
    if (!row || !m_index)
        return; // the first index shows every row
    if (SourceOfEntry(entry) < 0)
        m_waiting.insert(row);
    else
        ShowOn(entry, row, false);
}

void CLibraryNamesDisplay::Queue(NodeItem row, bool reread)
{
    // A row stands in the queue once. emplace leaves an existing mark alone, and the mark is then
    // only ever raised: queued with false and again with true, the row is shown as reread, and a
    // later false does not undo that.
    const auto [at, added] = m_queued.emplace(row, reread);
    if (added)
        m_queue.push_back(row);
    else
        at->second = at->second || reread;
}

// Rows still queued from the previous index stay there with their reread marks and are shown from
// the new one.
void CLibraryNamesDisplay::SetIndex(std::shared_ptr<const ResolutionIndex> index,
                                    std::shared_ptr<const ResolutionRowChanges> changes)
{
    m_index = std::move(index);
    m_changes = m_index ? std::move(changes) : nullptr;
    m_rowsLookedAt = 0;
    if (!m_index || !m_changes || !m_pGroup || !m_tree.Component())
        return;
    // An earlier change named a source that had no matching row, so what it altered was not shown.
    // Every row is therefore looked at once with this index.
    if (m_bOutOfStep) {
        m_bOutOfStep = false;
        for (int entry = 0; entry < m_pGroup->GetCount(); ++entry)
            if (const NodeItem row = RowOfEntry(entry))
                Queue(row, false);
    }
    // Source 3 stands for entry 2. A source that no longer fits its entry is not queued but noted,
    // for the full pass at the next index.
    for (const int source : m_changes->changed) {
        const int entry = source - 1;
        const NodeItem row = SourceOfEntry(entry) == source ? RowOfEntry(entry) : 0;
        if (row)
            Queue(row, m_changes->reread[static_cast<std::size_t>(source)] != 0);
        else
            m_bOutOfStep = true;
    }
    for (const NodeItem row : m_waiting)
        Queue(row, false);
    // Rows that still have no source are put back by ShowSlice.
    m_waiting.clear();
    // Open groups list names whose shadowing any change may alter.
    for (const auto &[row, groups] : m_groupRows)
        Queue(row, false);
    // The first slice runs at once, so a small change shows without waiting for the timer.
    ShowSlice();
}

void CLibraryNamesDisplay::ShowSlice()
{
    QElapsedTimer slice;
    slice.start();
    // Ends at the row limit, the time limit or an empty queue, whichever comes first. Time is
    // checked between rows, so one slow row can exceed it; skipped rows count towards the row
    // limit too.
    for (int shown = 0; shown < kSliceRows && !m_queue.empty() && slice.elapsed() < kSliceMs; ++shown) {
        const NodeItem row = m_queue.front();
        m_queue.pop_front();
        const auto queued = m_queued.find(row);
        const bool reread = queued != m_queued.end() && queued->second;
        // Taken out of both containers together; a mark left behind would make Queue believe the
        // row is still waiting and never add it again.
        m_queued.erase(row);
        // The entry is looked up only now, because the list may have changed since the row was
        // queued.
        const int entry = EntryOfRow(row);
        if (entry < 0) {
            m_groupRows.erase(row); // the row is gone
            continue;
        }
        const int source = SourceOfEntry(entry);
        if (source < 0) {
            m_waiting.insert(row);
            continue;
        }
        ++m_rowsLookedAt;
        // The mark may come from an earlier index whose turn never came for this row, or from the
        // present one for a row queued without it.
        ShowOn(entry, row, reread || m_changes->reread[static_cast<std::size_t>(source)] != 0);
    }
    if (m_queue.empty())
        m_slices.stop();
    else if (!m_slices.isActive())
        m_slices.start();
}

// The entry must exist and row must be its row; callers get both from RowOfEntry or EntryOfRow.
void CLibraryNamesDisplay::ShowOn(int entry, NodeItem row, bool namesChanged)
{
    CTreeComponent *tree = m_tree.Component();
    CPlotvaneLibrary &library = *m_pGroup->GetAt(entry);
    const int source = SourceOfEntry(entry);
    if (source < 0)
        return; // the index holds another list: the row keeps what it shows
    const LibraryNames &names = *m_index->Source(source).names;
    // A directory read again may have come or gone: the library is tested on disk again (its
    // own test decides the picture, as everywhere else), and only then.
    const bool listedMissing = names.state == LibraryReadState::Missing;
    if (namesChanged || listedMissing != library.IsMissing())
        library.UpdateImage();
    // Each state is set only where it differs from what the row shows.
    const NodePicture picture = m_rows.GetEntryPicture(library.GetImage());
    if (tree->GetItemPicture(row) != picture)
        tree->SetItemPicture(row, picture);
    // The first reason that applies wins: absence, then a read fault, then the name counts. With
    // none of them the text stays empty and clears an older tooltip.
    std::string tip;
    if (const std::optional<UserMessage> why = AbsenceMessage(library.Absence(), library.GetPath())) {
        tip = why->Translated().toStdString();
    } else if (names.state == LibraryReadState::Unreadable && !names.faults.empty()) {
        tip = ReadFaultMessage(names.faults.front()).Translated().toStdString();
    } else if (IsDirectoryLibrary(library.GetType())) {
        // With 8 and 4 names and 3 of them shadowed, the tooltip reads "Names: 12, shadowed by
        // earlier places: 3".
        const int shadowed = m_changes->shadowed[static_cast<std::size_t>(source)];
        const int total = names.names[0].Count() + names.names[1].Count();
        tip = Utf8(shadowed == 0 ? QCoreApplication::translate("CLibraryNamesDisplay", "Names: %1, none shadowed").arg(total)
                                 : QCoreApplication::translate("CLibraryNamesDisplay", "Names: %1, shadowed by earlier places: %2")
                                       .arg(total)
                                       .arg(shadowed));
    }
    if (tree->GetItemToolTip(row) != tip)
        tree->SetItemToolTip(row, tip);
    // Two children mean that Fetch has inserted the groups; until then only the expand box needs
    // care.
    if (tree->GetChildCount(row) == 2) {
        FillGroups(entry, row);
    } else {
        // An expand box only where there are names to show: a missing, unreadable or empty
        // library has none to offer.
        const bool fetchable = IsDirectoryLibrary(library.GetType()) && names.names[0].Count() + names.names[1].Count() > 0;
        if (tree->IsItemFetchable(row) != fetchable)
            tree->SetItemFetchable(row, fetchable);
    }
}

void CLibraryNamesDisplay::Fetch(NodeItem row)
{
    CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup)
        return;
    const int entry = EntryOfRow(row);
    if (entry < 0)
        return;
    // Creates the row's record with no lists yet; from now on each index that comes with changes
    // queues this row.
    m_groupRows[row];
    NodeItemList *list = tree->CreateItemList(2);
    // The group number is also the position in the list, so the two values must be 0 and 1. The
    // count starts at 0 and FillGroups puts the real one in.
    for (int group : {SymbolsGroup, SchematicsGroup}) {
        tree->SetListItemText(list, group, Utf8(GroupText(group, 0)));
        tree->SetListItemData(list, group, nullptr); // a group is no library
    }
    tree->InsertFetchedItems(row, 2, list);
    tree->FreeItemList(list);
    FillGroups(entry, row);
}

// One number serves as child position, NameKind and index into names, so all three must keep the
// same order.
void CLibraryNamesDisplay::FillGroups(int entry, NodeItem row)
{
    CTreeComponent *tree = m_tree.Component();
    const int source = SourceOfEntry(entry);
    for (int group : {SymbolsGroup, SchematicsGroup}) {
        const NodeItem groupRow = tree->GetChildAt(row, group);
        const NameKind kind = static_cast<NameKind>(group);
        std::shared_ptr<CLibraryNameRows> &listed = m_groupRows[row][static_cast<std::size_t>(group)];
        // Without a source the group shows 0, and a list it had is taken away below.
        const int count = source >= 0 ? m_index->Source(source).names->names[group].Count() : 0;
        const std::string text = Utf8(GroupText(group, count));
        if (tree->GetItemText(groupRow) != text)
            tree->SetItemText(groupRow, text);
        if (source >= 0 && listed && listed->ShowsAsUnder(*m_index, source)) {
            listed->Rebind(m_index, source); // the same rows: the view need not hear of it
            continue;
        }
        if (!listed && source < 0)
            continue; // empty, as it was
        // The same object is kept here and given to the tree, so a later Rebind reaches the rows
        // on show.
        listed = source >= 0 ? std::make_shared<CLibraryNameRows>(m_index, source, kind) : nullptr;
        tree->SetItemListedRows(groupRow, listed);
    }
}
