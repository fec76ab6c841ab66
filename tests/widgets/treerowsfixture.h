#pragma once
// Rows for the tree component's tests: texts as children of a parent at a position, their
// handles back in order.

#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"

inline std::vector<NodeItem> AddRows(CTreeComponent &tree, NodeItem parent, int position,
                                     const std::vector<std::string> &texts)
{
    NodeItemList *list = tree.CreateItemList(static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        tree.SetListItemText(list, static_cast<int>(i), texts[i]);
    tree.InsertChildItemsAt(parent, position, static_cast<int>(texts.size()), list);
    std::vector<NodeItem> items;
    for (size_t i = 0; i < texts.size(); ++i)
        items.push_back(tree.GetListItem(list, static_cast<int>(i)));
    tree.FreeItemList(list);
    return items;
}
