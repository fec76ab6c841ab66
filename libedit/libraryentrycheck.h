#pragma once
// The checks a library entry passes before the program records it for the document, the
// same wherever the user adds one (the Library Search Order dialog's Add and Change, a
// directory dropped on its list or on the project tree): an empty path or no type, control
// characters, a duplicate of the document's entries (refused, or the question when only the
// type differs), an alias that starts with a digit.

#include <string>

class CQuondelDoc;
class IUserPrompt;

// False after telling the user why, or when the user declined the question. alias comes
// back as it will be stored (NormalizeAlias) once the duplicate checks are past. ownIndex:
// the document's index of the entry being changed, which the entry may match without the
// question; -1 for a new entry.
bool CheckLibraryEntry(CQuondelDoc &document, IUserPrompt &prompt, const std::string &path, std::string &alias,
                       int type, int ownIndex);
