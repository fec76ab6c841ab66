#pragma once
// The type chosen for a library entry in the library dialogs and their checks: none until
// the user, the opener or a directory's contents picks one.

#include <optional>

#include "project/librarytype.h"

class CQuondelDoc;

using ChosenLibraryType = std::optional<LibraryType>;

// The type of the document's entry at index, whatever code its file holds; none when the
// document has no entry there.
ChosenLibraryType DocumentLibraryType(const CQuondelDoc &document, int index);
