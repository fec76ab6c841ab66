/*
 * Keeps a row in the control, the CLibInfo record its data points at and the slot that stands for
 * its entry in the document in step through each edit of the working copy. Fill comes first, as it
 * stores the dialog and prepares the control. After an addition, change or removal the dialog is
 * told to clear its selection; after a move it is shown the moved library at its new index.
 * Selecting and activating a row both report that row's record to the dialog.
 */
#include "libedit/cliblist.h"

#include <algorithm>

#include <QCoreApplication>

#include "framework/core/textformat.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/ilibselection.h"
#include "framework/widgets/programpictures.h"
#include "project/cquondeldoc.h"

CLibList::~CLibList() = default;

std::string CLibList::RowText(LibraryType type, const std::string &path, const std::string &alias)
{
    if (alias.empty())
        return FormatText("[%s] %s", {GetTypeTag(type), path});
    return FormatText("[%s] %s (%s)", {GetTypeTag(type), path, alias});
}

const char *CLibList::GetTypeTag(LibraryType type)
{
    switch (type) {
    case LibReadonly: return "r";
    case LibWriteable: return "w";
    default: return "rm";
    }
}

// The three pictures are 0 until Fill has registered them. A type other than the two named gets
// the megafile picture, to match the "rm" tag in its text.
NodePicture CLibList::GetTypePicture(LibraryType type) const
{
    switch (type) {
    case LibReadonly: return m_pictureReadonly;
    case LibWriteable: return m_pictureWriteable;
    default: return m_pictureMegafile;
    }
}

// Records and slots are added to those already held, so a list filled before needs Clear first.
void CLibList::Fill(ILibSelection *dialog, const CQuondelDoc *document)
{
    m_pDialog = dialog;
    if (!Initialize())
        return;
    CTreeComponent *component = Component();
    // The handles are kept across fills, so a second Fill does not register the pictures again.
    if (!m_bPicturesRegistered) {
        component->SetPictureSize(0, 17, 17);
        component->SetPictureSize(1, 17, 17);
        // The Primary picture is registered with the others but never given to a row.
        component->AddPicture(kBitmapPrimary, kBitmapPrimary);
        m_pictureReadonly = component->AddPicture(kBitmapReadonly, kBitmapReadonly);
        m_pictureMegafile = component->AddPicture(kBitmapMegafile, kBitmapMegafile);
        m_pictureWriteable = component->AddPicture(kBitmapWriteable, kBitmapWriteable);
        m_bPicturesRegistered = true;
    }
    if (document == nullptr)
        return;
    for (const auto &entry : document->GetLibraries().Entries()) {
        const bool primary = entry->GetType() == LibPrimary;
        // The slot is added before a Primary entry is skipped, so slot numbers stay equal to
        // document indexes. Readonly, Primary, Writeable gives the slots false, true, false and
        // two rows, the second of which is document index 2.
        m_slots.push_back(primary);
        if (primary)
            continue;
        auto record = std::make_unique<CLibInfo>(CLibInfo{entry->GetPath(), entry->GetAlias(), entry->GetType()});
        // The row keeps the record's plain address. Moving the unique_ptr into m_records
        // afterwards, or the vector growing later, does not move the record itself.
        InsertRow(GetRowCount(), RowText(record->m_nType, record->m_strPath, record->m_strAlias), record.get());
        m_records.push_back(std::move(record));
    }
    // The dialog starts with no row chosen; taking the focus must not choose one either.
    component->ClearCurrentItem();
}

void CLibList::Clear()
{
    // The rows go before the records, because their data points into m_records.
    if (CTreeComponent *component = Component()) {
        component->DeleteAllItems();
        component->ClearCurrentItem();
    }
    m_records.clear();
    m_slots.clear();
}

void CLibList::SelectAt(int index)
{
    if (CTreeComponent *component = Component())
        component->SelectItemAt(index);
}

// Stores the record without owning it: the caller must hold it in m_records for as long as the row
// exists.
void CLibList::InsertRow(int index, const std::string &text, CLibInfo *record)
{
    CTreeComponent *component = Component();
    NodeItemList *list = component->CreateItemList(1);
    component->SetListItemText(list, 0, text);
    component->SetListItemPicture(list, 0, GetTypePicture(record->m_nType));
    component->SetListItemData(list, 0, record);
    component->InsertItemsAt(index, 1, list);
    component->FreeItemList(list);
}

void CLibList::AddRow(LibraryType type, const std::string &path, const std::string &alias)
{
    if (!Component())
        return;
    auto record = std::make_unique<CLibInfo>(CLibInfo{path, alias, type});
    InsertRow(GetRowCount(), RowText(type, path, alias), record.get());
    m_records.push_back(std::move(record));
    m_slots.push_back(false); // appended to the document's list as well
    ForgetSelection();
}

