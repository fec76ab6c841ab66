#pragma once
// The watches of a resolution watcher: which paths a file-system watcher follows for an
// index, and which library directories an event on each concerns. It lives on the
// watcher's own thread and is used there only, since adding and removing a watch costs a
// system call a directory (and a stat or three to choose it). Only the readings that are
// new since the last index are looked at, so a follow-up of one library operation costs
// the libraries it changed.

#include <QFileSystemWatcher>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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
        m_held.clear();
        m_count = 0;
    }

private:
    // What one reading asks to be watched: (watched path, library directory) pairs.
    struct Held {
        std::shared_ptr<const LibraryNames> names;
        std::vector<std::pair<std::string, std::string>> wants;
        long followed = 0; // the last Follow whose index holds it
    };
    void PathChanged(const QString &path);
    // The paths a reading asks for, as the directories stand now (a stat or three).
    static std::vector<std::pair<std::string, std::string>> WantsOf(const LibraryNames &names);

    Changed m_changed;
    std::unique_ptr<QFileSystemWatcher> m_watcher; // made on the keeper's thread
    // Each reading of the last index followed, with what it asked for: a reading that the
    // next index holds again (the directory was not read again) is not looked at again.
    std::unordered_map<const LibraryNames *, Held> m_held;
    // Watched path -> the library directories an event on it concerns, each with the
    // number of readings that ask for it.
    std::map<std::string, std::map<std::string, int>> m_watched;
    int m_count = 0; // watches the system gave
    long m_follows = 0;
};
