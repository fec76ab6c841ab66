#pragma once
// Keeps a project's resolution index current. The index is built on a thread of the
// watcher's own; a file-system watcher (QFileSystemWatcher, inotify on Linux), which lives
// on that thread too, follows every library directory, its sym and sch subdirectories,
// and, for a library that is missing, the nearest directory above it that exists, so that
// a library that appears, disappears, or gains or loses files is read again. Events are
// gathered for kSettleMs before anything is read, and only the directories they concern
// are read again (the others are taken over from the last index), so a storm of file
// creations costs a few readings, not one a file. The owner's thread only hears of the
// new index, with what it changes for the library rows (RowChanges), when the watches
// are already in line with it: bringing them in line costs a system call a directory.
//
// inotify has per-user limits (fs.inotify.max_user_watches, max_user_instances): when a
// watch cannot be added (or more watches than SetWatchLimit allows would be needed), the
// watcher falls back to reading every directory again every PollInterval() milliseconds.
// inotify does not see changes made on another machine (NFS, SMB): such libraries are
// current only through a rebuild (SetProject) or the fallback.

#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "project/kpjfile.h"
#include "project/resolutionindex.h"
#include "project/resolutionpreview.h"
#include "project/resolutionrowchanges.h"

class CResolutionWatchKeeper;

class CResolutionWatcher : public QObject {
    Q_OBJECT

public:
    explicit CResolutionWatcher(QObject *parent = nullptr);
    // Stops a build still running and waits for its thread.
    ~CResolutionWatcher() override;

    // Follows this project from now on (the window calls it when the list or the primary
    // directory changed). Directories read for the last index are not read again.
    void SetProject(KpjProject project);
    // The same for a project the caller keeps as well (shared, not copied).
    void SetProject(std::shared_ptr<const KpjProject> project);
    // Follows these edits of the list followed, in order (Add and Delete; their positions
    // as LibraryEdit gives them): the list is edited on the watcher's thread, so that an
    // operation on a long list costs the owner's thread no copy of it.
    void EditProject(std::vector<LibraryEdit> edits);
    // Whether the project followed is this one (its primary directory and list), with no
    // edit waiting to be applied.
    bool Follows(const KpjProject &project) const;
    // The last index built; none before the first build has ended.
    std::shared_ptr<const ResolutionIndex> Index() const { return m_index; }
    // What the last index changed for the library rows against the one before it.
    std::shared_ptr<const ResolutionRowChanges> RowChanges() const { return m_rowChanges; }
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
    // The watches held when the last index was published.
    int WatchCount() const { return m_watchCount; }

    static constexpr int kSettleMs = 50;
    static constexpr int kDefaultPollMs = 5000;

signals:
    // A new index is ready (Index(), RowChanges()).
    void IndexChanged();
    // While a build runs, on this object's thread: sources read so far and their number.
    void Progress(int done, int total);

private:
    struct Result;
    void Build();
    void Built(std::shared_ptr<Result> result);
    void DirectoriesChanged(const std::set<std::string> &directories, bool all);
    void PollAll();

    std::shared_ptr<const KpjProject> m_project; // shared with the build, not copied
    std::vector<LibraryEdit> m_edits;            // of m_project, for the next build
    long m_projectGeneration = 0;                // SetProject calls so far
    std::shared_ptr<const ResolutionIndex> m_index;
    std::shared_ptr<const ResolutionRowChanges> m_rowChanges;
    QTimer m_settle;
    QTimer m_poll;
    std::set<std::string> m_dirty; // directories to read again
    bool m_bAllDirty = true;
    bool m_bBuilding = false;
    bool m_bPending = false;
    bool m_bEditing = false; // the build running applies edits
    int m_watchLimit = -1;
    int m_watchCount = 0;
    long m_builds = 0;
    long m_directoriesRead = 0;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nDone{0};
    // The thread that builds and keeps the watches; its keeper lives there.
    QThread m_thread;
    std::unique_ptr<CResolutionWatchKeeper> m_keeper;
};
