#pragma once
// The rows and pictures of the node tree control as the library displays know them.
//
// Items are opaque handles (0 = none) that stay unique for the life of the control, so a
// handle kept after its row went away names nothing. Index operations work on the top
// level only. Pictures are registered from the program's bitmap resource numbers and then
// given to rows by their handle. The control itself (framework/widgets/ctreecomponent.h)
// offers the row and picture operations.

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
        std::string toolTip;  // shown when the pointer rests on the row; none when empty
        NodeItem item = 0;    // set by the last insertion of this list
    };
    std::vector<Entry> entries;
};

// The notification codes the control reports to its window object.
enum NodeNotification {
    kNotifyItemSelected = 0x4A0,  // the current item changed
    kNotifyItemActivated = 0x4AA, // an item was double-clicked
    kNotifyItemExpanded = 0x4BE,  // an item was expanded
    kNotifyItemCollapsed = 0x4C8  // an item was collapsed
};
