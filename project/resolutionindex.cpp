/*
 * Turns a project's directory list into a search table that tells, for each name, which source in
 * the search order wins and how many sources hold it. BuildResolutionIndex works out the
 * directories, takes over or reads their names, and hands the sources to the constructor, whose
 * Link fills one hash table per name kind. The queries go through Lookup, which probes that table
 * just as Link filled it. Table entries refer to names by source and position, so the shared
 * readings in m_sources must stay alive and in order. Small builds read on the calling thread;
 * larger ones start a few readers.
 */
#include "project/resolutionindex.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Gives a power of two, so that size - 1 works as a mask, with more cells than names, so that a
// probe reaches an empty cell and ends. 5 names need 7 cells and get 8; 100 need 150 and get 256.
std::size_t SlotCount(std::size_t names)
{
    std::size_t cells = 8;
    while (cells < names + names / 2)
        cells *= 2;
    return cells;
}

// A twin repeats, apart from letter case, an earlier name of the same set. Counts skip twins so
// that one directory counts as one holder.
bool IsTwin(const NameSet &set, int index)
{
    return !set.IsFirstOfItsName(index);
}

} // namespace

std::string ResolutionSource::Label() const
{
    return alias.empty() ? path : path + " (" + alias + ")";
}

ResolutionIndex::ResolutionIndex(std::vector<ResolutionSource> sources) : m_sources(std::move(sources))
{
    // Must follow the move of the sources, since Link reads their names from m_sources.
    Link();
}

// Sources are taken in search order, so whichever inserts a name first is its winner; later
// sources only raise the holder count.
void ResolutionIndex::Link()
{
    for (int kind = 0; kind < kNameKinds; ++kind) {
        Table &table = m_tables[kind];
        // Counts every name, repeats included, so it is an upper bound on the distinct names and
        // the table needs no growing or rehashing while it is filled.
        std::size_t total = 0;
        for (const ResolutionSource &source : m_sources)
            total += static_cast<std::size_t>(source.names->names[kind].Count());
        table.entries.clear();
        table.entries.reserve(total);
        table.cells.assign(SlotCount(total), 0);
        const std::size_t mask = table.cells.size() - 1;
        for (std::size_t s = 0; s < m_sources.size(); ++s) {
            const LibraryNames &names = *m_sources[s].names;
            // Keeps the first opaque source only; later ones leave the value alone.
            if (names.opaque[kind] && m_firstOpaque[kind] < 0)
                m_firstOpaque[kind] = static_cast<int>(s);
            const NameSet &set = names.names[kind];
            for (int i = 0; i < set.Count(); ++i) {
                const std::string_view name = set.At(i);
                const std::uint32_t hash = FoldedNameHash(name);
                std::size_t slot = hash & mask;
                Entry *found = nullptr;
                while (table.cells[slot] != 0) {
                    Entry &entry = table.entries[table.cells[slot] - 1];
                    // Different names can share a hash, so a match is confirmed on the text, read
                    // back from the winner's set because the entry stores no copy of it.
                    if (entry.hash == hash
                        && SameNameIgnoringCase(
                            m_sources[entry.winner].names->names[kind].At(static_cast<int>(entry.nameIndex)), name)) {
                        found = &entry;
                        break;
                    }
                    slot = (slot + 1) & mask;
                }
                // With Foo in source 0 and both Foo and foo in source 2, holders ends at 2: the
                // first copy in source 2 raises it and its twin does not. Twins inside the winning
                // source are left out by the winner test.
                if (found) {
                    // A case twin of the same directory is one place, counted once.
                    if (found->winner != s && !IsTwin(set, i))
                        ++found->holders;
                    continue;
                }
                table.entries.push_back({hash, static_cast<std::uint32_t>(s), 1, static_cast<std::uint32_t>(i)});
                // After the push the size is the new entry's index plus one, which is what a cell
                // holds, 0 being kept for empty.
                table.cells[slot] = static_cast<std::uint32_t>(table.entries.size());
            }
        }
    }
}

const ResolutionIndex::Entry *ResolutionIndex::Lookup(std::string_view name, std::uint32_t hash, NameKind kind) const
{
    const Table &table = m_tables[static_cast<int>(kind)];
    // A default-constructed index has no cells; without this test the mask would wrap around and
    // the probe would read outside the table.
    if (table.cells.empty())
        return nullptr;
    const std::size_t mask = table.cells.size() - 1;
    // Follows the same probe steps as Link. An empty cell proves the name absent, because Link
    // would have put it there at the latest.
    for (std::size_t slot = hash & mask; table.cells[slot] != 0; slot = (slot + 1) & mask) {
        const Entry &entry = table.entries[table.cells[slot] - 1];
        if (entry.hash == hash
            && SameNameIgnoringCase(
                m_sources[entry.winner].names->names[static_cast<int>(kind)].At(static_cast<int>(entry.nameIndex)),
                name))
            return &entry;
    }
    return nullptr;
}

