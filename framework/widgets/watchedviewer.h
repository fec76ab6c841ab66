#pragma once
// A viewer program (the help viewer) started from an argument vector, never through a
// shell, without waiting for it: the window goes on at once, and how the viewer ended is
// reported later on the event loop, so that a viewer that starts and then fails (the
// desktop's opener without a browser ends with status 3) is seen. A viewer still running
// when its watcher goes is left running (an opener may wait for the browser it started).

#include <functional>
#include <string>
#include <vector>

class QObject;

// How a watched viewer ended.
struct ViewerEnd {
    bool signalled = false; // killed by a signal (status is the signal's number)
    int status = 0;
};

using ViewerEnded = std::function<void(const ViewerEnd &)>;

// Starts program with args; ended is called once when it has ended, unless owner has gone
// first. False with the system's reason when it could not be started at all.
bool StartWatchedViewer(QObject &owner, const std::string &program, const std::vector<std::string> &args,
                        ViewerEnded ended, std::string &reason);
