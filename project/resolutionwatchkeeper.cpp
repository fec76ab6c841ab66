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

CResolutionWatchKeeper::Outcome CResolutionWatchKeeper::Follow(const ResolutionIndex &index, bool retryAll, int limit)
{
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &CResolutionWatchKeeper::PathChanged);
        connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &CResolutionWatchKeeper::PathChanged);
    }
    std::map<std::string, std::set<std::string>> wanted;
    // Many entries may name one directory: each is looked at once.
    std::set<const LibraryNames *> seen;
    for (const ResolutionSource &source : index.Sources()) {
        const LibraryNames &names = *source.names;
        const std::string &dir = names.directory;
        if (names.state == LibraryReadState::NotSearched || !seen.insert(&names).second)
            continue;
        if (!IsDirectory(dir)) {
            wanted[ExistingAncestor(dir)].insert(dir);
            continue;
        }
        wanted[dir].insert(dir);
        if (names.type != LibMegafile)
            for (const char *sub : {"/sym", "/sch"})
                if (IsDirectory(dir + sub))
                    wanted[dir + sub].insert(dir);
    }
    if (retryAll) {
        const QStringList all = m_watcher->directories() + m_watcher->files();
        if (!all.isEmpty())
            m_watcher->removePaths(all);
        m_watched.clear();
        m_held = 0;
    }
    QStringList gone;
    for (const auto &[path, dirs] : m_watched)
        if (wanted.count(path) == 0)
            gone << PathText(path);
    if (!gone.isEmpty())
        m_held -= static_cast<int>(gone.size() - m_watcher->removePaths(gone).size());
    QStringList added;
    for (const auto &[path, dirs] : wanted)
        if (m_watched.count(path) == 0)
            added << PathText(path);
    Outcome outcome;
    outcome.refused = limit >= 0 && static_cast<int>(wanted.size()) > limit;
    if (!outcome.refused && !added.isEmpty()) {
        const QStringList refused = m_watcher->addPaths(added);
        outcome.refused = !refused.isEmpty();
        m_held += static_cast<int>(added.size() - refused.size());
    }
    m_watched = std::move(wanted);
    outcome.count = m_held;
    return outcome;
}

void CResolutionWatchKeeper::PathChanged(const QString &path)
{
    const auto found = m_watched.find(QFile::encodeName(path).toStdString());
    if (found == m_watched.end())
        m_changed({}, true);
    else
        m_changed(found->second, false);
}