int ResolutionIndex::Winner(std::string_view name, NameKind kind) const
{
    const Entry *entry = Lookup(name, FoldedNameHash(name), kind);
    return entry ? static_cast<int>(entry->winner) : -1;
}

// The hash must be FoldedNameHash of this same name, or the probe starts in the wrong place.
// holders must not be null; it is written on a miss too, as 0.
int ResolutionIndex::Winner(std::string_view name, std::uint32_t hash, NameKind kind, int *holders) const
{
    const Entry *entry = Lookup(name, hash, kind);
    *holders = entry ? static_cast<int>(entry->holders) : 0;
    return entry ? static_cast<int>(entry->winner) : -1;
}

int ResolutionIndex::HolderCount(std::string_view name, NameKind kind) const
{
    const Entry *entry = Lookup(name, FoldedNameHash(name), kind);
    return entry ? static_cast<int>(entry->holders) : 0;
}

// Walks the sources in order and uses the holder count to stop early. With holders at 1 and 3 and
// an opaque source 0, the places are 0 (possible), 1 and 3, the winner is 1, uncertain is set, and
// sources from 4 on are not looked at.
NameResolution ResolutionIndex::Resolve(std::string_view name, NameKind kind) const
{
    NameResolution result;
    const std::uint32_t hash = FoldedNameHash(name);
    const Entry *entry = Lookup(name, hash, kind);
    int holdersLeft = entry ? static_cast<int>(entry->holders) : 0;
    const int k = static_cast<int>(kind);
    for (int s = 0; s < SourceCount(); ++s) {
        const LibraryNames &names = *m_sources[static_cast<std::size_t>(s)].names;
        if (holdersLeft > 0 && names.names[k].Find(name, hash) >= 0) {
            result.places.push_back({s, false});
            if (result.winner < 0)
                result.winner = s;
            // Link counted each source once per name, so one step down per source found matches
            // that count.
            --holdersLeft;
        } else if (names.opaque[k] && result.winner < 0) {
            result.places.push_back({s, true});
            result.uncertain = true;
        }
        // Both tests are needed: a name held nowhere starts with no holders left, yet the walk
        // must go on to collect all the opaque sources.
        if (holdersLeft == 0 && result.winner >= 0)
            break;
    }
    return result;
}

// Only listed names count; an opaque source ahead does not make a name shadowed. *winner is
// written only when the result is true. A twin in the winning source is not shadowed, since the
// entry names the same source.
bool ResolutionIndex::IsShadowed(int source, NameKind kind, int nameIndex, int *winner) const
{
    const NameSet &set = m_sources[static_cast<std::size_t>(source)].names->names[static_cast<int>(kind)];
    const std::string_view name = set.At(nameIndex);
    const Entry *entry = Lookup(name, FoldedNameHash(name), kind);
    if (!entry || static_cast<int>(entry->winner) == source)
        return false;
    if (winner)
        *winner = static_cast<int>(entry->winner);
    return true;
}

// Passes the spelling of the winner's first copy. The view points into names held by the index, so
// a visitor that keeps it longer must copy it.
void ResolutionIndex::ForEachWinner(NameKind kind,
                                    const std::function<void(std::string_view name, int winner)> &visit) const
{
    const int k = static_cast<int>(kind);
    for (const Entry &entry : m_tables[k].entries)
        visit(m_sources[entry.winner].names->names[k].At(static_cast<int>(entry.nameIndex)),
              static_cast<int>(entry.winner));
}

// Two passes: the first covers the names of the before index, including those gone from after; the
// second adds only names that before lacks, so no name is reported twice.
std::vector<ResolutionDifference> CompareResolutions(const ResolutionIndex &before, const ResolutionIndex &after)
{
    std::vector<ResolutionDifference> differences;
    const auto directory = [](const ResolutionIndex &index, int source) -> const std::string * {
        return source >= 0 ? &index.Source(source).names->directory : nullptr;
    };
    // Differs when just one side has a directory or when the two paths are unequal. A name moving
    // from source 2 to source 5 with the same directory is therefore no difference.
    const auto differ = [](const std::string *a, const std::string *b) { return (a == nullptr) != (b == nullptr) || (a && *a != *b); };
    for (int k = 0; k < kNameKinds; ++k) {
        const NameKind kind = static_cast<NameKind>(k);
        before.ForEachWinner(kind, [&](std::string_view name, int winner) {
            const int other = after.Winner(name, kind);
            if (differ(directory(before, winner), directory(after, other)))
                differences.push_back({std::string(name), kind, winner, other});
        });
        after.ForEachWinner(kind, [&](std::string_view name, int winner) {
            if (before.Winner(name, kind) < 0)
                differences.push_back({std::string(name), kind, -1, winner});
        });
    }
    return differences;
}

