#include "project/libraryblock.h"

#include <new>

namespace {

// The entries follow the block's own fields, aligned for them.
constexpr size_t kHeaderBytes =
    (sizeof(CLibraryBlock) + alignof(CPlotvaneLibrary) - 1) / alignof(CPlotvaneLibrary) * alignof(CPlotvaneLibrary);
static_assert(alignof(CPlotvaneLibrary) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

} // namespace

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
    void *memory = ::operator new(kHeaderBytes + capacity * sizeof(CPlotvaneLibrary));
    return new (memory) CLibraryBlock(capacity);
}

CPlotvaneLibrary *CLibraryBlock::Place(size_t index)
{
    return reinterpret_cast<CPlotvaneLibrary *>(reinterpret_cast<unsigned char *>(this) + kHeaderBytes) + index;
}

LibraryPtr CLibraryBlock::Make(ILibraryList *group, LibraryType type, std::string_view path, std::string_view alias)
{
    if (Full())
        return nullptr;
    auto *entry = new (Place(m_used))
        CPlotvaneLibrary(CPlotvaneLibrary::FromViews{}, group, type, path, alias);
    entry->m_block = this;
    ++m_used;
    ++m_holders;
    return LibraryPtr(entry);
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

LibraryPtr CLibraryMaker::Make(ILibraryList *group, LibraryType type, std::string_view path, std::string_view alias)
{
    if (m_block == nullptr || m_block->Full()) {
        // Created before the full one is let go, so that a failed allocation leaves the
        // maker as it was.
        CLibraryBlock *next = CLibraryBlock::Create(kBlockEntries);
        if (m_block != nullptr)
            m_block->Release();
        m_block = next;
    }
    return m_block->Make(group, type, path, alias);
}
