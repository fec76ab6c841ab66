#pragma once
// What the search-order list tells the dialog that shows it: which row became current
// (with its values), and that no row is selected any more.

#include <string>
#include "project/librarytype.h"

class ILibSelection {
public:
    virtual ~ILibSelection() = default;
    virtual void ShowLibrary(int index, const std::string &path, const std::string &alias, LibraryType type) = 0;
    virtual void ClearSelection() = 0;
};
