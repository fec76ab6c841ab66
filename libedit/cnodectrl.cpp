#include "libedit/cnodectrl.h"

#include <QCoreApplication>

#include "framework/widgets/ctreecomponent.h"
#include "framework/widgets/translatedmessage.h"
#include "libedit/programpictures.h"

CNodeCtrl::CNodeCtrl() = default;

CNodeCtrl::~CNodeCtrl()
{
    // The component may outlive this object inside its dialog; it must not call back.
    if (m_pComponent)
        m_pComponent->DetachHandlers();
}

CTreeComponent *CNodeCtrl::Component() const
{
    return m_pComponent.data();
}

bool CNodeCtrl::Create(QWidget *parent, int id)
{
    if (m_pComponent)
        return false;
    auto *component = new CTreeComponent(parent); // owned by parent
    component->setObjectName(QStringLiteral("nodeTree%1").arg(id));
    if (!Attach(component)) {
        delete component;
        return false;
    }
    component->show();
    return true;
}

bool CNodeCtrl::AttachDlgItem(QWidget *dialog, int id)
{
    auto *component = dialog ? dialog->findChild<CTreeComponent *>(QStringLiteral("nodeTree%1").arg(id))
                             : nullptr;
    if (!Attach(component))
        return false;
    return Initialize();
}

bool CNodeCtrl::Attach(CTreeComponent *component)
{
    if (!component || m_pComponent)
        return false;
    m_pComponent = component;
    m_pComponent->SetPictureSource(&ProgramPicture);
    m_pComponent->SetKeyHandler([this](int key) { OnKeyDown(key); });
    return true;
}

bool CNodeCtrl::Initialize()
{
    if (!m_pComponent)
        return false;
    if (!m_bHandlerRegistered)
        m_bHandlerRegistered = m_pComponent->SetNotificationHandler([this](int code) { return Dispatch(code); });
    return true;
}

int CNodeCtrl::Dispatch(int code)
{
    switch (code) {
    case kNotifyItemSelected: return OnItemSelected();
    case kNotifyItemActivated: return OnItemActivated();
    case kNotifyItemA: return OnItemNotifyA();
    case kNotifyItemB: return OnItemNotifyB();
    default: return 0;
    }
}

NodeItemList *CNodeCtrl::CreateItemList(int count)
{
    return m_pComponent ? m_pComponent->CreateItemList(count) : nullptr;
}

void CNodeCtrl::SetListItemText(NodeItemList *list, int entry, const std::string &text)
{
    if (m_pComponent)
        m_pComponent->SetListItemText(list, entry, text);
}

void CNodeCtrl::SetListItemPicture(NodeItemList *list, int entry, NodePicture picture)
{
    if (m_pComponent)
        m_pComponent->SetListItemPicture(list, entry, picture);
}

void CNodeCtrl::SetListItemData(NodeItemList *list, int entry, void *data)
{
    if (m_pComponent)
        m_pComponent->SetListItemData(list, entry, data);
}

void CNodeCtrl::InsertItems(NodeItem parent, int count, NodeItemList *list)
{
    if (m_pComponent)
        m_pComponent->InsertItems(parent, count, list);
}

void CNodeCtrl::InsertTopItems(int count, NodeItemList *list)
{
    InsertItems(0, count, list);
    // A top row may carry one of the model's fixed captions ("Plotvane Libraries"), which
    // is shown in the user's language; other texts have no translation and stay.
    for (int i = 0; i < count; ++i) {
        const int index = GetItemIndex(GetListItem(list, i));
        if (index < 0)
            continue;
        const std::string text = GetItemTextAt(index);
        const QString translated = QCoreApplication::translate(kMessagesContext, text.c_str());
        if (translated != QString::fromUtf8(text))
            SetItemTextAt(index, translated.toUtf8().toStdString());
    }
}

void CNodeCtrl::InsertItemsAt(int position, int count, NodeItemList *list)
{
    if (m_pComponent)
        m_pComponent->InsertItemsAt(position, count, list);
}

void CNodeCtrl::InsertChildItemsAt(NodeItem parent, int position, int count, NodeItemList *list)
{
    if (m_pComponent)
        m_pComponent->InsertChildItemsAt(parent, position, count, list);
}

NodeItem CNodeCtrl::GetListItem(NodeItemList *list, int entry)
{
    return m_pComponent ? m_pComponent->GetListItem(list, entry) : 0;
}

void CNodeCtrl::FreeItemList(NodeItemList *list)
{
    if (m_pComponent)
        m_pComponent->FreeItemList(list);
}

