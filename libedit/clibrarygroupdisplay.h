#pragma once
// The library search list as rows of the project tree: a root row "Plotvane Libraries" and
// below it one row per library with its label and the picture of its type, crossed out
// when the library is missing on disk. The list itself knows nothing of the tree; this
// display fills the tree from it and keeps the rows in step with it.

#include "framework/core/nodeitems.h"

class CLibraryChange;
class CLibraryGroup;
class CNodeCtrl;

class CLibraryGroupDisplay {
public:
    // Shows group (not owned; none: shows nothing) in tree (not owned). Both must outlive
    // this object.
    CLibraryGroupDisplay(CNodeCtrl &tree, CLibraryGroup *group);
    CLibraryGroupDisplay(const CLibraryGroupDisplay &) = delete;
    CLibraryGroupDisplay &operator=(const CLibraryGroupDisplay &) = delete;

    // Once, when the view is created: registers the pictures, then InsertRoot.
    void InitDisplay();
    // The root row at the end of the top level, then ShowChildren.
    void InsertRoot();
    // One row per entry under the root (an entry not tested since it was read, added or
    // given a new path is tested on disk; the others keep their pictures).
    void ShowChildren();
    // Deletes the root's children and shows the entries again.
    void Refresh();
    // One entry came or went: its row alone is inserted or deleted (only a new entry is
    // tested on disk). False, with nothing changed, when the rows shown are not the list
    // as it was before the change; the caller then refreshes the whole tree.
    bool ShowChange(const CLibraryChange &change);
    // The tree is going away: its pictures and rows are forgotten.
    void ReleaseDisplay();

    NodeItem GetRootItem() const { return m_hRoot; }
    bool IsShown() const { return m_bShown; }
    // The tree's picture of an entry's picture index 0..7 (0 before InitDisplay or out of
    // range).
    NodePicture GetEntryPicture(int image) const;

private:
    bool ShowInserted(int index);
    bool ShowRemoved(int index);
    // The row under the root at index shows the entry at entryIndex (both may be absent).
    bool RowShows(int index, int entryIndex) const;
    // Rows for count entries from first on, inserted under the root at position.
    void InsertEntries(int first, int count, int position);

    static constexpr int kPictureCount = 8;

    CNodeCtrl &m_tree;
    CLibraryGroup *m_pGroup;
    NodePicture m_entryPictures[kPictureCount] = {}; // by picture index
    NodeItem m_hRoot = 0;
    bool m_bShown = false;
};
