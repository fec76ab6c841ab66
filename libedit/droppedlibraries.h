#pragma once
// Directories dropped on the project tree become libraries of the document as the Library
// Search Order dialog makes them: each is given the alias of its lib.cfg and the type
// Megafile or Readonly, passes the checks of the dialog's Add (with its messages), and the
// ones that pass are added at the end in one list of library operations, run as the
// dialog's OK runs its list (a linked editor is asked about each; the first refusal stops
// the run with its message).

#include <string>
#include <vector>

#include "libedit/clibop.h"

class CQuondelDoc;

// The checks ask through the document's prompt, as the dialog's do.
// The additions of the directories that pass the checks (a directory named twice is added
// once), in the order given.
CLibOpList DroppedLibraryAdditions(CQuondelDoc &document, const std::vector<std::string> &directories);

// Links a running editor first, then checks and runs the additions through apply; true when
// every one that passed the checks was added. Whenever one was added, the document is
// marked modified and its views updated.
bool AddDroppedLibraries(CQuondelDoc &document, const std::vector<std::string> &directories,
                         const LibraryOperationsRunner &apply = {});
