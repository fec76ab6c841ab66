#pragma once
// Whether a kept index may stand in for a fresh build: the watcher's index answers as
// BuildResolutionIndex(project) would when it was built for the same primary directory
// and list, no change it has heard of waits to be read, and it watches rather than polls
// (a polling watcher may not have seen a change yet). Changes inotify cannot see (another
// machine's, on a network share) are the watcher's limit here as well.

#include <memory>

#include "project/kpjfile.h"
#include "project/resolutionindex.h"

class CResolutionWatcher;

// The watcher's index when it is current for this project, else none.
std::shared_ptr<const ResolutionIndex> CurrentResolutionOf(const CResolutionWatcher &watcher,
                                                           const KpjProject &project);
// Whether the index was built for exactly this project (its places in order).
bool IndexIsOf(const ResolutionIndex &index, const KpjProject &project);
