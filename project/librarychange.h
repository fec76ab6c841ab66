#pragma once
// The hint the project document gives its views after a library operation that changed one
// entry of the search list: the view then redraws that entry's row alone, instead of every
// row (and every library's test on disk) of a long list.

#include "framework/core/idocumentview.h"

class CLibraryChange : public CUpdateHint {
public:
    enum Kind {
        Inserted, // a new entry now at the index
        Removed   // the entry that was at the index is gone
    };
    CLibraryChange(Kind kind, int index) : m_kind(kind), m_nIndex(index) {}

    Kind GetKind() const { return m_kind; }
    int GetIndex() const { return m_nIndex; }

private:
    Kind m_kind;
    int m_nIndex;
};
