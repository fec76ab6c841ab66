#pragma once
// The library search list of a project: ordered, owning; index 0 is searched first.
// Duplicates are allowed. Entries are found by type, path and alias, letter case ignored.

#include <memory>
#include <vector>

#include "project/cplotvanelibrary.h"
#include "project/ctreenode.h"

class CQuondelDoc;

class CLibraryGroup : public CGroup {
public:
    CLibraryGroup() = default;
    ~CLibraryGroup() override = default;
    CLibraryGroup(const CLibraryGroup &) = delete;
    CLibraryGroup &operator=(const CLibraryGroup &) = delete;

    // The document whose list this is (not owned): Remove marks it modified and
    // DeleteThroughDocument goes through it. None for free lists.
    void SetDocument(CQuondelDoc *document) { m_pDocument = document; }
    CQuondelDoc *GetDocument() const { return m_pDocument; }

    int GetCount() const { return static_cast<int>(m_arLibraries.size()); }
    // None unless 0 <= index < count.
    CPlotvaneLibrary *GetAt(int index) const;
    // By pointer; -1 when the entry is not in this list.
    int IndexOf(const CPlotvaneLibrary *entry) const;
    // The first entry with this type whose path and alias match, letter case ignored; -1.
    int Find(int type, const char *path, const char *alias) const;

    // Appends a new entry of this group (tested on disk); returns 1.
    int Add(int type, const char *path, const char *alias);
    // A new entry at pos (pos == count appends); 1, or 0 and no change when pos is outside
    // 0..count.
    int InsertAt(int type, const char *path, const char *alias, int pos);
    // Deletes the entry and takes it out of the list, then marks the document modified.
    // An entry not in the list is left alone.
    void Remove(CPlotvaneLibrary *entry);
    void RemoveAll();
    // The document's DeleteLib for the entry's index (which asks a linked editor), or 0
    // without a document.
    int DeleteThroughDocument(CPlotvaneLibrary *entry);

    // Takes over entries read from a file, replacing the current ones, and makes this
    // group their owner. Their pictures are left as they are (see UpdateImages).
    void Adopt(std::vector<std::unique_ptr<CPlotvaneLibrary>> entries);
    // UpdateImage on every entry.
    void UpdateImages();

    const std::vector<std::unique_ptr<CPlotvaneLibrary>> &Entries() const { return m_arLibraries; }

private:
    std::vector<std::unique_ptr<CPlotvaneLibrary>> m_arLibraries;
    CQuondelDoc *m_pDocument = nullptr; // not owned
};
