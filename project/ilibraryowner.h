#pragma once
// What a library search list asks of the document that owns it: the Delete key on one of
// its rows deletes the library through the document, which consults a linked schematic
// editor first and marks itself modified. Free lists (dialogs' copies) have no owner.

class ILibraryOwner {
public:
    virtual ~ILibraryOwner() = default;

    // Deletes the library at index; false when nothing was deleted.
    virtual bool DeleteLib(int index) = 0;
};