NodePicture CNodeCtrl::AddPicture(int tag, int bitmap)
{
    return m_pComponent ? m_pComponent->AddPicture(tag, bitmap) : 0;
}

NodePicture CNodeCtrl::AddExpandPicture(int collapsedBitmap, int expandedBitmap)
{
    return m_pComponent ? m_pComponent->AddExpandPicture(collapsedBitmap, expandedBitmap) : 0;
}

NodePicture CNodeCtrl::AddButtonPicture(int bitmap, int pressedBitmap)
{
    return m_pComponent ? m_pComponent->AddButtonPicture(bitmap, pressedBitmap) : 0;
}

void *CNodeCtrl::GetItemData(NodeItem item)
{
    return m_pComponent ? m_pComponent->GetItemData(item) : nullptr;
}

NodeItem CNodeCtrl::GetCurrentItem()
{
    return m_pComponent ? m_pComponent->GetCurrentItem() : 0;
}

int CNodeCtrl::GetItemCount()
{
    return m_pComponent ? m_pComponent->GetItemCount() : 0;
}

NodeItem CNodeCtrl::GetItemAt(int index)
{
    return m_pComponent ? m_pComponent->GetItemAt(index) : 0;
}

int CNodeCtrl::GetItemIndex(NodeItem item)
{
    return m_pComponent ? m_pComponent->GetItemIndex(item) : -1;
}

std::string CNodeCtrl::GetItemTextAt(int index)
{
    return m_pComponent ? m_pComponent->GetItemTextAt(index) : std::string();
}

void CNodeCtrl::SetItemTextAt(int index, const std::string &text)
{
    if (m_pComponent)
        m_pComponent->SetItemTextAt(index, text);
}

void CNodeCtrl::SetItemPictureAt(int index, NodePicture picture)
{
    if (m_pComponent)
        m_pComponent->SetItemPictureAt(index, picture);
}

void CNodeCtrl::SelectItemAt(int index)
{
    if (m_pComponent)
        m_pComponent->SelectItemAt(index);
}

void CNodeCtrl::EnsureVisibleAt(int index)
{
    if (m_pComponent)
        m_pComponent->EnsureVisibleAt(index);
}

void CNodeCtrl::SetItemSelected(NodeItem item, bool selected)
{
    if (m_pComponent)
        m_pComponent->SetItemSelected(item, selected);
}

void CNodeCtrl::SetItemUnavailable(NodeItem item, bool unavailable)
{
    if (m_pComponent)
        m_pComponent->SetItemUnavailable(item, unavailable);
}

bool CNodeCtrl::IsItemUnavailable(NodeItem item)
{
    return m_pComponent && m_pComponent->IsItemUnavailable(item);
}

NodeItem CNodeCtrl::GetFirstItem()
{
    return m_pComponent ? m_pComponent->GetFirstItem() : 0;
}

NodeItem CNodeCtrl::GetFirstChild(NodeItem item)
{
    return m_pComponent ? m_pComponent->GetFirstChild(item) : 0;
}

NodeItem CNodeCtrl::GetNextSibling(NodeItem item)
{
    return m_pComponent ? m_pComponent->GetNextSibling(item) : 0;
}

int CNodeCtrl::GetChildCount(NodeItem item)
{
    return m_pComponent ? m_pComponent->GetChildCount(item) : 0;
}

NodeItem CNodeCtrl::GetChildAt(NodeItem item, int index)
{
    return m_pComponent ? m_pComponent->GetChildAt(item, index) : 0;
}

void CNodeCtrl::DeleteItem(NodeItem item)
{
    if (m_pComponent)
        m_pComponent->DeleteItem(item);
}

void CNodeCtrl::DeleteItemAt(int index)
{
    if (m_pComponent)
        m_pComponent->DeleteItemAt(index);
}

void CNodeCtrl::DeleteChildren(NodeItem item)
{
    if (m_pComponent)
        m_pComponent->DeleteChildren(item);
}

void CNodeCtrl::DeleteAllItems()
{
    if (m_pComponent)
        m_pComponent->DeleteAllItems();
}

int CNodeCtrl::QueryCount()
{
    return m_pComponent ? m_pComponent->QueryCount() : 0;
}

void CNodeCtrl::Invalidate()
{
    if (m_pComponent)
        m_pComponent->viewport()->update();
}

void CNodeCtrl::SetPictureSize(int slot, int width, int height)
{
    if (m_pComponent)
        m_pComponent->SetPictureSize(slot, width, height);
}
