/*
 * Keeps a project's libraries as an ordered list of owned entries that can be looked up, inserted,
 * removed and tested on disk. Add, InsertAt, Remove and Adopt change this list directly, while
 * DeleteThroughDocument passes the entry's index to the owner instead. Insertion and removal shift
 * the entries behind them, so an index taken earlier may then name another entry. Test results are
 * kept by the entries, which lets TestUntested pass over those already known.
 */
#include "project/clibrarygroup.h"

#include <algorithm>

#include <kvlib/kvstr.h>

#include "project/ilibraryowner.h"
#include "project/librarydisktests.h"

CPlotvaneLibrary *CLibraryGroup::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_arLibraries[static_cast<size_t>(index)].get();
}

int CLibraryGroup::IndexOf(const CPlotvaneLibrary *entry) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_arLibraries[static_cast<size_t>(i)].get() == entry)
            return i;
    }
    return -1;
}

int CLibraryGroup::Find(LibraryType type, const char *path, const char *alias) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CPlotvaneLibrary &entry = *m_arLibraries[static_cast<size_t>(i)];
        // A null path or alias is compared as an empty string, just as Add and InsertAt store it.
        if (entry.GetType() == type && kvStrCaseEqual(entry.GetPath().c_str(), path ? path : "") &&
            kvStrCaseEqual(entry.GetAlias().c_str(), alias ? alias : ""))
            return i;
    }
    return -1;
}

bool CLibraryGroup::Add(LibraryType type, const char *path, const char *alias)
{
    m_arLibraries.push_back(
        LibraryPtr(std::make_unique<CPlotvaneLibrary>(this, type, path ? path : "", alias ? alias : "")));
    return true;
}

bool CLibraryGroup::InsertAt(LibraryType type, const char *path, const char *alias, int pos)
{
    if (pos < 0 || pos > GetCount())
        return false;
    m_arLibraries.insert(
        m_arLibraries.begin() + pos,
        LibraryPtr(std::make_unique<CPlotvaneLibrary>(this, type, path ? path : "", alias ? alias : "")));
    return true;
}

bool CLibraryGroup::Remove(CPlotvaneLibrary *entry)
{
    const int index = IndexOf(entry);
    if (index < 0)
        return false;
    // Erasing destroys the entry, so the caller's pointer must not be used afterwards.
    m_arLibraries.erase(m_arLibraries.begin() + index);
    return true;
}

void CLibraryGroup::RemoveAll()
{
    m_arLibraries.clear();
}

bool CLibraryGroup::DeleteThroughDocument(CPlotvaneLibrary *entry)
{
    // An entry outside this list reaches DeleteLib as index -1.
    return m_owner != nullptr && m_owner->DeleteLib(IndexOf(entry));
}

void CLibraryGroup::Adopt(std::vector<LibraryPtr> entries)
{
    m_arLibraries = std::move(entries);
    for (auto &entry : m_arLibraries) {
        // Entries read for this group were made with it: no write to each of them.
        if (entry->GetGroup() != this)
            entry->SetGroup(this);
    }
}

void CLibraryGroup::UpdateImages()
{
    for (auto &entry : m_arLibraries)
        entry->UpdateImage();
}

void CLibraryGroup::TestUntested(int first, int count)
{
    // The range is clipped to the list: first -2 with count 5 ends at 3, so entries 0 to 2 are
    // looked at.
    const int end = std::min(GetCount(), first + std::max(count, 0));
    std::vector<CPlotvaneLibrary *> untested;
    std::vector<LibraryToTest> tests;
    for (int i = std::max(first, 0); i < end; ++i) {
        CPlotvaneLibrary &entry = *m_arLibraries[static_cast<std::size_t>(i)];
        if (entry.KnownAbsence())
            continue;
        untested.push_back(&entry);
        // The test borrows the entry's path by address, so the list must stay unchanged until the
        // tests return.
        tests.push_back({entry.GetType(), &entry.GetPath()});
    }
    if (tests.empty())
        return;
    const std::vector<LibraryAbsence> results = TestLibrariesOnDisk(tests);
    for (std::size_t i = 0; i < untested.size(); ++i) {
        // Both vectors were filled in step, so result i belongs to untested entry i.
        untested[i]->TakeAbsence(results[i]);
        CountDiskTest();
    }
}
