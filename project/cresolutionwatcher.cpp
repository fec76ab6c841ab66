#include "project/cresolutionwatcher.h"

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

} // namespace

CResolutionWatcher::CResolutionWatcher(QObject *parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    m_poll.setInterval(kDefaultPollMs);
    connect(&m_settle, &QTimer::timeout, this, &CResolutionWatcher::Build);
    connect(&m_poll, &QTimer::timeout, this, &CResolutionWatcher::PollAll);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CResolutionWatcher::PathChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CResolutionWatcher::PathChanged);
}

CResolutionWatcher::~CResolutionWatcher()
{
    m_bCancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

int CResolutionWatcher::WatchCount() const
{
    return static_cast<int>(m_watcher.directories().size() + m_watcher.files().size());
}

void CResolutionWatcher::SetProject(KpjProject project)
{
    m_project = std::move(project);
    Build();
}

void CResolutionWatcher::PathChanged(const QString &path)
{
    const auto found = m_watched.find(QFile::encodeName(path).toStdString());
    if (found == m_watched.end()) {
        m_bAllDirty = true;
    } else {
        m_dirty.insert(found->second.begin(), found->second.end());
    }
    // Gathered, not restarted: a steady storm still updates every kSettleMs.
    if (!m_settle.isActive())
        m_settle.start();
}

void CResolutionWatcher::PollAll()
{
    m_bAllDirty = true;
    Build();
}

void CResolutionWatcher::Build()
{
    if (m_bBuilding) {
        m_bPending = true;
        return;
    }
    if (m_worker.joinable())
        m_worker.join();
    ResolutionBuildControl control;
    if (m_index && !m_bAllDirty)
        for (const auto &read : m_index->DirectoryReads())
            if (m_dirty.count(read->directory) == 0)
                control.known.push_back(read);
    const std::size_t known = control.known.size();
    m_dirty.clear();
    m_bAllDirty = false;
    m_bBuilding = true;
    m_bCancel = false;
    control.proceed = [this](int done, int total) {
        if (m_nDone.exchange(done) != done)
            QMetaObject::invokeMethod(this, [this, done, total] { emit Progress(done, total); }, Qt::QueuedConnection);
        return !m_bCancel.load();
    };
    m_worker = std::thread([this, project = m_project, control = std::move(control), known]() mutable {
        std::optional<ResolutionIndex> index = BuildResolutionIndex(project, control);
        const long read = index ? static_cast<long>(index->DirectoryReads().size() - std::min(known, index->DirectoryReads().size())) : 0;
        // Posted to this object: dropped unheard if it is deleted first (after the join).
        QMetaObject::invokeMethod(
            this, [this, index = std::move(index), read]() mutable { Built(std::move(index), read); },
            Qt::QueuedConnection);
    });
}

void CResolutionWatcher::Built(std::optional<ResolutionIndex> index, long read)
{
    m_bBuilding = false;
    if (index) {
        m_index = std::make_shared<const ResolutionIndex>(std::move(*index));
        ++m_builds;
        m_directoriesRead += read;
        UpdateWatches();
        emit IndexChanged();
    } else {
        m_bAllDirty = true;
    }
    if (m_bPending) {
        m_bPending = false;
        Build();
    }
}

void CResolutionWatcher::UpdateWatches()
{
    std::map<std::string, std::set<std::string>> wanted;
    // Many entries may name one directory: each is looked at once.
    std::set<const LibraryNames *> seen;
    for (const ResolutionSource &source : m_index->Sources()) {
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
    // After a refusal every watch is tried anew, so that watching resumes once the system
    // gives them again.
    if (m_poll.isActive()) {
        const QStringList all = m_watcher.directories() + m_watcher.files();
        if (!all.isEmpty())
            m_watcher.removePaths(all);
        m_watched.clear();
    }
    QStringList gone;
    for (const auto &[path, dirs] : m_watched)
        if (wanted.count(path) == 0)
            gone << QFile::decodeName(QByteArray::fromStdString(path));
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    QStringList added;
    for (const auto &[path, dirs] : wanted)
        if (m_watched.count(path) == 0)
            added << QFile::decodeName(QByteArray::fromStdString(path));
    bool refused = m_watchLimit >= 0 && static_cast<int>(wanted.size()) > m_watchLimit;
    if (!refused && !added.isEmpty())
        refused = !m_watcher.addPaths(added).isEmpty();
    m_watched = std::move(wanted);
    if (refused && !m_poll.isActive())
        m_poll.start();
    else if (!refused && m_poll.isActive())
        m_poll.stop();
}
