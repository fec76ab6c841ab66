#pragma once
// Keeps a project's resolution index current. The index is built on a worker thread; a
// file-system watcher (QFileSystemWatcher, inotify on Linux) follows every library
// directory, its sym and sch subdirectories, and, for a library that is missing, the
// nearest directory above it that exists, so that a library that appears, disappears, or
// gains or loses files is read again. Events are gathered for kSettleMs before anything is
// read, and only the directories they concern are read again (the others are taken over
// from the last index), so a storm of file creations costs a few readings, not one a file.
//
// inotify has per-user limits (fs.inotify.max_user_watches, max_user_instances): when a
// watch cannot be added (or more watches than SetWatchLimit allows would be needed), the
// watcher falls back to reading every directory again every PollInterval() milliseconds.
// inotify does not see changes made on another machine (NFS, SMB): such libraries are
// current only through a rebuild (SetProject) or the fallback.

#include <QFile>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "project/kpjfile.h"
#include "project/resolutionindex.h"

class CResolutionWatcher : public QObject {
    Q_OBJECT

public:
    explicit CResolutionWatcher(QObject *parent = nullptr);
    // Stops a build still running and waits for its thread.
    ~CResolutionWatcher() override;

    // Follows this project from now on (the window calls it when the list or the primary
    // directory changed). Directories read for the last index are not read again.
    void SetProject(KpjProject project);
    // The last index built; none before the first build has ended.
    std::shared_ptr<const ResolutionIndex> Index() const { return m_index; }
    // True while a build runs or waits to run.
    bool IsBuilding() const { return m_bBuilding || m_bPending || m_settle.isActive(); }

    // At most this many watches (default: as many as the system gives); more needed means
    // the fallback.
    void SetWatchLimit(int limit) { m_watchLimit = limit; }
    void SetPollInterval(int ms) { m_poll.setInterval(ms); }
    int PollInterval() const { return m_poll.interval(); }
    // Whether the watcher reads everything again every PollInterval() instead of watching.
    bool IsPolling() const { return m_poll.isActive(); }
    // How many builds ended, and how many directories they read (the cost of keeping up).
    long Builds() const { return m_builds; }
    long DirectoriesRead() const { return m_directoriesRead; }
    int WatchCount() const;

    static constexpr int kSettleMs = 50;
    static constexpr int kDefaultPollMs = 5000;

signals:
    // A new index is ready (Index()).
    void IndexChanged();
    // While a build runs, on this object's thread: sources read so far and their number.
    void Progress(int done, int total);

private:
    void Build();
    void Built(std::optional<ResolutionIndex> index, long read);
    void UpdateWatches();
    void PathChanged(const QString &path);
    void PollAll();

    KpjProject m_project;
    std::shared_ptr<const ResolutionIndex> m_index;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QTimer m_poll;
    // Watched path -> the library directories an event on it concerns.
    std::map<std::string, std::set<std::string>> m_watched;
    std::set<std::string> m_dirty; // directories to read again
    bool m_bAllDirty = true;
    bool m_bBuilding = false;
    bool m_bPending = false;
    int m_watchLimit = -1;
    long m_builds = 0;
    long m_directoriesRead = 0;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nDone{0};
    std::thread m_worker; // last: it ends before what it uses goes
};
