#include "project/resolutionpreview.h"

#include "framework/core/cleantext.h"

namespace {

bool SameRead(const LibraryNames &names, const std::string &directory, LibraryType type)
{
    const auto readClass = [](LibraryType t) { return t == LibMegafile ? 1 : IsDirectoryLibrary(t) ? 0 : 2; };
    return names.directory == directory && readClass(names.type) == readClass(type);
}


// A library that an edit adds, with the names its directory holds.
struct AddedSource {
    PreviewPlace place;
    std::shared_ptr<const LibraryNames> names;
};

// The edits run on a list of source numbers: the index's sources 0..oldCount-1, then the
// added ones in the order of their edits. The primary directory (0) never moves, so the
// list holds the others.
class EditedSources {
public:
    explicit EditedSources(const ResolutionIndex &index) : m_index(index), m_oldCount(index.SourceCount())
    {
        for (int s = 1; s < m_oldCount; ++s)
            m_list.push_back(s);
        m_touched.assign(static_cast<std::size_t>(m_oldCount), 0);
    }

    const std::string &PrimaryDirectory() const { return m_index.Source(0).names->directory; }

    // False for an edit that the document would refuse.
    bool Allows(const LibraryEdit &edit) const
    {
        const int count = static_cast<int>(m_list.size());
        switch (edit.kind) {
        case LibraryEdit::Add:
            return edit.index >= -1 && edit.index <= count && IsCleanText(edit.path) && IsCleanText(edit.alias);
        case LibraryEdit::Delete:
            return edit.index >= 0 && edit.index < count;
        default: // Move
            return edit.index >= 0 && edit.index < count && edit.to >= -1 && edit.to <= count - 1;
        }
    }

    // An edit that Allows passed; names: what an added directory holds.
    void Apply(const LibraryEdit &edit, std::shared_ptr<const LibraryNames> names)
    {
        int added = -1;
        if (edit.kind == LibraryEdit::Add) {
            m_added.push_back({{-1, edit.path, edit.alias, edit.type}, std::move(names)});
            added = m_oldCount + static_cast<int>(m_added.size()) - 1;
        } else if (const int id = m_list[static_cast<std::size_t>(edit.index)]; id < m_oldCount) {
            m_touched[static_cast<std::size_t>(id)] = 1;
        }
        ApplyLibraryEdit(m_list, edit, added);
    }

    // Once the edits have run: every source's position in the edited places (0 the primary
    // directory, -1 a deleted source).
    void NumberPositions()
    {
        m_positions.assign(static_cast<std::size_t>(m_oldCount + static_cast<int>(m_added.size())), -1);
        m_positions[0] = 0;
        for (std::size_t i = 0; i < m_list.size(); ++i)
            m_positions[static_cast<std::size_t>(m_list[i])] = static_cast<int>(i) + 1;
    }

    // The places after the edits: primary, then the edited list.
    std::vector<PreviewPlace> PlacesAfter(const PreviewPlace &primary) const
    {
        std::vector<PreviewPlace> places;
        places.reserve(m_list.size() + 1);
        places.push_back(primary);
        for (std::size_t i = 0; i < m_list.size(); ++i)
            places.push_back(PlaceOf(m_list[i], static_cast<int>(i)));
        return places;
    }

    // The sources whose place relative to the others may have changed: the touched old
    // ones and the added ones. Only their names can change their winner.
    std::vector<int> Moved() const
    {
        std::vector<int> moved;
        for (int s = 1; s < m_oldCount; ++s)
            if (Touched(s))
                moved.push_back(s);
        for (int id = m_oldCount; id < m_oldCount + static_cast<int>(m_added.size()); ++id)
            moved.push_back(id);
        return moved;
    }

    const ResolutionIndex &Index() const { return m_index; }
    int OldCount() const { return m_oldCount; }
    bool Touched(int source) const { return m_touched[static_cast<std::size_t>(source)] != 0; }
    int PositionAfter(int id) const { return m_positions[static_cast<std::size_t>(id)]; }
    const LibraryNames &NamesOf(int id) const
    {
        return id < m_oldCount ? *m_index.Source(id).names : *m_added[static_cast<std::size_t>(id - m_oldCount)].names;
    }

private:
    PreviewPlace PlaceOf(int id, int entry) const
    {
        if (id < m_oldCount) {
            const ResolutionSource &source = m_index.Source(id);
            return {entry, source.path, source.alias, source.type};
        }
        PreviewPlace place = m_added[static_cast<std::size_t>(id - m_oldCount)].place;
        place.entry = entry;
        return place;
    }

