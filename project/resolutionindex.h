#pragma once
// Which library a symbol or schematic name comes from. The schematic editor searches the
// primary directory first, then the project's libraries from index 0 on, and uses the first
// place that holds the name; every later copy is shadowed. A Megafile library cannot be
// listed: a name found after one may be hidden by it, and the index says so instead of
// guessing. Names compare with ASCII letter case ignored.
//
// The index only reads (each distinct directory once) and is built on any thread; it is
// immutable once built, so the window, quondelctl and the bus can share one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/kpjfile.h"
#include "project/librarynames.h"

// One place of the search order. Source 0 is the primary directory; source s > 0 is the
// library at list index s - 1.
struct ResolutionSource {
    int entry = -1; // the list index; -1 for the primary directory
    std::string path;
    std::string alias;
    LibraryType type = LibPrimary;
    std::shared_ptr<const LibraryNames> names;

    // "path" or "path (alias)", as the window labels a library.
    std::string Label() const;
};

// One place a name is found at, in search order.
struct NamePlace {
    int source = 0;
    // False: the place holds the name. True: a Megafile that may hold it (only those before
    // the first place that holds the name are given; later ones cannot matter).
    bool possible = false;
};

struct NameResolution {
    std::vector<NamePlace> places;
    // The place used: the first that holds the name; -1 when no listed place does.
    int winner = -1;
    // A Megafile before the winner may hide it (or may hold a name found nowhere else).
    bool uncertain = false;
};

// A copy that an earlier place hides.
struct ShadowedCopy {
    NameKind kind;
    int source;    // the place whose copy is hidden
    int nameIndex; // in that source's names
    int winner;    // the place used
};

// Reads the directories for an index; built so that a window can follow and stop it.
struct ResolutionBuildControl {
    // Asked before each source with the number done and the total, and now and then inside
    // a large directory; false stops the build. None: the build runs to its end.
    std::function<bool(int done, int total)> proceed;
    // Directories already read (by an earlier index), taken instead of reading them again
    // when their directory and type match. May be empty.
    std::vector<std::shared_ptr<const LibraryNames>> known;
};

class ResolutionIndex {
public:
    ResolutionIndex() = default;

    // Sources in search order: the primary directory, then the list.
    int SourceCount() const { return static_cast<int>(m_sources.size()); }
    const ResolutionSource &Source(int source) const { return m_sources[static_cast<std::size_t>(source)]; }
    const std::vector<ResolutionSource> &Sources() const { return m_sources; }
    // The source of a list index.
    static int SourceOfEntry(int entry) { return entry + 1; }

    // Every place of the name in search order (see NamePlace).
    NameResolution Resolve(std::string_view name, NameKind kind) const;
    // The place used, -1 when no listed place holds the name; how many places hold it.
    int Winner(std::string_view name, NameKind kind) const;
    int HolderCount(std::string_view name, NameKind kind) const;
    // Both at once for a name whose FoldedNameHash is known (one look-up).
    int Winner(std::string_view name, std::uint32_t hash, NameKind kind, int *holders) const;
    // The first source that is a Megafile with this kind's file, -1 when none.
    int FirstOpaque(NameKind kind) const { return m_firstOpaque[static_cast<int>(kind)]; }
    // Whether the name at nameIndex of the source is shadowed, and by which source.
    bool IsShadowed(int source, NameKind kind, int nameIndex, int *winner = nullptr) const;

    // Every distinct name of the kind with the place used, in no particular order.
    void ForEachWinner(NameKind kind, const std::function<void(std::string_view name, int winner)> &visit) const;

    // Every shadowed copy, by source then kind then name order.
    std::vector<ShadowedCopy> ShadowedCopies() const;
    // How many of a source's names (both kinds) are shadowed.
    int ShadowedCount(int source) const;
    // Names of one kind in one source (with case twins of one directory counted once).
    std::string_view Name(int source, NameKind kind, int nameIndex) const;

    // Every name of every source (a file held by two sources counts twice), and the bytes
    // the index takes beyond the names' own.
    long NameCount() const;
    std::size_t OverheadBytes() const;
    // Sources with a fault (a directory or an entry that could not be read).
    std::vector<int> FaultySources() const;

    // The reading of each distinct directory (for reuse by a later build or a preview).
    std::vector<std::shared_ptr<const LibraryNames>> DirectoryReads() const;

    // Builds from sources whose names are read; used by the builder and the preview.
    explicit ResolutionIndex(std::vector<ResolutionSource> sources);

private:
    struct Entry {
        std::uint32_t hash;
        std::uint32_t winner;
        std::uint32_t holders;
        std::uint32_t nameIndex;
    };
    struct Table {
        std::vector<Entry> entries;
        std::vector<std::uint32_t> cells; // entry index + 1, 0 empty
    };
    const Entry *Lookup(std::string_view name, std::uint32_t hash, NameKind kind) const;
    void Link();

    std::vector<ResolutionSource> m_sources;
    Table m_tables[kNameKinds];
    int m_firstOpaque[kNameKinds] = {-1, -1};
};

// A name that two indexes (of two projects, or of one project before and after a change)
// resolve to different directories.
struct ResolutionDifference {
    std::string name; // as the place used in the first spells it (in the second when none)
    NameKind kind = NameKind::Symbol;
    int before = -1; // the source used in the first index; -1: found nowhere
    int after = -1;  // the source used in the second
};
// Every such name, by kind; a name whose place moved in the list but is the same directory
// is the same. One look-up a distinct name of either index.
std::vector<ResolutionDifference> CompareResolutions(const ResolutionIndex &before, const ResolutionIndex &after);

// Reads the project's directories and builds its index; none when the build was stopped.
// Relative library paths count from the primary directory (see LibraryDirectory).
std::optional<ResolutionIndex> BuildResolutionIndex(const KpjProject &project,
                                                    const ResolutionBuildControl &control = {});
