#pragma once
// What the Check Project dialog's Find... and Use this stand on in the program: the search
// roots (the user's setting, then the vendors' roots of libs.lst) and a library's new path
// run against the document as the Library Search Order dialog's OK runs its operations.

#include "view/ccheckprojectdlg.h"

class CQuondelDoc;
class IDirectoryChooser;
class IUserPrompt;

LibraryRelocationServices CheckRelocationServices(CQuondelDoc &document, IUserPrompt &prompt,
                                                  IDirectoryChooser &chooser);