    const ResolutionIndex &m_index;
    const int m_oldCount;
    std::vector<int> m_list;
    std::vector<AddedSource> m_added;
    std::vector<char> m_touched; // per old source: an edit deleted or moved it
    std::vector<int> m_positions;
};

// One name as a moved source holds it.
struct HeldName {
    std::string_view name;
    std::uint32_t hash;
    int kind;
};

// The name's winner among the old sources that no edit touched, which keep their order
// among the others: the old winner, or the first holder after it that is untouched; -1
// for none.
int SteadyWinner(const EditedSources &sources, const HeldName &held, int oldWinner, int holders)
{
    const ResolutionIndex &index = sources.Index();
    if (oldWinner >= 0 && oldWinner < sources.OldCount() && !sources.Touched(oldWinner))
        return oldWinner;
    if (holders <= 1)
        return -1;
    int left = holders - 1;
    for (int s = oldWinner + 1; s < sources.OldCount() && left > 0; ++s) {
        if (index.Source(s).names->names[held.kind].Find(held.name, held.hash) < 0)
            continue;
        --left;
        if (!sources.Touched(s))
            return s;
    }
    return -1;
}

// The winner after the edits: the steady one unless a moved source that holds the name
// now stands before it. reader: the moved source the name was read from.
int NewWinner(const EditedSources &sources, const std::vector<int> &moved, int reader, const HeldName &held,
              int steady)
{
    int winner = steady;
    for (int id : moved) {
        const int pos = sources.PositionAfter(id);
        if (pos < 0 || (winner >= 0 && pos >= sources.PositionAfter(winner)))
            continue;
        if (id == reader || sources.NamesOf(id).names[held.kind].Find(held.name, held.hash) >= 0)
            winner = id;
    }
    return winner;
}

// The change of the name's winning place, if it has one.
std::optional<NameChange> ChangeOf(const EditedSources &sources, const std::vector<int> &moved, int reader,
                                   const HeldName &held)
{
    const ResolutionIndex &index = sources.Index();
    const NameKind kind = static_cast<NameKind>(held.kind);
    int holders = 0;
    const int oldWinner = index.Winner(held.name, held.hash, kind, &holders);
    const int newWinner = NewWinner(sources, moved, reader, held, SteadyWinner(sources, held, oldWinner, holders));
    const LibraryNames *before = oldWinner >= 0 ? index.Source(oldWinner).names.get() : nullptr;
    const LibraryNames *after = newWinner >= 0 ? &sources.NamesOf(newWinner) : nullptr;
    if (before == after)
        return std::nullopt;
    NameChange change;
    change.kind = kind;
    const NameSet &spelled = after ? after->names[held.kind] : before->names[held.kind];
    change.name = std::string(spelled.At(spelled.Find(held.name, held.hash)));
    change.from = oldWinner;
    change.to = newWinner >= 0 ? sources.PositionAfter(newWinner) : kNowhere;
    return change;
}

// The changes of the names that moved[m] holds, each name once: a case twin in its own
// directory and a name that a moved source before it holds were looked at already.
void AddChangesOfSource(const EditedSources &sources, const std::vector<int> &moved, std::size_t m,
                        std::vector<NameChange> &changes)
{
    for (int k = 0; k < kNameKinds; ++k) {
        const NameSet &set = sources.NamesOf(moved[m]).names[k];
        for (int i = 0; i < set.Count(); ++i) {
            const HeldName held{set.At(i), FoldedNameHash(set.At(i)), k};
            if (set.HasCaseTwins() && set.Find(held.name, held.hash) != i)
                continue;
            bool seen = false;
            for (std::size_t j = 0; j < m && !seen; ++j)
                seen = sources.NamesOf(moved[j]).names[k].Find(held.name, held.hash) >= 0;
            if (seen)
                continue;
            if (std::optional<NameChange> change = ChangeOf(sources, moved, moved[m], held))
                changes.push_back(std::move(*change));
        }
    }
}

} // namespace

ResolutionPreview::ResolutionPreview(std::shared_ptr<const ResolutionIndex> index)
    : m_index(std::move(index)), m_reads(m_index->DirectoryReads())
{
    auto before = std::make_shared<std::vector<PreviewPlace>>();
    for (const ResolutionSource &source : m_index->Sources())
        before->push_back({source.entry, source.path, source.alias, source.type});
    m_before = std::move(before);
}

std::shared_ptr<const LibraryNames> ResolutionPreview::NamesOf(const std::string &directory, LibraryType type)
{
    for (const auto &read : m_reads)
        if (SameRead(*read, directory, type))
            return read;
    std::optional<LibraryNames> read = ReadLibraryNames(directory, type);
    ++m_directoriesRead;
    auto names = std::make_shared<const LibraryNames>(std::move(*read));
    m_reads.push_back(names);
    return names;
}

PreviewResult ResolutionPreview::Preview(const std::vector<LibraryEdit> &edits)
{
    PreviewResult result;
    EditedSources sources(*m_index);
    for (const LibraryEdit &edit : edits) {
        if (!sources.Allows(edit))
            break;
        std::shared_ptr<const LibraryNames> names;
        if (edit.kind == LibraryEdit::Add)
            names = NamesOf(LibraryDirectory(sources.PrimaryDirectory(), edit.path), edit.type);
        sources.Apply(edit, std::move(names));
        ++result.editsRun;
    }
    sources.NumberPositions();
    result.before = m_before;
    result.after = sources.PlacesAfter((*m_before)[0]);

    const std::vector<int> moved = sources.Moved();
    // A Megafile among them may send names nobody can list elsewhere.
    for (int id : moved)
        if (sources.NamesOf(id).state == LibraryReadState::Megafile)
            result.megafileTouched = true;
    for (std::size_t m = 0; m < moved.size(); ++m)
        AddChangesOfSource(sources, moved, m, result.changes);
    return result;
}
