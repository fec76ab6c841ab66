#pragma once
// The library search list of a project: ordered, owning; index 0 is searched first.
// Duplicates are allowed. Entries are found by type, path and alias, letter case ignored.

#include <memory>
#include <vector>

#include "project/cplotvanelibrary.h"
#include "project/ctreenode.h"
#include "project/librarytype.h"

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

    // Appends a new entry of this group (tested on disk when its picture is asked for);
    // always true.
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

    // Takes over entries read from a file (made in blocks, libraryblock.h, or on their
    // own), replacing the current ones, and makes this group their owner. Their pictures
    // are left as they are (see UpdateImages).
    void Adopt(std::vector<LibraryPtr> entries);
    // UpdateImage on every entry.
    void UpdateImages();
    // Tests on disk, all at once, the entries from first on (count of them) whose result is
    // not known yet (see TestLibrariesOnDisk); each counts as one test, as Absence() would.
    void TestUntested(int first, int count);

    void CountDiskTest() override { ++m_diskTests; }
    // How many times entries of this list were tested on disk (each test is one to three
    // file-system look-ups); the cost of showing pictures, for tests and benchmarks.
    long DiskTests() const { return m_diskTests; }

    const std::vector<LibraryPtr> &Entries() const { return m_arLibraries; }

private:
    std::vector<LibraryPtr> m_arLibraries;
    ILibraryOwner *m_owner = nullptr; // not owned
    long m_diskTests = 0;
};
