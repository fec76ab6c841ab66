#pragma once
// One library of a project's search list: a directory, an optional alias and an access
// type. The picture index tells the tree whether the library is present on disk.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/cleantext.h"
#include "project/ctreenode.h"
#include "project/ilibrarylist.h"
#include "project/librarytype.h"
#include "project/libraryrules.h"

class CLibraryBlock;

// Added to the type code in the picture index when the library is missing on disk.
constexpr int kMissingImageOffset = 4;

class CPlotvaneLibrary : public CTreeNode {
public:
    // The picture is tested on disk when it is first asked for (GetImage, IsMissing,
    // Absence), so that a list nobody shows costs no disk tests.
    // Used when reading a file: empty strings, type Readonly, no group.
    CPlotvaneLibrary();
    CPlotvaneLibrary(ILibraryList *group, LibraryType type, std::string path, std::string alias);
    // A free copy: type, path and alias; no group; its picture is tested anew.
    CPlotvaneLibrary(const CPlotvaneLibrary &other);
    CPlotvaneLibrary &operator=(const CPlotvaneLibrary &) = delete;

    // The picture index is the type, plus kMissingImageOffset when the type's test says missing:
    // Readonly needs the directory and its "sym" subdirectory, Writeable the directory,
    // Megafile sym.lib or sch.lib in it; Primary and other codes are never missing.
    // Tests the disk now. Returns why the library is missing (Present when it is not).
    LibraryAbsence UpdateImage();
    // The result of the last test, testing the disk first when the entry has not been
    // tested since its path or type was set.
    LibraryAbsence Absence() const;
    // The last test's result without testing; none when there was none since the path or
    // type was set. TakeAbsence hands a result on to an entry of the same type and path
    // (a moved library keeps its picture).
    std::optional<LibraryAbsence> KnownAbsence() const { return m_absence; }
    void TakeAbsence(std::optional<LibraryAbsence> absence) { m_absence = absence; }
    const char *GetTypeLetter() const { return TypeLetter(m_nType); }
    // The path, or "path (alias)" when there is an alias.
    std::string GetLabel() const;
    bool DirectoryExists() const;
    bool IsMissing() const { return Absence() != LibraryAbsence::Present; }

    const std::string &GetPath() const { return m_strPath; }
    const std::string &GetAlias() const { return m_strAlias; }
    LibraryType GetType() const { return m_nType; }
    int GetImage() const { return IsMissing() ? m_nType + kMissingImageOffset : m_nType; }
    ILibraryList *GetGroup() const { return m_pGroup; }

    // Used by the reader and by the group; none of them tests the disk. A new path or type
    // leaves the entry untested.
    void SetPath(std::string path)
    {
        m_strPath = std::move(path);
        m_absence.reset();
    }
    void SetAlias(std::string alias) { m_strAlias = std::move(alias); }
    void SetType(LibraryType type)
    {
        m_nType = type;
        m_absence.reset();
    }
    void SetGroup(ILibraryList *group) { m_pGroup = group; }

    // "r", "w", "rm", "p", or "" for a code without a letter.
    static const char *TypeLetter(LibraryType type);
    // The code of a letter (letter case ignored), or -1.
    static int TypeFromLetter(std::string_view letter);
    // False when the text holds a line break or another control character: such a text
    // would break plotvane.ini into extra lines.
    static bool IsCleanText(std::string_view text) { return ::IsCleanText(text); }

    // The key that deletes a library's row (Windows' virtual key code of Delete).
    static constexpr int kDeleteKey = 46;

private:
    friend class CLibraryBlock;
    friend struct LibraryDeleter;

    // The texts copied from views, for a block's entries (libraryblock.h); a tag of its own
    // keeps the public constructor's callers with string literals unambiguous.
    struct FromViews {};
    CPlotvaneLibrary(FromViews, ILibraryList *group, LibraryType type, std::string_view path, std::string_view alias)
        : m_strAlias(alias), m_strPath(path), m_nType(type), m_pGroup(group)
    {
    }

    // Tests the disk and keeps the result.
    LibraryAbsence TestDisk() const;

    std::string m_strAlias;
    std::string m_strPath;
    LibraryType m_nType = LibReadonly;
    // The last disk test's result (the picture is the type, plus kMissingImageOffset
    // unless Present); none until tested.
    mutable std::optional<LibraryAbsence> m_absence;
    ILibraryList *m_pGroup = nullptr; // the list that holds the entry, not owned
    // The block the entry lives in (libraryblock.h); none for an entry made on its own.
    CLibraryBlock *m_block = nullptr;
};

// Ends an entry: deletes one made on its own, or ends one in its block, which is freed with
// its last entry. An entry from std::make_unique is taken over as made on its own.
struct LibraryDeleter {
    LibraryDeleter() = default;
    LibraryDeleter(std::default_delete<CPlotvaneLibrary>) {}
    void operator()(CPlotvaneLibrary *entry) const;
};
using LibraryPtr = std::unique_ptr<CPlotvaneLibrary, LibraryDeleter>;