void CLibList::ChangeRow(int index, LibraryType type, const std::string &path, const std::string &alias)
{
    // The record is overwritten in place, so the address in the row's data stays valid. The entry
    // keeps its position, so m_slots does not change.
    CLibInfo *record = RecordAt(index);
    if (!record)
        return;
    *record = CLibInfo{path, alias, type};
    Component()->SetItemTextAt(index, RowText(type, path, alias));
    Component()->SetItemPictureAt(index, GetTypePicture(type));
    ForgetSelection();
}

void CLibList::RemoveRow(int index)
{
    const CLibInfo *record = RecordAt(index);
    if (!record)
        return;
    // Looked up before anything is erased, and needed because slots count Primary entries too:
    // with the slots true, false, false, row 1 is slot 2.
    const int slot = DocumentIndex(index);
    // The row is deleted before the record its data points at is freed.
    Component()->DeleteItemAt(index);
    ForgetRecord(record);
    m_slots.erase(m_slots.begin() + slot);
    ForgetSelection();
}

void CLibList::ForgetSelection()
{
    // The dialog's fields no longer describe a row: no row stays current either, so that a
    // click on any row, also the one that was current, reports it.
    Component()->ClearCurrentItem();
    if (m_pDialog)
        m_pDialog->ClearSelection();
}

void CLibList::MoveRow(int index, Direction direction)
{
    CLibInfo *record = RecordAt(index);
    const int target = direction == Direction::Up ? index - 1 : index + 1;
    if (!record || target < 0 || target >= GetRowCount())
        return;
    // The document moves the entry from its own index to the index of the row it passes
    // (counted without the moved entry), so the Primary entries keep their places.
    const int from = DocumentIndex(index), to = DocumentIndex(target);
    CTreeComponent *component = Component();
    const std::string text = component->GetItemTextAt(index);
    // Only the row is deleted; its record stays in m_records and is given to the row inserted at
    // the target.
    component->DeleteItem(component->GetItemAt(index));
    InsertRow(target, text, record);
    // With the slots false, true, false, moving row 1 up gives from 2 and to 0: erasing leaves
    // false, true, and inserting gives false, false, true. Both indexes were taken before the
    // change, and to is applied to the list without the moved entry.
    m_slots.erase(m_slots.begin() + from);
    m_slots.insert(m_slots.begin() + to, false);
    component->SelectItemAt(target);
    component->EnsureVisibleAt(target);
    // Unlike the other edits, a move keeps its library chosen, so the dialog gets the new index.
    if (m_pDialog)
        m_pDialog->ShowLibrary(target, record->m_strPath, record->m_strAlias, record->m_nType);
}

int CLibList::GetRowCount() const
{
    const CTreeComponent *component = Component();
    return component ? component->GetItemCount() : 0;
}

// A record returned here also proves that the control exists, which is why the edit methods use
// Component() unchecked after this test.
CLibInfo *CLibList::RecordAt(int index) const
{
    const CTreeComponent *component = Component();
    if (!component || index < 0 || index >= component->GetItemCount())
        return nullptr;
    return static_cast<CLibInfo *>(component->GetItemData(component->GetItemAt(index)));
}

const CLibInfo *CLibList::GetRowInfo(int index) const
{
    return RecordAt(index);
}

void CLibList::ForgetRecord(const CLibInfo *record)
{
    // Compared by address, not by content, since two rows may hold equal paths and types.
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [record](const auto &owned) { return owned.get() == record; });
    if (found != m_records.end())
        m_records.erase(found);
}

// Counts the slots that are rows until the wanted one is reached. With the slots true, false,
// true, false, row 1 passes slot 1 as row 0 and ends at slot 3.
int CLibList::DocumentIndex(int row) const
{
    if (row < 0)
        return -1;
    int rows = 0;
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        if (m_slots[slot])
            continue;
        if (rows++ == row)
            return static_cast<int>(slot);
    }
    return -1;
}

int CLibList::RowOfDocumentIndex(int documentIndex) const
{
    if (documentIndex < 0 || documentIndex >= static_cast<int>(m_slots.size()) || m_slots[documentIndex])
        return -1;
    // The row number is the count of rows before the slot: in true, false, true, false, document
    // index 3 has one false before it and is row 1.
    return static_cast<int>(std::count(m_slots.begin(), m_slots.begin() + documentIndex, false));
}

void CLibList::ReportCurrentRow()
{
    const NodeItem item = GetCurrentItem();
    if (!item || !m_pDialog)
        return;
    const auto *record = static_cast<const CLibInfo *>(Component()->GetItemData(item));
    if (!record)
        return;
    m_pDialog->ShowLibrary(Component()->GetItemIndex(item), record->m_strPath, record->m_strAlias, record->m_nType);
}

int CLibList::OnItemSelected()
{
    ReportCurrentRow();
    return 0;
}

int CLibList::OnItemActivated()
{
    ReportCurrentRow();
    return 0;
}
