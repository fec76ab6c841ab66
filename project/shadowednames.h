#pragma once
// The project check's ShadowedNames findings: for each place whose files hide same-named
// files of later libraries, one finding that counts them and lists every hidden copy.

#include <functional>
#include <vector>

#include "project/kpjfile.h"
#include "project/projectcheck.h"
#include "project/resolutionindex.h"

// One finding for each place that hides at least one copy, in search order.
std::vector<ProjectFinding> ShadowedNameFindings(const ResolutionIndex &index);

// Reads the project's names and merges their findings into findings (each after the other
// findings of its entry, the primary directory's last); proceed(done) is asked while the
// names are read. False when proceed stopped it.
bool AddShadowedNameFindings(const KpjProject &project, const std::function<bool(int)> &proceed, int done,
                             std::vector<ProjectFinding> &findings);
