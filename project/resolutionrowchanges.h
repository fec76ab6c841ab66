#pragma once
// What a new resolution index changes for the window's library rows, worked out on the
// thread that built the index, so that the window's thread looks at those rows alone. A
// row shows its library's reading (missing or not, its names) and how many of its names
// are shadowed; a library is matched between the two indexes by its path, alias and type
// (the k-th of equal entries with the k-th), so that rows that came, went or moved in
// between are matched too.

#include <memory>
#include <vector>

#include "project/resolutionindex.h"

struct ResolutionRowChanges {
    // Per source of the new index: how many of its names (both kinds) are shadowed.
    std::vector<int> shadowed;
    // Sources whose rows may show something other than under the old index (every source
    // when there was none), in order.
    std::vector<int> changed;
    // Per source: its directory was read again since the old index (the library may have
    // come or gone on disk).
    std::vector<char> reread;
};

// before may be null (the first index). shadowedBefore, when given, is what the changes
// that came with before counted (RowChanges::shadowed), so that they are not counted again.
ResolutionRowChanges RowChangesBetween(const ResolutionIndex *before, const ResolutionIndex &after,
                                       const std::vector<int> *shadowedBefore = nullptr);
