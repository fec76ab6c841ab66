#pragma once
// The recorded operations of a library dialog as the edits a resolution preview runs: the
// preview shows what the list would do to name resolution before the user confirms it.

#include <vector>

#include "libedit/clibop.h"
#include "project/resolutionpreview.h"

// The operations in the order they run, nested lists flattened.
std::vector<LibraryEdit> LibraryEditsOf(const CLibOpList &operations);
