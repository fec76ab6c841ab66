#pragma once
// The watches of a resolution watcher: which paths a file-system watcher follows for an
// index, and which library directories an event on each concerns. It lives on the
// watcher's own thread and is used there only, since adding and removing a watch costs a
// system call a directory (and a stat or three to choose it).

#include <QFileSystemWatcher>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "project/resolutionindex.h"

class CResolutionWatchKeeper : public QObject {
public:
    // Told on the keeper's thread which library directories an event concerns (all: one the
    // keeper cannot place).
    using Changed = std::function<void(const std::set<std::string> &directories, bool all)>;
    explicit CResolutionWatchKeeper(Changed changed) : m_changed(std::move(changed)) {}

    struct Outcome {
        bool refused = false; // a watch was refused, or more than the limit were needed
        int count = 0;        // the watches held now
    };
    // Brings the watches in line with the index; retryAll drops every watch first, so that
    // watching resumes once the system gives them again. limit < 0: no limit of its own.
    Outcome Follow(const ResolutionIndex &index, bool retryAll, int limit);
    // Drops every watch (before the thread ends).
    void Stop()
    {
        m_watcher.reset();
        m_watched.clear();
        m_held = 0;
    }

private:
    void PathChanged(const QString &path);

    Changed m_changed;
    std::unique_ptr<QFileSystemWatcher> m_watcher; // made on the keeper's thread
    // Watched path -> the library directories an event on it concerns.
    std::map<std::string, std::set<std::string>> m_watched;
    int m_held = 0; // watches the system gave
};
