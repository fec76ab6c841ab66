// The library search list as rows of the project tree: a root row "Plotvane Libraries" and
// below it one row per library with its label and the picture of its type, crossed out
// when the library is missing on disk.

#include "project/clibrarygroup.h"

#include "project/librarychange.h"

namespace {

// Bitmap resource numbers of the boxes and the entry pictures.
constexpr int kMinusPressed = 130, kMinus = 131, kPlusPressed = 132, kPlus = 133;

// Picture index (type code, plus 4 when missing) to bitmap.
constexpr int kImageBitmaps[] = {136, 137, 135, 134, 162, 163, 160, 161};

constexpr const char *kRootText = "Plotvane Libraries";

} // namespace

void CLibraryGroup::InitDisplay(INodeControl *control)
{
    if (!control)
        return;
    m_expandPicture = control->AddExpandPicture(kPlus, kMinus);
    m_plusButton = control->AddButtonPicture(kPlus, kPlusPressed);
    m_minusButton = control->AddButtonPicture(kMinus, kMinusPressed);
    for (int i = 0; i < kImageCount; ++i)
        m_pImages[i] = control->AddPicture(i, kImageBitmaps[i]);
    InsertRoot(control);
}

void CLibraryGroup::InsertRoot(INodeControl *control)
{
    if (!control)
        return;
    NodeItemList *list = control->CreateItemList(1);
    control->SetListItemText(list, 0, kRootText);
    control->SetListItemData(list, 0, nullptr);
    control->InsertTopItems(1, list);
    m_hRoot = control->GetListItem(list, 0);
    control->FreeItemList(list);
    ShowChildren(control);
}

void CLibraryGroup::ShowChildren(INodeControl *control)
{
    if (!control || m_arLibraries.empty() || m_hRoot == 0)
        return;
    const int count = GetCount();
    NodeItemList *list = control->CreateItemList(count);
    for (int i = 0; i < count; ++i) {
        CPlotvaneLibrary &entry = *m_arLibraries[i];
        control->SetListItemText(list, i, entry.GetLabel());
        entry.UpdateImage();
        control->SetListItemPicture(list, i, GetImage(entry.GetImage()));
        // The tree hands the row's data back as a node.
        control->SetListItemData(list, i, static_cast<CTreeNode *>(&entry));
    }
    control->InsertItems(m_hRoot, count, list);
    control->FreeItemList(list);
    m_bShown = true;
}

void CLibraryGroup::Refresh(INodeControl *control)
{
    if (!control)
        return;
    if (m_hRoot != 0) {
        control->DeleteChildren(m_hRoot);
        m_bShown = false;
    }
    ShowChildren(control);
}

bool CLibraryGroup::ShowChange(INodeControl *control, const CLibraryChange &change)
{
    if (!control || m_hRoot == 0)
        return false;
    switch (change.GetKind()) {
    case CLibraryChange::Inserted:
        return ShowInserted(control, change.GetIndex());
    case CLibraryChange::Removed:
        return ShowRemoved(control, change.GetIndex());
    }
    return false;
}

bool CLibraryGroup::RowShows(INodeControl *control, int index, int entryIndex) const
{
    CPlotvaneLibrary *entry = GetAt(entryIndex);
    const NodeItem row = index >= 0 ? control->GetChildAt(m_hRoot, index) : 0;
    if (!entry || !row)
        return !entry && !row;
    return control->GetItemData(row) == static_cast<CTreeNode *>(entry);
}

bool CLibraryGroup::ShowInserted(INodeControl *control, int index)
{
    CPlotvaneLibrary *entry = GetAt(index);
    // The rows must be the list without the new entry: as many, and the neighbours of the
    // gap where they are. (Cheap checks; a tree out of step is redrawn as a whole.)
    if (!entry || control->GetChildCount(m_hRoot) != GetCount() - 1 || !RowShows(control, index - 1, index - 1) ||
        !RowShows(control, index, index + 1))
        return false;
    NodeItemList *list = control->CreateItemList(1);
    control->SetListItemText(list, 0, entry->GetLabel());
    entry->UpdateImage();
    control->SetListItemPicture(list, 0, GetImage(entry->GetImage()));
    control->SetListItemData(list, 0, static_cast<CTreeNode *>(entry));
    control->InsertChildItemsAt(m_hRoot, index, 1, list);
    control->FreeItemList(list);
    m_bShown = true;
    return true;
}

bool CLibraryGroup::ShowRemoved(INodeControl *control, int index)
{
    // The row of the removed entry is still there, between the rows of its old neighbours;
    // its data names an entry that no longer exists and is not looked at.
    const NodeItem row = index >= 0 ? control->GetChildAt(m_hRoot, index) : 0;
    if (!row || control->GetChildCount(m_hRoot) != GetCount() + 1 || !RowShows(control, index - 1, index - 1) ||
        !RowShows(control, index + 1, index))
        return false;
    control->DeleteItem(row);
    m_bShown = !m_arLibraries.empty();
    return true;
}

void CLibraryGroup::ReleaseDisplay(INodeControl *control)
{
    for (NodePicture &picture : m_pImages)
        picture = 0;
    m_expandPicture = m_plusButton = m_minusButton = 0;
    // The rows go with the control; a later InitDisplay starts afresh.
    m_hRoot = 0;
    m_bShown = false;
}

NodePicture CLibraryGroup::GetImage(int index) const
{
    return index >= 0 && index < kImageCount ? m_pImages[index] : 0;
}
