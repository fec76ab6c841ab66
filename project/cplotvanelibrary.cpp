#include "project/cplotvanelibrary.h"

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>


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

CPlotvaneLibrary::CPlotvaneLibrary(ILibraryList *group, LibraryType type, std::string path,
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
    return m_pGroup->DeleteThroughDocument(this) ? 1 : 0;
}

const char *CPlotvaneLibrary::TypeLetter(LibraryType type)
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
    for (const LibraryType type : {LibReadonly, LibWriteable, LibMegafile, LibPrimary}) {
        if (kvStrCaseEqual(text.c_str(), TypeLetter(type)))
            return type;
    }
    return -1;
}
