#pragma once
// The search list an entry belongs to, as the entry sees it: the entry's Delete key asks
// its list to delete it through the document, and the list counts the entries' disk
// tests. The list (CLibraryGroup) implements it.

class CPlotvaneLibrary;

class ILibraryList {
public:
    // True when the document deleted the entry.
    virtual bool DeleteThroughDocument(CPlotvaneLibrary *entry) = 0;
    // An entry of the list was tested on disk (the list keeps count, see CLibraryGroup).
    virtual void CountDiskTest() = 0;

protected:
    ~ILibraryList() = default;
};
