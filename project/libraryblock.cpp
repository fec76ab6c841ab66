#include "project/libraryblock.h"

#include <new>

static_assert(alignof(CPlotvaneLibrary) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

void LibraryDeleter::operator()(CPlotvaneLibrary *entry) const
{
    if (entry == nullptr)
        return;
    CLibraryBlock *block = entry->m_block;
    if (block == nullptr) {
        delete entry;
        return;
    }
    // Made as exactly this class (CLibraryBlock::Make): no virtual call needed.
    entry->CPlotvaneLibrary::~CPlotvaneLibrary();
    block->Release();
}

CLibraryBlock *CLibraryBlock::Create(size_t capacity)
{
    void *memory = ::operator new(sizeof(CLibraryBlock) + capacity * sizeof(CPlotvaneLibrary));
    return new (memory) CLibraryBlock(capacity);
}

void CLibraryBlock::Release()
{
    if (--m_holders != 0)
        return;
    this->~CLibraryBlock();
    ::operator delete(static_cast<void *>(this));
}

CLibraryMaker::~CLibraryMaker()
{
    if (m_block != nullptr)
        m_block->Release();
}

void CLibraryMaker::StartBlock()
{
    // Created before the full one is let go, so that a failed allocation leaves the maker
    // as it was.
    CLibraryBlock *next = CLibraryBlock::Create(kBlockEntries);
    if (m_block != nullptr)
        m_block->Release();
    m_block = next;
}
