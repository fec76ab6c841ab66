#pragma once
// The names that two projects resolve differently: every symbol and schematic name either
// project's places hold, whose winning place (the directory the schematic editor takes it
// from) is another one in the second project, or is there on one side only.

#include <string>
#include <vector>

#include "project/resolutionindex.h"

struct ResolvedNameDifference {
    NameKind kind;
    std::string name; // as the first place that holds it spells it
    int firstWinner;  // the source used in the first index, -1 for none
    int secondWinner; // the same in the second
    // A Megafile before the winner on either side may hide it: the editor may take the name
    // from there instead.
    bool uncertain;
};

// By kind (symbols first), then by name with letter case ignored.
std::vector<ResolvedNameDifference> DiffResolvedNames(const ResolutionIndex &first, const ResolutionIndex &second);
