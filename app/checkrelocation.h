#pragma once
// What the Check Project dialog's Find... and Use this stand on in the program: the search
// roots (the user's setting, then the vendors' roots of libs.lst) and a library's new path
// run against the document as the Library Search Order dialog's OK runs its operations.

#include <functional>

#include "libedit/clibop.h"
#include "view/ccheckprojectdlg.h"

class CLibOpList;
class CQuondelDoc;
class IDirectoryChooser;
class IUserPrompt;

// apply runs the recorded change against the document.
LibraryRelocationServices CheckRelocationServices(CQuondelDoc &document, IUserPrompt &prompt,
                                                  IDirectoryChooser &chooser, LibraryOperationsRunner apply = {});
