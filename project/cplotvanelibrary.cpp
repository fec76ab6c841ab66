#include "project/cplotvanelibrary.h"

#include <cstdint>
#include <cstring>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>

#include "project/clibrarygroup.h"

namespace {

bool IsDirectory(const char *path)
{
    return kvFileTest(path, kvKindDir) == kvOk;
}

// dir/base[.ext] of the given kind exists; a name over the path limit does not.
bool Exists(const std::string &dir, const char *base, const char *ext, int kind)
{
    char path[kvPathBufSize];
    if (kvPathMake(path, nullptr, dir.c_str(), base, ext) != kvOk)
        return false;
    return kvFileTest(path, kind) == kvOk;
}

} // namespace

CPlotvaneLibrary::CPlotvaneLibrary() = default;

CPlotvaneLibrary::CPlotvaneLibrary(CLibraryGroup *group, int type, std::string path,
                                   std::string alias)
    : m_strAlias(std::move(alias)), m_strPath(std::move(path)), m_nType(type), m_pGroup(group)
{
    UpdateImage();
}

CPlotvaneLibrary::CPlotvaneLibrary(const CPlotvaneLibrary &other)
    : CTreeNode(other), m_strAlias(other.m_strAlias), m_strPath(other.m_strPath),
      m_nType(other.m_nType)
{
    UpdateImage();
}

void CPlotvaneLibrary::UpdateImage()
{
    m_nImage = m_nType;
    bool missing = false;
    switch (m_nType) {
    case LibReadonly:
        missing = !IsDirectory(m_strPath.c_str()) || !Exists(m_strPath, "sym", nullptr, kvKindDir);
        break;
    case LibWriteable:
        missing = !IsDirectory(m_strPath.c_str());
        break;
    case LibMegafile:
        missing = !Exists(m_strPath, "sym", "lib", kvKindFile) &&
                  !Exists(m_strPath, "sch", "lib", kvKindFile);
        break;
    default:
        break;
    }
    if (missing)
        m_nImage += kMissingImageOffset;
}

std::string CPlotvaneLibrary::GetLabel() const
{
    if (m_strAlias.empty())
        return m_strPath;
    return m_strPath + " (" + m_strAlias + ")";
}

bool CPlotvaneLibrary::DirectoryExists() const
{
    return IsDirectory(m_strPath.c_str());
}

int CPlotvaneLibrary::OnKey(INodeControl *control, int key)
{
    if (key != kDeleteKey || m_pGroup == nullptr)
        return 0;
    return m_pGroup->DeleteThroughDocument(this);
}

const char *CPlotvaneLibrary::TypeLetter(int type)
{
    switch (type) {
    case LibReadonly: return "r";
    case LibWriteable: return "w";
    case LibMegafile: return "rm";
    case LibPrimary: return "p";
    default: return "";
    }
}

int CPlotvaneLibrary::TypeFromLetter(std::string_view letter)
{
    const std::string text(letter);
    for (int type = LibReadonly; type <= LibPrimary; ++type) {
        if (kvStrCaseEqual(text.c_str(), TypeLetter(type)))
            return type;
    }
    return -1;
}

bool CPlotvaneLibrary::IsCleanText(std::string_view text)
{
    // Eight bytes at a time: paths are short, lists long. For a word x, (x - 0x20..) & ~x
    // & 0x80.. is non-zero exactly when some byte is below 0x20, and the same test of
    // x ^ 0x7F.. with 0x01.. when some byte is 0x7F.
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const char *p = text.data();
    size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        const uint64_t del = x ^ (0x7F * kOnes);
        if ((((x - 0x20 * kOnes) & ~x) | ((del - kOnes) & ~del)) & kHighs)
            return false;
    }
    for (; n > 0; ++p, --n) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}
