#pragma once
// The differences of two projects: their primary directories and their search orders.
// Libraries are paired as the project's rules name the same library (path and alias, letter
// case ignored); a library left unpaired is paired by its path alone when the path is there
// once on each side, which tells an alias that changed from a library that came and went.
// Of the paired libraries, the longest run that kept its relative order stands still and
// every other one has moved, so one library taken to the top is one move, not a move of
// every library it passed.

#include <optional>
#include <string>
#include <vector>

#include "project/kpjfile.h"

struct LibraryDifference {
    enum Kind {
        Removed,       // only in the first project
        Added,         // only in the second
        Moved,         // in both, out of the order the others kept
        TypeChanged,   // in both, with another access type
        AliasChanged,  // the same path in both, with another alias
    };
    Kind kind;
    int from = -1; // the index in the first project; -1 for Added
    int to = -1;   // the index in the second project; -1 for Removed
    // The entries as they are on each side (none on the side the library is not on).
    std::optional<KpjEntry> before;
    std::optional<KpjEntry> after;
};

struct ProjectDifference {
    // Set when the primary directories differ (byte for byte, as the document stores them).
    std::optional<std::pair<std::string, std::string>> primaryDirectory;
    // The removed libraries in the first project's order, then the others in the second
    // project's order; a library both moved and changed has one difference of each.
    std::vector<LibraryDifference> libraries;

    bool Same() const { return !primaryDirectory && libraries.empty(); }
};

ProjectDifference DiffProjects(const KpjProject &first, const KpjProject &second);

// A stable name for scripts ("removed", "added", "moved", "type", "alias").
const char *DifferenceKindName(LibraryDifference::Kind kind);
