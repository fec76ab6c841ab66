#pragma once
// The library search list of a project: ordered, owning; index 0 is searched first.
// Duplicates are allowed. Entries are found by type, path and alias, letter case ignored.

#include <memory>
#include <vector>

#include "framework/core/inodecontrol.h"
#include "project/cplotvanelibrary.h"
#include "project/ctreenode.h"
#include "project/librarytype.h"

class CLibraryChange;
class ILibraryOwner;

class CLibraryGroup : public CGroup, public ILibraryList {
public:
    CLibraryGroup() = default;
    ~CLibraryGroup() override = default;
    CLibraryGroup(const CLibraryGroup &) = delete;
    CLibraryGroup &operator=(const CLibraryGroup &) = delete;

    // The document whose list this is (not owned): DeleteThroughDocument goes through it.
    // None for free lists.
    void SetOwner(ILibraryOwner *owner) { m_owner = owner; }

    int GetCount() const { return static_cast<int>(m_arLibraries.size()); }
    // None unless 0 <= index < count.
    CPlotvaneLibrary *GetAt(int index) const;
    // By pointer; -1 when the entry is not in this list.
    int IndexOf(const CPlotvaneLibrary *entry) const;
    // The first entry with this type whose path and alias match, letter case ignored; -1.
    int Find(LibraryType type, const char *path, const char *alias) const;

    // Appends a new entry of this group (tested on disk); always true.
    bool Add(LibraryType type, const char *path, const char *alias);
    // A new entry at pos (pos == count appends); false and no change when pos is outside
    // 0..count.
    bool InsertAt(LibraryType type, const char *path, const char *alias, int pos);
    // Deletes the entry and takes it out of the list; false for an entry not in the list,
    // which is left alone. The list alone changes: the document's operations (DeleteLib)
    // mark the project modified.
    bool Remove(CPlotvaneLibrary *entry);
    void RemoveAll();
    // The owner's DeleteLib for the entry's index (which asks a linked editor); false
    // without an owner.
    bool DeleteThroughDocument(CPlotvaneLibrary *entry) override;

    // Takes over entries read from a file, replacing the current ones, and makes this
    // group their owner. Their pictures are left as they are (see UpdateImages).
    void Adopt(std::vector<std::unique_ptr<CPlotvaneLibrary>> entries);
    // UpdateImage on every entry.
    void UpdateImages();

    const std::vector<std::unique_ptr<CPlotvaneLibrary>> &Entries() const { return m_arLibraries; }

    // Display in the project tree (clibrarygroupdisplay.cpp). The group's own row is the
    // root "Plotvane Libraries", which carries no node; below it one row per entry.
    // Once, when the view is created: registers the pictures, then InsertRoot.
    virtual void InitDisplay(INodeControl *control);
    // The root row at the end of the top level, then ShowChildren.
    virtual void InsertRoot(INodeControl *control);
    // One row per entry under the root (the disk is tested again for each).
    void ShowChildren(INodeControl *control);
    // Deletes the root's children and shows the entries again.
    void Refresh(INodeControl *control) override;
    // One entry came or went: its row alone is inserted or deleted (only a new entry is
    // tested on disk). False, with nothing changed, when the rows shown are not the list
    // as it was before the change; the caller then refreshes the whole tree.
    bool ShowChange(INodeControl *control, const CLibraryChange &change);
    // The control is going away: its pictures and rows are forgotten.
    void ReleaseDisplay(INodeControl *control) override;
    NodeItem GetRootItem() const { return m_hRoot; }
    bool IsShown() const { return m_bShown; }
    // The control's picture of a picture index 0..7 (0 before InitDisplay or out of range).
    NodePicture GetImage(int index) const;

private:
    bool ShowInserted(INodeControl *control, int index);
    bool ShowRemoved(INodeControl *control, int index);
    // The row under the root at index shows the entry at entryIndex (both may be absent).
    bool RowShows(INodeControl *control, int index, int entryIndex) const;

    // Display state, never saved.
    static constexpr int kImageCount = 8;
    NodePicture m_pImages[kImageCount] = {};
    NodePicture m_expandPicture = 0, m_plusButton = 0, m_minusButton = 0;
    NodeItem m_hRoot = 0;
    bool m_bShown = false;

    std::vector<std::unique_ptr<CPlotvaneLibrary>> m_arLibraries;
    ILibraryOwner *m_owner = nullptr; // not owned
};