std::vector<ShadowedCopy> ResolutionIndex::ShadowedCopies() const
{
    std::vector<ShadowedCopy> copies;
    // Starts at 1 because source 0 is searched first, so nothing can shadow its names. A directory
    // listed twice has its second listing reported as shadowed, as sources are compared by
    // position and not by path.
    for (int s = 1; s < SourceCount(); ++s)
        for (int k = 0; k < kNameKinds; ++k) {
            const NameSet &set = m_sources[static_cast<std::size_t>(s)].names->names[k];
            for (int i = 0; i < set.Count(); ++i) {
                int winner = -1;
                if (!IsTwin(set, i) && IsShadowed(s, static_cast<NameKind>(k), i, &winner))
                    copies.push_back({static_cast<NameKind>(k), s, i, winner});
            }
        }
    return copies;
}

int ResolutionIndex::ShadowedCount(int source) const
{
    int count = 0;
    for (int k = 0; k < kNameKinds; ++k) {
        const NameSet &set = m_sources[static_cast<std::size_t>(source)].names->names[k];
        for (int i = 0; i < set.Count(); ++i)
            if (!IsTwin(set, i) && IsShadowed(source, static_cast<NameKind>(k), i))
                ++count;
    }
    return count;
}

std::string_view ResolutionIndex::Name(int source, NameKind kind, int nameIndex) const
{
    return m_sources[static_cast<std::size_t>(source)].names->names[static_cast<int>(kind)].At(nameIndex);
}

long ResolutionIndex::NameCount() const
{
    long count = 0;
    for (const ResolutionSource &source : m_sources)
        for (const NameSet &set : source.names->names)
            count += set.Count();
    return count;
}

// Uses capacities, since reserved memory is taken too, and goes through DirectoryReads so that a
// reading shared by several sources is added once.
std::size_t ResolutionIndex::OverheadBytes() const
{
    std::size_t bytes = m_sources.capacity() * sizeof(ResolutionSource);
    for (const Table &table : m_tables)
        bytes += table.entries.capacity() * sizeof(Entry) + table.cells.capacity() * 4;
    for (const std::shared_ptr<const LibraryNames> &names : DirectoryReads()) {
        bytes += sizeof(LibraryNames);
        for (const NameSet &set : names->names)
            bytes += set.OverheadBytes();
    }
    return bytes;
}

std::vector<int> ResolutionIndex::FaultySources() const
{
    std::vector<int> sources;
    for (int s = 0; s < SourceCount(); ++s)
        if (m_sources[static_cast<std::size_t>(s)].names->faultCount > 0)
            sources.push_back(s);
    return sources;
}

// Tells readings apart by address, not by path, and returns them in the order in which the sources
// first use them.
std::vector<std::shared_ptr<const LibraryNames>> ResolutionIndex::DirectoryReads() const
{
    std::vector<std::shared_ptr<const LibraryNames>> reads;
    // The readings seen, open-addressed by address: no allocation a source.
    std::vector<const LibraryNames *> seen(SlotCount(m_sources.size()) * 2, nullptr);
    const std::size_t mask = seen.size() - 1;
    const LibraryNames *last = nullptr;
    for (const ResolutionSource &source : m_sources) {
        const LibraryNames *names = source.names.get();
        if (names == last)
            continue;
        last = names;
        // The shift is done before the mask. It drops the low bits, which hardly vary between
        // aligned heap addresses and would crowd the probes together where the hash is the address
        // itself.
        std::size_t slot = std::hash<const LibraryNames *>()(names) >> 4 & mask;
        while (seen[slot] != nullptr && seen[slot] != names)
            slot = (slot + 1) & mask;
        if (seen[slot] == nullptr) {
            seen[slot] = names;
            reads.push_back(source.names);
        }
    }
    return reads;
}

