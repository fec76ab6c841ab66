#pragma once
// The checks a library entry passes before the program records it for the document, the
// same wherever the user adds one (the Library Search Order dialog's Add and Change, a
// directory dropped on its list or on the project tree): an empty path or no type, control
// characters, a duplicate of the document's entries or of those about to join it (refused,
// or the question when only the type differs), an alias that starts with a digit.

#include <string>
#include <vector>

#include "libedit/chosenlibrarytype.h"
#include "libedit/clibinfo.h"

class CQuondelDoc;
class IUserPrompt;

// False after telling the user why, or when the user declined the question. alias comes
// back as it will be stored (NormalizeAlias) once the duplicate checks are past. ownIndex:
// the document's index of the entry being changed, which the entry may match without the
// question; -1 for a new entry. pending: the entries recorded for the document that it does
// not hold yet, held to the same rules so that nothing is recorded twice before it runs;
// ownPending is the index among them of the entry being changed (-1 for none).
bool CheckLibraryEntry(CQuondelDoc &document, IUserPrompt &prompt, const std::string &path, std::string &alias,
                       ChosenLibraryType type, int ownIndex, const std::vector<CLibInfo> &pending = {},
                       int ownPending = -1);
