#pragma once
// The libraries read from a file are made in blocks of many, instead of one allocation each:
// a long list then costs a few allocations to build and to free, not one per library.
// An entry keeps its address while it lives, as one made on its own does; a block is freed
// when its last entry ends (LibraryDeleter) and its maker is done with it.

#include <cstddef>
#include <new>
#include <string_view>

#include "project/cplotvanelibrary.h"

// Aligned as its entries, which follow its own fields.
class alignas(CPlotvaneLibrary) CLibraryBlock {
public:
    // Room for capacity entries; the caller holds it until Release.
    static CLibraryBlock *Create(size_t capacity);
    CLibraryBlock(const CLibraryBlock &) = delete;
    CLibraryBlock &operator=(const CLibraryBlock &) = delete;

    bool Full() const { return m_used == m_capacity; }
    // A new entry in the next free place, its texts copied from the views; none when Full.
    // Here, as it runs once for every library read.
    LibraryPtr Make(ILibraryList *group, LibraryType type, std::string_view path, std::string_view alias)
    {
        if (Full())
            return nullptr;
        auto *entry = new (Place(m_used)) CPlotvaneLibrary(CPlotvaneLibrary::FromViews{}, group, type, path, alias);
        entry->m_block = this;
        ++m_used;
        ++m_holders;
        return LibraryPtr(entry);
    }
    // One holder (an entry, or the maker) is done with the block; the last frees it.
    void Release();

private:
    explicit CLibraryBlock(size_t capacity) : m_capacity(capacity) {}
    ~CLibraryBlock() = default;
    CPlotvaneLibrary *Place(size_t index) { return reinterpret_cast<CPlotvaneLibrary *>(this + 1) + index; }

    size_t m_capacity;
    size_t m_used = 0;
    size_t m_holders = 1; // the maker, and each entry made that has not ended
};

// Makes entries for one list in blocks, starting a new block when one is full.
class CLibraryMaker {
public:
    CLibraryMaker() = default;
    ~CLibraryMaker();
    CLibraryMaker(const CLibraryMaker &) = delete;
    CLibraryMaker &operator=(const CLibraryMaker &) = delete;

    LibraryPtr Make(ILibraryList *group, LibraryType type, std::string_view path, std::string_view alias)
    {
        if (m_block == nullptr || m_block->Full())
            StartBlock();
        return m_block->Make(group, type, path, alias);
    }

    // Entries per block: large enough that allocations are rare, small enough that a block
    // stays an ordinary heap allocation and a short list wastes little.
    static constexpr size_t kBlockEntries = 1024;

private:
    void StartBlock();

    CLibraryBlock *m_block = nullptr; // held until full or until the maker ends
};
