#include "libedit/clibrarygroupdisplay.h"

#include <QCoreApplication>

#include "framework/widgets/ctreecomponent.h"
#include "libedit/cnodectrl.h"
#include "framework/widgets/programpictures.h"
#include "project/clibrarygroup.h"
#include "project/librarychange.h"

namespace {

// The caption of the root row, in the user's language (the model's texts stay English).
std::string RootText()
{
    return QCoreApplication::translate("Libedit", "Plotvane Libraries").toUtf8().toStdString();
}

} // namespace

CLibraryGroupDisplay::CLibraryGroupDisplay(CNodeCtrl &tree, CLibraryGroup *group) : m_tree(tree), m_pGroup(group) {}

void CLibraryGroupDisplay::InitDisplay()
{
    CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup)
        return;
    tree->AddExpandPicture(kBitmapPlus, kBitmapMinus);
    // An entry's picture index is its type, plus kMissingImageOffset when it is missing.
    for (int image = 0; image < kPictureCount; ++image)
        m_entryPictures[image] = tree->AddPicture(image, LibraryImageBitmap(image));
    InsertRoot();
}

void CLibraryGroupDisplay::InsertRoot()
{
    CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup)
        return;
    NodeItemList *list = tree->CreateItemList(1);
    tree->SetListItemText(list, 0, RootText());
    tree->SetListItemData(list, 0, nullptr);
    tree->InsertTopItems(1, list);
    m_hRoot = tree->GetListItem(list, 0);
    tree->FreeItemList(list);
    ShowChildren();
}

void CLibraryGroupDisplay::InsertEntries(int first, int count, int position)
{
    CTreeComponent *tree = m_tree.Component();
    // The rows' pictures need their libraries' tests, which run side by side for many rows.
    m_pGroup->TestUntested(first, count);
    NodeItemList *list = tree->CreateItemList(count);
    for (int i = 0; i < count; ++i) {
        CPlotvaneLibrary &entry = *m_pGroup->GetAt(first + i);
        tree->SetListItemText(list, i, entry.GetLabel());
        // A missing library's row says why it is shown as missing. An entry is tested on
        // disk once, when its row is first shown; later rows show that result.
        if (const std::optional<UserMessage> why = AbsenceMessage(entry.Absence(), entry.GetPath()))
            tree->SetListItemToolTip(list, i, why->Translated().toStdString());
        tree->SetListItemPicture(list, i, GetEntryPicture(entry.GetImage()));
        // The tree hands the row's data back as a node.
        tree->SetListItemData(list, i, static_cast<CTreeNode *>(&entry));
    }
    tree->InsertChildItemsAt(m_hRoot, position, count, list);
    tree->FreeItemList(list);
    m_bShown = true;
}

void CLibraryGroupDisplay::ShowChildren()
{
    CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup || m_pGroup->GetCount() == 0 || m_hRoot == 0)
        return;
    InsertEntries(0, m_pGroup->GetCount(), tree->GetChildCount(m_hRoot)); // the last children
}

void CLibraryGroupDisplay::Refresh()
{
    CTreeComponent *tree = m_tree.Component();
    if (!tree || !m_pGroup)
        return;
    if (m_hRoot != 0) {
        tree->DeleteChildren(m_hRoot);
        m_bShown = false;
    }
    ShowChildren();
}

bool CLibraryGroupDisplay::ShowChange(const CLibraryChange &change)
{
    if (!m_tree.Component() || !m_pGroup || m_hRoot == 0)
        return false;
    switch (change.GetKind()) {
    case CLibraryChange::Inserted:
        return ShowInserted(change.GetIndex());
    case CLibraryChange::Removed:
        return ShowRemoved(change.GetIndex());
    }
    return false;
}

bool CLibraryGroupDisplay::RowShows(int index, int entryIndex) const
{
    const CTreeComponent *tree = m_tree.Component();
    CPlotvaneLibrary *entry = m_pGroup->GetAt(entryIndex);
    const NodeItem row = index >= 0 ? tree->GetChildAt(m_hRoot, index) : 0;
    if (!entry || !row)
        return !entry && !row;
    return tree->GetItemData(row) == static_cast<CTreeNode *>(entry);
}

bool CLibraryGroupDisplay::ShowInserted(int index)
{
    const CTreeComponent *tree = m_tree.Component();
    // The rows must be the list without the new entry: as many, and the neighbours of the
    // gap where they are. (Cheap checks; a tree out of step is redrawn as a whole.)
    if (!m_pGroup->GetAt(index) || tree->GetChildCount(m_hRoot) != m_pGroup->GetCount() - 1 ||
        !RowShows(index - 1, index - 1) || !RowShows(index, index + 1))
        return false;
    InsertEntries(index, 1, index);
    return true;
}

bool CLibraryGroupDisplay::ShowRemoved(int index)
{
    CTreeComponent *tree = m_tree.Component();
    // The row of the removed entry is still there, between the rows of its old neighbours;
    // its data names an entry that no longer exists and is not looked at.
    const NodeItem row = index >= 0 ? tree->GetChildAt(m_hRoot, index) : 0;
    if (!row || tree->GetChildCount(m_hRoot) != m_pGroup->GetCount() + 1 || !RowShows(index - 1, index - 1) ||
        !RowShows(index + 1, index))
        return false;
    tree->DeleteItem(row);
    m_bShown = m_pGroup->GetCount() > 0;
    return true;
}

void CLibraryGroupDisplay::ReleaseDisplay()
{
    for (NodePicture &picture : m_entryPictures)
        picture = 0;
    // The rows go with the control; a later InitDisplay starts afresh.
    m_hRoot = 0;
    m_bShown = false;
}

NodePicture CLibraryGroupDisplay::GetEntryPicture(int image) const
{
    return image >= 0 && image < kPictureCount ? m_entryPictures[image] : 0;
}
