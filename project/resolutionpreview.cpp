#include "project/resolutionpreview.h"


#include "framework/core/cleantext.h"

namespace {

bool SameRead(const LibraryNames &names, const std::string &directory, LibraryType type)
{
    const auto readClass = [](LibraryType t) { return t == LibMegafile ? 1 : IsDirectoryLibrary(t) ? 0 : 2; };
    return names.directory == directory && readClass(names.type) == readClass(type);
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
    const ResolutionIndex &index = *m_index;
    const int oldCount = index.SourceCount(); // sources 0..oldCount-1; added ones follow
    PreviewResult result;

    // Run the edits on a list of source numbers; the primary directory (0) never moves.
    std::vector<int> list;
    for (int s = 1; s < oldCount; ++s)
        list.push_back(s);
    std::vector<Added> added;
    std::vector<char> touched(static_cast<std::size_t>(oldCount), 0);
    const std::string primary = index.Source(0).names->directory;
    for (const LibraryEdit &edit : edits) {
        const int count = static_cast<int>(list.size());
        if (edit.kind == LibraryEdit::Add) {
            if (edit.index < -1 || edit.index > count || !IsCleanText(edit.path) || !IsCleanText(edit.alias))
                break;
            added.push_back({{-1, edit.path, edit.alias, edit.type},
                             NamesOf(LibraryDirectory(primary, edit.path), edit.type)});
            const int id = oldCount + static_cast<int>(added.size()) - 1;
            list.insert(edit.index < 0 ? list.end() : list.begin() + edit.index, id);
        } else if (edit.kind == LibraryEdit::Delete) {
            if (edit.index < 0 || edit.index >= count)
                break;
            const int id = list[static_cast<std::size_t>(edit.index)];
            if (id < oldCount)
                touched[static_cast<std::size_t>(id)] = 1;
            list.erase(list.begin() + edit.index);
        } else {
            if (edit.index < 0 || edit.index >= count || edit.to < -1 || edit.to > count - 1)
                break;
            const int id = list[static_cast<std::size_t>(edit.index)];
            if (id < oldCount)
                touched[static_cast<std::size_t>(id)] = 1;
            list.erase(list.begin() + edit.index);
            list.insert(edit.to < 0 ? list.end() : list.begin() + edit.to, id);
        }
        ++result.editsRun;
    }

    const int allCount = oldCount + static_cast<int>(added.size());
    std::vector<int> newPos(static_cast<std::size_t>(allCount), -1); // source position afterwards
    newPos[0] = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        newPos[static_cast<std::size_t>(list[i])] = static_cast<int>(i) + 1;
    const auto namesOf = [&](int id) -> const LibraryNames & {
        return id < oldCount ? *index.Source(id).names : *added[static_cast<std::size_t>(id - oldCount)].names;
    };
    const auto placeOf = [&](int id, int entry) -> PreviewPlace {
        if (id < oldCount) {
            const ResolutionSource &source = index.Source(id);
            return {entry, source.path, source.alias, source.type};
        }
        PreviewPlace place = added[static_cast<std::size_t>(id - oldCount)].place;
        place.entry = entry;
        return place;
    };
    result.before = m_before;
    result.after.reserve(list.size() + 1);
    result.after.push_back((*m_before)[0]);
    for (std::size_t i = 0; i < list.size(); ++i)
        result.after.push_back(placeOf(list[i], static_cast<int>(i)));

    // The sources whose place relative to the others may have changed: the touched old
    // ones and the added ones. Only their names can change their winner.
    std::vector<int> moved;
    for (int s = 1; s < oldCount; ++s)
        if (touched[static_cast<std::size_t>(s)])
            moved.push_back(s);
    for (int id = oldCount; id < allCount; ++id)
        moved.push_back(id);
    // A Megafile among them may send names nobody can list elsewhere.
    for (int id : moved)
        if (namesOf(id).state == LibraryReadState::Megafile)
            result.megafileTouched = true;

    for (std::size_t m = 0; m < moved.size(); ++m) {
        for (int k = 0; k < kNameKinds; ++k) {
            const NameKind kind = static_cast<NameKind>(k);
            const NameSet &set = namesOf(moved[m]).names[k];
            for (int i = 0; i < set.Count(); ++i) {
                const std::string_view name = set.At(i);
                const std::uint32_t hash = FoldedNameHash(name);
                if (set.HasCaseTwins() && set.Find(name, hash) != i)
                    continue; // a case twin of this directory
                bool seen = false; // by a moved source handled before
                for (std::size_t j = 0; j < m && !seen; ++j)
                    seen = namesOf(moved[j]).names[k].Find(name, hash) >= 0;
                if (seen)
                    continue;

                int holders = 0;
                const int oldWinner = index.Winner(name, hash, kind, &holders);
                // The first holder that no edit touched keeps its order among the others.
                int steady = -1;
                if (oldWinner >= 0 && oldWinner < oldCount && !touched[static_cast<std::size_t>(oldWinner)]) {
                    steady = oldWinner;
                } else if (holders > 1) {
                    int left = holders - 1;
                    for (int s = oldWinner + 1; s < oldCount && left > 0; ++s) {
                        if (index.Source(s).names->names[k].Find(name, hash) < 0)
                            continue;
                        --left;
                        if (!touched[static_cast<std::size_t>(s)]) {
                            steady = s;
                            break;
                        }
                    }
                }
                int newWinner = steady;
                for (int id : moved) {
                    const int pos = newPos[static_cast<std::size_t>(id)];
                    if (pos < 0 || (newWinner >= 0 && pos >= newPos[static_cast<std::size_t>(newWinner)]))
                        continue;
                    // The source the name was read from holds it.
                    if (id == moved[m] || namesOf(id).names[k].Find(name, hash) >= 0)
                        newWinner = id;
                }
                const LibraryNames *before = oldWinner >= 0 ? index.Source(oldWinner).names.get() : nullptr;
                const LibraryNames *after = newWinner >= 0 ? &namesOf(newWinner) : nullptr;
                if (before == after)
                    continue;
                NameChange change;
                change.kind = kind;
                const NameSet &spelled = after ? after->names[k] : before->names[k];
                change.name = std::string(spelled.At(spelled.Find(name, hash)));
                change.from = oldWinner;
                change.to = newWinner >= 0 ? newPos[static_cast<std::size_t>(newWinner)] : kNowhere;
                result.changes.push_back(std::move(change));
            }
        }
    }
    return result;
}
