#pragma once
// A list of library entries, each a free copy the list owns (no group): the contents of
// an FPGA library, and the library lists the wizard and the tutorials carry.

#include <memory>
#include <vector>

#include "project/cplotvanelibrary.h"

class CLibEntryList {
public:
    CLibEntryList() = default;
    CLibEntryList(const CLibEntryList &other);
    CLibEntryList &operator=(const CLibEntryList &other);
    ~CLibEntryList() = default;

    // Empties the list, then appends a copy of each entry of other in order; none (or the
    // list itself, which would otherwise lose its entries) leaves it as described.
    void Assign(const CLibEntryList *other);
    // Appends a copy: type, path and alias; the picture index is tested anew.
    void AddCopy(const CPlotvaneLibrary &entry);
    void RemoveAll();
    // True when the directory of every entry exists; true for an empty list.
    bool AllExist() const;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    const CPlotvaneLibrary &At(int index) const { return *m_entries.at(static_cast<size_t>(index)); }
    const std::vector<std::unique_ptr<CPlotvaneLibrary>> &Entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<CPlotvaneLibrary>> m_entries;
};