namespace {

// Megafile and directory libraries of one directory are read apart; the other directory
// types read alike.
int ReadClass(LibraryType type)
{
    // The Megafile test comes first, so that type gets its own class whatever IsDirectoryLibrary
    // says of it.
    return type == LibMegafile ? 1 : IsDirectoryLibrary(type) ? 0 : 2;
}

// From this many directories to read on, they are read by a few threads at once: reading
// many directories is bound by the system's calls, which run side by side.
constexpr std::size_t kParallelFrom = 32;
constexpr unsigned kReaders = 4;

// The readings of a build by directory and read class: those taken over and those to read.
// The directories are not copied: each is held by its reading or by the build's own list of
// directories. Open addressing over plain numbers, no allocation a directory.
class ReadTable {
public:
    struct Read {
        const std::string *directory;
        int readClass;
        LibraryType type;
        std::shared_ptr<const LibraryNames> names; // none yet: to be read
    };

    // The cells do not grow, so no more than most readings may be added. Reserving that many also
    // keeps references from At valid while others are added.
    explicit ReadTable(std::size_t most) : m_cells(SlotCount(most) * 2, -1) { m_reads.reserve(most); }

    // The reading of the directory in its class; added (unread) when there is none yet.
    int Find(const std::string &directory, LibraryType type, bool *added)
    {
        const int readClass = ReadClass(type);
        const std::size_t mask = m_cells.size() - 1;
        std::size_t slot = (std::hash<std::string_view>()(directory) + static_cast<std::size_t>(readClass)) & mask;
        for (; m_cells[slot] >= 0; slot = (slot + 1) & mask) {
            const Read &read = m_reads[static_cast<std::size_t>(m_cells[slot])];
            if (read.readClass == readClass && *read.directory == directory) {
                *added = false;
                return m_cells[slot];
            }
        }
        m_cells[slot] = static_cast<int>(m_reads.size());
        // Only the address of the directory is kept, so the caller's string must outlive the
        // table. The type of the first request stays, even when a later one of the same class has
        // another type.
        m_reads.push_back({&directory, readClass, type, nullptr});
        *added = true;
        return m_cells[slot];
    }
    Read &At(int read) { return m_reads[static_cast<std::size_t>(read)]; }

private:
    std::vector<int> m_cells;
    std::vector<Read> m_reads;
};

// Reads the directories of todo into the table with kReaders threads while this thread
// follows them with proceed(done, total); false when proceed stopped the reading.
bool ReadInParallel(const std::vector<int> &todo, ReadTable &reads, const std::function<bool(int, int)> &proceed,
                    int total)
{
    // One place per directory: each reader writes only the places whose index it drew, so the
    // results need no lock. The table itself is filled after the readers have ended.
    std::vector<std::optional<LibraryNames>> results(todo.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned readersDone = 0;
    const ReadProceed inside = [&stop] { return !stop.load(); };
    // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1: 0 gives
    // 1 reader, 2 gives 2 and 16 gives 4.
    const unsigned count = std::min<unsigned>(kReaders, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> readers;
    for (unsigned t = 0; t < count; ++t)
        readers.emplace_back([&] {
            // The atomic counter hands each index to one reader, so a reader with small
            // directories simply draws more of them.
            for (std::size_t i = next++; i < todo.size() && !stop; i = next++) {
                const ReadTable::Read &read = reads.At(todo[i]);
                results[i] = ReadLibraryNames(*read.directory, read.type, inside);
                ++done;
            }
            // Only the end of a reader wakes the follower; progress is looked at now and then.
            const std::lock_guard lock(mutex);
            // Changed under the mutex, so the follower cannot miss the last wake-up between
            // testing the count and going to sleep.
            ++readersDone;
            finished.notify_one();
        });
    bool stopped = false;
    {
        // The lock lives in its own block so that it is released before the joins; a reader needs
        // the mutex to finish, and joining with it held would hang.
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return readersDone == count; })) {
            if (!proceed)
                continue;
            // Scales the directories read to the number of sources: 10 of 40 read with a total of
            // 60 shows 15. The cap at total - 1 below leaves the full count to the end of the
            // build.
            const int share = static_cast<int>(done.load() * static_cast<std::size_t>(total) / todo.size());
            // The callback runs unlocked, so a slow one does not hold up readers that are
            // finishing.
            lock.unlock();
            stopped = !proceed(std::min(share, total - 1), total);
            lock.lock();
            if (stopped) {
                stop = true;
                break;
            }
        }
    }
    // Needed on the stopped path too: the readers use this function's locals, and destroying a
    // joinable thread ends the program.
    for (std::thread &reader : readers)
        reader.join();
    if (stopped)
        return false;
    for (std::size_t i = 0; i < todo.size(); ++i) {
        // A reading without a result ends the whole build, just as a stop does.
        if (!results[i])
            return false;
        reads.At(todo[i]).names = std::make_shared<const LibraryNames>(std::move(*results[i]));
    }
    return true;
}

} // namespace

