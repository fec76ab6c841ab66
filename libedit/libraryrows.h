#pragma once
// A project's libraries as plain rows, and the library operations that turn one such list
// into another: the way back and forth between two states of a project that the undo
// history takes through the document's own operations, so that a linked schematic editor
// follows as it follows any edit.

#include <memory>
#include <string>
#include <vector>

#include "project/librarytype.h"

class CLibOpList;
class CQuondelDoc;

struct LibraryRow {
    std::string path;
    std::string alias;
    LibraryType type = LibReadonly;

    // Byte for byte: the state given back must be the state that was.
    bool operator==(const LibraryRow &other) const = default;
};

std::vector<LibraryRow> LibraryRowsOf(const CQuondelDoc &document);

// Deletions (from the back) of the rows of from that a longest common subsequence does not
// keep, then insertions of the rows of to that it lacks, at their places in to. Rows the
// two lists share at their heads and tails are never touched; beyond kMaxCompared pairs of
// rows in between, every row in between is replaced rather than compared.
std::unique_ptr<CLibOpList> OperationsBetween(const std::vector<LibraryRow> &from, const std::vector<LibraryRow> &to);

constexpr size_t kMaxCompared = 1'000'000;
