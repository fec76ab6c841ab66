#pragma once
// The window object over one tree component: it creates the component (or attaches to one
// placed in a dialog), registers the one notification handler that turns the component's
// notifications into virtual calls, and offers the component's operations. Nothing else
// in the program talks to the component directly.

#include <QPointer>

#include "framework/core/inodecontrol.h"

class CTreeComponent;
class QWidget;

class CNodeCtrl : public INodeControl {
public:
    CNodeCtrl();
    ~CNodeCtrl() override;
    CNodeCtrl(const CNodeCtrl &) = delete;
    CNodeCtrl &operator=(const CNodeCtrl &) = delete;

    // Creates a visible component as a child of parent with the program's pictures; the
    // control id becomes part of its object name ("nodeTree<id>") until the owner names it.
    bool Create(QWidget *parent, int id);
    // Attaches to the component in dialog whose object name is "nodeTree<id>"; the result of
    // Initialize, or false when there is no such child.
    bool AttachDlgItem(QWidget *dialog, int id);
    // Attaches to an existing component (false for none or when already attached).
    bool Attach(CTreeComponent *component);
    // Registers the notification handler once; a second call registers nothing.
    virtual bool Initialize();

    // The component, or none (not created, or already destroyed with its parent).
    CTreeComponent *Component() const;

    // INodeControl: every call does nothing (or answers none) without a component.
    NodeItemList *CreateItemList(int count) override;
    void SetListItemText(NodeItemList *list, int entry, const std::string &text) override;
    void SetListItemPicture(NodeItemList *list, int entry, NodePicture picture) override;
    void SetListItemData(NodeItemList *list, int entry, void *data) override;
    void InsertItems(NodeItem parent, int count, NodeItemList *list) override;
    void InsertTopItems(int count, NodeItemList *list) override;
    void InsertItemsAt(int position, int count, NodeItemList *list) override;
    void InsertChildItemsAt(NodeItem parent, int position, int count, NodeItemList *list) override;
    NodeItem GetListItem(NodeItemList *list, int entry) override;
    void FreeItemList(NodeItemList *list) override;
    NodePicture AddPicture(int tag, int bitmap) override;
    NodePicture AddExpandPicture(int collapsedBitmap, int expandedBitmap) override;
    NodePicture AddButtonPicture(int bitmap, int pressedBitmap) override;
    void *GetItemData(NodeItem item) override;
    NodeItem GetCurrentItem() override;
    int GetItemCount() override;
    NodeItem GetItemAt(int index) override;
    int GetItemIndex(NodeItem item) override;
    std::string GetItemTextAt(int index) override;
    void SetItemTextAt(int index, const std::string &text) override;
    void SetItemPictureAt(int index, NodePicture picture) override;
    void SelectItemAt(int index) override;
    void EnsureVisibleAt(int index) override;
    void SetItemSelected(NodeItem item, bool selected) override;
    void SetItemUnavailable(NodeItem item, bool unavailable) override;
    bool IsItemUnavailable(NodeItem item) override;
    NodeItem GetFirstItem() override;
    NodeItem GetFirstChild(NodeItem item) override;
    NodeItem GetNextSibling(NodeItem item) override;
    int GetChildCount(NodeItem item) override;
    NodeItem GetChildAt(NodeItem item, int index) override;
    void DeleteItem(NodeItem item) override;
    void DeleteItemAt(int index) override;
    void DeleteChildren(NodeItem item) override;
    void DeleteAllItems() override;
    int QueryCount() override;
    void Invalidate() override;
    void SetPictureSize(int slot, int width, int height) override;

    // The notification handler: the code's virtual, or 0 for any other code.
    int Dispatch(int code);

protected:
    virtual int OnItemActivated() { return 0; }
    virtual int OnItemSelected() { return 0; }
    virtual int OnItemNotifyA() { return 0; }
    virtual int OnItemNotifyB() { return 0; }
    // A key went down, after the component's own handling of it.
    virtual void OnKeyDown(int virtualKey) {}

private:
    QPointer<CTreeComponent> m_pComponent; // owned by its parent widget
    bool m_bHandlerRegistered = false;
};