std::optional<ResolutionIndex> BuildResolutionIndex(const KpjProject &project, const ResolutionBuildControl &control)
{
    const std::string primary = AbsolutePrimaryDirectory(project.primaryDirectory);
    // Every source's directory, worked out once: an absolute path is its own directory and
    // is not copied; the others are held here. The table below points at them.
    std::deque<std::string> worked{primary};
    // Place 0 is the primary directory and place i + 1 is entry i; readOf below is numbered the
    // same way.
    std::vector<const std::string *> directories;
    directories.reserve(project.entries.size() + 1);
    directories.push_back(&worked.front());
    for (const KpjEntry &entry : project.entries) {
        if (!entry.path.empty() && entry.path[0] == '/') {
            directories.push_back(&entry.path);
        } else {
            // Appending to a deque does not move its elements, so the pointers taken earlier stay
            // valid; a vector could move them.
            worked.push_back(LibraryDirectory(primary, entry.path));
            directories.push_back(&worked.back());
        }
    }
    // Room for the worst case, in which every known reading and every source has a directory of
    // its own.
    ReadTable reads(control.known.size() + directories.size());
    // Known readings go in before the project's directories, so a source that matches one finds it
    // and is not put on the to-read list. Of two known readings with the same directory and class,
    // the first is kept.
    for (const auto &known : control.known) {
        bool added = false;
        if (known) {
            const int read = reads.Find(known->directory, known->type, &added);
            if (added)
                reads.At(read).names = known;
        }
    }

    const int total = static_cast<int>(project.entries.size()) + 1;
    // The progress never goes back, though the parallel reading runs ahead of the sources.
    int shown = 0;
    std::function<bool(int, int)> proceed;
    if (control.proceed)
        proceed = [&shown, &control](int done, int all) {
            // If the parallel reading has shown 45, the first source, which would report 0, still
            // shows 45.
            shown = std::max(shown, done);
            return control.proceed(shown, all);
        };
    // The reading of each source, and those still to read, each once.
    std::vector<int> readOf(directories.size());
    std::vector<int> todo;
    for (std::size_t i = 0; i < directories.size(); ++i) {
        bool added = false;
        // added is true only for a directory met for the first time, so repeated and known ones
        // stay off the list.
        readOf[i] = reads.Find(*directories[i], i == 0 ? LibPrimary : project.entries[i - 1].type, &added);
        if (added)
            todo.push_back(readOf[i]);
    }
    // Below the threshold nothing is read here; add then reads each directory when its first
    // source comes up.
    if (todo.size() >= kParallelFrom && !ReadInParallel(todo, reads, proceed, total))
        return std::nullopt;

    std::vector<ResolutionSource> sources;
    sources.reserve(static_cast<std::size_t>(total));
    // Asked from within a reading, it repeats the number of sources finished so far, which gives
    // the caller a chance to stop in the middle of a large directory.
    const ReadProceed inside =
        proceed ? ReadProceed([&] { return proceed(static_cast<int>(sources.size()), total); }) : ReadProceed();
    // Adds one source and reads its directory if that is still to be done; false means stopped.
    // Entry -1, the primary directory, maps to readOf[0].
    auto add = [&](int entry, const std::string &path, const std::string &alias, LibraryType type) -> bool {
        if (proceed && !proceed(static_cast<int>(sources.size()), total))
            return false;
        ReadTable::Read &read = reads.At(readOf[static_cast<std::size_t>(entry + 1)]);
        if (!read.names) {
            std::optional<LibraryNames> names = ReadLibraryNames(*read.directory, read.type, inside);
            if (!names)
                return false;
            // Stored in the table, so a later source with the same directory and class shares this
            // reading.
            read.names = std::make_shared<const LibraryNames>(std::move(*names));
        }
        sources.push_back({entry, path, alias, type, read.names});
        return true;
    };
    if (!add(-1, project.primaryDirectory, "", LibPrimary))
        return std::nullopt;
    for (std::size_t i = 0; i < project.entries.size(); ++i) {
        const KpjEntry &entry = project.entries[i];
        if (!add(static_cast<int>(i), entry.path, entry.alias, entry.type))
            return std::nullopt;
    }
    // Reports the full count. The caller can still refuse here, and the finished sources are then
    // dropped.
    if (proceed && !proceed(total, total))
        return std::nullopt;
    return ResolutionIndex(std::move(sources));
}
