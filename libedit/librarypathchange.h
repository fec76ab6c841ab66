#pragma once
// One library given another path, recorded as the Library Search Order dialog records its
// Change: the entry removed, then added at its index with the new path, its alias and its
// type. Run like the dialog's operations, a linked schematic editor follows the change and
// may refuse it as it may refuse any edit.

#include <memory>
#include <string>

class CLibOpList;
class CQuondelDoc;

// None when index names no entry of the document.
std::unique_ptr<CLibOpList> LibraryPathChange(const CQuondelDoc &document, int index, const std::string &path);
