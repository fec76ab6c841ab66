#pragma once
// The framework's save-changes question for the project document, asked before something
// replaces what the window shows (New, Open, closing, taking the editor's project over).

class CQuondelDoc;
class IUserPrompt;

// True when the document may be replaced: it was not modified, the user answered No, or it
// was saved. False when the user cancelled or the save failed (its message has been shown).
bool SaveModifiedDocument(CQuondelDoc &document, IUserPrompt &prompt);
