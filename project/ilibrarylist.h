#pragma once
// The search list an entry belongs to, as the entry sees it: the entry's Delete key asks
// its list to delete it through the document. The list (CLibraryGroup) implements it.

class CPlotvaneLibrary;

class ILibraryList {
public:
    // True when the document deleted the entry.
    virtual bool DeleteThroughDocument(CPlotvaneLibrary *entry) = 0;

protected:
    ~ILibraryList() = default;
};
