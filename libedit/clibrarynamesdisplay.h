#pragma once
// The names of the project tree's library rows, from a resolution index: a directory
// library's row can be expanded to two groups, Symbols and Schematics, which list its names
// (CLibraryNameRows: no node a name). The groups are made when the row is first expanded;
// a collapsed row holds nothing but its expand box. With each new index the rows' pictures
// (missing or present), their tool tips (how many names are shadowed) and the open groups
// follow it. A row whose library the index does not hold yet (the list changed and the
// index is being read again) shows empty groups until it does.
//
// A new index costs the rows it changes: those whose library's reading or shadowed names
// differ from the last index, rows that came since, and rows with open groups. They are
// shown in slices of kSliceRows or kSliceMs, one an event-loop turn, so that a first index
// of a large project never holds the window up; and a row that would show what it shows
// already is left alone (the view hears nothing of it).

#include <QTimer>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/nodeitems.h"
#include "project/resolutionindex.h"
#include "project/resolutionrowchanges.h"

class CLibraryGroup;
class CLibraryGroupDisplay;
class CLibraryNameRows;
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
    // A new index, with what it changes for the rows against the last one given (the
    // watcher works that out on its own thread; none only with no index).
    void SetIndex(std::shared_ptr<const ResolutionIndex> index, std::shared_ptr<const ResolutionRowChanges> changes);
    // Rows of the last index not shown yet (the next slices).
    bool IsShowing() const { return !m_queue.empty(); }
    // How many rows the index's changes have shown so far (each new index counts anew).
    int RowsLookedAt() const { return m_rowsLookedAt; }
    const std::shared_ptr<const ResolutionIndex> &Index() const { return m_index; }

    // The row of the library at list index entry (0 for none).
    NodeItem RowOfEntry(int entry) const;
    // The index's source for the library at list index entry, -1 while the index does not
    // hold that library there.
    int SourceOfEntry(int entry) const;

    // The groups of a library row, in this order.
    enum Group { SymbolsGroup = 0, SchematicsGroup = 1 };
    // A slice ends after this many rows or milliseconds, whichever comes first.
    static constexpr int kSliceRows = 1000;
    static constexpr int kSliceMs = 10;

private:
    // Makes the row's groups (the tree's fetcher).
    void Fetch(NodeItem row);
    // The row shows the index's knowledge of its library: picture, tool tip, open groups.
    void ShowOn(int entry, NodeItem row, bool namesChanged);
    void FillGroups(int entry, NodeItem row);
    // Adds a row to those to show (reread: its directory was read again).
    void Queue(NodeItem row, bool reread);
    // Shows up to kSliceRows queued rows; the timer brings the next slice.
    void ShowSlice();
    // The list index of a library row, -1 when it is none (any more).
    int EntryOfRow(NodeItem row) const;

    CNodeCtrl &m_tree;
    CLibraryGroup *m_pGroup;
    const CLibraryGroupDisplay &m_rows;
    std::shared_ptr<const ResolutionIndex> m_index;
    std::shared_ptr<const ResolutionRowChanges> m_changes;
    // Rows to show from the index, in order, and whether each one's directory was read again.
    std::deque<NodeItem> m_queue;
    std::unordered_map<NodeItem, bool> m_queued;
    // Rows the index did not hold when they were to be shown (it was of another list): they
    // are shown from the next one.
    std::set<NodeItem> m_waiting;
    // A changed library the index placed where the tree shows another: the next index is
    // shown on every row, since that library's row cannot be found by its place.
    bool m_bOutOfStep = false;
    // Rows with groups, and the names listed under each of their groups.
    std::map<NodeItem, std::array<std::shared_ptr<CLibraryNameRows>, 2>> m_groupRows;
    int m_rowsLookedAt = 0;
    QTimer m_slices;
};
