#include "libedit/chosenlibrarytype.h"

#include "project/cquondeldoc.h"

ChosenLibraryType DocumentLibraryType(const CQuondelDoc &document, int index)
{
    // The document answers -1 for no entry, a code that a file may also hold: the index
    // decides instead.
    if (index < 0 || index >= document.GetNumLibraries())
        return std::nullopt;
    return static_cast<LibraryType>(document.GetLibraryType(index));
}
