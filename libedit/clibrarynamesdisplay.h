#pragma once
// The names of the project tree's library rows, from a resolution index: a directory
// library's row can be expanded to two groups, Symbols and Schematics, which list its names
// (CLibraryNameRows: no node a name). The groups are made when the row is first expanded;
// a collapsed row holds nothing but its expand box. With each new index the rows' pictures
// (missing or present), their tool tips (how many names are shadowed) and the open groups
// follow it. A row whose library the index does not hold yet (the list changed and the
// index is being read again) shows empty groups until it does.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/nodeitems.h"
#include "project/resolutionindex.h"

class CLibraryGroup;
class CLibraryGroupDisplay;
class CNodeCtrl;

class CLibraryNamesDisplay {
public:
    // All three not owned; they outlive this object.
    CLibraryNamesDisplay(CNodeCtrl &tree, CLibraryGroup *group, const CLibraryGroupDisplay &rows);
    CLibraryNamesDisplay(const CLibraryNamesDisplay &) = delete;
    CLibraryNamesDisplay &operator=(const CLibraryNamesDisplay &) = delete;

    // Once, after the rows' display is set up: the tree asks this display for a row's groups.
    void Init();
    // After the library rows were drawn again or one came or went: the new rows become
    // expandable and show what the index knows of them.
    void Sync();
    // As Sync, for the one row of this entry (a library just inserted).
    void SyncEntry(int entry);
    // A new index.
    void SetIndex(std::shared_ptr<const ResolutionIndex> index);
    const std::shared_ptr<const ResolutionIndex> &Index() const { return m_index; }

    // The row of the library at list index entry (0 for none).
    NodeItem RowOfEntry(int entry) const;
    // The index's source for the library at list index entry, -1 while the index does not
    // hold that library there.
    int SourceOfEntry(int entry) const;

    // The groups of a library row, in this order.
    enum Group { SymbolsGroup = 0, SchematicsGroup = 1 };

private:
    // Makes the row's groups (the tree's fetcher).
    void Fetch(NodeItem row);
    // The row shows the index's knowledge of its library: picture, tool tip, open groups.
    void ShowOn(int entry, NodeItem row, bool namesChanged);
    void FillGroups(int entry, NodeItem row);

    CNodeCtrl &m_tree;
    CLibraryGroup *m_pGroup;
    const CLibraryGroupDisplay &m_rows;
    std::shared_ptr<const ResolutionIndex> m_index;
    // The reading of each directory in the index shown last (to see which changed).
    std::map<std::string, std::shared_ptr<const LibraryNames>> m_lastReads;
    // Each source's shadowed names, counted when a row first shows it (-1: not yet).
    std::vector<int> m_shadowed;
};
