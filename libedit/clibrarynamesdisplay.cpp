#include "libedit/clibrarynamesdisplay.h"

#include <QCoreApplication>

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
}

void CLibraryNamesDisplay::Init()
{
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
    return row && library && tree->GetItemData(row) == static_cast<CTreeNode *>(library) ? row : 0;
}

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
    for (int entry = 0; entry < m_pGroup->GetCount(); ++entry) {
        const NodeItem row = RowOfEntry(entry);
        if (!row)
            continue;
        ShowOn(entry, row, false);
    }
}

void CLibraryNamesDisplay::SyncEntry(int entry)
{
    if (!m_tree.Component() || !m_pGroup || entry < 0 || entry >= m_pGroup->GetCount())
        return;
    if (const NodeItem row = RowOfEntry(entry))
        ShowOn(entry, row, false);
}

void CLibraryNamesDisplay::SetIndex(std::shared_ptr<const ResolutionIndex> index)
{
    m_index = std::move(index);
    m_shadowed.assign(m_index ? static_cast<std::size_t>(m_index->SourceCount()) : 0, -1);
    if (m_index) {
        // One pass over the distinct names instead of a look-up for every copy: a source's
        // shadowed names are its names less those it wins (a directory with case twins is
        // counted by the index itself when its row asks).
        std::vector<int> wins(m_shadowed.size(), 0);
        for (const NameKind kind : {NameKind::Symbol, NameKind::Schematic})
            m_index->ForEachWinner(kind, [&wins](std::string_view, int winner) { ++wins[static_cast<std::size_t>(winner)]; });
        for (int source = 0; source < m_index->SourceCount(); ++source) {
            const auto &sets = m_index->Source(source).names->names;
            if (!sets[0].HasCaseTwins() && !sets[1].HasCaseTwins())
                m_shadowed[static_cast<std::size_t>(source)] =
                    sets[0].Count() + sets[1].Count() - wins[static_cast<std::size_t>(source)];
        }
    }
    std::map<std::string, std::shared_ptr<const LibraryNames>> reads;
    if (m_index)
        for (const ResolutionSource &source : m_index->Sources())
            reads.emplace(source.names->directory, source.names);
    if (m_pGroup)
        for (int entry = 0; entry < m_pGroup->GetCount(); ++entry) {
            const int source = SourceOfEntry(entry);
            bool changed = false;
            if (source >= 0) {
                const auto &names = m_index->Source(source).names;
                const auto last = m_lastReads.find(names->directory);
                changed = last != m_lastReads.end() && last->second != names;
            }
            if (const NodeItem row = RowOfEntry(entry))
                ShowOn(entry, row, changed);
        }
    m_lastReads = std::move(reads);
}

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
    tree->SetItemPicture(row, m_rows.GetEntryPicture(library.GetImage()));
    std::string tip;
    if (const std::optional<UserMessage> why = AbsenceMessage(library.Absence(), library.GetPath())) {
        tip = why->Translated().toStdString();
    } else if (names.state == LibraryReadState::Unreadable && !names.faults.empty()) {
        tip = ReadFaultMessage(names.faults.front()).Translated().toStdString();
    } else if (IsDirectoryLibrary(library.GetType())) {
        int &shadowed = m_shadowed[static_cast<std::size_t>(source)];
        if (shadowed < 0)
            shadowed = m_index->ShadowedCount(source);
        const int total = names.names[0].Count() + names.names[1].Count();
        tip = Utf8(shadowed == 0 ? QCoreApplication::translate("CLibraryNamesDisplay", "Names: %1, none shadowed").arg(total)
                                 : QCoreApplication::translate("CLibraryNamesDisplay", "Names: %1, shadowed by earlier places: %2")
                                       .arg(total)
                                       .arg(shadowed));
    }
    tree->SetItemToolTip(row, tip);
    if (tree->GetChildCount(row) == 2) {
        FillGroups(entry, row);
    } else {
        // An expand box only where there are names to show: a missing, unreadable or empty
        // library has none to offer.
        const bool hasNames = names.names[0].Count() + names.names[1].Count() > 0;
        tree->SetItemFetchable(row, IsDirectoryLibrary(library.GetType()) && hasNames);
    }
}

void CLibraryNamesDisplay::Fetch(NodeItem row)
{
    CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup)
        return;
    int entry = -1;
    for (int i = 0; i < m_pGroup->GetCount() && entry < 0; ++i)
        if (RowOfEntry(i) == row)
            entry = i;
    if (entry < 0)
        return;
    NodeItemList *list = tree->CreateItemList(2);
    for (int group : {SymbolsGroup, SchematicsGroup}) {
        tree->SetListItemText(list, group, Utf8(GroupText(group, 0)));
        tree->SetListItemData(list, group, nullptr); // a group is no library
    }
    tree->InsertFetchedItems(row, 2, list);
    tree->FreeItemList(list);
    FillGroups(entry, row);
}

void CLibraryNamesDisplay::FillGroups(int entry, NodeItem row)
{
    CTreeComponent *tree = m_tree.Component();
    const int source = SourceOfEntry(entry);
    for (int group : {SymbolsGroup, SchematicsGroup}) {
        const NodeItem groupRow = tree->GetChildAt(row, group);
        std::shared_ptr<const CListedRows> names;
        if (source >= 0)
            names = std::make_shared<CLibraryNameRows>(m_index, source, static_cast<NameKind>(group));
        tree->SetItemText(groupRow, Utf8(GroupText(group, names ? names->Count() : 0)));
        tree->SetItemListedRows(groupRow, std::move(names));
    }
}
