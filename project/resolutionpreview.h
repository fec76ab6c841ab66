#pragma once
// What a list of library edits would do to name resolution before it is run: every name
// whose winning place would change, with its place before and after. The preview starts
// from a built index, reads a library only when an edit adds a directory that no earlier
// reading holds (and then once for the preview's life), and looks only at the names of the
// libraries the edits touch, so its cost does not grow with the libraries it does not.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "project/resolutionindex.h"

// One library edit, as the document's library operations take them (CQuondelDoc::AddLib,
// DeleteLib, MoveLib): indexes are positions in the list when the edit runs.
struct LibraryEdit {
    enum Kind { Add, Delete, Move };
    Kind kind = Add;
    int index = -1; // Add: the position (-1 appends); Delete: the index; Move: from
    int to = -1;    // Move: the position in the list without the moved entry (-1 appends)
    std::string path; // Add
    std::string alias;
    LibraryType type = LibReadonly;

    static LibraryEdit Adding(std::string path, std::string alias, LibraryType type, int position)
    {
        return {Add, position, -1, std::move(path), std::move(alias), type};
    }
    static LibraryEdit Deleting(int index) { return {Delete, index, -1, {}, {}, LibReadonly}; }
    static LibraryEdit Moving(int from, int to) { return {Move, from, to, {}, {}, LibReadonly}; }
};

// Runs one edit on a list that stands for the document's libraries, in the document's way;
// added is what an Add inserts. False, with the list unchanged, for a position or an index
// outside the list.
template <typename T>
bool ApplyLibraryEdit(std::vector<T> &list, const LibraryEdit &edit, T added)
{
    const auto count = static_cast<int>(list.size());
    const auto at = [&list](int position) { return position < 0 ? list.end() : list.begin() + position; };
    switch (edit.kind) {
    case LibraryEdit::Add:
        if (edit.index < -1 || edit.index > count)
            return false;
        list.insert(at(edit.index), std::move(added));
        return true;
    case LibraryEdit::Delete:
        if (edit.index < 0 || edit.index >= count)
            return false;
        list.erase(list.begin() + edit.index);
        return true;
    case LibraryEdit::Move: {
        if (edit.index < 0 || edit.index >= count || edit.to < -1 || edit.to > count - 1)
            return false;
        T moved = std::move(list[static_cast<std::size_t>(edit.index)]);
        list.erase(list.begin() + edit.index);
        list.insert(at(edit.to), std::move(moved));
        return true;
    }
    }
    return false;
}

// A place in a list: the primary directory (entry -1) or a library.
struct PreviewPlace {
    int entry = -1;
    std::string path;
    std::string alias;
    LibraryType type = LibPrimary;

    std::string Label() const { return alias.empty() ? path : path + " (" + alias + ")"; }
};

// A place is given by its position in a list of places (PreviewResult::before or after):
// 0 the primary directory, e + 1 the entry e.
inline constexpr int kNowhere = -1;

struct NameChange {
    std::string name; // as the place used afterwards spells it (before, when none is)
    NameKind kind = NameKind::Symbol;
    int from = kNowhere; // the place used before the edits, in PreviewResult::before
    int to = kNowhere;   // the place used after them, in PreviewResult::after
};

struct PreviewResult {
    // In the order of the libraries the edits touch, each in its directory's order (a
    // window sorts them for showing).
    std::vector<NameChange> changes;
    // How many edits the preview ran: an edit the document would refuse (an index out of
    // range, a control character in a path or alias) stops the list there, as the
    // document's run of the list stops.
    int editsRun = 0;
    // A Megafile library was added, removed or moved: names it holds cannot be listed, so
    // they may change too.
    bool megafileTouched = false;
    // The places before and after the edits: the primary directory, then the list.
    std::shared_ptr<const std::vector<PreviewPlace>> before;
    std::vector<PreviewPlace> after;

    // The change's places; none for kNowhere.
    const PreviewPlace *From(const NameChange &change) const
    {
        return change.from == kNowhere ? nullptr : &(*before)[static_cast<std::size_t>(change.from)];
    }
    const PreviewPlace *To(const NameChange &change) const
    {
        return change.to == kNowhere ? nullptr : &after[static_cast<std::size_t>(change.to)];
    }
};

class ResolutionPreview {
public:
    // The index stays shared while the preview lives.
    explicit ResolutionPreview(std::shared_ptr<const ResolutionIndex> index);

    // The effect of running the edits in order against the index's list.
    PreviewResult Preview(const std::vector<LibraryEdit> &edits);

    // How many directories the preview has read (libraries added by edits, once each).
    long DirectoriesRead() const { return m_directoriesRead; }
    const ResolutionIndex &Index() const { return *m_index; }

private:
    std::shared_ptr<const LibraryNames> NamesOf(const std::string &directory, LibraryType type);

    std::shared_ptr<const ResolutionIndex> m_index;
    std::shared_ptr<const std::vector<PreviewPlace>> m_before;
    std::vector<std::shared_ptr<const LibraryNames>> m_reads; // the index's and the preview's own
    long m_directoriesRead = 0;
};
