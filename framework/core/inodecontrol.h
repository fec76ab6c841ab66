#pragma once
// The operations of the node tree control as the model uses them. The model inserts its
// own rows (the project tree's root and one row per library) through this interface and
// never sees a widget; the tree control's window object implements it.
//
// Items are opaque handles (0 = none) that stay unique for the life of the control, so a
// handle kept after its row went away names nothing. Index operations work on the top
// level only. Pictures are registered from the program's bitmap resource numbers and then
// given to rows by their handle.

#include <cstdint>
#include <string>
#include <vector>

using NodeItem = std::uint32_t;
using NodePicture = std::uint32_t;

// A temporary description of new rows: the caller has the control create one, fills its
// entries, inserts it in one call, may ask which item each entry became, and has the
// control free it.
struct NodeItemList {
    struct Entry {
        std::string text;
        NodePicture picture = 0;
        void *data = nullptr; // the caller's; the control never reads or frees it
        NodeItem item = 0;    // set by the last insertion of this list
    };
    std::vector<Entry> entries;
};

// The notification codes the control reports to its window object.
enum NodeNotification {
    kNotifyItemSelected = 0x4A0,  // the current item changed
    kNotifyItemActivated = 0x4AA, // an item was double-clicked
    kNotifyItemA = 0x4BE,         // an item was expanded
    kNotifyItemB = 0x4C8          // an item was collapsed
};

class INodeControl {
public:
    virtual ~INodeControl() = default;

    // Item lists. An entry number outside the list is ignored (GetListItem gives 0).
    virtual NodeItemList *CreateItemList(int count) = 0;
    virtual void SetListItemText(NodeItemList *list, int entry, const std::string &text) = 0;
    virtual void SetListItemPicture(NodeItemList *list, int entry, NodePicture picture) = 0;
    virtual void SetListItemData(NodeItemList *list, int entry, void *data) = 0;
    // The first count entries as the last children of parent (0: the top level).
    virtual void InsertItems(NodeItem parent, int count, NodeItemList *list) = 0;
    virtual void InsertTopItems(int count, NodeItemList *list) = 0;
    // The first new row takes that top-level position; position == GetItemCount() appends.
    virtual void InsertItemsAt(int position, int count, NodeItemList *list) = 0;
    // The same among the children of parent: position == GetChildCount(parent) appends.
    virtual void InsertChildItemsAt(NodeItem parent, int position, int count, NodeItemList *list) = 0;
    virtual NodeItem GetListItem(NodeItemList *list, int entry) = 0;
    virtual void FreeItemList(NodeItemList *list) = 0;

    // Pictures, from bitmap resource numbers. The tag is the caller's own small number.
    virtual NodePicture AddPicture(int tag, int bitmap) = 0;
    virtual NodePicture AddExpandPicture(int collapsedBitmap, int expandedBitmap) = 0;
    virtual NodePicture AddButtonPicture(int bitmap, int pressedBitmap) = 0;

    // Items.
    virtual void *GetItemData(NodeItem item) = 0;
    virtual NodeItem GetCurrentItem() = 0;
    virtual int GetItemCount() = 0;
    virtual NodeItem GetItemAt(int index) = 0;
    virtual int GetItemIndex(NodeItem item) = 0; // -1 for none or a row not at the top
    virtual std::string GetItemTextAt(int index) = 0;
    virtual void SetItemTextAt(int index, const std::string &text) = 0;
    virtual void SetItemPictureAt(int index, NodePicture picture) = 0;
    virtual void SelectItemAt(int index) = 0;
    virtual void EnsureVisibleAt(int index) = 0;
    virtual void SetItemSelected(NodeItem item, bool selected) = 0;
    virtual void SetItemUnavailable(NodeItem item, bool unavailable) = 0;
    virtual bool IsItemUnavailable(NodeItem item) = 0;
    virtual NodeItem GetFirstItem() = 0;
    virtual NodeItem GetFirstChild(NodeItem item) = 0;
    virtual NodeItem GetNextSibling(NodeItem item) = 0;
    // The number of children of an item (0 for none), and the child at an index (0 when
    // there is none), without walking the siblings.
    virtual int GetChildCount(NodeItem item) = 0;
    virtual NodeItem GetChildAt(NodeItem item, int index) = 0;
    virtual void DeleteItem(NodeItem item) = 0;
    virtual void DeleteItemAt(int index) = 0;
    virtual void DeleteChildren(NodeItem item) = 0;
    virtual void DeleteAllItems() = 0;
    // The number of selected rows: a key reaches the current node only when it is above 0.
    virtual int QueryCount() = 0;
    virtual void Invalidate() = 0;
    // The cell size of one of the two picture slots (0 or 1) of a row, in pixels.
    virtual void SetPictureSize(int slot, int width, int height) = 0;
};
