/*
 * Makes deep copies of a list of owned entries: construction and assignment both go through
 * Assign, which rebuilds the list with AddCopy.
 */
#include "libedit/clibentrylist.h"

#include <algorithm>

CLibEntryList::CLibEntryList(const CLibEntryList &other)
{
    Assign(&other);
}

CLibEntryList &CLibEntryList::operator=(const CLibEntryList &other)
{
    Assign(&other);
    return *this;
}

void CLibEntryList::Assign(const CLibEntryList *other)
{
    if (other == this)
        return;
    RemoveAll();
    if (other == nullptr)
        return;
    for (const auto &entry : other->m_entries)
        AddCopy(*entry);
}

void CLibEntryList::AddCopy(const CPlotvaneLibrary &entry)
{
    // The copy has its own heap object, so references to entries survive growth of the vector.
    m_entries.push_back(std::make_unique<CPlotvaneLibrary>(entry));
}

void CLibEntryList::RemoveAll()
{
    m_entries.clear();
}

bool CLibEntryList::AllExist() const
{
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const auto &entry) { return entry->DirectoryExists(); });
}
