/*
 * Keeps one library's disk test result and turns its path, alias and type into label and letter.
 * Absence tests only when no result is kept, while UpdateImage tests every time; both go through
 * TestDisk, which stores the result.
 */
#include "project/cplotvanelibrary.h"

#include <kvlib/kvfile.h>
#include <kvlib/kvstr.h>

#include "framework/core/filepaths.h"
#include "project/libraryrules.h"



CPlotvaneLibrary::CPlotvaneLibrary() = default;

CPlotvaneLibrary::CPlotvaneLibrary(ILibraryList *group, LibraryType type, std::string path,
                                   std::string alias)
    : m_strAlias(std::move(alias)), m_strPath(std::move(path)), m_nType(type), m_pGroup(group)
{
}

// Members left out here take their in-class defaults, so the copy has no block either, even when
// the original lives in one.
CPlotvaneLibrary::CPlotvaneLibrary(const CPlotvaneLibrary &other)
    : CTreeNode(other), m_strAlias(other.m_strAlias), m_strPath(other.m_strPath),
      m_nType(other.m_nType)
{
}

LibraryAbsence CPlotvaneLibrary::UpdateImage()
{
    return TestDisk();
}

LibraryAbsence CPlotvaneLibrary::Absence() const
{
    return m_absence ? *m_absence : TestDisk();
}

LibraryAbsence CPlotvaneLibrary::TestDisk() const
{
    m_absence = TestLibraryOnDisk(m_nType, m_strPath);
    // An entry without a group is tested too, just not counted.
    if (m_pGroup != nullptr)
        m_pGroup->CountDiskTest();
    return *m_absence;
}

std::string CPlotvaneLibrary::GetLabel() const
{
    if (m_strAlias.empty())
        return m_strPath;
    return m_strPath + " (" + m_strAlias + ")";
}

bool CPlotvaneLibrary::DirectoryExists() const
{
    return IsDirectory(m_strPath);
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
    // A view need not end in a null character, which c_str() guarantees.
    const std::string text(letter);
    // "RM" differs from "r" and "w", then matches "rm" and gives LibMegafile.
    for (const LibraryType type : {LibReadonly, LibWriteable, LibMegafile, LibPrimary}) {
        if (kvStrCaseEqual(text.c_str(), TypeLetter(type)))
            return type;
    }
    return -1;
}
