/*
 * Keeps file system watches in step with the directories a resolution index has read, and turns a
 * watch signal into the library directories it concerns. Follow compares the index's readings with
 * the held ones, drops and adds path counts in m_watched, then passes the difference to the
 * watcher. PathChanged looks a signalled path up in that same map, so it depends on what the last
 * Follow recorded there.
 */
#include "project/resolutionwatchkeeper.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool IsDirectory(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The nearest directory at or above path that exists ("/" at worst).
std::string ExistingAncestor(std::string path)
{
    // "/a/b/c" with only "/a" present goes through "/a/b" to "/a". A relative path that runs out
    // of slashes ends at "/" too.
    while (path.size() > 1 && !IsDirectory(path)) {
        const std::size_t slash = path.find_last_of('/');
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
    return path;
}

QString PathText(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

// Each pair is a path to watch and the library directory to report when it changes.
std::vector<std::pair<std::string, std::string>> CResolutionWatchKeeper::WantsOf(const LibraryNames &names)
{
    const std::string &dir = names.directory;
    // A missing directory cannot be watched itself, but its creation, or that of a missing parent,
    // shows as a change in the nearest existing ancestor.
    if (!IsDirectory(dir))
        return {{ExistingAncestor(dir), dir}};
    std::vector<std::pair<std::string, std::string>> wants{{dir, dir}};
    // A directory watch does not cover what happens inside subdirectories, so these need their
    // own. One that is missing now appears as a change of dir.
    if (names.type != LibMegafile)
        for (const char *sub : {"/sym", "/sch"})
            if (IsDirectory(dir + sub))
                wants.emplace_back(dir + sub, dir);
    return wants;
}

CResolutionWatchKeeper::Outcome CResolutionWatchKeeper::Follow(const ResolutionIndex &index, bool retryAll, int limit)
{
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &CResolutionWatchKeeper::PathChanged);
        connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &CResolutionWatchKeeper::PathChanged);
    }
    // The readings to follow now; many entries may share one. Those already held are marked
    // in place, so that a long list costs no table of its own.
    const long follow = ++m_follows;
    std::vector<const std::shared_ptr<const LibraryNames> *> fresh;
    const LibraryNames *last = nullptr;
    for (const ResolutionSource &source : index.Sources()) {
        if (source.names.get() == last || source.names->state == LibraryReadState::NotSearched)
            continue;
        last = source.names.get();
        const auto held = m_held.find(last);
        if (held != m_held.end())
            held->second.followed = follow;
        else
            fresh.push_back(&source.names);
    }
    std::set<std::string> gone, added;
    for (auto held = m_held.begin(); held != m_held.end();) {
        // An older number means the index no longer uses this reading, so its share in the watched
        // paths is given back.
        if (held->second.followed == follow) {
            ++held;
            continue;
        }
        for (const auto &[path, dir] : held->second.wants) {
            auto &dirs = m_watched[path];
            // Several readings may want one path for the same directory; the path goes only when
            // its last directory has no count left.
            if (--dirs[dir] == 0)
                dirs.erase(dir);
            if (dirs.empty()) {
                m_watched.erase(path);
                gone.insert(path);
            }
        }
        held = m_held.erase(held);
    }
    for (const std::shared_ptr<const LibraryNames> *names : fresh) {
        // Only neighbouring duplicates were skipped above, so fresh may name a reading twice.
        // Counting it twice would leave a path that is never released.
        if (m_held.count(names->get()) != 0)
            continue;
        Held held{*names, WantsOf(**names), follow};
        for (const auto &[path, dir] : held.wants) {
            auto [at, isNew] = m_watched.try_emplace(path);
            ++at->second[dir];
            if (isNew) {
                added.insert(path);
                gone.erase(path);
            }
        }
        m_held.emplace(names->get(), std::move(held));
    }
    // After a refusal every watch is tried anew, so that watching resumes once the system
    // gives them again.
    if (retryAll) {
        const QStringList all = m_watcher->directories() + m_watcher->files();
        if (!all.isEmpty())
            m_watcher->removePaths(all);
        m_count = 0;
        gone.clear();
        added.clear();
        for (const auto &[path, dirs] : m_watched)
            added.insert(path);
    }
    QStringList goneList, addedList;
    for (const std::string &path : gone)
        goneList << PathText(path);
    for (const std::string &path : added)
        addedList << PathText(path);
    // removePaths returns what it could not remove, such as a path refused earlier: 3 gone with 1
    // returned lowers the count by 2.
    if (!goneList.isEmpty())
        m_count -= static_cast<int>(goneList.size() - m_watcher->removePaths(goneList).size());
    Outcome outcome;
    // A negative limit means none. With a limit of 100, the 101st wanted path refuses all
    // additions of this call, while watches already set stay.
    outcome.refused = limit >= 0 && static_cast<int>(m_watched.size()) > limit;
    if (!outcome.refused && !addedList.isEmpty()) {
        const QStringList refused = m_watcher->addPaths(addedList);
        outcome.refused = !refused.isEmpty();
        m_count += static_cast<int>(addedList.size() - refused.size());
    }
    outcome.count = m_count;
    return outcome;
}

void CResolutionWatchKeeper::PathChanged(const QString &path)
{
    // encodeName reverses PathText, giving the bytes m_watched is keyed by.
    const auto found = m_watched.find(QFile::encodeName(path).toStdString());
    if (found == m_watched.end()) {
        m_changed({}, true);
        return;
    }
    // The callback gets its own set, so it does not depend on the map entry staying in place.
    std::set<std::string> directories;
    for (const auto &[dir, count] : found->second)
        directories.insert(dir);
    m_changed(directories, false);
}
